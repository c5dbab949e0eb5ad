// The parameter dialogs of the receivables and payables reports. Each opens with the
// parameters it is given (the ones last used in the run) and stores them on OK; the
// caption is the report's title (an empty caption keeps the dialog's own).
//
// | Dialog         | Controls                                                           |
// |----------------|--------------------------------------------------------------------|
// | 173/170 aging  | 11, 12 parties, 13 date of report, 20/21 order, 22 summary, 24     |
// |                | payments, 25 paid invoices, 26 exception, 3 starting party only    |
// | 174/171 ledger | 11, 12 parties, 13 date of report, 24 earliest date, 20/21 order, 3|
// | 185 invoices   | 11, 12 numbers, 26 current period, 31/32 account filter            |
// | 184 checks     | 11, 12 numbers, 24 payables, 25 payroll, 26 period, 31/32 filter   |
// | 183 lists      | 20/21 order, 16 brief / 15 full                                    |
#include <string>

#include "arap/aging_report.h"
#include "arap/party_ledger.h"
#include "arap/party_lists.h"
#include "arap/registers.h"
#include "company/chart_services.h"
#include "company/periods.h"
#include "foundation/date_items.h"
#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "ui/controls.h"
#include "ui/dialog_driver.h"
#include "ui/dlgboxops.h"

namespace zan::arap {

namespace {

constexpr int kStartingOnly = 3;
constexpr int kHelpButton = 4;
constexpr int kStart = 11;
constexpr int kEnd = 12;
constexpr int kDateOfReport = 13;
constexpr int kFull = 15;
constexpr int kBrief = 16;
// CheckRadioButton clears the range from the first number to the last, so this pair, like 15 and
// 16, must stay adjacent.
constexpr int kById = 20;
constexpr int kByName = 21;
constexpr int kSummary = 22;
constexpr int kPayments = 24;  // aging; checks: payables checks; ledger: earliest date
constexpr int kPaidInvoices = 25;  // checks: payroll checks
constexpr int kException = 26;     // registers: current period only
constexpr int kAccount = 31;
constexpr int kAccountName = 32;

constexpr int kIdLength = kPartyIdSize - 1;

// What one run of a dialog needs. The Ask functions fill it by position, so the order of the
// members matters. It lives on their stack while the dialog is open, and the window keeps only its
// address.
struct DialogState {
  std::string caption;
  // Points to the caller's parameters. The real type is fixed by the dialog procedure that casts
  // it, so each Ask function must pair the right structure with the right procedure.
  void* params;
  // Null for the register dialogs, whose procedure does not use it; ledger_proc needs it for its
  // message.
  const SideDescription* side = nullptr;
  Register which = Register::kInvoices;
  bool filter_shown = false;
  // Ticks and disables the payroll box, and stores 1 whatever the box says.
  bool payroll_only = false;
  // Number of the message shown as the account name while the filter is empty.
  uint16_t blank_filter = 3755;
};

// Null until init_common has stored the address. Windows sends a dialog some messages before
// WM_INITDIALOG, which is why the procedures test for null before using the state.
DialogState* state_of(HWND dialog) { return reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, GWL_USERDATA)); }

UINT flag(uint8_t value) { return value != 0 ? BST_CHECKED : BST_UNCHECKED; }
uint8_t checked(HWND dialog, int item) { return IsDlgButtonChecked(dialog, item) != 0 ? 1 : 0; }

WORD command_id(WPARAM wParam) { return LOWORD(static_cast<DWORD>(wParam)); }

// Must come first in WM_INITDIALOG: the lines after it in each procedure already fetch the state
// through state_of.
bool init_common(HWND dialog, LPARAM lParam) {
  SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
  const std::string& caption = reinterpret_cast<DialogState*>(lParam)->caption;
  if (!caption.empty()) SetWindowText(dialog, caption.c_str());
  return true;
}

void show_range(HWND dialog, const PartyId& start, const PartyId& end, Order order) {
  SendDlgItemMessage(dialog, kStart, EM_LIMITTEXT, kIdLength, 0);
  SendDlgItemMessage(dialog, kEnd, EM_LIMITTEXT, kIdLength, 0);
  SetDlgItemText(dialog, kStart, IdText(start).c_str());
  // The open end shows as an empty box instead of its stored value.
  const std::string end_text = IdText(end) == kOpenEnd ? "" : IdText(end);
  SetDlgItemText(dialog, kEnd, end_text.c_str());
  CheckRadioButton(dialog, kById, kByName, order == Order::kByName ? kByName : kById);
}

