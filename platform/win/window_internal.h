// What the window manager offers the other parts of the platform layer (controls, menus,
// gdi and the displays), and what it expects from them. Application code never includes
// this header; it uses window.h and dialog.h.
//
// Provided by the window manager (platform/win, wincore):
//  - the frames of visible top-level windows bottom-to-top, for ComposeDesktop;
//  - a window's menu-bar handle and its layout in the non-client area;
//  - the areas of a window's scroll bars, its non-client metrics;
//  - PostInputEvent (display.h) and the input routing behind it.
//
// Expected from the other layers (each declared here, defined by its owner):
//  - menus:    MenuBarHeight, PaintMenuBar, RunMenuLoop, LoadMenu/DestroyMenu (menu.h),
//              ShowMessageBoxDialog (message_box_presenter.cpp);
//  - controls: RegisterControlClasses, PaintWindowScrollBar, TrackWindowScrollBar;
//  - kernel:   FindDialogTemplate (dialog.h);
//  - gdi:      the frames and frame DCs (platform/gdi/surface.h), the desktop
//              (display.h); the window manager installs the top-level enumerator
//              (platform/display/top_level_frames.h) that ComposeDesktop uses.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/window.h"

struct _cairo_surface;

namespace zan::win {

// ---- Frames (for the desktop composition) ----------------------------------------------

struct TopLevelFrame {
  HWND hwnd = 0;
  RECT screen_rect;  // the window rectangle on the desktop
  _cairo_surface* frame = nullptr;  // its frame (GetWindowFrame)
};
// The visible top-level windows, bottom-most first (paint them in this order).
std::vector<TopLevelFrame> VisibleTopLevelFrames();
// The frame of a top-level window, or nullptr (child windows, destroyed windows).
_cairo_surface* TopLevelFrameOf(HWND top_level);

// ---- Non-client metrics -----------------------------------------------------------------
// Pixels at 96 dpi. The client area of a window is its rectangle minus, from outside in:
// the border (thick frame, dialog frame or thin border), the caption, the menu bar (top-level
// windows with a menu) and the scroll bars (WS_VSCROLL at the right, WS_HSCROLL at the bottom).
constexpr int kBorderWidth = 1;
constexpr int kDialogFrameWidth = 3;
constexpr int kThickFrameWidth = 4;
constexpr int kCaptionHeight = 20;
constexpr int kMenuBarHeight = 20;  // one row; MenuBarHeight may answer more rows
constexpr int kScrollBarSize = 17;

// The areas of the non-client parts, in window coordinates (0,0 = the window's top-left
// corner); empty rectangles for parts the window does not have.
struct NonClientLayout {
  RECT border_inner;  // the rectangle inside the border
  RECT caption;
  RECT close_box;
  RECT menu_bar;
  RECT vscroll;
  RECT hscroll;
  RECT client;
};
NonClientLayout GetNonClientLayout(HWND hwnd);
// Marks the non-client area for repainting with the next WM_PAINT cycle.
void InvalidateNonClientArea(HWND hwnd);

// ---- Menu bars ---------------------------------------------------------------------------

// The menu bar of a top-level window (0 none). Setting it recalculates the client area,
// sends WM_SIZE when that changed and repaints the non-client area. The window manager
// does not destroy a menu that is replaced; DestroyWindow destroys the window's menu bar.
HMENU GetWindowMenuHandle(HWND hwnd);
BOOL SetWindowMenuHandle(HWND hwnd, HMENU menu);
// The menu bar's items changed (DrawMenuBar): lays the client area out again under the
// bar's new height (WM_SIZE when the client area moved) and repaints the non-client area.
BOOL MenuBarContentsChanged(HWND hwnd);

// How DefWindowProc enters the menu loop.
enum class MenuLoopStart : uint8_t {
  AltKey,      // Alt pressed and released alone: select the first menu-bar item
  F10Key,      // F10: the same
  Mnemonic,    // Alt+letter (WM_SYSCHAR): open the menu-bar popup with that mnemonic
  SystemMenu,  // Alt+Space: open the system menu
  MouseOnBar,  // button down on the menu bar at `screen_point`
};

// Implemented by the menu layer. Height of the menu bar of `menu` when `bar_width` wide.
int MenuBarHeight(HWND owner, HMENU menu, int bar_width);
// Paints the menu bar; `window_dc` is a GetWindowDC of `owner`, `bar` in window coordinates.
void PaintMenuBar(HWND owner, HDC window_dc, const RECT& bar);
// Runs the modal menu loop of a top-level window (returns when the menu closes).
void RunMenuLoop(HWND owner, MenuLoopStart how, char mnemonic, POINT screen_point);

// ---- Scroll bars and control classes (implemented by the controls layer) ----------------

// Registers BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX and SCROLLBAR for this process; the
// window manager calls it once, before the first class lookup.
void RegisterControlClasses();
// Paints one window scroll bar (SB_VERT or SB_HORZ) of `hwnd` from its scroll state
// (GetScrollRange/GetScrollPos); `area` in window coordinates of the GetWindowDC.
void PaintWindowScrollBar(HWND hwnd, HDC window_dc, int bar, const RECT& area);
// A left button went down on a window scroll bar: track it and send WM_VSCROLL/WM_HSCROLL.
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen_point);

}  // namespace zan::win


namespace zan::win {
// ---- The beep ---------------------------------------------------------------------------
// How many times MessageBeep was called (the headless displays have no sound).
unsigned MessageBeepCount();
}  // namespace zan::win
