/*
 * Drains the message queue in one bounded loop, offering each message to the dialog before the
 * usual translation and dispatch.
 */
#include "tests/support/message_pump.h"

#include "platform/win/dialog.h"

namespace ui_test {

void PumpMessages(HWND dialog) {
  constexpr int kMostMessages = 100000;
  MSG msg;
  for (int taken = 0; taken < kMostMessages && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++taken) {
    if (msg.message == WM_QUIT) continue;
    // IsWindow is asked again for each message because an earlier one may have destroyed the
    // dialog.
    if (dialog != 0 && IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace ui_test
