/*
 * Brings the enlisted files back to their state at Begin Transaction by running over the whole log
 * three times: remove what is there now, restore what was there, verify the result. Each pass
 * finishes for all notes before the next begins, so a restored record cannot collide on another
 * unique key with a changed record still waiting for removal. Starting again with removal also
 * lets an interrupted undo be repeated from the beginning. UndoLog drives the passes, run_pass
 * finds the file of each note, and a short-lived FileUndo does the work.
 */
#include "storage/transaction_undo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "storage/position_block.h"
#include "storage/recmgr_status.h"

namespace zan::txn {
namespace {

constexpr size_t kRecordBufferSize = 0x10000;

using Records = std::vector<std::vector<uint8_t>>;

// What a note says the file held under its key 0 value at Begin Transaction; false when
// the note cannot be read as one.
bool held_at_begin(const LogEntry& e, Records* records) {
  records->clear();
  switch (e.kind) {
    // The value had no record then, so the list stays empty and verify expects none.
    case LogKind::kInserted: return true;
    case LogKind::kDeleted:
    case LogKind::kUpdated:
      records->push_back(e.image);  // a variable-length record may be empty
      return true;
    case LogKind::kGroup: return DecodeGroup(e.image, records);
  }
  return false;
}

class FileUndo {
 public:
  FileUndo(PositionBlock& block, const LogEntry& e)
      : block_(block), entry_(e), buffer_(kRecordBufferSize, 0) {}

  // Pass 1: no record keeps the noted value.
  uint16_t remove() {
    // A longer key would be cut in the note, and the search could then match records it was not
    // made for.
    if (!key_fits()) return kStatusFileLayerFailure;
    const pf::IHandle index = block_.key_index[0];
    uint16_t length = 0;
    // Each turn fetches one record and deletes it as the current one, so three records under a
    // duplicate key take three turns and a fourth search that finds none.
    while (pf::GetByKey(index, search(), pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer_,
                        &length)) {
      if (!pf::DeleteRecord(block_.record_data)) return failure(block_.record_data);
    }
    if (pf::ErrorOfPart(index) != pf::FileError::kNone) return failure(index);
    return kStatusSuccess;
  }

  // Pass 2: the records the value had go back.
  uint16_t restore() {
    Records records;
    if (!held_at_begin(entry_, &records)) return kStatusFileLayerFailure;
    for (const std::vector<uint8_t>& r : records) {
      if (!has_noted_key(r)) return kStatusFileLayerFailure;
      if (pf::InsertRecord(block_.record_data, r) == 0) return failure(block_.record_data);
    }
    return kStatusSuccess;
  }

  // Pass 3: the value holds what the note says, no more and no less.
  uint16_t verify() {
    Records expected;
    if (!held_at_begin(entry_, &expected)) return kStatusFileLayerFailure;
    Records now;
    if (!pf::ReadKeyGroup(block_.key_index[0], search(), &now)) return failure(block_.key_index[0]);
    // Both lists are sorted because the order within a group does not matter, while the count
    // does: A, B equals B, A but not A, A, B.
    std::sort(expected.begin(), expected.end());
    std::sort(now.begin(), now.end());
    return now == expected ? uint16_t{kStatusSuccess} : uint16_t{kStatusFileLayerFailure};
  }

 private:
  bool key_fits() const {
    return block_.highest_key >= 0 && block_.key_length[0] <= kLogKeyValueSize;
  }
  // The noted key is zero-padded to 31 bytes; a file with a 10-byte key searches with the first
  // 10.
  std::span<const uint8_t> search() const {
    return std::span<const uint8_t>(entry_.key.data(), std::min<size_t>(block_.key_length[0],
                                                                        kLogKeyValueSize));
  }
  // An image under another value would be put where no note looks for it.
  bool has_noted_key(const std::vector<uint8_t>& record) const {
    std::vector<uint8_t> key(kKeyBufferSize, 0), noted(kKeyBufferSize, 0);
    block_.extract[0](record.data(), static_cast<uint16_t>(record.size()), key.data());
    std::memcpy(noted.data(), entry_.key.data(), search().size());
    // Uses the file's own comparison, so equal here means what it means in its key 0 index.
    return block_.compare[0](key.data(), noted.data(), block_.key_length[0]) == pf::kKeyEqual;
  }
  static uint16_t failure(pf::IHandle part) {
    const uint16_t s = TranslateFileLayerError(static_cast<int>(pf::ErrorOfPart(part))).status;
    // A failure must not come back as success, even when the part reports no error.
    return s == kStatusSuccess ? uint16_t{kStatusFileLayerFailure} : s;
  }

  PositionBlock& block_;
  const LogEntry& entry_;
  std::vector<uint8_t> buffer_;
};

using Pass = uint16_t (FileUndo::*)();

uint16_t run_pass(TransactionControl& t, Pass pass) {
  uint16_t status = kStatusSuccess;
  const bool read = ForEachLogEntry(t, [&](const LogEntry& e) {
    // Decode does not limit the file number, so it is checked before it is used as an index.
    PositionBlock* block = e.file_number <= kMaxEnlisted ? t.blocks[e.file_number] : nullptr;
    if (block == nullptr || block->file == pf::kNoFile) {
      status = kStatusFileNotOpen;
      return false;
    }
    FileUndo undo(*block, e);
    status = (undo.*pass)();
    return status == kStatusSuccess;
  });
  // The callback sets a status whenever it stops the walk, so success with a false result means
  // the log itself could not be read.
  if (status == kStatusSuccess && !read) status = kStatusFileLayerFailure;
  return status;
}

}  // namespace

uint16_t UndoLog(TransactionControl& t) {
  uint16_t status = kStatusSuccess;
  for (Pass pass : {&FileUndo::remove, &FileUndo::restore, &FileUndo::verify}) {
    status = run_pass(t, pass);
    if (status != kStatusSuccess) break;
  }
  // Runs after a failed pass too, and the first failure remains the status returned.
  for (PositionBlock* block : t.blocks) {
    if (block == nullptr || block->file == pf::kNoFile) continue;
    // Positions and images from before the undo may belong to records that have since been removed
    // or replaced.
    pf::ResetPosition(block->record_data);
    block->current_image.clear();
    // The flush stands first in the condition so that it happens even when the status is already a
    // failure.
    if (!pf::FlushFile(block->file) && status == kStatusSuccess) status = kStatusDiskFull;
  }
  return status;
}

}  // namespace zan::txn