// The range as typed: button 3 takes the starting ID as the ending one.
void take_range(HWND dialog, WORD button, PartyId& start, PartyId& end, Order& order) {
  const std::string first = TrimmedItemText(dialog, kStart, kIdLength);
  SetId(start, first);
  // The ending box is not read for this button, so whatever stands in it is ignored.
  if (button == kStartingOnly) {
    SetId(end, first);
  } else {
    // The ending text goes through SetEndId and not SetId, as an empty box here stands for the
    // open end that show_range hides.
    SetEndId(end, TrimmedItemText(dialog, kEnd, kIdLength));
  }
  order = IsDlgButtonChecked(dialog, kByName) != 0 ? Order::kByName : Order::kById;
}

// A valid date from `item`, else 20311 and the focus back on it.
bool take_date(HWND dialog, int item, Date* date) {
  if (GetDlgItemDate(dialog, item, date) && IsValidDate(*date)) return true;
  ShowMessage(Msg(20311));
  FocusAndSelectItem(dialog, item);
  return false;
}

// Handles the two buttons all the dialogs share and returns false for anything else. The
// procedures call it last, after their own commands. Cancel closes without touching the caller's
// parameters.
bool help_or_cancel(HWND dialog, WORD id) {
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return true;
  }
  if (id == kHelpButton) {
    ShowHelp(dialog);
    return true;
  }
  return false;
}

// Shows the aging parameters, keeps the summary and detail boxes from being ticked together, and
// on OK or button 3 reads everything back.
BOOL aging_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    init_common(dialog, lParam);
    const auto& p = *static_cast<AgingParams*>(state_of(dialog)->params);
    show_range(dialog, p.start, p.end, p.order);
    SetDlgItemDate(dialog, kDateOfReport, p.date_of_report);
    CheckDlgButton(dialog, kSummary, flag(p.summary));
    CheckDlgButton(dialog, kPayments, flag(p.show_payments));
    CheckDlgButton(dialog, kPaidInvoices, flag(p.show_paid));
    CheckDlgButton(dialog, kException, flag(p.exception));
    return TRUE;
  }
  if (msg != WM_COMMAND || state_of(dialog) == nullptr) return FALSE;
  const WORD id = command_id(wParam);
  if (HIWORD(static_cast<DWORD>(lParam)) != 0) return FALSE;
  // Summary only leaves no room for the detail, and the detail asks for more than a summary.
  if (id == kSummary && IsDlgButtonChecked(dialog, kSummary) != 0) {
    // CheckDlgButton changes a box without sending a click, so this and the opposite correction
    // below do not set each other off. Only ticking a box acts; clearing one leaves the others
    // alone.
    CheckDlgButton(dialog, kPayments, BST_UNCHECKED);
    CheckDlgButton(dialog, kPaidInvoices, BST_UNCHECKED);
    return TRUE;
  }
  if ((id == kPayments || id == kPaidInvoices) && IsDlgButtonChecked(dialog, id) != 0) {
    CheckDlgButton(dialog, kSummary, BST_UNCHECKED);
    return TRUE;
  }
  if (id == IDOK || id == kStartingOnly) {
    auto& p = *static_cast<AgingParams*>(state_of(dialog)->params);
    // Works on a copy, so a refused date leaves the caller's parameters as they were while the
    // dialog stays open.
    AgingParams typed = p;
    if (!take_date(dialog, kDateOfReport, &typed.date_of_report)) return TRUE;
    take_range(dialog, id, typed.start, typed.end, typed.order);
    typed.summary = checked(dialog, kSummary);
    typed.show_payments = checked(dialog, kPayments);
    typed.show_paid = checked(dialog, kPaidInvoices);
    typed.exception = checked(dialog, kException);
    p = typed;
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return help_or_cancel(dialog, id) ? TRUE : FALSE;
}

// Works like aging_proc but with two dates, which must also be in order before the parameters are
// stored.
BOOL ledger_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    init_common(dialog, lParam);
    const auto& p = *static_cast<LedgerParams*>(state_of(dialog)->params);
    show_range(dialog, p.start, p.end, Order::kById);
    SetDlgItemDate(dialog, kDateOfReport, p.date_of_report);
    SetDlgItemDate(dialog, kPayments, p.earliest);
    return TRUE;
  }
  if (msg != WM_COMMAND || state_of(dialog) == nullptr) return FALSE;
  const WORD id = command_id(wParam);
  if (HIWORD(static_cast<DWORD>(lParam)) != 0) return FALSE;
  if (id == IDOK || id == kStartingOnly) {
    DialogState& s = *state_of(dialog);
    auto& p = *static_cast<LedgerParams*>(s.params);
    LedgerParams typed = p;
    take_range(dialog, id, typed.start, typed.end, typed.order);
    // The earliest date is tested first, and the second test runs only if it passes, so the user
    // gets one message at a time.
    if (!take_date(dialog, kPayments, &typed.earliest) || !take_date(dialog, kDateOfReport, &typed.date_of_report)) {
      return TRUE;
    }
    // Equal dates pass, giving a ledger of a single day.
    if (CompareDates(typed.earliest, typed.date_of_report) > 0) {
      ShowMessage(Msg(s.side->earliest_after));
      FocusAndSelectItem(dialog, kDateOfReport);
      return TRUE;
    }
    p = typed;
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return help_or_cancel(dialog, id) ? TRUE : FALSE;
}

