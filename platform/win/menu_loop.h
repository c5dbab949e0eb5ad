// The menu loop and what the non-client handling needs of it (internal).
#pragma once
#include "platform/win/menu_model.h"

namespace zan::menus {

// Enter the menu loop of top-level window `owner` (which must not be running it yet):
// by a key (0: Alt or F10, the first bar item selected; ' ': the system menu; a letter:
// the bar popup with that mnemonic), by a click on the bar, or on the system-menu box.
void StartMenuByKey(HWND owner, char key);
void StartMenuByMouse(HWND owner, POINT screen);
void StartSystemMenu(HWND owner);

// The bar of `owner` in screen coordinates (empty when it has no menu bar).
RECT BarScreenRect(HWND owner);
// True while the menu loop runs.
bool MenuLoopRunning();
// The bar item the running loop highlights in `owner`'s bar, or -1.
int BarHighlight(HWND owner);

// The system menu of a window (made on first use when `create`), 0 without WS_SYSMENU.
HMENU WindowSystemMenu(HWND hwnd, bool create);
// Grays Restore, Move, Size, Minimize, Maximize as the window's state asks.
void UpdateSystemMenuStates(HWND hwnd, HMENU menu);

}  // namespace zan::menus
