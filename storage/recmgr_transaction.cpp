// Transactions (ops 19, 20, 21) and Unlock (op 27).
//
// Begin creates the transaction control file (storage/transaction_log.h) in the current
// directory and enlists every file open exclusive (not shared and not read-only): it
// gets the in-transaction flag, a file number (1, 2, ...), a before-image buffer, and a
// record in part 1 of the control file. While it is enlisted, every change is logged
// before it is made, at most one log record per (file, key 0 value), combined as later
// changes come:
//   insert then delete -> no record; delete then insert -> update with the first image;
//   update then delete -> delete with the first image; anything else keeps the first.
// The record an update or delete notes is the current record as the file holds it; a
// change bound to fail (no current record, an insert under a key 0 value that is taken)
// notes nothing, so a failed operation leaves the log as if it had not been tried.
// A combination with a delete is made once the delete is done, and dropped when it
// fails: until then the earlier record still undoes everything, so a crash in between
// leaves a log that is right. A file whose key 0 allows duplicates notes key groups
// instead (storage/transaction_log.h).
// An update that changes key 0 (done as one delete-and-insert) logs the update under the
// old key and then the insert under the new one, so that the undo removes the record
// under its new key as well; when that insert fails its fresh log record is taken back.
// Abort undoes the log (storage/transaction_undo.cpp),
// then ends as End does: the files are released and the control file is deleted. A
// crash leaves the control file; the next Begin answers 37 and the data-access layer
// runs the recovery (storage/transaction_recovery.h).
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/dos/dos.h"
#include "storage/page_io.h"
#include "storage/pre_image.h"
#include "storage/recmgr_internal.h"
#include "storage/shared_access.h"
#include "storage/transaction_log.h"
#include "storage/transaction_recovery.h"
#include "storage/transaction_undo.h"