// Has nothing to validate, so OK writes straight into the caller's parameters without a working
// copy.
BOOL list_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    init_common(dialog, lParam);
    const auto& p = *static_cast<ListParams*>(state_of(dialog)->params);
    CheckRadioButton(dialog, kById, kByName, p.order == Order::kByName ? kByName : kById);
    CheckRadioButton(dialog, kFull, kBrief, p.full != 0 ? kFull : kBrief);
    return TRUE;
  }
  if (msg != WM_COMMAND || state_of(dialog) == nullptr) return FALSE;
  const WORD id = command_id(wParam);
  if (HIWORD(static_cast<DWORD>(lParam)) != 0) return FALSE;
  if (id == IDOK) {
    auto& p = *static_cast<ListParams*>(state_of(dialog)->params);
    p.order = IsDlgButtonChecked(dialog, kByName) != 0 ? Order::kByName : Order::kById;
    // The two buttons exclude each other, so reading "full" alone is enough: 1 for full, 0 for
    // brief.
    p.full = checked(dialog, kFull);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return help_or_cancel(dialog, id) ? TRUE : FALSE;
}

// Refreshes the text beside the account filter, both when the dialog opens and when the user
// leaves the box. An empty filter shows the message chosen in blank_filter in place of an account
// description.
void show_filter_name(HWND dialog) {
  const std::string account = TrimmedItemText(dialog, kAccount, kAccountFilterSize - 1);
  DialogState& s = *state_of(dialog);
  if (account.empty()) {
    SetDlgItemText(dialog, kAccountName, LoadText(MessageNumber{s.blank_filter}).c_str());
  } else {
    (void)ShowAccountDescription(dialog, kAccount, kAccountName);
  }
}

// Serves both the invoice and the check register. The state decides what differs: the two check
// boxes apply only to kChecks, and the account filter is shown or hidden by filter_shown.
BOOL register_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    init_common(dialog, lParam);
    DialogState& s = *state_of(dialog);
    const auto& p = *static_cast<RegisterParams*>(s.params);
    SendDlgItemMessage(dialog, kStart, EM_LIMITTEXT, journal::kReferenceSize - 1, 0);
    SendDlgItemMessage(dialog, kEnd, EM_LIMITTEXT, journal::kReferenceSize - 1, 0);
    SendDlgItemMessage(dialog, kAccount, EM_LIMITTEXT, kAccountFilterSize - 1, 0);
    // The stored texts are fixed arrays; strnlen stops at the array's end, so a text that fills it
    // without a closing zero is still read correctly.
    SetDlgItemText(dialog, kStart, std::string(p.start.data(), strnlen(p.start.data(), p.start.size())).c_str());
    SetDlgItemText(dialog, kEnd, std::string(p.end.data(), strnlen(p.end.data(), p.end.size())).c_str());
    CheckDlgButton(dialog, kException, flag(p.current_period));
    if (s.which == Register::kChecks) {
      CheckDlgButton(dialog, kPayments, flag(p.payables_checks));
      // With payroll_only the box is ticked even if the stored parameter is 0, and the next line
      // stops the user from clearing it.
      CheckDlgButton(dialog, kPaidInvoices, flag(p.payroll_checks || s.payroll_only));
      if (s.payroll_only) EnableWindow(GetDlgItem(dialog, kPaidInvoices), FALSE);
    }
    if (s.filter_shown) {
      SetDlgItemText(dialog, kAccount, std::string(p.account.data(), strnlen(p.account.data(), p.account.size())).c_str());
      show_filter_name(dialog);
    } else {
      ShowWindow(GetDlgItem(dialog, kAccount), SW_HIDE);
      ShowWindow(GetDlgItem(dialog, kAccountName), SW_HIDE);
      ShowWindow(GetDlgItem(dialog, kAccount - 1), SW_HIDE);  // its label
    }
    return TRUE;
  }
  DialogState* s = state_of(dialog);
  if (msg != WM_COMMAND || s == nullptr) return FALSE;
  const WORD id = command_id(wParam);
  // Has to stand before the test that drops other notification codes, or the name would not follow
  // a newly typed account.
  if (id == kAccount && HIWORD(static_cast<DWORD>(lParam)) == kEditLostFocus) {
    show_filter_name(dialog);
    return TRUE;
  }
  if (HIWORD(static_cast<DWORD>(lParam)) != 0) return FALSE;
  if (id == IDOK) {
    auto& p = *static_cast<RegisterParams*>(s->params);
    // Starts from the stored values, so the check settings, which the invoice register does not
    // read back, pass through unchanged.
    RegisterParams typed = p;
    // Cleared even when the filter is hidden, so that an account left from an earlier run does not
    // stay in the parameters.
    typed.account.fill(0);
    if (s->filter_shown) {
      const std::string account = TrimmedItemText(dialog, kAccount, kAccountFilterSize - 1);
      // An empty filter needs no check. An account that is refused keeps the dialog open with the
      // focus on it, and nothing has been stored yet.
      if (!account.empty() && !ValidateAccount(account)) {
        FocusAndSelectItem(dialog, kAccount);
        return TRUE;
      }
      std::memcpy(typed.account.data(), account.data(), account.size());
    }
    const std::string start = TrimmedItemText(dialog, kStart, journal::kReferenceSize - 1);
    const std::string end = TrimmedItemText(dialog, kEnd, journal::kReferenceSize - 1);
    // The copies below write only the typed characters, so the old text must go first: "12" copied
    // over "1005" would otherwise read "1205".
    typed.start.fill(0);
    typed.end.fill(0);
    std::memcpy(typed.start.data(), start.data(), start.size());
    std::memcpy(typed.end.data(), end.data(), end.size());
    typed.current_period = checked(dialog, kException);
    if (s->which == Register::kChecks) {
      typed.payables_checks = checked(dialog, kPayments);
      // Set directly and not read from the disabled box.
      typed.payroll_checks = s->payroll_only ? 1 : checked(dialog, kPaidInvoices);
    }
    p = typed;
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return help_or_cancel(dialog, id) ? TRUE : FALSE;
}

