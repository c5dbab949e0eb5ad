// The window manager's own records: window classes and windows, kept in a handle table.
//
// Invariants:
//  1. A live window's handle maps to its record until WM_NCDESTROY has been delivered;
//     after that the handle is no window (IsWindow answers FALSE) and is not reused until
//     the allocator has gone round all 65535 values.
//  2. `parent` of every window is a live window: the desktop record for top-level windows
//     (popup or overlapped), their parent window for WS_CHILD windows. `owner` is set only
//     for top-level windows.
//  3. `children` lists the child windows in z-order, topmost first; the desktop's children
//     are the top-level windows. Dialog controls are appended in template order, so
//     GW_HWNDNEXT walks the tab order.
//  4. `rect` is in the parent's client coordinates (screen coordinates for top-level
//     windows); `client` is the client area relative to the window's own top-left corner.
//  5. Only top-level windows have a frame (platform/gdi/surface.h, keyed by HWND), sized
//     to `rect`.
//  6. `update` (client coordinates) is meaningful only while `has_update` is set.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/win/window.h"

namespace zan::win {

struct WindowClass {
  std::string name;
  WNDCLASS attributes;  // lpszClassName/lpszMenuName point into the strings below
  std::string menu_name;  // empty with menu_number 0: none
  UINT menu_number = 0;
  std::vector<BYTE> class_extra;
  ATOM atom = 0;
  int window_count = 0;
};

struct ScrollBarState {
  int min = 0;
  int max = 0;
  int pos = 0;
  bool shown = true;  // ShowScrollBar; only counts while the window has the style
};

struct DialogState;  // dialog_manager.h

struct Window {
  HWND hwnd = 0;
  WindowClass* window_class = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  HWND parent = 0;
  HWND owner = 0;
  WORD id = 0;      // child windows
  HMENU menu = 0;   // top-level windows: the menu bar
  HINSTANCE instance = 0;
  std::string text;
  RECT rect;
  RECT client;
  std::vector<HWND> children;
  std::vector<BYTE> extra;
  LONG_PTR user_data = 0;

  bool has_update = false;
  RECT update;
  bool erase_pending = false;
  bool nc_dirty = false;

  ScrollBarState vscroll;
  ScrollBarState hscroll;

  bool destroying = false;   // DestroyWindow has started
  bool created = false;      // WM_CREATE answered
  bool iconic = false;
  bool zoomed = false;
  bool close_box_pressed = false;

  std::unique_ptr<DialogState> dialog;

  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

constexpr HWND kDesktopWindow = 1;

// The record of a live window (the desktop included), or nullptr.
Window* FindWindowRecord(HWND hwnd);
// Allocates a record with a fresh handle; nullptr when all handles are in use.
Window* AllocateWindowRecord();
void FreeWindowRecord(HWND hwnd);
Window& DesktopRecord();

WindowClass* FindWindowClass(const char* name);

// Hit testing (window_tree.cpp): the visible top-level window under a screen point, and
// the window inside it that takes the point (WM_NCHITTEST answering HTTRANSPARENT passes
// it to the window below); *hit is that window's WM_NCHITTEST answer.
HWND TopLevelAt(POINT screen);
HWND HitTestInside(HWND top_level, POINT screen, int* hit);

// Geometry helpers (window_geometry.cpp).
bool IsTopLevel(const Window& w);
HWND TopLevelOf(HWND hwnd);
// The offset of the window's top-left corner inside its top-level window's frame.
POINT OffsetInFrame(const Window& w);
// The window's rectangle in screen coordinates.
RECT ScreenRect(const Window& w);
// The window's client area in screen coordinates.
RECT ScreenClientRect(const Window& w);
// The part of the window's client area (or whole area) that is not clipped away by its
// ancestors' client areas, in frame coordinates of its top-level window.
RECT VisibleFrameRect(const Window& w, bool whole_window);
bool IsRectEmpty(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);
RECT UnionRects(const RECT& a, const RECT& b);
RECT OffsetRectBy(const RECT& r, int dx, int dy);
bool PointInRect(const RECT& r, POINT p);

// Painting helpers (painting.cpp).
void InvalidateWindowArea(Window& w, const RECT* client_rect, bool erase);
void InvalidateNonClient(Window& w);
void MarkFrameChanged(HWND top_level);  // tells the display that a frame's pixels changed
void ReportDesktopArea(const RECT& screen_area);
void ResizeFrame(Window& top_level);
void ReleaseFrame(Window& top_level);
// After the frames were made anew (a new frame scale): every window paints itself again.
void RepaintAllWindows();
// Lets ComposeDesktop find the visible top-level windows (once, with the window table).
void InstallTopLevelEnumerator();
// The first window (in paint order: top-level windows top first, parents before
// children) that needs WM_PAINT and passes the filter; 0 if none.
HWND FindWindowToPaint(HWND filter);
// Sends WM_NCPAINT to the windows (passing the filter) whose frame needs repainting but
// whose client area does not: they get no WM_PAINT for it.
void FlushNonClientPaints(HWND filter);

// Non-client layout (nonclient.cpp).
void RecalculateClientArea(Window& w);
LRESULT NonClientHitTest(Window& w, POINT screen_point);
void PaintNonClient(Window& w);

// Focus and activation (focus.cpp).
void ForgetWindowFocus(HWND destroyed);  // called while a window is being destroyed
// The window SetFocus is activating the top-level window of (0 when none): WM_ACTIVATE
// handlers leave the focus to it.
HWND FocusBeingSet();
void ActivateAfterHide(HWND hidden_top_level);

// Input (input_routing.cpp).
void ForgetWindowInput(HWND destroyed);

// Message queue (message_queue.cpp).
void DiscardPostedMessages(HWND hwnd);

}  // namespace zan::win
