// The seam between the window manager and the menu layer (internal to platform/win).
//
// The window manager keeps the non-client layout of a top-level window as border,
// caption, menu bar, client area; the menu layer owns what is in the bar. Calls the
// window manager makes:
//  - WM_NCCALCSIZE: take MenuBarHeight(hwnd, width of the bar) off the top of the client
//    area, below the caption (0 when the window has no menu bar).
//  - WM_NCPAINT: after the frame and caption, PaintMenuBar(hwnd, window DC, bar rect).
//  - DefWindowProc: first of all `if (MenuDefWindowProc(hwnd, msg, wParam, lParam, &r))
//    return r;` — the menu layer takes the Alt/F10 keys, WM_SYSCHAR, WM_SYSCOMMAND with
//    SC_KEYMENU, WM_NCHITTEST over the bar (HTMENU), WM_NCLBUTTONDOWN on HTMENU and
//    HTSYSMENU, and WM_NCDESTROY (which drops the window's menus).
// The menu layer asks for a new layout and repaint of the frame with DrawMenuBarNow.
#pragma once
#include "platform/win/menu.h"

// Pixels the menu bar of `hwnd` takes when it is `bar_width` wide (0 without a menu).
int MenuBarHeight(HWND hwnd, int bar_width);
// Paints the bar of `hwnd`; `bar` is in the coordinates of the window DC.
void PaintMenuBar(HWND hwnd, HDC window_dc, const RECT& bar);
// The menu layer's share of DefWindowProc; true when it handled the message.
bool MenuDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Drops the bar and system menus of a window being destroyed (also done on WM_NCDESTROY
// through MenuDefWindowProc; calling both is harmless).
void MenuWindowDestroyed(HWND hwnd);
// True while the menu loop runs (the window manager may use it to keep the caption
// of the menu's owner active).
bool MenuLoopActive();
