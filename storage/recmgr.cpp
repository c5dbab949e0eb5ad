/*
 * Carries out one numbered request on a keyed file and leaves its status in the block. RECMGR
 * wraps the caller's buffer and decodes the op, then dispatch checks it and hands it to the one
 * handler that does the work.
 */
#include "storage/recmgr.h"

#include <cstring>
#include <span>

#include "storage/recmgr_internal.h"

namespace zan {

namespace recmgr_detail {

// Callers use this after a failed read; StepRecord takes a success status here to mean end of
// file.
uint16_t StatusOfPart(pf::IHandle part) {
  return TranslateFileLayerError(static_cast<int>(pf::ErrorOfPart(part))).status;
}

}  // namespace recmgr_detail

bool SetFileName(PositionBlock& block, std::string_view name) {
  // At most 69 characters fit, which leaves room for the closing zero.
  if (name.size() >= static_cast<size_t>(kFileNameSize)) return false;
  block.file_name.fill(0);
  std::memcpy(block.file_name.data(), name.data(), name.size());
  return true;
}

std::string_view FileName(const PositionBlock& block) {
  // The bounded search stays inside the array even if a caller filled all 70 characters.
  return std::string_view(block.file_name.data(), strnlen(block.file_name.data(), kFileNameSize));
}

namespace {

using namespace recmgr_detail;

bool needs_open_file(uint16_t op) {
  return op != kOpOpen && op != kOpCreate && op != kOpBeginTransaction &&
         op != kOpEndTransaction && op != kOpAbortTransaction;
}

uint16_t dispatch(const DecodedOp& d, PositionBlock& block, std::span<uint8_t> data, int key) {
  if (!IsSupportedOp(d.op)) return kStatusOpNotSupported;
  // Checked after support, so an unknown op on a closed block answers "not supported".
  if (needs_open_file(d.op) && block.file == pf::kNoFile) return kStatusFileNotOpen;
  if (IsKeyedGet(d.op)) return KeyedGet(block, d.op, d.lock, data, key);
  if (IsStepOp(d.op)) return StepRecord(block, d.op, data);
  switch (d.op) {
    // Here key carries the open mode, so dispatch cannot range-check it; KeyedGet checks its own.
    case kOpOpen: return OpenKeyedFile(block, data, key);
    case kOpClose: return CloseKeyedFile(block);
    case kOpInsert: return InsertRecord(block, data);
    case kOpUpdate: return UpdateRecord(block, data);
    case kOpDelete: return DeleteRecord(block);
    case kOpCreate: return CreateKeyedFile(block);
    case kOpStat: return StatKeyedFile(block, data);
    case kOpBeginTransaction: return BeginTransaction();
    case kOpEndTransaction: return EndTransaction();
    case kOpAbortTransaction: return AbortTransaction();
    case kOpUnlock: return UnlockRecords(block);
    default: return kStatusOpNotSupported;
  }
}

}  // namespace

uint16_t RECMGR(uint16_t op, PositionBlock& block, void* data, uint16_t size, int16_t key_number) {
  std::span<uint8_t> buffer;
  // A null pointer gives an empty buffer, whatever size says.
  if (data != nullptr) buffer = std::span<uint8_t>(static_cast<uint8_t*>(data), size);
  const uint16_t status = dispatch(DecodeOp(op), block, buffer, key_number);
  block.status = status;
  return status;
}

}  // namespace zan
