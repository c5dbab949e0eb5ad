// The F1 message filter: F1 released in a dialog shows help with the dialog's parent as
// owner; the dialog still receives the key.
#include "platform/win/hooks.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"

namespace zan {

LRESULT ZANMAIN_CHECKFORF1(int code, WPARAM wParam, MSG* msg) {
  if (code == MSGF_DIALOGBOX && msg != nullptr && msg->message == WM_KEYUP && msg->wParam == VK_F1) {
    ShowHelp(GetParent(msg->hwnd));
    return 0;
  }
  return DefHookProc(code, wParam, msg, &App().previous_hook);
}

}  // namespace zan
