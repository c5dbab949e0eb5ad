// The global memory table: one entry per live handle, a movable byte buffer each.
#include "platform/win/memory.h"

#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win/resources.h"

namespace {

// The largest block anyone may ask for; a request beyond it is a fault, not a need.
constexpr DWORD kMaxBlockBytes = 64u << 20;

struct Block {
  std::unique_ptr<uint8_t[]> data;
  DWORD size = 0;      // bytes the caller sees
  DWORD capacity = 0;  // bytes allocated
  UINT lock_count = 0;
  bool discardable = false;
  bool discarded = false;
  uint64_t last_used = 0;  // for discarding the least recently used first
};

struct Heap {
  std::unordered_map<HGLOBAL, Block> blocks;
  HGLOBAL next_handle = 1;
  std::size_t budget = 0;  // 0: unlimited
  std::size_t in_use = 0;  // bytes of blocks that are not discarded
  uint64_t clock = 0;
};

Heap& heap() {
  static Heap h;
  return h;
}

Block* find(HGLOBAL handle) {
  auto it = heap().blocks.find(handle);
  return it == heap().blocks.end() ? nullptr : &it->second;
}

void discard(Block& b) {
  if (b.discarded) return;
  heap().in_use -= b.capacity;
  b.data.reset();
  b.size = 0;
  b.capacity = 0;
  b.discarded = true;
}

// Discards unlocked discardable blocks, least recently used first, until `bytes` more
// fit in the budget; answers whether they fit.
bool make_room(std::size_t bytes) {
  Heap& h = heap();
  if (h.budget == 0 || h.in_use + bytes <= h.budget) return true;
  while (h.in_use + bytes > h.budget) {
    Block* victim = nullptr;
    for (auto& [handle, b] : h.blocks) {
      if (b.discardable && !b.discarded && b.lock_count == 0 && (victim == nullptr || b.last_used < victim->last_used)) {
        victim = &b;
      }
    }
    if (victim == nullptr) return false;
    discard(*victim);
  }
  return true;
}

// Zero-filled storage of `bytes`, within the budget; nullptr when it cannot be had.
std::unique_ptr<uint8_t[]> obtain(DWORD bytes) {
  if (bytes > kMaxBlockBytes || !make_room(bytes)) return nullptr;
  std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]());
  if (p) heap().in_use += bytes;
  return p;
}

HGLOBAL next_free_handle() {
  Heap& h = heap();
  const HGLOBAL last = kFirstResourceHandle - 1;
  if (h.blocks.size() >= last) return 0;
  while (true) {
    HGLOBAL candidate = h.next_handle;
    h.next_handle = candidate == last ? 1 : static_cast<HGLOBAL>(candidate + 1);
    if (!h.blocks.count(candidate)) return candidate;
  }
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  HGLOBAL handle = next_free_handle();
  if (handle == 0) return 0;
  Block b;
  b.discardable = (flags & GMEM_DISCARDABLE) != 0;
  if (bytes == 0) {
    b.discarded = true;  // an empty block, as if discarded: GlobalReAlloc gives it memory
  } else {
    b.data = obtain(bytes);
    if (!b.data) return 0;
    b.size = b.capacity = bytes;
  }
  b.last_used = ++heap().clock;
  heap().blocks.emplace(handle, std::move(b));
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags) {
  Block* b = find(block);
  if (b == nullptr) return 0;
  if (flags & GMEM_MODIFY) {
    b->discardable = (flags & GMEM_DISCARDABLE) != 0;
    return block;
  }
  if (bytes == 0) {
    // Empties a discardable block that is not locked.
    if (b->lock_count > 0 || !b->discardable) return 0;
    discard(*b);
    return block;
  }
  if (bytes <= b->capacity) {
    if (bytes > b->size) std::memset(b->data.get() + b->size, 0, bytes - b->size);
    b->size = bytes;
    return block;
  }
  if (b->lock_count > 0) return 0;  // a locked block stays where it is
  ++b->lock_count;  // so that making room never discards the block being grown
  auto grown = obtain(bytes);
  --b->lock_count;
  if (!grown) return 0;
  if (b->data) std::memcpy(grown.get(), b->data.get(), b->size);
  heap().in_use -= b->capacity;
  b->data = std::move(grown);
  b->size = b->capacity = bytes;
  b->discarded = false;
  b->last_used = ++heap().clock;
  return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  Block* b = find(block);
  if (b == nullptr || b->lock_count > 0) return block;
  discard(*b);
  heap().blocks.erase(block);
  return 0;
}

void* GlobalLock(HGLOBAL block) {
  Block* b = find(block);
  if (b == nullptr || b->discarded) return nullptr;
  ++b->lock_count;
  b->last_used = ++heap().clock;
  return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL block) {
  Block* b = find(block);
  if (b == nullptr || b->lock_count == 0) return FALSE;
  --b->lock_count;
  return b->lock_count > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL block) {
  Block* b = find(block);
  return b == nullptr || b->discarded ? 0 : b->size;
}

UINT GlobalFlags(HGLOBAL block) {
  Block* b = find(block);
  if (b == nullptr) return GMEM_INVALID_HANDLE;
  UINT flags = static_cast<UINT>(b->lock_count > GMEM_LOCKCOUNT ? GMEM_LOCKCOUNT : b->lock_count);
  if (b->discardable) flags |= GMEM_DISCARDABLE;
  if (b->discarded) flags |= GMEM_DISCARDED;
  return flags;
}

HGLOBAL GlobalDiscard(HGLOBAL block) {
  Block* b = find(block);
  if (b == nullptr || b->lock_count > 0) return 0;
  discard(*b);
  return block;
}

DWORD GlobalCompact(DWORD bytes_wanted) {
  (void)bytes_wanted;  // everything discardable goes: the caller is short of memory
  for (auto& [handle, b] : heap().blocks) {
    if (b.discardable && b.lock_count == 0) discard(b);
  }
  const Heap& h = heap();
  if (h.budget == 0) return kMaxBlockBytes;
  std::size_t free_bytes = h.budget > h.in_use ? h.budget - h.in_use : 0;
  return static_cast<DWORD>(free_bytes < kMaxBlockBytes ? free_bytes : kMaxBlockBytes);
}

void SetGlobalMemoryBudget(std::size_t bytes) {
  heap().budget = bytes;
  make_room(0);
}

std::size_t GlobalBlockCount() { return heap().blocks.size(); }
