// The end of the session (SIGTERM, SIGHUP, SIGINT or the display, through an EndSession or
// Terminate input event).
//
// RequestEndSession: every top-level window is asked with WM_QUERYENDSESSION; then each
// asked window hears WM_ENDSESSION, wParam TRUE when none refused. When the session ends,
// the program then quits its message loop with exit code 0.
//
// EndSessionNow: nobody is asked. Every top-level window hears WM_ENDSESSION with TRUE and
// the program ends at once with exit code 0, from whatever loop (a modal dialog, a
// progress box inside a long run) dispatched the request: what that loop's caller was
// doing is abandoned, so the windows' handlers must leave the data sound (roll back an
// open transaction, close the files).
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/win/window_record.h"

using namespace zan::win;

namespace {

void ExitProcessNow(int exit_code) {
  std::fflush(nullptr);
  _exit(exit_code);
}

SessionExitHook g_exit_hook = ExitProcessNow;
bool g_ending = false;

}  // namespace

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

void EndSessionNow() {
  // A handler that shows a message pumps messages; a second signal meanwhile must not end
  // the program under it.
  if (g_ending) return;
  g_ending = true;
  std::vector<HWND> tops = DesktopRecord().children;
  for (HWND top : tops)
    if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, TRUE, 0);
  g_exit_hook(0);
  ExitProcessNow(0);  // a hook that returns still ends the program
}

void SetSessionExitHook(SessionExitHook hook) { g_exit_hook = hook != nullptr ? hook : ExitProcessNow; }
