// The end of the session (SIGTERM, SIGHUP or the display, through an EndSession input
// event). Every top-level window is asked with WM_QUERYENDSESSION; then each asked window
// hears WM_ENDSESSION, wParam TRUE when none refused. When the session ends, the program
// then quits its message loop with exit code 0.
#include <vector>

#include "platform/win/window_record.h"

using namespace zan::win;

void RequestEndSession() {
  std::vector<HWND> tops = DesktopRecord().children;
  std::vector<HWND> asked;
  bool refused = false;
  for (HWND top : tops) {
    if (!IsWindow(top)) continue;
    asked.push_back(top);
    if (!SendMessage(top, WM_QUERYENDSESSION, 0, 0)) {
      refused = true;
      break;
    }
  }
  for (HWND top : asked)
    if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, refused ? FALSE : TRUE, 0);
  if (!refused) PostQuitMessage(0);
}
