// The check register from the payroll menu: the registers' own dialog and walk, over
// payroll checks always (payables checks when the user adds them), with the payroll
// reports' words. The parameters last used are kept while the program runs.
#include "arap/registers.h"
#include "foundation/messages.h"
#include "payroll/prreports_internal.h"
#include "shell/help_contexts.h"

namespace zan::prreports {

namespace {

struct LastUsed {
  arap::RegisterParams params;
  bool account_filled = false;  // the filter took the payroll cash account once
  LastUsed() {
    params.payables_checks = 0;
    params.payroll_checks = 1;
  }
};

LastUsed& last_used() {
  static LastUsed last;
  return last;
}

}  // namespace

bool ChooseCheckRegister(HWND owner, arap::RegisterParams* params) {
  PayrollDefinitions definitions;
  if (!ReadPayrollDefinitions(&definitions)) return false;
  LastUsed& last = last_used();
  const bool filter_shown = definitions.multiple_cash();
  // The filter first opens on the payroll cash account, the account payroll checks use
  // unless the user chose another one for a check.
  if (filter_shown && !last.account_filled) {
    const std::string cash = definitions.cash_account();
    last.params.account.fill(0);
    cash.copy(last.params.account.data(), last.params.account.size() - 1);
    last.account_filled = true;
  }
  // An empty caption keeps the dialog's own, as the other payroll report dialogs do.
  const arap::CheckRegisterDialog dialog{"", true, filter_shown, Msg(3956).value, kHelpCheckRegister};
  arap::RegisterParams asked = last.params;
  if (!arap::AskCheckRegisterParams(owner, dialog, &asked)) return false;
  last.params = asked;
  *params = asked;
  return true;
}

ReportOutcome CheckRegister(HWND owner, Destination destination, const arap::RegisterParams& params) {
  const arap::CheckRegisterSettings settings{LoadText(Msg(360)), Msg(3901).value, Msg(3907).value, Msg(3908).value};
  return arap::PrintCheckRegister(owner, destination, settings, params);
}

}  // namespace zan::prreports
