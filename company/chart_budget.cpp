// The budget dialog (101): the budgets of the current year's periods of one account.
//
// Controls: 11 account number, 12 description, 20 + i the ending date of period i, 40 + i
// its budget (an amount control), 35 the total of the thirteen budgets, 6 "Allocate
// total", 1 Ok, 2 Cancel, 4 Help. Rows above the year's number of periods are hidden and
// the total (its label 34) moves up under the last row shown.
//
// The dialog works on a copy of the thirteen budgets (its block in the memory handle
// table, keyed by the dialog); only Ok copies the changed ones into the record.
#include <algorithm>
#include <cstring>

#include "company/chart_internal.h"
#include "company/chart_records.h"
#include "company/general_records.h"
#include "foundation/amount_items.h"
#include "foundation/amounts.h"
#include "foundation/date_text.h"
#include "foundation/memory_table.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/help.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {
namespace {

enum Control {
  kOk = 1, kCancel = 2, kHelp = 4, kAllocate = 6, kNumber = 11, kDescription = 12, kTotalLabel = 34, kTotal = 35,
  kFirstDate = 20, kFirstAmount = 40,
};
constexpr int kPeriods = chart::kBudgetPeriods;

struct BudgetState {
  uint8_t* record;
  double working[kPeriods];  // periods 1..13 at 0..12
  int periods;               // the fiscal year's number of periods, 1..13
};

int slot_of(int period) { return chart::kFirstCurrentPeriodSlot + period - 1; }

// The state block of the dialog, locked while one message is handled.
class State {
 public:
  explicit State(HWND dialog) : dialog_(dialog), s_(static_cast<BudgetState*>(LockMemoryBlock(dialog))) {}
  ~State() {
    if (s_ != nullptr) UnlockMemoryBlock(dialog_);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  BudgetState* operator->() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  HWND dialog_;
  BudgetState* s_;
};

void show_total(HWND dialog, const BudgetState& s) {
  int64_t cents = 0;
  for (const double v : s.working) cents += AmountCents(v);
  SetDlgItemAmount(dialog, kTotal, static_cast<double>(cents) / 100.0);
}

// The rectangle of an item in the dialog's client coordinates.
RECT item_rect(HWND dialog, int item) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, item), &r);
  MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A year of fewer than 13 periods: the total row moves up under the last period shown
// and the dialog loses the height of the hidden rows.
void close_up_total(HWND dialog, int periods) {
  if (periods >= kPeriods) return;
  const int shift = item_rect(dialog, kFirstAmount + kPeriods).top - item_rect(dialog, kFirstAmount + periods).top;
  for (const int item : {kTotalLabel, kTotal}) {
    const RECT r = item_rect(dialog, item);
    MoveWindow(GetDlgItem(dialog, item), r.left, r.top - shift, r.right - r.left, r.bottom - r.top, TRUE);
  }
  RECT frame{};
  GetWindowRect(dialog, &frame);
  MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top - shift, TRUE);
}

BOOL init(HWND dialog, const chart_detail::BudgetRequest* request) {
  if (request == nullptr || !CreateMemoryBlock(dialog, sizeof(BudgetState))) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  State s(dialog);
  s->record = request->record;
  for (int i = 1; i <= kPeriods; ++i) s->working[i - 1] = SlotBudget(request->record, slot_of(i));
  SetDlgItemText(dialog, kNumber, request->number.c_str());
  SetDlgItemText(dialog, kDescription, request->description.c_str());
  // Without the ledger record (its failure has been shown) every period is offered, but
  // no ending dates are known.
  GeneralRecord ledger{};
  const bool have_ledger = ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger));
  const int periods = have_ledger ? GetGeneralWord(ledger, ledger::kPeriodCount) : kPeriods;
  s->periods = std::clamp(periods, 1, kPeriods);
  for (int i = 1; i <= kPeriods; ++i) {
    const Visibility shown = i <= s->periods ? Visibility::kShown : Visibility::kHidden;
    ShowItem(dialog, kFirstDate + i, shown);
    ShowItem(dialog, kFirstAmount + i, shown);
    if (shown == Visibility::kHidden) continue;
    const int period = chart::kFirstCurrentPeriodSlot - 1 + i;
    const Date end = have_ledger ? GetGeneralDate(ledger, ledger::PeriodEnd(period)) : Date{};
    SetDlgItemText(dialog, kFirstDate + i, end == Date{} ? "" : LongDateText(end).c_str());
    SetDlgItemAmount(dialog, kFirstAmount + i, s->working[i - 1]);
  }
  show_total(dialog, *s.operator->());
  close_up_total(dialog, s->periods);
  SetFocus(GetDlgItem(dialog, kFirstAmount + 1));
  return FALSE;  // the focus is placed
}

