// The account picker of the journals' auxiliary dialogs.
#include "journal/journal_aux_dialogs.h"

#include "company/chart_services.h"
#include "journal/journal_entry.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace ids = journal_ids;

// Moves an account through the picker: it is shown with its description, described again when the
// user leaves the field, and handed back only once ValidateAccount accepts it. Between calls the
// text lives only in the edit control.
void ShowChosenAccount(HWND dialog, const std::string& account) {
  SendDlgItemMessage(dialog, ids::kChosenAccount, EM_LIMITTEXT, journal::kAccountSize - 1, 0);
  SetDlgItemText(dialog, ids::kChosenAccount, account.c_str());
  ShowAccountDescription(dialog, ids::kChosenAccount, ids::kChosenAccountName);
}

bool ChosenAccountLeft(HWND dialog, WPARAM wParam, LPARAM lParam) {
  // The notification code sits in the high word of lParam, the 16-bit WM_COMMAND layout; wParam
  // gives only the control id.
  if (static_cast<int>(LOWORD(static_cast<DWORD>(wParam))) != ids::kChosenAccount ||
      HIWORD(static_cast<DWORD>(lParam)) != kEditLostFocus) {
    return false;
  }
  ShowAccountDescription(dialog, ids::kChosenAccount, ids::kChosenAccountName);
  return true;
}

std::optional<std::string> TakeChosenAccount(HWND dialog) {
  const std::string account = TrimmedItemText(dialog, ids::kChosenAccount, journal::kAccountSize - 1);
  if (ValidateAccount(account)) return account;
  FocusAndSelectItem(dialog, ids::kChosenAccount);
  return std::nullopt;
}

}  // namespace zan
