// The main window procedure.
#include <cstring>

#include "dde/dde.h"
#include "foundation/messages.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"

namespace zan {

namespace {

constexpr int kQuitTitleSize = 200;

// The quit question (message 200 with the current title): asked only when the session
// ends, never on File/Exit or Close.
bool confirm_quit(HWND hwnd) {
  char title[kQuitTitleSize + 1] = {};
  GetWindowText(hwnd, title, sizeof title);
  return ShowMessageText(Msg(200), title) == IDOK;
}

}  // namespace

LRESULT ZANMAIN_ZANWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYUP:
      if (wParam == VK_F1) ShowHelp(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      if (wParam == kCmdAbout) {
        DispatchCommand(hwnd, kCmdAbout);
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_CLOSE) RunShutdown();
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_QUERYENDSESSION:
      if (!confirm_quit(hwnd)) return 0;
      RunShutdown();
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ENDSESSION:
      // The session ends now (after the quit question, or a termination signal without
      // one): an open transaction is rolled back and every file closed before the
      // program goes.
      if (wParam) RunShutdown();
      return 0;
    case WM_DESTROY:
      RunShutdown();
      PostQuitMessage(0);
      return 0;
    case WM_COMMAND:
      // A menu command has 0 in the low word of the 32-bit parameter; a child control's
      // notification carries the control's window there and is not a command.
      if (LOWORD(static_cast<DWORD>(lParam)) == 0) {
        DispatchCommand(hwnd, wParam);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
      // The DDE range goes to the DDE server with all its parameters.
      if (msg >= WM_DDE_INITIATE && msg <= WM_DDE_EXECUTE) return DdeMainWindowMessage(hwnd, msg, wParam, lParam);
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace zan