// The total is spread evenly: periods 1 to n - 1 get the quotient rounded as the amount
// control shows it, period n the rest, so that the budgets add up to the total exactly.
// Periods beyond the year are cleared, for they belong to no period of it.
void allocate(HWND dialog, BudgetState& s) {
  const int64_t total = AmountCents(GetDlgItemAmount(dialog, kTotal));
  SetDlgItemAmount(dialog, kFirstAmount + 1, static_cast<double>(total) / 100.0 / s.periods);
  const int64_t share = AmountCents(GetDlgItemAmount(dialog, kFirstAmount + 1));
  for (int i = 1; i <= kPeriods; ++i) {
    int64_t cents = 0;
    if (i < s.periods) cents = share;
    if (i == s.periods) cents = total - share * (s.periods - 1);
    s.working[i - 1] = static_cast<double>(cents) / 100.0;
    if (i <= s.periods) SetDlgItemAmount(dialog, kFirstAmount + i, s.working[i - 1]);
  }
  show_total(dialog, s);
}

int store_changes(const BudgetState& s) {
  bool changed = false;
  for (int i = 1; i <= kPeriods; ++i) {
    const double stored = SlotBudget(s.record, slot_of(i));
    if (AmountCents(stored) == AmountCents(s.working[i - 1])) continue;
    SetSlotBudget(s.record, slot_of(i), RoundToCents(s.working[i - 1]));
    changed = true;
  }
  return changed ? 1 : 0;
}

BOOL command(HWND dialog, int id, WORD code) {
  State s(dialog);
  if (!s) return FALSE;
  if (id > kFirstAmount && id <= kFirstAmount + kPeriods) {
    if (code == kEditLostFocus || code == EN_KILLFOCUS) {
      s->working[id - kFirstAmount - 1] = RoundToCents(GetDlgItemAmount(dialog, id));
      show_total(dialog, *s.operator->());
    }
    return TRUE;
  }
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case kAllocate:
      allocate(dialog, *s.operator->());
      return TRUE;
    case kOk:
    case kCancel: {
      // Ok first takes the value of the amount control that still has the focus.
      const HWND focus = GetFocus();
      const int focused = focus != 0 && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
      if (id == kOk && focused > kFirstAmount && focused <= kFirstAmount + s->periods) {
        s->working[focused - kFirstAmount - 1] = RoundToCents(GetDlgItemAmount(dialog, focused));
      }
      const int result = id == kOk ? store_changes(*s.operator->()) : 0;
      EndDialog(dialog, result);
      return TRUE;
    }
    case kHelp:
      ShowHelp(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace
}  // namespace zan

BOOL CHART_EDITBUDGETPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      return zan::init(dialog, reinterpret_cast<const zan::chart_detail::BudgetRequest*>(lParam));
    case WM_COMMAND:
      return zan::command(dialog, static_cast<int>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    case WM_DESTROY:
      if (zan::LockMemoryBlock(dialog) != nullptr) {
        zan::UnlockMemoryBlock(dialog);
        zan::DeleteMemoryBlock(dialog);
      }
      return FALSE;
    default:
      return FALSE;
  }
}
