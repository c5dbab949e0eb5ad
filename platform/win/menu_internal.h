// What the window manager calls of the menu layer beyond window_internal.h (internal to
// platform/win).
#pragma once
#include "platform/win/menu.h"

// Drops the system menu copy of a window being destroyed (the window manager destroys
// the menu bar itself). To be called once per window, as its record is freed.
void MenuWindowDestroyed(HWND hwnd);
