// File handles and the core call of the data-access layer.
//
// A handle's memory block holds one PositionBlock, constructed in place when the block is
// allocated and destroyed before it is freed. The block stays locked from allocation to
// release: while the file is open the record manager's open-file table points into it.
#include "storage/data_access.h"

#include <cstring>
#include <new>

#include "foundation/messages.h"
#include "platform/win/memory.h"
#include "storage/data_access_internal.h"
#include "storage/data_access_status.h"
#include "storage/page_lock.h"
#include "storage/recmgr.h"

namespace zan {

namespace {

uint16_t g_last_open_status = 0;
bool g_shared_open_done = false;

constexpr size_t kMaxNameLength = kFileNameSize - 1;  // 69

uint16_t buffer_size(size_t size) { return size > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(size); }

}  // namespace

namespace data_access_detail {

PositionBlock* BlockOf(FileHandle handle) {
  if (handle == kNoFileHandle) return nullptr;
  const UINT flags = GlobalFlags(handle);
  if ((flags & GMEM_INVALID_HANDLE) != 0 || (flags & GMEM_DISCARDED) != 0) return nullptr;
  if (GlobalSize(handle) < sizeof(PositionBlock)) return nullptr;
  // The block is locked for as long as it lives; this lock only reaches the address.
  void* address = GlobalLock(handle);
  if (address == nullptr) return nullptr;
  GlobalUnlock(handle);
  return static_cast<PositionBlock*>(address);
}

FileHandle AllocateBlock(std::string_view name) {
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(PositionBlock));
  void* address = memory != 0 ? GlobalLock(memory) : nullptr;
  if (address == nullptr) {
    if (memory != 0) GlobalFree(memory);
    ShowMessage(Msg(20301));
    return kNoFileHandle;
  }
  auto* block = new (address) PositionBlock();
  // Names longer than the block holds are cut, as the position block keeps 69 characters.
  (void)SetFileName(*block, name.substr(0, kMaxNameLength));
  return memory;
}

void ReleaseBlock(FileHandle handle) {
  PositionBlock* block = BlockOf(handle);
  if (block != nullptr) block->~PositionBlock();
  GlobalUnlock(handle);
  if (GlobalFree(handle) != 0) ShowMessage(Msg(20101));
}

uint16_t CallWithBlock(uint16_t op, PositionBlock& block, std::span<uint8_t> data, int key) {
  for (;;) {
    const uint16_t status =
        RECMGR(op, block, data.data(), buffer_size(data.size()), static_cast<int16_t>(key));
    if (DecodeOp(op).op == kOpOpen) g_last_open_status = status;
    if (ReportStatus(status, FileName(block)) != StatusReaction::kRetry) return status;
  }
}

void ResetOpenState() {
  g_last_open_status = 0;
  g_shared_open_done = false;
}

}  // namespace data_access_detail

using namespace data_access_detail;

namespace {

// The core call: false without a message for handle 0 or a block that cannot be reached.
bool call(FileHandle handle, uint16_t op, std::span<uint8_t> data, int key) {
  PositionBlock* block = BlockOf(handle);
  if (block == nullptr) return false;
  return CallWithBlock(op, *block, data, key) == kStatusSuccess;
}

std::span<uint8_t> writable(std::span<const uint8_t> record) {
  // Insert and Update only read the buffer; the call takes one kind of buffer.
  return {const_cast<uint8_t*>(record.data()), record.size()};
}

int open_mode_key(OpenMode mode) {
  switch (mode) {
    case OpenMode::kExclusive: return kOpenExclusive;
    case OpenMode::kReadOnly: return kOpenReadOnly;
    case OpenMode::kShared: break;
  }
  return 0;
}

}  // namespace

bool DbOpen(FileHandle* handle, std::string_view name, OpenMode mode) {
  *handle = AllocateBlock(name);
  if (*handle == kNoFileHandle) return false;
  uint8_t identity[2];
  PutLe16(identity, *handle);
  if (!call(*handle, kOpOpen, identity, open_mode_key(mode))) {
    ReleaseBlock(*handle);
    *handle = kNoFileHandle;
    return false;
  }
  if (mode == OpenMode::kShared) g_shared_open_done = true;
  return true;
}

bool DbClose(FileHandle* handle) {
  if (*handle == kNoFileHandle) return false;
  const bool closed = call(*handle, kOpClose, {}, 0);
  // A file that is still open (Close of a file taking part in a transaction answers 41)
  // keeps its block: the open-file table and the transaction point into it, and close all
  // files reaches it there through its identity after aborting the transaction.
  const PositionBlock* block = BlockOf(*handle);
  if (block == nullptr || block->file == pf::kNoFile) ReleaseBlock(*handle);
  *handle = kNoFileHandle;
  return closed;
}

bool DbCreate(std::string_view name, const FileSpec& spec) {
  FileHandle handle = AllocateBlock(name);
  if (handle == kNoFileHandle) return false;
  BlockOf(handle)->spec = spec;
  const bool created = call(handle, kOpCreate, {}, 0);
  ReleaseBlock(handle);
  return created;
}

bool DbInsert(FileHandle handle, std::span<const uint8_t> record) {
  return call(handle, kOpInsert, writable(record), 0);
}

bool DbUpdate(FileHandle handle, std::span<const uint8_t> record) {
  return call(handle, kOpUpdate, writable(record), 0);
}

bool DbDelete(FileHandle handle) { return call(handle, kOpDelete, {}, 0); }

bool DbGet(FileHandle handle, GetOp op, uint16_t bias, int key_number, std::span<uint8_t> buffer) {
  return call(handle, static_cast<uint16_t>(static_cast<uint16_t>(op) + bias), buffer, key_number);
}

bool DbUnlock(FileHandle handle) { return call(handle, kOpUnlock, {}, 0); }

bool DbStat(FileHandle handle, FileSpec* spec) { return call(handle, kOpStat, *spec, 0); }

uint32_t DbRecordCount(FileHandle handle) {
  FileSpec spec{};
  if (!DbStat(handle, &spec)) return 0;
  return GetLe32(spec.data() + file_spec::kRecordCount);
}

bool DbStep(FileHandle handle, std::span<uint8_t> buffer) {
  PositionBlock* block = BlockOf(handle);
  if (block == nullptr) return false;
  if (block->step_direction != 0) return call(handle, kOpStepPrevious, buffer, 0);
  if (call(handle, kOpStepNext, buffer, 0)) return true;
  if (block->status == kStatusEndOfFile) return false;
  block->step_direction = 1;
  return call(handle, kOpStepLast, buffer, 0);
}

uint16_t DbLastStatus(FileHandle handle) {
  const PositionBlock* block = BlockOf(handle);
  return block == nullptr ? kNoBlockStatus : block->status;
}

uint16_t DbLastOpenStatus() { return g_last_open_status; }

bool DbSharedAccessActive() {
  // The page file layer tests lock support on the first shared open; until one has
  // succeeded the test is not done.
  return g_shared_open_done && pf::GetSharedAccess() == pf::SharedAccess::kOn;
}

}  // namespace zan
