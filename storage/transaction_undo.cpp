/*
 * Walks the log and reverses each entry in the file it names, stopping at the first failure.
 * UndoLog() picks the block by file number and hands it to a new FileUndo, whose find() leaves the
 * file positioned on a matching record. The deletes name no record and depend on that position, so
 * nothing may move it in between. Open files are reset and flushed at the end even when the walk
 * failed.
 */
#include "storage/transaction_undo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "storage/position_block.h"
#include "storage/recmgr_status.h"

namespace zan::txn {
namespace {

// 65536 bytes, enough for any length a uint16_t can report.
constexpr size_t kRecordBufferSize = 0x10000;

class FileUndo {
 public:
  explicit FileUndo(PositionBlock& block) : block_(block), buffer_(kRecordBufferSize, 0) {}

  uint16_t undo(const LogEntry& e) {
    switch (e.kind) {
      case LogKind::kInserted: return undo_insert(e);
      case LogKind::kDeleted: return put_back(e, Replace::kNo);
      case LogKind::kUpdated: return put_back(e, Replace::kYes);
    }
    return kStatusFileLayerFailure;
  }

 private:
  enum class Replace : bool { kNo, kYes };
  enum class Found : uint8_t { kNone, kOther, kEqual, kError };

  // Positions on the first record whose key 0 equals that of `image`, and on to one
  // that equals `image` itself when there is one.
  Found find(const std::vector<uint8_t>& image, bool want_equal) {
    std::vector<uint8_t> key(kKeyBufferSize, 0);
    block_.extract[0](image.data(), static_cast<uint16_t>(image.size()), key.data());
    const std::span<const uint8_t> search(key.data(), block_.key_length[0]);
    uint16_t length = 0;
    const pf::IHandle index = block_.key_index[0];
    if (!pf::GetByKey(index, search, pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer_, &length))
      return pf::ErrorOfPart(index) == pf::FileError::kNone ? Found::kNone : Found::kError;
    // Undoing an insert needs only the key to match, so the contents are not compared and kEqual
    // is never answered.
    if (!want_equal) return Found::kOther;
    while (true) {
      if (length == image.size() && std::equal(image.begin(), image.end(), buffer_.begin()))
        return Found::kEqual;
      if (!block_.duplicates[0]) break;
      // Duplicates of key 0: look at the other records with the same key.
      if (!pf::GetNext(index, pf::LockFlag::kNoLock, buffer_, &length)) break;
      std::vector<uint8_t> read(kKeyBufferSize, 0);
      block_.extract[0](buffer_.data(), length, read.data());
      // The index runs in key order, so the first different key ends the group of duplicates.
      if (block_.compare[0](read.data(), key.data(), block_.key_length[0]) != pf::kKeyEqual) break;
    }
    // Back to the first of the equals, the one to replace.
    if (!pf::GetByKey(index, search, pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer_, &length))
      return Found::kError;
    return Found::kOther;
  }

  uint16_t failure() const {
    const uint16_t s =
        TranslateFileLayerError(static_cast<int>(pf::ErrorOfPart(block_.record_data))).status;
    // The caller has already seen a call fail. A translated status of success would make it go on,
    // so a general failure takes its place.
    if (s == kStatusSuccess) return kStatusFileLayerFailure;
    return s;
  }

  uint16_t undo_insert(const LogEntry& e) {
    switch (find(e.image, false)) {
      case Found::kNone: return kStatusSuccess;
      case Found::kError: return failure();
      default: break;
    }
    if (!pf::DeleteRecord(block_.record_data)) return failure();
    return kStatusSuccess;
  }

  uint16_t put_back(const LogEntry& e, Replace replace) {
    const Found found = find(e.image, true);
    if (found == Found::kEqual) return kStatusSuccess;
    if (found == Found::kError) return failure();
    // After a crash between this delete and the insert below, the next run finds kNone, skips the
    // delete and only inserts. For a logged delete, another record with the same key stays and the
    // image is added beside it.
    if (found == Found::kOther && replace == Replace::kYes &&
        !pf::DeleteRecord(block_.record_data))
      return failure();
    if (pf::InsertRecord(block_.record_data, e.image) == 0) return failure();
    return kStatusSuccess;
  }

  PositionBlock& block_;
  std::vector<uint8_t> buffer_;
};

}  // namespace

uint16_t UndoLog(TransactionControl& t) {
  uint16_t status = kStatusSuccess;
  const bool read = ForEachLogEntry(t, [&](const LogEntry& e) {
    PositionBlock* block = e.file_number <= kMaxEnlisted ? t.blocks[e.file_number] : nullptr;
    if (block == nullptr || block->file == pf::kNoFile) {
      status = kStatusFileNotOpen;
      return false;
    }
    status = FileUndo(*block).undo(e);
    return status == kStatusSuccess;
  });
  // A callback that stops the walk has set its own status. False with success still in place means
  // that reading the log failed.
  if (status == kStatusSuccess && !read) status = kStatusFileLayerFailure;
  for (PositionBlock* block : t.blocks) {
    if (block == nullptr || block->file == pf::kNoFile) continue;
    pf::ResetPosition(block->record_data);
    // The image may date from before the undo, so it is dropped.
    block->current_image.clear();
    pf::FlushFile(block->file);
  }
  return status;
}

}  // namespace zan::txn
