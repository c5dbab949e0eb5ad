// The retained earnings dialog (153): control 100 the account (a picker of accounts), 1 Ok,
// 2 Cancel, 4 Help.
#include "company/gldefault.h"

#include "company/chart_internal.h"
#include "company/chart_records.h"
#include "company/chart_services.h"
#include "company/general_records.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "ui/dialog_driver.h"
#include "ui/dlgboxops.h"

namespace zan {
namespace {

enum Control { kOk = 1, kCancel = 2, kHelp = 4, kAccount = 100 };
constexpr int kRetainedEarningsDialog = 153;

// The dialog's record travels in the window's user data: the ledger record held for change.
GeneralRecord* record_of(HWND dialog) {
  return reinterpret_cast<GeneralRecord*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

BOOL init(HWND dialog, GeneralRecord* record) {
  SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(record));
  SendDlgItemMessage(dialog, kAccount, EM_LIMITTEXT, kAccountNumberLength, 0);
  const std::string account = GetGeneralText(*record, ledger::kRetainedEarnings, general::kAccountSize);
  SetDlgItemText(dialog, kAccount, account.c_str());
  FocusAndSelectItem(dialog, kAccount);
  return FALSE;
}

// Ok keeps the dialog open on an account that is not in the chart (message 2203), for
// the fiscal-year closing needs one that is; an empty field clears the setting.
void ok(HWND dialog) {
  const std::string account = TrimmedItemText(dialog, kAccount, kAccountNumberLength);
  if (!account.empty() && !ValidateAccount(account)) {
    FocusAndSelectItem(dialog, kAccount);
    return;
  }
  PutGeneralText(*record_of(dialog), ledger::kRetainedEarnings, general::kAccountSize, account);
  EndDialog(dialog, 1);
}

}  // namespace

bool EditRetainedEarnings(HWND owner) {
  GeneralRecord record{};
  if (!ReadModuleDefaultsForChange(record, static_cast<uint16_t>(GeneralModule::kLedger))) {
    WriteModuleDefaultsBack(record, RecordChanged::kUnchanged);
    return false;
  }
  WORD& chart = App().data_file_handles[static_cast<int>(DataFile::kChart)];
  const bool opened_here = chart == kNoFileHandle;
  (void)chart_detail::OpenChartFile();
  const int result = RunDialog(GetProgramInstance(), kRetainedEarningsDialog, owner, GLDEFAULT_EDITRETAINEDEARNINGS,
                               reinterpret_cast<LPARAM>(&record), kHelpRetainedEarnings);
  const RecordChanged changed = result == 1 ? RecordChanged::kChanged : RecordChanged::kUnchanged;
  const bool stored = WriteModuleDefaultsBack(record, changed);
  if (opened_here && chart != kNoFileHandle) DbClose(&chart);
  return result == 1 && stored;
}

}  // namespace zan

BOOL GLDEFAULT_EDITRETAINEDEARNINGS(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      return zan::init(dialog, reinterpret_cast<zan::GeneralRecord*>(lParam));
    case WM_COMMAND:
      if (HIWORD(static_cast<DWORD>(lParam)) != BN_CLICKED) return FALSE;
      switch (static_cast<int>(wParam)) {
        case zan::kOk: zan::ok(dialog); return TRUE;
        case zan::kCancel: EndDialog(dialog, 0); return TRUE;
        case zan::kHelp: zan::ShowHelp(dialog); return TRUE;
        default: return FALSE;
      }
    default:
      return FALSE;
  }
}
