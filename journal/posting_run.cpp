// A posting run over the selected journals, in kind order, as one transaction.
//
//   open files exclusively -> Begin Transaction -> read the general-ledger record locked
//   -> for each journal: progress box, key-0 walk posting every postable entry, the
//      posting-total check, the journal's counters
//   -> good: historical flag cleared, masks added, record written, End Transaction
//      failed or cancelled: Abort Transaction (every file as before the run)
//   -> files closed.
//
// The files are opened before the transaction begins because Begin enlists exactly the
// files open exclusively at that moment; a file opened later would change unlogged.
#include <memory>

#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/posting.h"
#include "journal/posting_run.h"
#include "shell/app_state.h"
#include "storage/recmgr_status.h"
#include "ui/progress.h"

namespace zan {

using posting::PostingFiles;
using posting::PostingRun;

namespace {

bool open_exclusive(FileHandle* handle, DataFile file) {
  return DbOpen(handle, DataFileName(file), OpenMode::kExclusive);
}

bool open_files(PostingFiles& f, const JournalSelection& s) {
  if (!open_exclusive(&f.journal, DataFile::kJournal) || !open_exclusive(&f.chart, DataFile::kChart) ||
      !open_exclusive(&f.general, DataFile::kGeneral))
    return false;
  if ((s.has(JournalKind::kCashReceipts) || s.has(JournalKind::kSales)) &&
      !open_exclusive(&f.customer, DataFile::kCustomer))
    return false;
  if ((s.has(JournalKind::kCashDisbursements) || s.has(JournalKind::kPurchase)) &&
      !open_exclusive(&f.vendor, DataFile::kVendor))
    return false;
  if (s.has(JournalKind::kPayroll) && !open_exclusive(&f.employee, DataFile::kEmployee)) return false;
  return true;
}

void close_files(PostingFiles& f) {
  for (FileHandle* h : {&f.journal, &f.chart, &f.general, &f.customer, &f.vendor, &f.employee})
    if (*h != kNoFileHandle) DbClose(h);
}

bool get_module(PostingRun& run, GeneralRecord& record, GeneralModule module, uint16_t bias) {
  record.fill(0);
  PutGeneralWord(record, general::kModule, static_cast<uint16_t>(module));
  if (DbGet(run.files.general, GetOp::kEqual, bias, 0, record)) return true;
  if (DbLastStatus(run.files.general) == kStatusKeyNotFound)
    ShowMessageNumber(Msg(5502), static_cast<long>(module));
  return false;
}

// Reads the next entry of the walk after `key` (the entry just handled): the next one in
// key 0, or, when a step moved the file's position, the first one above that key.
bool next_entry(PostingRun& run, const JournalEntry& key) {
  const bool moved = run.journal_moved;
  run.journal_moved = false;
  if (!moved) {
    run.entry.bytes.fill(0);
    return DbGet(run.files.journal, GetOp::kNext, kLockBias, 0, run.entry.bytes);
  }
  run.entry.bytes.fill(0);
  std::copy_n(key.bytes.begin(), journal::kKeyLength, run.entry.bytes.begin());
  return DbGet(run.files.journal, GetOp::kGreater, kLockBias, 0, run.entry.bytes);
}

// Sets the posted flag and writes the entry back; after steps that read other entries
// the entry is read again by its key first, so that the update is of the entry itself.
bool write_back_posted(PostingRun& run) {
  if (run.journal_moved) {
    JournalEntry current;
    std::copy_n(run.entry.bytes.begin(), journal::kKeyLength, current.bytes.begin());
    if (!DbGet(run.files.journal, GetOp::kEqual, kLockBias, 0, current.bytes)) return false;
  }
  run.entry.bytes[journal::kPosted] = 1;
  return WriteBackJournalEntry(run.files.journal, run.entry);
}

bool is_cash_prepayment(const JournalEntry& e) {
  const auto kind = static_cast<JournalKind>(e.kind());
  return (kind == JournalKind::kCashReceipts || kind == JournalKind::kCashDisbursements) &&
         e.bytes[journal::kPrepayment] != 0;
}

// Posts every postable entry of one journal; false when the run must end.
bool walk_journal(PostingRun& run, JournalKind kind) {
  run.entry.bytes.fill(0);
  run.entry.set_kind(kind);  // (kind, period 0, sequence 0): just below the journal's first
  run.journal_moved = false;
  bool more = DbGet(run.files.journal, GetOp::kGreater, kLockBias, 0, run.entry.bytes);
  while (more && run.entry.kind() == static_cast<uint8_t>(kind)) {
    const JournalEntry key = run.entry;
    if (run.entry.bytes[journal::kPosted] == 0) {
      if (posting::SkipReasonOf(run.entry, run.ledger) != posting::SkipReason::kNone) {
        ++run.skipped;
      } else {
        if (!posting::PostOneEntry(run) || !write_back_posted(run)) return false;
        if (is_cash_prepayment(run.entry) && !posting::InsertOpenInvoice(run)) return false;
        if (!AdvanceProgressBox(run.box)) {
          run.cancelled = true;
          return false;
        }
      }
    }
    more = next_entry(run, key);
  }
  const uint16_t status = DbLastStatus(run.files.journal);
  return more || status == kStatusEndOfFile || status == kStatusKeyNotFound;
}

bool post_journal(PostingRun& run, JournalKind kind) {
  const int j = static_cast<int>(kind);
  std::string text = LoadText(Msg(3010));
  PutText(text, JournalTitle(static_cast<uint8_t>(kind)));
  const long scale = GetGeneralWord(run.ledger, ledger::UnpostedEntries(j));
  run.box = OpenProgressBox(run.parent, text, scale, CancelAllowed::kYes, ProgressKind::kProgress);
  if (run.box == 0) return false;
  run.posting_total = 0;
  run.skipped = 0;
  bool good = walk_journal(run, kind);
  CloseProgressBox(run.box);
  run.box = 0;
  if (!good) return false;
  if (!IsZeroAmount(run.posting_total)) {
    ShowMessageText(Msg(3009), JournalTitle(static_cast<uint8_t>(kind)));
    return false;
  }
  PutGeneralWord(run.ledger, ledger::UnpostedEntries(j), static_cast<uint16_t>(run.skipped));
  run.ledger[ledger::CurrentPeriodUnposted(j)] = 0;
  if (kind == JournalKind::kPayroll) run.ledger[ledger::kW2Pending] = 1;
  return true;
}

bool post_selected(PostingRun& run, const JournalSelection& selection) {
  if (selection.has(JournalKind::kPayroll) &&
      !get_module(run, run.payroll_fields, GeneralModule::kPayroll, kNoLock))
    return false;
  // Read last and with the lock: later gets through GENERAL.DAT would release it.
  if (!get_module(run, run.ledger, GeneralModule::kLedger, kLockBias)) return false;
  for (int j = 0; j < kJournalKindCount; ++j) {
    const auto kind = static_cast<JournalKind>(j);
    if (selection.has(kind) && !post_journal(run, kind)) return false;
  }
  run.ledger[ledger::kHistoricalPrinted] = 0;
  PutGeneralWord(run.ledger, ledger::kPostedPeriods,
                 GetGeneralWord(run.ledger, ledger::kPostedPeriods) | run.posted_periods);
  PutGeneralWord(run.ledger, ledger::k1099Mask,
                 GetGeneralWord(run.ledger, ledger::k1099Mask) | run.mask_1099);
  return DbUpdate(run.files.general, run.ledger);
}

}  // namespace

bool RunPosting(HWND parent, const JournalSelection& selection) {
  if (selection.count() == 0) return true;
  // A run's state holds two entry buffers and three records: kept off the stack.
  auto run = std::make_unique<PostingRun>();
  run->parent = parent;
  bool posted = open_files(run->files, selection) && DbBeginTransaction();
  if (posted) {
    posted = post_selected(*run, selection);
    if (posted) {
      posted = DbEndTransaction();
    } else {
      (void)DbAbortTransaction();
    }
  }
  close_files(run->files);
  return posted;
}

}  // namespace zan
