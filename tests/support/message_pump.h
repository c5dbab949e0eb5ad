// Running the message queue of a test until it is idle: every posted message, queued input
// event and pending paint is dispatched, then the call returns.
#pragma once
#include "platform/win/window.h"

namespace ui_test {

// Dispatches until the queue is empty. Messages of a live `dialog` go through
// IsDialogMessage first, as in a modal loop, so Tab, Enter and Escape act on it.
// WM_QUIT is dropped (no loop of a test ends on it), and a queue that keeps refilling
// itself is cut off after a bound so that a faulty test fails instead of hanging.
void PumpMessages(HWND dialog = 0);

}  // namespace ui_test
