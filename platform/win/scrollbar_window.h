// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL, drawn in their non-client
// area, and the mouse tracking they share with the SCROLLBAR control.
//
// The window manager keeps each bar's range and position (SetScrollRange/SetScrollPos)
// and leaves room for the bars when it sizes the client area: a vertical bar
// SM_CXVSCROLL wide right of the client area, a horizontal one SM_CYHSCROLL high below
// it, each as long as the client area's side. Its DefWindowProc calls these functions:
//   WM_NCPAINT        PaintWindowScrollBars(hwnd, GetWindowDC(hwnd))
//   WM_NCHITTEST      HitTestWindowScrollBars(hwnd, screen point) -> HTVSCROLL/HTHSCROLL
//   WM_NCLBUTTONDOWN  TrackWindowScrollBar(hwnd, hit, screen point) for those two hits
// Tracking sends WM_VSCROLL / WM_HSCROLL to the window (wParam the SB_ code, lParam
// MAKELONG(position, 0)): one SB_LINE* or SB_PAGE* for a press on an arrow or the track
// (there are no timers, so holding the button does not repeat), SB_THUMBTRACK while the
// thumb is dragged and SB_THUMBPOSITION where it is let go, then SB_ENDSCROLL. It runs
// its own loop through GetMessage until the button is released, like every modal loop.
#pragma once
#include "platform/win/window.h"

namespace zan::controls {

// The bar's rectangle in window coordinates ((0, 0) is the window's top-left corner);
// empty when the window has no such bar. `bar` is SB_VERT or SB_HORZ.
RECT WindowScrollBarRect(HWND hwnd, int bar);
void PaintWindowScrollBars(HWND hwnd, HDC window_dc);
int HitTestWindowScrollBars(HWND hwnd, POINT screen);
void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen);

// Paints a bar into `hdc` (coordinates of `rect`).
void PaintScrollBar(HDC hdc, const RECT& rect, bool vertical, int min, int max, int pos, bool enabled);

// The tracking loop. `bar_rect` is in the coordinates of `origin_offset` + client
// coordinates of `capture` (mouse messages during capture come in client coordinates);
// `notify` gets `message` with lParam MAKELONG(pos, control); `paint` repaints the bar
// showing `pos` (the thumb follows the mouse while dragged).
struct ScrollTrack {
  HWND capture = 0;
  POINT origin_offset;  // bar coordinates = client coordinates of `capture` + this
  RECT bar_rect;
  bool vertical = true;
  HWND notify = 0;
  UINT message = WM_VSCROLL;
  HWND control = 0;
  int bar = SB_VERT;  // whose range and position: (capture or control, bar)
  void (*paint)(HWND hwnd, int pos) = nullptr;
};
void TrackScrollBar(const ScrollTrack& track, POINT start);

}  // namespace zan::controls
