// One change of the journal as a unit with its counters: a save, an erase, a move to
// another period, a recurrence. JOURNAL.DAT and SUPPJRNL.DAT are shared files (several
// copies enter entries at once), which the record manager's transactions do not cover,
// so the unit keeps its own log: the general-ledger record is read with its lock first
// (so two copies' units follow one another), every change of an entry or supplement
// records how to undo it, and the counters are written last. A failure anywhere undoes
// the changes in reverse order and writes nothing to the general-ledger record.
//
// Invariants: the old entry is deleted only after its replacement is stored (a failed
// insert never loses it); the counters change only when every entry change succeeded.
#pragma once
#include <vector>

#include "company/general_records.h"
#include "journal/journal_counters.h"
#include "journal/journal_records.h"
#include "shell/app_state.h"

namespace zan {

// JOURNAL.DAT and SUPPJRNL.DAT as the open journal holds them, in their handle slots.
[[nodiscard]] inline FileHandle JournalFile() { return App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]; }
[[nodiscard]] inline FileHandle SupplementFile() {
  return App().data_file_handles[static_cast<size_t>(DataFile::kSuppJournal)];
}

class JournalUnit {
 public:
  JournalUnit() = default;
  JournalUnit(const JournalUnit&) = delete;
  JournalUnit& operator=(const JournalUnit&) = delete;
  ~JournalUnit();  // an unfinished unit is rolled back

  // Reads the general-ledger record for change; false when it cannot be had (5502 or
  // the in-use message shown), and nothing has changed.
  [[nodiscard]] bool Begin();
  [[nodiscard]] GeneralRecord& Ledger() { return ledger_; }

  // Inserts a new entry under the insert rule (the sequence walks past taken numbers).
  [[nodiscard]] bool InsertEntry(JournalEntry& entry);
  // Writes `entry` over the stored entry of the same key 0, read again with its lock
  // (20308 when that fails); `before` is the stored image for the undo.
  [[nodiscard]] bool RewriteEntry(const JournalEntry& entry);
  // Deletes the stored entry of the key 0 of `entry` (read again with its lock).
  [[nodiscard]] bool DeleteEntry(const JournalEntry& entry);
  // The supplement of `entry`: stored when `comment` holds text, deleted otherwise.
  [[nodiscard]] bool PutSupplement(const JournalEntry& entry, const JournalSupplement* comment);

  void Count(JournalKind kind, double old_amount, double new_amount, uint16_t period, CounterMode mode);

  // Writes the counters when they changed; on failure everything is undone.
  [[nodiscard]] bool Commit();
  void Rollback();

 private:
  enum class Op : uint8_t { kInserted, kDeleted, kUpdated };
  struct Undo {
    bool supplement;
    Op op;
    std::vector<uint8_t> image;  // the record before the change (key only for inserts)
  };

  bool open_ = false;
  GeneralRecord ledger_{};
  RecordChanged changed_ = RecordChanged::kUnchanged;
  std::vector<Undo> log_;
};

}  // namespace zan
