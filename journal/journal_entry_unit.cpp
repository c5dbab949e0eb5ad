// The journal unit: entry and supplement changes with their undo, the counters last.
#include "journal/journal_entry_unit.h"

#include <span>

#include "foundation/messages.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace zan {

namespace {

FileHandle journal_file() { return App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]; }
FileHandle supplement_file() { return App().data_file_handles[static_cast<size_t>(DataFile::kSuppJournal)]; }

std::vector<uint8_t> image_of(const JournalEntry& e) {
  return std::vector<uint8_t>(e.bytes.begin(), e.bytes.begin() + StoredLength(e));
}

// Reads the record of key 0 `key` (its first six bytes) with its lock into `buffer`.
bool reread(FileHandle file, const uint8_t* key, std::span<uint8_t> buffer) {
  std::copy(key, key + journal::kKeyLength, buffer.begin());
  return DbGet(file, GetOp::kEqual, kLockBias, 0, buffer);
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
  if (!InsertJournalEntry(journal_file(), entry)) return false;
  log_.push_back({false, Op::kInserted, image_of(entry)});
  return true;
}

bool JournalUnit::RewriteEntry(const JournalEntry& entry) {
  JournalEntry before;
  if (!reread(journal_file(), entry.bytes.data(), before.bytes)) {
    if (DbLastStatus(journal_file()) == 4) ShowMessage(Msg(20308));
    return false;
  }
  if (!WriteBackJournalEntry(journal_file(), entry)) return false;
  log_.push_back({false, Op::kUpdated, image_of(before)});
  return true;
}

bool JournalUnit::DeleteEntry(const JournalEntry& entry) {
  JournalEntry before;
  if (!reread(journal_file(), entry.bytes.data(), before.bytes)) {
    if (DbLastStatus(journal_file()) == 4) ShowMessage(Msg(20308));
    return false;
  }
  if (!DbDelete(journal_file())) return false;
  log_.push_back({false, Op::kDeleted, image_of(before)});
  return true;
}

bool JournalUnit::PutSupplement(const JournalEntry& entry, const JournalSupplement* comment) {
  const FileHandle file = supplement_file();
  JournalSupplement stored;
  stored.set_key(entry);
  const bool exists = DbGet(file, GetOp::kEqual, kLockBias, 0, stored.bytes);
  if (!exists && DbLastStatus(file) != 4) return false;
  const bool wanted = comment != nullptr && !comment->comment().empty();
  if (!wanted) {
    if (!exists) return true;
    if (!DbDelete(file)) return false;
    log_.push_back({true, Op::kDeleted, std::vector<uint8_t>(stored.bytes.begin(), stored.bytes.end())});
    return true;
  }
  JournalSupplement record = *comment;
  record.set_key(entry);
  if (exists) {
    if (!DbUpdate(file, record.bytes)) return false;
    log_.push_back({true, Op::kUpdated, std::vector<uint8_t>(stored.bytes.begin(), stored.bytes.end())});
    return true;
  }
  if (!DbInsert(file, record.bytes)) return false;
  log_.push_back({true, Op::kInserted, std::vector<uint8_t>(record.bytes.begin(), record.bytes.end())});
  return true;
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
    (void)DbUnlock(journal_file());
    (void)DbUnlock(supplement_file());
    return true;
  }
  Rollback();  // GENERAL.DAT is closed already: nothing more is written to it
  return false;
}

// Undo in reverse order. Each step finds its record by key 0 again, because the log's
// records may have moved the file's position.
void JournalUnit::Rollback() {
  for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
    const FileHandle file = it->supplement ? supplement_file() : journal_file();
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
  (void)DbUnlock(journal_file());
  (void)DbUnlock(supplement_file());
  if (open_) {
    open_ = false;
    (void)WriteModuleDefaultsBack(ledger_, RecordChanged::kUnchanged);
  }
}

}  // namespace zan
