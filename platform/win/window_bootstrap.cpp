// Until the window manager lands: no window ever has the focus.
#include <cstdio>
#include <string>

#include "platform/win/message_box.h"
#include "platform/win/window.h"

HWND GetFocus() { return 0; }
