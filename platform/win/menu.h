// Menus: menu bars of top-level windows, popups, the system menu, and the keyboard and
// mouse menu loop. Choosing an item sends WM_COMMAND (wParam the id, lParam 0) to the
// owner; items of the system menu send WM_SYSCOMMAND. Alt or F10 selects the menu bar,
// Alt+letter opens the popup with that mnemonic, arrows move, Enter or the letter
// chooses, Escape backs out.
#pragma once
#include "platform/win/window.h"

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;

HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenu(HINSTANCE instance, const char* name);  // by name (no case) or number
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);  // 0 removes the menu bar
BOOL DrawMenuBar(HWND hwnd);
// The window's own copy of the system menu (Restore, Move, Size, Minimize, Maximize as
// its style has them, then Close = SC_CLOSE), made on first use; items the program adds
// send WM_SYSCOMMAND with their id. `revert` TRUE drops the copy and answers 0.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFF for a popup
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT id_or_popup, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, const char* text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, const char* text);
BOOL ChangeMenu(HMENU menu, UINT item, const char* text, UINT id_or_popup, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // answers the previous state
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Shows `menu` at (x, y) on the screen and runs the menu loop until it closes; the chosen
// item is posted to `owner` as WM_COMMAND (id, 0).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// The open menu state, for the robot and the displays' accessibility layers: the chain
// of open levels, each with its highlighted item (-1 none). While the menu bar is in use
// level 0 is the bar (its window the owner) and the open popups follow; for the system
// menu and TrackPopupMenu level 0 is that popup. Answers 0 while no menu is open; with
// `levels` null, the number of levels.
struct OpenMenuLevel {
  HMENU menu = 0;
  int highlighted = -1;
  HWND window = 0;  // the window showing this level (the owner for the menu bar)
};
int GetOpenMenuLevels(OpenMenuLevel* levels, int max_levels);