namespace zan::recmgr_detail {

namespace {

using txn::CurrentTransaction;
using txn::TransactionControl;

void release_files(TransactionControl& t) {
  for (PositionBlock*& block : t.blocks) {
    if (block == nullptr) continue;
    block->in_transaction = 0;
    block->transaction_file_number = 0;
    block->before_image.clear();
    block->before_image.shrink_to_fit();
    block->before_image_length = 0;
    block = nullptr;
  }
  t.enlisted = 0;
}

// Allocates the before-image buffer: 5000 bytes for variable-length records (file flags
// word 1), else the record length.
bool allocate_before_image(PositionBlock& block) {
  const bool variable = GetLe16(block.spec.data() + file_spec::kFileFlags) == 1;
  const size_t size =
      variable ? txn::kMaxImage : GetLe16(block.spec.data() + file_spec::kRecordLength);
  std::vector<uint8_t> buffer;
  // A failed allocation is status 40, not the end of the program.
  try {
    buffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  block.before_image = std::move(buffer);
  block.before_image_length = 0;
  return true;
}

uint16_t fail_begin(std::unique_ptr<TransactionControl>& current, uint16_t status) {
  release_files(*current);
  (void)txn::CloseControlFile(*current, txn::ControlFileEnd::kDelete);
  current.reset();
  return status;
}

std::array<uint8_t, txn::kLogKeyValueSize> key0_of(const PositionBlock& block,
                                                  std::span<const uint8_t> record) {
  std::array<uint8_t, kKeyBufferSize> key{};
  if (block.highest_key >= 0) {
    block.extract[0](record.data(), static_cast<uint16_t>(record.size()), key.data());
    // One value, one note: bytes the key's compare does not look at (those after the end
    // of a zero-terminated string) are made zero, so that keys the index takes as equal
    // get the same note.
    const uint16_t length = block.key_length[0];
    std::array<uint8_t, kKeyBufferSize> trial = key;
    for (int i = length - 1; i >= 0; --i) {
      if (key[i] == 0) continue;
      trial[i] = 0;
      if (block.compare[0](trial.data(), key.data(), length) == pf::kKeyEqual) key[i] = 0;
      else trial[i] = key[i];
    }
  }
  std::array<uint8_t, txn::kLogKeyValueSize> value{};
  std::memcpy(value.data(), key.data(),
              std::min<size_t>(block.key_length[0], txn::kLogKeyValueSize));
  return value;
}

// Commits every enlisted file (to the disk when the profile asks for it). A failed
// commit is an I/O error of the page file layer: shown, and the program ends with the
// control file in place, so that the next copy rolls the transaction back.
// A commit short of space answers false: the transaction is not over then.
bool commit_files(TransactionControl& t) {
  bool whole = true;
  for (PositionBlock* block : t.blocks)
    if (block != nullptr && block->file != pf::kNoFile && !pf::FlushFile(block->file)) whole = false;
  return whole;
}

uint16_t finish(std::unique_ptr<TransactionControl>& current) {
  TransactionControl& t = *current;
  // Every file must be committed before the control file goes; else the transaction
  // stays open (End may be tried again, or Abort undoes it).
  if (!commit_files(t)) return kStatusDiskFull;
  release_files(t);
  if (!txn::CloseControlFile(t, txn::ControlFileEnd::kDelete)) {
    // The transaction is not over while its control file is there: the next copy would
    // roll it back. That must not look like success.
    pf::FatalIoError(dos::DosError::kWriteFault, pf::IoDirection::kWrite);
  }
  current.reset();
  return kStatusSuccess;
}

}  // namespace

uint16_t BeginTransaction() {
  static const bool recovery_installed = (InstallTransactionRecovery(), true);
  (void)recovery_installed;
  auto& current = CurrentTransaction();
  if (current) return kStatusTransactionFileExists;
  std::unique_ptr<TransactionControl> t(new (std::nothrow) TransactionControl);
  if (!t) return kStatusTransactionNoMemory;
  t->path = txn::ControlFilePath();
  if (dos::FileExists(t->path)) return kStatusTransactionFileExists;
  if (!txn::CreateControlFile(*t)) return kStatusCreateFailed;
  // The transaction is the current one from here, so that the fatal path's cleanup (an
  // Abort) releases what Begin enlisted and deletes the control file it was building.
  current = std::move(t);
  TransactionControl& c = *current;

  OpenFileTable& table = OpenFiles();
  for (int n = 1; n <= OpenFileTable::kSlots; ++n) {
    const OpenFileSlot& slot = table.slot(n);
    if (slot.file == 0 || slot.block == nullptr) continue;
    if (slot.sharing != SlotSharing::kNotShared || slot.access == pf::Access::kReadOnly) continue;
    PositionBlock& block = *slot.block;
    if (c.enlisted == txn::kMaxEnlisted) return fail_begin(current, kStatusTransactionNoMemory);
    if (!allocate_before_image(block)) return fail_begin(current, kStatusBeforeImageNoMemory);
    const auto number = static_cast<uint16_t>(++c.enlisted);
    block.in_transaction = 1;
    block.transaction_file_number = number;
    c.blocks[number] = &block;
    if (!txn::AddFileRecord(c, FileName(block), number))
      return fail_begin(current, kStatusTransactionNoMemory);
  }
  if (!txn::CloseFileParts(c)) return fail_begin(current, kStatusTransactionNoMemory);
  if (!txn::PublishControlFile(c)) return fail_begin(current, kStatusCreateFailed);
  return kStatusSuccess;
}

uint16_t EndTransaction() {
  auto& current = CurrentTransaction();
  if (!current) return kStatusNoTransaction;
  return finish(current);
}

uint16_t AbortTransaction() {
  auto& current = CurrentTransaction();
  if (!current) return kStatusNoTransaction;
  TransactionControl& t = *current;
  // Reached from the fatal path in the middle of an operation: undoing on top of a half
  // done change could make it lasting. The files stay as they are, guarded by their
  // pre-images and the control file, for the next copy's recovery.
  bool unfinished = pf::MidOperation(t.file);
  for (PositionBlock* block : t.blocks)
    if (block != nullptr && pf::MidOperation(block->file)) unfinished = true;
  const uint16_t status = unfinished ? uint16_t{kStatusIoError} : txn::UndoLog(t);
  if (status != kStatusSuccess) {
    // The files are partly restored: keep the control file, so that the next attempt
    // (every undo step may run again) finishes the work.
    release_files(t);
    (void)txn::CloseControlFile(t, txn::ControlFileEnd::kKeep);
    current.reset();
    return status;
  }
  return finish(current);
}

uint16_t UnlockRecords(PositionBlock& block) {
  pf::ReleaseAllRecords(block.record_data);
  return kStatusSuccess;
}

void KeepBeforeImage(PositionBlock& block, std::span<const uint8_t> record) {
  if (block.before_image.empty() || record.empty()) return;
  const size_t n = std::min(record.size(), block.before_image.size());
  std::memcpy(block.before_image.data(), record.data(), n);
  block.before_image_length = static_cast<uint16_t>(n - 1);
}

namespace {

uint16_t status_of(pf::FileError e) {
  const uint16_t status = TranslateFileLayerError(static_cast<int>(e)).status;
  return status == kStatusSuccess ? uint16_t{kStatusFileLayerFailure} : status;
}

// The full key 0 of a record, as its index compares it.
std::array<uint8_t, kKeyBufferSize> full_key0(const PositionBlock& block,
                                              std::span<const uint8_t> record) {
  std::array<uint8_t, kKeyBufferSize> key{};
  block.extract[0](record.data(), static_cast<uint16_t>(record.size()), key.data());
  return key;
}

// A file whose key 0 allows duplicates: the first change of a key 0 value notes every
// record with that value as a key group (storage/transaction_log.h).
uint16_t log_key_group(PositionBlock& block, TransactionControl& t,
                       std::span<const uint8_t> record) {
  const std::array<uint8_t, txn::kLogKeyValueSize> key = key0_of(block, record);
  pf::FileError e = pf::FileError::kNone;
  if (txn::HasLogEntry(t, block.transaction_file_number, key, &e)) return kStatusSuccess;
  if (e != pf::FileError::kNone) return status_of(e);
  const std::array<uint8_t, kKeyBufferSize> full = full_key0(block, record);
  std::vector<std::vector<uint8_t>> group;
  if (!pf::ReadKeyGroup(block.key_index[0],
                        std::span<const uint8_t>(full.data(), block.key_length[0]), &group))
    return status_of(pf::ErrorOfPart(block.key_index[0]));
  txn::LogEntry entry;
  entry.file_number = block.transaction_file_number;
  entry.kind = txn::LogKind::kGroup;
  entry.key = key;
  if (!txn::EncodeGroup(group, &entry.image)) return kStatusFileLayerFailure;
  bool added = false;
  e = txn::AddLogEntry(t, entry, &added);
  t.last_insert_fresh = false;  // a key group is never taken back
  return e == pf::FileError::kNone ? uint16_t{kStatusSuccess} : status_of(e);
}

}  // namespace

uint16_t LogChange(PositionBlock& block, Change change, std::span<const uint8_t> record) {
  auto& current = CurrentTransaction();
  if (!current || block.transaction_file_number == 0) return kStatusSuccess;
  TransactionControl& t = *current;
  t.last_insert_fresh = false;
  // One note per key 0 value: a longer key 0 would let two values share a note.
  if (block.highest_key < 0 || block.key_length[0] > txn::kLogKeyValueSize)
    return kStatusFileLayerFailure;
  // The record an update or delete changes is the current record as the file holds it
  // (never a copy of an earlier read: a failed get leaves no record to change). Without
  // one nothing is noted and the change fails on its own.
  std::vector<uint8_t> changed;
  if (change != Change::kInserted) {
    if (!pf::ReadCurrentRecord(block.record_data, &changed)) {
      const pf::FileError e = pf::ErrorOfPart(block.record_data);
      return e == pf::FileError::kNone ? uint16_t{kStatusSuccess} : status_of(e);
    }
  }
  const std::span<const uint8_t> image =
      change == Change::kInserted ? record : std::span<const uint8_t>(changed);
  if (image.size() > txn::kMaxImage) return kStatusFileLayerFailure;
  if (block.duplicates[0]) return log_key_group(block, t, image);
  if (change == Change::kInserted) {
    // An insert whose key 0 is taken fails as a duplicate: a note would have the undo
    // delete the record that holds the key.
    const std::array<uint8_t, kKeyBufferSize> full = full_key0(block, image);
    std::vector<std::vector<uint8_t>> holders;
    if (!pf::ReadKeyGroup(block.key_index[0],
                          std::span<const uint8_t>(full.data(), block.key_length[0]), &holders))
      return status_of(pf::ErrorOfPart(block.key_index[0]));
    if (!holders.empty()) return kStatusSuccess;
  }
  txn::LogEntry entry;
  entry.file_number = block.transaction_file_number;
  entry.kind = static_cast<txn::LogKind>(change);
  entry.key = key0_of(block, image);
  entry.image.assign(image.begin(), image.end());
  bool added = false;
  const pf::FileError e = txn::AddLogEntry(t, entry, &added);
  if (e != pf::FileError::kNone) return status_of(e);
  if (change == Change::kInserted) t.last_insert_fresh = added;
  return kStatusSuccess;
}

void ForgetInsertNote(PositionBlock& block, std::span<const uint8_t> record) {
  auto& current = CurrentTransaction();
  if (!current || block.transaction_file_number == 0 || !current->last_insert_fresh) return;
  current->last_insert_fresh = false;
  (void)txn::RemoveLogEntry(*current, block.transaction_file_number, key0_of(block, record));
}

uint16_t DeleteDone(PositionBlock& block, bool done) {
  auto& current = CurrentTransaction();
  if (!current || block.transaction_file_number == 0) return kStatusSuccess;
  const pf::FileError e = txn::FinishDeleteNote(*current, done);
  return e == pf::FileError::kNone ? uint16_t{kStatusSuccess} : status_of(e);
}

void ForgetBlock(PositionBlock& block) {
  auto& current = CurrentTransaction();
  if (!current) return;
  for (PositionBlock*& b : current->blocks)
    if (b == &block) b = nullptr;
}

}  // namespace zan::recmgr_detail
