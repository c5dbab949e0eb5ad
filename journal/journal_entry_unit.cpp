// The journal unit: entry and supplement changes with their undo, the counters last.
#include "journal/journal_entry_unit.h"

#include <span>

#include "foundation/messages.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace zan {

namespace {

std::vector<uint8_t> image_of(const JournalEntry& e) {
  return std::vector<uint8_t>(e.bytes.begin(), e.bytes.begin() + StoredLength(e));
}

// Reads the record of key 0 `key` (its first six bytes) with its lock into `buffer`.
bool reread(FileHandle file, const uint8_t* key, std::span<uint8_t> buffer) {
  std::copy(key, key + journal::kKeyLength, buffer.begin());
  return DbGet(file, GetOp::kEqual, kLockBias, 0, buffer);
}

// After a failed change the file may still hold part of it (a write of one page failed
// after another had gone through): what is on file decides what the undo must do.
bool on_file(FileHandle file, const uint8_t* key, size_t size) {
  std::vector<uint8_t> buffer(size);
  std::copy(key, key + journal::kKeyLength, buffer.begin());
  return DbGet(file, GetOp::kEqual, kNoLock, 0, buffer);
}

}  // namespace

JournalUnit::~JournalUnit() {
  if (open_) Rollback();
}

bool JournalUnit::Begin() {
  log_.clear();
  changed_ = RecordChanged::kUnchanged;
  if (!ReadModuleDefaultsForChange(ledger_, static_cast<uint16_t>(GeneralModule::kLedger))) {
    (void)WriteModuleDefaultsBack(ledger_, RecordChanged::kUnchanged);
    return false;
  }
  open_ = true;
  return true;
}

bool JournalUnit::InsertEntry(JournalEntry& entry) {
  if (InsertJournalEntry(JournalFile(), entry)) {
    log_.push_back({false, Op::kInserted, image_of(entry)});
    return true;
  }
  if (on_file(JournalFile(), entry.bytes.data(), kJournalEntryMaxLength)) {
    JournalEntry found;
    std::copy(entry.bytes.begin(), entry.bytes.begin() + journal::kKeyLength, found.bytes.begin());
    if (DbGet(JournalFile(), GetOp::kEqual, kNoLock, 0, found.bytes) &&
        std::equal(found.bytes.begin(), found.bytes.begin() + StoredLength(entry), entry.bytes.begin())) {
      log_.push_back({false, Op::kInserted, image_of(entry)});
    }
  }
  return false;
}

bool JournalUnit::RewriteEntry(const JournalEntry& entry) {
  JournalEntry before;
  if (!reread(JournalFile(), entry.bytes.data(), before.bytes)) {
    if (DbLastStatus(JournalFile()) == 4) ShowMessage(Msg(20308));
    return false;
  }
  const bool written = WriteBackJournalEntry(JournalFile(), entry);
  log_.push_back({false, Op::kUpdated, image_of(before)});
  return written;
}

bool JournalUnit::DeleteEntry(const JournalEntry& entry) {
  JournalEntry before;
  if (!reread(JournalFile(), entry.bytes.data(), before.bytes)) {
    if (DbLastStatus(JournalFile()) == 4) ShowMessage(Msg(20308));
    return false;
  }
  const bool deleted = DbDelete(JournalFile());
  if (deleted || !on_file(JournalFile(), before.bytes.data(), kJournalEntryMaxLength)) {
    log_.push_back({false, Op::kDeleted, image_of(before)});
  }
  return deleted;
}

bool JournalUnit::PutSupplement(const JournalEntry& entry, const JournalSupplement* comment) {
  const FileHandle file = SupplementFile();
  JournalSupplement stored;
  stored.set_key(entry);
  const bool exists = DbGet(file, GetOp::kEqual, kLockBias, 0, stored.bytes);
  if (!exists && DbLastStatus(file) != 4) return false;
  const bool wanted = comment != nullptr && !comment->comment().empty();
  const std::vector<uint8_t> before(stored.bytes.begin(), stored.bytes.end());
  if (!wanted) {
    if (!exists) return true;
    const bool deleted = DbDelete(file);
    if (deleted || !on_file(file, before.data(), before.size())) log_.push_back({true, Op::kDeleted, before});
    return deleted;
  }
  JournalSupplement record = *comment;
  record.set_key(entry);
  const std::vector<uint8_t> after(record.bytes.begin(), record.bytes.end());
  if (exists) {
    // A failed update may have written part of the record: the undo writes the old one.
    const bool updated = DbUpdate(file, record.bytes);
    log_.push_back({true, Op::kUpdated, before});
    return updated;
  }
  const bool inserted = DbInsert(file, record.bytes);
  if (inserted || on_file(file, after.data(), after.size())) log_.push_back({true, Op::kInserted, after});
  return inserted;
}

void JournalUnit::Count(JournalKind kind, double old_amount, double new_amount, uint16_t period, CounterMode mode) {
  if (ApplyJournalCounters(ledger_, kind, old_amount, new_amount, period, mode) == RecordChanged::kChanged) {
    changed_ = RecordChanged::kChanged;
  }
}

bool JournalUnit::Commit() {
  if (!open_) return false;
  open_ = false;
  if (WriteModuleDefaultsBack(ledger_, changed_)) {
    log_.clear();
    (void)DbUnlock(JournalFile());
    (void)DbUnlock(SupplementFile());
    return true;
  }
  Rollback();  // GENERAL.DAT is closed already: nothing more is written to it
  return false;
}

// Undo in reverse order. Each step finds its record by key 0 again, because the log's
// records may have moved the file's position.
void JournalUnit::Rollback() {
  for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
    const FileHandle file = it->supplement ? SupplementFile() : JournalFile();
    std::vector<uint8_t> buffer(it->supplement ? static_cast<size_t>(supplement::kRecordLength)
                                               : static_cast<size_t>(kJournalEntryMaxLength));
    switch (it->op) {
      case Op::kInserted:
        if (reread(file, it->image.data(), buffer)) (void)DbDelete(file);
        break;
      case Op::kDeleted:
        (void)DbInsert(file, it->image);
        break;
      case Op::kUpdated:
        if (reread(file, it->image.data(), buffer)) (void)DbUpdate(file, it->image);
        break;
    }
  }
  log_.clear();
  (void)DbUnlock(JournalFile());
  (void)DbUnlock(SupplementFile());
  if (open_) {
    open_ = false;
    (void)WriteModuleDefaultsBack(ledger_, RecordChanged::kUnchanged);
  }
}

}  // namespace zan
