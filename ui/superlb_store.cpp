/*
 * Keeps numbered text lines in a fixed table of chunk records, each owning one global memory block
 * whose contents are reached through LockedChunk. A read looks for the record covering the line; a
 * write tries that record, then a neighbour whose range it can extend, then a record supplied by
 * take_record. The range in the record and the count in the block are separate, so a change to one
 * has to be matched in the other. Lines lost to discarding or eviction read as absent, and the
 * caller has to supply them again.
 */
#include "ui/superlb_store.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/memory.h"

namespace zan::superlb {
namespace {

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put16(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A locked chunk; unlocks when it goes out of scope.
class LockedChunk {
 public:
  explicit LockedChunk(HGLOBAL memory)
      : memory_(memory), bytes_(static_cast<uint8_t*>(memory ? GlobalLock(memory) : nullptr)) {}
  ~LockedChunk() {
    if (bytes_ != nullptr) GlobalUnlock(memory_);
  }
  LockedChunk(const LockedChunk&) = delete;
  LockedChunk& operator=(const LockedChunk&) = delete;

  [[nodiscard]] bool valid() const { return bytes_ != nullptr; }
  [[nodiscard]] int count() const { return get16(bytes_); }
  [[nodiscard]] int used() const { return get16(bytes_ + 2); }
  [[nodiscard]] int offset(int slot) const { return get16(bytes_ + 4 + 2 * slot); }
  [[nodiscard]] std::string text(int slot) const {
    return std::string(reinterpret_cast<const char*>(bytes_ + kChunkHeaderBytes + offset(slot)));
  }
  // The extra 1 is the closing zero: with 4900 bytes in use a text of 100 characters just fits
  // (4900 + 101 = 5001), and one of 101 does not.
  [[nodiscard]] bool has_room(size_t length) const {
    return count() < kChunkLines && used() + static_cast<int>(length) + 1 <= kChunkTextBytes;
  }

  // Adds a text at `slot`; the caller checked has_room.
  void insert(int slot, std::string_view text) {
    const int n = count();
    uint8_t* table = bytes_ + 4;
    // Only the offset table is kept in line order, so its later entries move up by one; the text
    // itself goes at the end of the used area, whatever its slot.
    std::memmove(table + 2 * (slot + 1), table + 2 * slot, static_cast<size_t>(2 * (n - slot)));
    const int at = used();
    std::memcpy(bytes_ + kChunkHeaderBytes + at, text.data(), text.size());
    bytes_[kChunkHeaderBytes + at + text.size()] = 0;
    put16(table + 2 * slot, at);
    put16(bytes_, n + 1);
    put16(bytes_ + 2, at + static_cast<int>(text.size()) + 1);
  }

  void remove(int slot) {
    const int n = count();
    const int at = offset(slot);
    uint8_t* area = bytes_ + kChunkHeaderBytes;
    const int length = static_cast<int>(std::strlen(reinterpret_cast<char*>(area + at))) + 1;
    std::memmove(area + at, area + at + length, static_cast<size_t>(used() - at - length));
    uint8_t* table = bytes_ + 4;
    std::memmove(table + 2 * slot, table + 2 * (slot + 1), static_cast<size_t>(2 * (n - slot - 1)));
    for (int i = 0; i < n - 1; ++i) {
      // Slot order says nothing about text order, so offsets are compared by value: taking out 4
      // bytes at offset 6 turns an offset of 10 into 6 and leaves 0 alone.
      if (offset(i) > at) put16(table + 2 * i, offset(i) - length);
    }
    put16(bytes_, n - 1);
    put16(bytes_ + 2, used() - length);
  }

 private:
  HGLOBAL memory_;
  uint8_t* bytes_;
};

bool empty(const ChunkRecord& c) { return c.memory == 0 || c.last < c.first; }

// A discarded block keeps its handle, so a nonzero memory alone does not prove that the lines are
// still there.
bool discarded(const ChunkRecord& c) { return c.memory != 0 && (GlobalFlags(c.memory) & GMEM_DISCARDED) != 0; }

void release(ChunkRecord& c) {
  if (c.memory != 0) GlobalFree(c.memory);
  c = ChunkRecord{};
}

int distance(const ChunkRecord& c, int n) {
  if (empty(c)) return 0;
  if (n < c.first) return c.first - n;
  if (n > c.last) return n - c.last;
  return 0;
}

// A chunk record for a new range starting at n: a free record, else one whose block was
// discarded, else the chunk farthest from `keep_near`.
ChunkRecord* take_record(LineStore& store, int keep_near) {
  for (ChunkRecord& c : store.chunks) {
    if (c.memory == 0) return &c;
  }
  // These come before live chunks because their lines are already lost, so reusing them costs no
  // further fetching.
  for (ChunkRecord& c : store.chunks) {
    if (discarded(c)) {
      release(c);
      return &c;
    }
  }
  ChunkRecord* farthest = &store.chunks[0];
  for (ChunkRecord& c : store.chunks) {
    if (distance(c, keep_near) > distance(*farthest, keep_near)) farthest = &c;
  }
  release(*farthest);
  return farthest;
}

// The chunk whose block holds line n; a discarded block found on the way is emptied.
ChunkRecord* covering(LineStore& store, int n) {
  for (ChunkRecord& c : store.chunks) {
    if (!empty(c) && c.first <= n && n <= c.last) {
      if (discarded(c)) {
        release(c);
        return nullptr;
      }
      return &c;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> StoredLine(LineStore& store, int n) {
  ChunkRecord* c = covering(store, n);
  if (c == nullptr) return std::nullopt;
  LockedChunk chunk(c->memory);
  if (!chunk.valid()) return std::nullopt;
  return chunk.text(n - c->first);
}

StoreResult StoreLine(LineStore& store, int n, std::string_view text, int keep_near) {
  if (text.size() > static_cast<size_t>(kMaxLineLength)) text = text.substr(0, kMaxLineLength);
  if (ChunkRecord* c = covering(store, n)) {
    LockedChunk chunk(c->memory);
    if (!chunk.valid()) return StoreResult::kNoMemory;
    const int slot = n - c->first;
    chunk.remove(slot);
    if (chunk.has_room(text.size())) {
      chunk.insert(slot, text);
      return StoreResult::kStored;
    }
    // No room for the longer text: the chunk keeps the lines before n; the later ones are
    // asked for again when needed.
    while (chunk.count() > slot) chunk.remove(chunk.count() - 1);
    c->last = n - 1;
  }
  // A chunk that ends just before n or starts just after it takes the line.
  for (ChunkRecord& c : store.chunks) {
    // No chunk covers n at this point, so growing a neighbour by one line cannot make two ranges
    // overlap.
    if (empty(c) || discarded(c)) continue;
    const bool after = c.last + 1 == n;
    const bool before = c.first - 1 == n;
    if (!after && !before) continue;
    LockedChunk chunk(c.memory);
    if (!chunk.valid() || !chunk.has_room(text.size())) continue;
    if (after) {
      chunk.insert(chunk.count(), text);
      c.last = n;
    } else {
      chunk.insert(0, text);
      c.first = n;
    }
    return StoreResult::kStored;
  }
  ChunkRecord* c = take_record(store, keep_near);
  // GHND clears the block, so its line count and used bytes start at 0, which the insert below
  // relies on.
  c->memory = GlobalAlloc(GHND, kChunkBytes);
  if (c->memory == 0) {
    GlobalCompact(kChunkBytes);
    c->memory = GlobalAlloc(GHND, kChunkBytes);
    if (c->memory == 0) return StoreResult::kNoMemory;
  }
  LockedChunk chunk(c->memory);
  if (!chunk.valid()) return StoreResult::kNoMemory;
  chunk.insert(0, text);
  c->first = c->last = n;
  return StoreResult::kStored;
}

void RemoveLine(LineStore& store, int n) {
  for (ChunkRecord& c : store.chunks) {
    if (c.memory == 0) continue;
    if (!empty(c) && c.first <= n && n <= c.last) {
      if (discarded(c)) {
        release(c);
        continue;
      }
      {
        // The inner scope unlocks the block before release can free it.
        LockedChunk chunk(c.memory);
        if (chunk.valid()) chunk.remove(n - c.first);
      }
      --c.last;
      if (c.last < c.first) release(c);
    } else if (c.first > n) {
      --c.first;
      --c.last;
    }
  }
}

void ClearStore(LineStore& store) {
  for (ChunkRecord& c : store.chunks) release(c);
}

void MarkDiscardable(LineStore& store, int first, int last, int selected) {
  for (ChunkRecord& c : store.chunks) {
    if (c.memory == 0) continue;
    // Two ranges overlap when each starts no later than the other ends: showing 190..210 keeps
    // both 1..200 and 201..400. A selected line of 0 matches no chunk, as lines start at 1.
    const bool needed = !empty(c) && ((c.first <= last && first <= c.last) ||
                                      (c.first <= selected && selected <= c.last));
    // GMEM_MODIFY changes the attributes only and ignores the size, so the 0 does not shrink the
    // block.
    GlobalReAlloc(c.memory, 0, GMEM_MODIFY | (needed ? 0 : GMEM_DISCARDABLE));
  }
}

int ChunksInUse(const LineStore& store) {
  int n = 0;
  for (const ChunkRecord& c : store.chunks) n += c.memory != 0 ? 1 : 0;
  return n;
}

}  // namespace zan::superlb
