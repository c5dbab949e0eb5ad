// The rebuild of JOURNAL.DAT: every entry gets a new key 0 (the period of its date, the
// next sequence number of its kind and period) and its supplement in SUPPJRNL.DAT
// follows it under that key. Supplements without an entry are left behind.
#include <algorithm>
#include <array>
#include <vector>

#include "company/company_repair.h"
#include "company/general_records.h"
#include "company/periods.h"
#include "company/repair_pass.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "storage/recmgr_status.h"

namespace zan::repair {

namespace {

// Closes the four files on every way out of the scope that holds it, early returns included.
// Handles not opened by then still hold kNoFileHandle when they reach DbClose.
struct JournalHandles {
  FileHandle old_journal = kNoFileHandle;
  FileHandle old_supplement = kNoFileHandle;
  FileHandle new_journal = kNoFileHandle;
  FileHandle new_supplement = kNoFileHandle;

  ~JournalHandles() {
    DbClose(&new_supplement);
    DbClose(&new_journal);
    DbClose(&old_supplement);
    DbClose(&old_journal);
  }
};

struct JournalNames {
  FileNames journal = NamesOf("JOURNAL");
  FileNames supplement = NamesOf("SUPPJRNL");
};

// Ends with a plain return on failure or Cancel; the outcome travels in the error and abort flags
// of `pass`, which RebuildJournal checks before it deletes the old copies.
void copy_entries(const GeneralRecord& ledger_record, const JournalNames& names,
                  JournalHandles& files, RepairPass& pass) {
  const long count = static_cast<long>(DbRecordCount(files.old_journal));
  std::vector<uint8_t> buffer(kReadBufferSize);
  JournalEntry entry;
  JournalSupplement comment;
  long read = 0;
  for (;;) {
    // Cleared for each record, so that bytes a shorter record does not fill are zero and not left
    // over from the one before.
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    if (!DbStep(files.old_journal, buffer)) break;
    ++read;
    std::copy_n(buffer.begin(), entry.bytes.size(), entry.bytes.begin());
    // Saved before set_period and set_sequence change the entry: the old supplement can only be
    // found under the old key.
    std::array<uint8_t, journal::kKeyLength> old_key{};
    std::copy_n(entry.bytes.begin(), old_key.size(), old_key.begin());

    const auto period = static_cast<uint16_t>(PeriodOfDateIn(ledger_record, entry.date()));
    entry.set_period(period);
    // The number is looked up in the new journal, so each entry must be inserted before the next
    // one is numbered.
    entry.set_sequence(
        NextSequenceNumber(files.new_journal, static_cast<JournalKind>(entry.kind()), period));
    ReplaceKeyBlanks(entry.bytes.data() + journal::kReference, journal::kReferenceSize);
    if (!InsertJournalEntry(files.new_journal, entry)) {
      ReportRecordFailure(pass, Msg(5104), read, count, names.journal.data);
      return;
    }

    comment.bytes.fill(0);
    std::copy(old_key.begin(), old_key.end(), comment.bytes.begin());
    if (DbGet(files.old_supplement, GetOp::kEqual, kNoLock, 0, comment.bytes)) {
      // The entry has its new period and sequence by now, so the supplement takes over the final
      // key.
      comment.set_key(entry);
      if (!DbInsert(files.new_supplement, comment.bytes)) {
        ReportRecordFailure(pass, Msg(5104), read, count, names.supplement.data);
        return;
      }
    }
    // Cancel takes effect only here, after the entry and its supplement are both written, so it
    // does not separate a pair.
    if (!AdvanceRepair(pass)) return;
  }
  // DbStep gives false at the end and on a failure alike; the status tells them apart. After 41
  // good reads a failure is reported for record 42.
  if (DbLastStatus(files.old_journal) != kStatusEndOfFile) {
    ReportRecordFailure(pass, Msg(5103), read + 1, count, names.journal.old);
  }
}

}  // namespace

void RebuildJournal(RepairPass& pass) {
  if (pass.abort) return;
  // Without the period table no entry can be given its period: the journal stays as it
  // is (message 5502 has been shown).
  GeneralRecord ledger_record{};
  if (!ReadModuleDefaults(ledger_record, static_cast<uint16_t>(GeneralModule::kLedger))) {
    pass.error = true;
    return;
  }
  const JournalNames names;
  // Both checks come before the first move, so a refusal leaves both files in place.
  if (InUseElsewhere(names.journal.data, pass)) return;
  if (!pass.supplement_kept && InUseElsewhere(names.supplement.data, pass)) return;
  MoveToOld(names.journal);
  // MoveToOld would replace the kept .OLD copy with SUPPJRNL.DAT, so this case must not call it.
  if (pass.supplement_kept) {
    // SUPPJRNL's own rebuild kept its .OLD copy: read the supplements from there.
    DeleteIfPresent(names.supplement.pre);
    DeleteIfPresent(names.supplement.data);
  } else {
    MoveToOld(names.supplement);
  }
  (void)CreateJournalFile();
  (void)CreateSupplementFile();

  {
    JournalHandles files;
    // The returns in this block also skip the deletion at the end, so the .OLD copies stay.
    if (!DbOpen(&files.old_journal, names.journal.old, OpenMode::kReadOnly)) {
      ReportOpenFailure(pass, Msg(5101), names.journal.old);
      return;
    }
    if (!DbOpen(&files.old_supplement, names.supplement.old, OpenMode::kReadOnly)) {
      ReportOpenFailure(pass, Msg(5101), names.supplement.old);
      return;
    }
    ShowReindexing(pass, DbRecordCount(files.old_journal), names.journal.data);
    if (!DbOpen(&files.new_journal, names.journal.data, OpenMode::kExclusive)) {
      ReportOpenFailure(pass, Msg(5102), names.journal.data);
      return;
    }
    if (!DbOpen(&files.new_supplement, names.supplement.data, OpenMode::kExclusive)) {
      ReportOpenFailure(pass, Msg(5102), names.supplement.data);
      return;
    }
    copy_entries(ledger_record, names, files, pass);
  }
  // The inner scope has closed all four files before this point. The flags belong to the whole
  // pass, so a problem with an earlier file keeps these copies too.
  if (!pass.error && !pass.abort) {
    DeleteIfPresent(names.journal.old);
    DeleteIfPresent(names.supplement.old);
  }
}

}  // namespace zan::repair
