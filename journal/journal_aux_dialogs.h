// What the journals' auxiliary dialogs (146, 200..205) share: their creation parameter,
// OK and Cancel, and the account picker 90 with its description 91.
#pragma once
#include <optional>
#include <string>

#include "platform/win/dialog.h"
#include "platform/win/window.h"

namespace zan {

// The dialog's creation parameter, kept with the dialog from WM_INITDIALOG on.
template <typename T>
T* AuxParam(HWND dialog, UINT msg, LPARAM lParam) {
  if (msg == WM_INITDIALOG) SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
  return reinterpret_cast<T*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

// OK ends the dialog with IDOK once `accept` has taken the fields (false keeps it open,
// the refusal shown); Cancel ends it with IDCANCEL. Other commands answer FALSE.
template <typename Accept>
BOOL AuxOkCancel(HWND dialog, WPARAM wParam, Accept accept) {
  const int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
  if (id == IDOK) {
    if (accept()) EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

// The account picker: shown with its description; the description follows it when it
// is left (answers whether the command was that); taken when it names an account of the
// chart (else 2203 is shown, the picker focused, and nothing answered).
void ShowChosenAccount(HWND dialog, const std::string& account);
[[nodiscard]] bool ChosenAccountLeft(HWND dialog, WPARAM wParam, LPARAM lParam);
[[nodiscard]] std::optional<std::string> TakeChosenAccount(HWND dialog);

}  // namespace zan
