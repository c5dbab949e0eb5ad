// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL, drawn in their non-client
// area, and the mouse tracking they share with the SCROLLBAR control.
//
// The window manager keeps each bar's range and position (SetScrollRange/SetScrollPos),
// lays out the non-client area (GetNonClientLayout) and hit-tests it; on WM_NCPAINT and
// WM_NCLBUTTONDOWN its DefWindowProc calls zan::win::PaintWindowScrollBar and
// zan::win::TrackWindowScrollBar (window_internal.h), which are defined here. Tracking sends WM_VSCROLL / WM_HSCROLL to the window (wParam the SB_ code, lParam
// MAKELONG(position, 0)): one SB_LINE* or SB_PAGE* for a press on an arrow or the track
// (there are no timers, so holding the button does not repeat), SB_THUMBTRACK while the
// thumb is dragged and SB_THUMBPOSITION where it is let go, then SB_ENDSCROLL. It runs
// its own loop through GetMessage until the button is released, like every modal loop.
#pragma once
#include "platform/win/window.h"

namespace zan::controls {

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
