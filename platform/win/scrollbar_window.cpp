// Scroll bar painting, the window scroll bars in the non-client area, and the tracking
// loop shared with the SCROLLBAR control.
#include "platform/win/scrollbar_window.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/win/scrollbar_geometry.h"
#include "platform/win/standard_controls_paint.h"
#include "platform/win/window_internal.h"

namespace zan::controls {

namespace {

ScrollOrientation Orientation(bool vertical) {
  return vertical ? ScrollOrientation::Vertical : ScrollOrientation::Horizontal;
}

// A small solid triangle pointing `dir` (0 up, 1 down, 2 left, 3 right) centred in `r`.
void Arrow(HDC hdc, const RECT& r, int dir, COLORREF color) {
  // Integer division finds the centre. For a 16 by 16 button at the origin, cx = cy = 8 and size =
  // 4, so an up arrow fills rows 6 to 9 with widths 1, 3, 5 and 7. The lower bound of 2 keeps a
  // triangle visible in tiny buttons.
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const int size = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  for (int i = 0; i < size; ++i) {
    // Row i of the triangle: 1 + 2i pixels wide, from the tip.
    switch (dir) {
      case 0: FillRectColor(hdc, RECT{cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}, color); break;
      case 1: FillRectColor(hdc, RECT{cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}, color); break;
      case 2: FillRectColor(hdc, RECT{cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}, color); break;
      default: FillRectColor(hdc, RECT{cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}, color); break;
    }
  }
}

void Button(HDC hdc, const RECT& r) {
  FillRectColor(hdc, r, FaceColor());
  FrameRectColor(hdc, r, ShadowColor());
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The bar's rectangle in window coordinates; empty when the window shows no such bar.
RECT WindowScrollBarRect(HWND hwnd, int bar) {
  const zan::win::NonClientLayout layout = zan::win::GetNonClientLayout(hwnd);
  return bar == SB_VERT ? layout.vscroll : layout.hscroll;
}

// Takes `pos` from the caller instead of reading the stored one, so a drag can show the thumb
// under the mouse before the window has accepted that position. It needs the window DC because the
// bar's rectangle counts from the window's corner.
void PaintWindowBar(HWND hwnd, int bar, int pos) {
  const RECT r = WindowScrollBarRect(hwnd, bar);
  if (Empty(r)) return;
  const HDC hdc = GetWindowDC(hwnd);
  if (hdc == 0) return;
  int min = 0, max = 0;
  GetScrollRange(hwnd, bar, &min, &max);
  PaintScrollBar(hdc, r, bar == SB_VERT, min, max, pos, IsWindowEnabled(hwnd) != 0);
  ReleaseDC(hwnd, hdc);
}

// ScrollTrack::paint is a plain function pointer with no argument for the bar, hence one function
// per bar.
void PaintVert(HWND hwnd, int pos) { PaintWindowBar(hwnd, SB_VERT, pos); }
void PaintHorz(HWND hwnd, int pos) { PaintWindowBar(hwnd, SB_HORZ, pos); }

}  // namespace

void PaintScrollBar(HDC hdc, const RECT& rect, bool vertical, int min, int max, int pos, bool enabled) {
  const ScrollBarLayout l = LayOutScrollBar(rect, Orientation(vertical), min, max, pos);
  // Gray arrows also mark an enabled bar with nothing to scroll, since its layout has no thumb.
  const COLORREF arrow = enabled && l.has_thumb ? TextColor() : GrayTextColor();
  FillRectColor(hdc, rect, GetSysColor(COLOR_SCROLLBAR));
  Button(hdc, l.line_up);
  Button(hdc, l.line_down);
  Arrow(hdc, l.line_up, vertical ? 0 : 2, arrow);
  Arrow(hdc, l.line_down, vertical ? 1 : 3, arrow);
  if (l.has_thumb && enabled) Button(hdc, l.thumb);
}

}  // namespace zan::controls

namespace zan::win {

void PaintWindowScrollBar(HWND hwnd, HDC window_dc, int bar, const RECT& area) {
  int min = 0, max = 0;
  GetScrollRange(hwnd, bar, &min, &max);
  zan::controls::PaintScrollBar(window_dc, area, bar == SB_VERT, min, max, GetScrollPos(hwnd, bar),
                                IsWindowEnabled(hwnd) != 0);
}

void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen) {
  using namespace zan::controls;
  if (bar != SB_VERT && bar != SB_HORZ) return;
  RECT window;
  GetWindowRect(hwnd, &window);
  POINT client_origin{0, 0};
  ClientToScreen(hwnd, &client_origin);
  ScrollTrack track;
  track.capture = hwnd;
  // With the window at (100, 50) and its client origin at (104, 73) the offset is (4, 23), so a
  // mouse message at client y 10 lies at y 33 of the bar's coordinates.
  track.origin_offset = POINT{client_origin.x - window.left, client_origin.y - window.top};
  track.bar_rect = WindowScrollBarRect(hwnd, bar);
  track.vertical = bar == SB_VERT;
  track.notify = hwnd;
  track.message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  track.control = 0;
  track.bar = bar;
  track.paint = bar == SB_VERT ? PaintVert : PaintHorz;
  TrackScrollBar(track, POINT{screen.x - window.left, screen.y - window.top});
}

}  // namespace zan::win

