// Recurring entries: N times in all, the entry in hand the last of them. The N - 1
// copies are made first, each a month (or a period) after the one before, each a new
// entry of its own; then the entry in hand is saved as usual. Copies and save are one
// unit with the counters.
#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/journal_aux_dialogs.h"
#include "journal/journal_entry.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "ui/dialog_driver_internal.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;

struct RecurParam {
  int times = 1;
  RecurInterval interval = RecurInterval::kMonth;
};

}  // namespace

Date NextRecurrenceDate(const GeneralRecord& ledger, Date previous, int previous_period, RecurInterval interval) {
  Date date = NextMonth(previous);
  if (interval == RecurInterval::kMonth) return date;
  while (PeriodOfDateIn(ledger, date) <= previous_period) date = NextMonth(date);
  const int following = previous_period + 1;
  const int last_of_year = kCurrentBroughtForward + PeriodCount(ledger);
  if (PeriodOfDateIn(ledger, date) > following && following <= last_of_year &&
      IsValidDate(PeriodFirstDate(ledger, following))) {
    return PeriodFirstDate(ledger, following);
  }
  // Beyond the year's last period there is no period with dates to go to: the copy keeps
  // its date, in period 28.
  return date;
}

bool MakeRecurringCopies(JournalContext& ctx, JournalUnit& unit, int times, RecurInterval interval) {
  const GeneralRecord& ledger = unit.Ledger();
  Date date = ctx.entry.date();
  int period = PeriodOfDateIn(ledger, date);
  for (int copy = 1; copy < times && period != kAfterCurrentYear; ++copy) {
    date = NextRecurrenceDate(ledger, date, period, interval);
    period = PeriodOfDateIn(ledger, date);
    JournalEntry e = ctx.entry;
    e.set_date(date);
    e.bytes[journal::kPosted] = 0;
    if (KindOf(ctx) == JournalKind::kSales) e.set_amount_at(journal::kSalesAmountPaid, 0);
    if (KindOf(ctx) == JournalKind::kPurchase) e.set_amount_at(journal::kPurchaseAmountPaid, 0);
    // Each copy's due and discount dates follow its own date.
    ApplyTermsToDates(ctx, e);
    if (!InsertNewEntry(ctx, unit, e)) return false;
  }
  return true;
}

void RecurEntry(JournalContext& ctx, MaintenanceBlock* b, HWND dialog) {
  const JournalKind kind = KindOf(ctx);
  if (!DialogText(dialog, ids::kReference, 8).empty()) {
    const bool invoice = kind == JournalKind::kSales || kind == JournalKind::kPurchase;
    ShowMessage(Msg(invoice ? 2410 : 2411));
    driver::FocusQuietly(b, dialog, ids::kReference);
    return;
  }
  if (!PrepareToStore(ctx, dialog)) return;
  // Everything is validated before the first copy is made.
  if (!ValidateEntry(ctx, b, dialog, ValidationPurpose::kRecur)) {
    driver::FocusQuietly(b, dialog, b->focus_control);
    return;
  }
  RecurParam param;
  if (RunJournalAuxiliary(b, dialog, 200, JOURNAL_RECURPARAMPROC, reinterpret_cast<LPARAM>(&param)) != IDOK) return;
  TakeHeader(ctx, dialog, ctx.entry);
  Recompute(ctx, dialog);
  JournalUnit unit;
  if (!unit.Begin()) return;
  if (!MakeRecurringCopies(ctx, unit, param.times, param.interval) || !SaveEntryWithin(ctx, unit, dialog) || !unit.Commit()) {
    unit.Rollback();
    return;
  }
  ctx.ledger = unit.Ledger();
  ctx.stored = ctx.entry;
  AfterEntryStored(ctx, b, dialog);
}

}  // namespace zan

// Create Recurring Journal Entries (200): the number of times (an invalid number counts
// as 0) and the interval.
BOOL JOURNAL_RECURPARAMPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  namespace ids = journal_ids;
  auto* param = AuxParam<RecurParam>(dialog, msg, lParam);
  if (param == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    SendDlgItemMessage(dialog, ids::kTimes, EM_LIMITTEXT, 4, 0);
    SetDlgItemText(dialog, ids::kTimes, "1");
    CheckDlgButton(dialog, ids::kMonthly, BST_CHECKED);
    CheckDlgButton(dialog, ids::kPerPeriod, BST_UNCHECKED);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  return AuxOkCancel(dialog, wParam, [&] {
    const auto times = CheckIntegerField(TrimmedItemText(dialog, ids::kTimes, 4), 0, 9999);
    param->times = times ? static_cast<int>(*times) : 0;
    param->interval = IsDlgButtonChecked(dialog, ids::kPerPeriod) == BST_CHECKED ? RecurInterval::kPeriod
                                                                                 : RecurInterval::kMonth;
    return true;
  });
}
