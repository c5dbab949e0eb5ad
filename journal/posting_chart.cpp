// The chart step of posting: every amount of an entry into its account's slot for the
// entry's period, and the discounts of cash entries into the discount account.
//
// An account record is held while the amounts of an entry keep naming it (an invoice's
// lines often repeat the sales account): one read and one write back per run of equal
// accounts instead of one per amount.
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/posting_run.h"
#include "storage/recmgr_status.h"

namespace zan::posting {

namespace {

// A payroll line's field is a memo field (an employer tax: recorded in the employee's
// quarter, not part of the check, so not posted to the chart).
bool is_memo_line(const PostingRun& run, int offset) {
  const uint16_t field = GetLe16(run.entry.bytes.data() + offset + journal_line::kPayrollField);
  if (field < 1 || field > payroll::kFieldCount) return false;
  return run.payroll_fields[payroll::Field(field) + payroll::field::kMemo] != 0;
}

// The offset of a line's amount by kind.
int line_amount_offset(uint8_t kind) {
  switch (static_cast<JournalKind>(kind)) {
    case JournalKind::kPurchase: return journal_line::kPurchaseAmount;
    case JournalKind::kPayroll: return journal_line::kPayrollAmount;
    default: return journal_line::kAmount;
  }
}

}  // namespace

bool ReleaseAccount(PostingRun& run) {
  if (!run.account.held) return true;
  run.account.held = false;
  return DbUpdate(run.files.chart, run.account.record);
}

bool PostToAccount(PostingRun& run, std::string_view number, double amount) {
  if (IsZeroAmount(amount)) return true;
  if (!run.account.held || AccountNumber(run.account.record.data()) != number) {
    if (!ReleaseAccount(run)) return false;
    run.account.record.fill(0);
    SetAccountNumber(run.account.record.data(), number);
    if (!DbGet(run.files.chart, GetOp::kEqual, kLockBias, 0, run.account.record)) {
      if (DbLastStatus(run.files.chart) == kStatusKeyNotFound)
        ShowMessageText(Msg(3011), number);
      return false;
    }
    run.account.held = true;
  }
  const int slot = run.entry.period();
  uint8_t* record = run.account.record.data();
  const int side = amount >= 0 ? chart::kDebits : chart::kCredits;
  SetSlotAmount(record, slot, side, SlotAmount(record, slot, side) + amount);
  SetSlotAmount(record, slot, chart::kNetChange, SlotAmount(record, slot, chart::kNetChange) + amount);
  run.posting_total += amount;
  if (slot >= chart::kFirstCurrentPeriodSlot && slot < chart::kSlots)
    run.posted_periods |= ledger::PeriodBit(slot);
  return true;
}

bool PostEntryToChart(PostingRun& run) {
  const JournalEntry& e = run.entry;
  if (!PostToAccount(run, e.text(journal::kAccount, journal::kAccountSize),
                     e.amount_at(journal::kAmount)))
    return false;
  const uint8_t kind = e.kind();
  const int lines = std::min<int>(e.line_count(), kMaxJournalLines);
  const int amount_at = line_amount_offset(kind);
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(kind, i);
    if (line == 0) break;
    if (kind == static_cast<uint8_t>(JournalKind::kPayroll) && is_memo_line(run, line)) continue;
    if (!PostToAccount(run, e.text(line + journal_line::kAccount, journal::kAccountSize),
                       e.amount_at(line + amount_at)))
      return false;
  }
  return true;
}

// Every non-zero discount: a check whose first line is a direct distribution still
// balances only with the discounts of its later payment lines.
bool PostDiscounts(PostingRun& run) {
  const JournalEntry& e = run.entry;
  const std::string account = e.text(journal::kCashDiscountAccount, journal::kAccountSize);
  const int lines = std::min<int>(e.line_count(), kMaxJournalLines);
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(e.kind(), i);
    if (!PostToAccount(run, account, e.amount_at(line + journal_line::kCashDiscount))) return false;
  }
  return true;
}

}  // namespace zan::posting