// Passes the address of the state as the dialog's lParam, where init_common picks it up. The state
// must stay alive until the dialog closes, which holds because the callers wait here for the
// result. True only for IDOK.
bool run(HWND owner, int dialog, DLGPROC proc, DialogState& state, WORD help) {
  return RunDialog(App().instance, dialog, owner, proc, reinterpret_cast<LPARAM>(&state), help) == IDOK;
}

}  // namespace

bool AskAgingParams(HWND owner, Destination destination, const SideDescription& side, AgingParams* params) {
  // The side supplies both the title and, below, the dialog number, so receivables and payables
  // share one procedure.
  DialogState state{ReportTitle(destination, side.aging_title), params, &side};
  return run(owner, side.aging_dialog, aging_proc, state, 0);
}

bool AskLedgerParams(HWND owner, Destination destination, const SideDescription& side, LedgerParams* params) {
  DialogState state{ReportTitle(destination, side.ledger_title), params, &side};
  return run(owner, side.ledger_dialog, ledger_proc, state, kHelpPartyLedgers);
}

bool AskListParams(HWND owner, Destination destination, const SideDescription& side, ListParams* params) {
  DialogState state{ReportTitle(destination, side.list_title), params, &side};
  return run(owner, kListDialog, list_proc, state, kHelpPartyList);
}

// Asks for the parameters of either register. Checks go on to AskCheckRegisterParams with nothing
// but a caption; invoices first need the receivables defaults to decide on the filter.
bool AskRegisterParams(HWND owner, Destination destination, Register which, RegisterParams* params) {
  if (which == Register::kChecks) {
    return AskCheckRegisterParams(owner, {ReportTitle(destination, " Check Register")}, params);
  }
  GeneralRecord defaults{};
  // Unreadable defaults give the same false as Cancel, with the parameters unchanged.
  if (!ReadModuleDefaults(defaults, static_cast<uint16_t>(GeneralModule::kReceivables))) return false;
  // The invoice register offers its filter only where sales entries choose among several
  // receivables accounts.
  DialogState state{ReportTitle(destination, " Invoice Register"), params, nullptr, which,
                    defaults[receivables::kMultipleReceivables] != 0};
  return run(owner, 185, register_proc, state, 0);
}

// Lets the caller shape the check dialog: caption, filter, payroll only, the text for an empty
// filter and the help topic. All but the help topic are copied into the state that register_proc
// reads.
bool AskCheckRegisterParams(HWND owner, const CheckRegisterDialog& dialog, RegisterParams* params) {
  DialogState state{dialog.caption, params, nullptr, Register::kChecks, dialog.filter_shown, dialog.payroll_only,
                    dialog.blank_filter};
  return run(owner, 184, register_proc, state, dialog.help_context);
}

}  // namespace zan::arap