namespace zan::controls {

void TrackScrollBar(const ScrollTrack& t, POINT start) {
  const HWND owner = t.control != 0 ? t.control : t.capture;
  int min = 0, max = 0;
  GetScrollRange(owner, t.bar, &min, &max);
  // Layout and range are taken once; the whole drag is measured against them, even if a handler
  // changes the range meanwhile.
  const ScrollBarLayout layout = LayOutScrollBar(t.bar_rect, Orientation(t.vertical), min, max,
                                                 GetScrollPos(owner, t.bar));
  const ScrollPart part = HitScrollBar(layout, start);
  if (part == ScrollPart::None) return;
  auto send = [&t](WPARAM code, int pos) {
    SendMessage(t.notify, t.message, code, MAKELPARAM(static_cast<WORD>(pos), t.control));
  };
  // Sent before the capture is taken. The handler may destroy the window, so its existence is
  // checked before going on.
  if (part != ScrollPart::Thumb) send(ScrollCodeOf(part), GetScrollPos(owner, t.bar));
  if (!IsWindow(t.capture)) return;

  const int along_start = t.vertical ? start.y : start.x;
  // Distance from the thumb's leading edge to the press, which keeps the grabbed pixel under the
  // mouse: thumb at 40 and press at 45 give 5, so a mouse at 60 puts the edge at 55.
  const int grab = along_start - (t.vertical ? layout.thumb.top : layout.thumb.left);
  int dragged = GetScrollPos(owner, t.bar);
  SetCapture(t.capture);
  MSG msg;
  // Also ends the loop when a handler releases the capture or another window takes it.
  while (GetCapture() == t.capture) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // leave the quit for the main loop
      break;
    }
    const bool ours = msg.hwnd == t.capture && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP);
    if (!ours) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    if (part == ScrollPart::Thumb) {
      // The cast to short keeps the sign: above or left of the client area, the word 0xFFFB means
      // -5, not 65531.
      const int client_along = static_cast<short>(t.vertical ? HIWORD(static_cast<DWORD>(msg.lParam))
                                                               : LOWORD(static_cast<DWORD>(msg.lParam)));
      const int along = client_along + (t.vertical ? t.origin_offset.y : t.origin_offset.x);
      const int pos = ScrollPosFromThumb(layout, min, max, along - grab);
      if (pos != dragged) {
        dragged = pos;
        send(SB_THUMBTRACK, pos);
        // Painted after the handler has run, so the thumb ends at the dragged place whatever the
        // handler drew.
        if (t.paint != nullptr && IsWindow(t.capture)) t.paint(t.capture, pos);
      }
    }
    // The release has already gone through the drag step above, so `dragged` includes its final
    // point.
    if (msg.message == WM_LBUTTONUP) {
      ReleaseCapture();
      if (part == ScrollPart::Thumb) send(SB_THUMBPOSITION, dragged);
      break;
    }
  }
  // The capture is still held when the loop ended on WM_QUIT.
  if (GetCapture() == t.capture) ReleaseCapture();
  if (IsWindow(t.notify)) send(SB_ENDSCROLL, GetScrollPos(owner, t.bar));
  // This loop never stores a position; that is left to the notified window. If it ignored the
  // drag, this paint puts the thumb back at the stored position.
  if (t.paint != nullptr && IsWindow(owner)) t.paint(t.capture, GetScrollPos(owner, t.bar));
}

}  // namespace zan::controls
