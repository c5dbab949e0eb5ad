// The About box (dialog 20): product name, icon and version above "&Ok".
#include "platform/win/dialog.h"
#include "shell/zanmain.h"

namespace zan {

BOOL ZANMAIN_ABOUT(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace zan
