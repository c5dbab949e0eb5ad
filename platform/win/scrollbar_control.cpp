// The SCROLLBAR control (SBS_VERT or SBS_HORZ): the whole client area is the bar. Its
// range and position are the window manager's SB_CTL state of the control
// (SetScrollRange/SetScrollPos with SB_CTL); a press tracks like a window scroll bar and
// sends WM_VSCROLL / WM_HSCROLL to the parent with lParam MAKELONG(position, control).
// With the focus, the arrow keys, Page Up/Down, Home and End send the same codes.
#include "platform/win/controls_def.h"
#include "platform/win/scrollbar_window.h"
#include "platform/win/standard_controls.h"
#include "platform/win/standard_controls_paint.h"

namespace zan::controls {
namespace {

bool Vertical(HWND hwnd) { return HasStyle(hwnd, SBS_VERT); }

void PaintAt(HWND hwnd, HDC hdc, int pos) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int min = 0, max = 0;
  GetScrollRange(hwnd, SB_CTL, &min, &max);
  PaintScrollBar(hdc, rc, Vertical(hwnd), min, max, pos, IsWindowEnabled(hwnd) != 0);
}

void PaintNow(HWND hwnd, int pos) {
  const HDC hdc = GetDC(hwnd);
  if (hdc == 0) return;
  PaintAt(hwnd, hdc, pos);
  ReleaseDC(hwnd, hdc);
}

void Notify(HWND hwnd, WPARAM code) {
  const HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code,
              MAKELPARAM(static_cast<WORD>(GetScrollPos(hwnd, SB_CTL)), hwnd));
}

}  // namespace
}  // namespace zan::controls

LRESULT ScrollBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan::controls;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc != 0) {
        PaintAt(hwnd, hdc, GetScrollPos(hwnd, SB_CTL));
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ScrollTrack track;
      track.capture = hwnd;
      track.origin_offset = POINT{0, 0};
      GetClientRect(hwnd, &track.bar_rect);
      track.vertical = Vertical(hwnd);
      track.notify = GetParent(hwnd);
      track.message = track.vertical ? WM_VSCROLL : WM_HSCROLL;
      track.control = hwnd;
      track.bar = SB_CTL;
      track.paint = PaintNow;
      if (track.notify == 0) return 0;
      TrackScrollBar(track, POINT{static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
                                  static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))});
      if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_KEYDOWN: {
      WPARAM code = SB_ENDSCROLL;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
      }
      Notify(hwnd, code);
      if (IsWindow(hwnd)) Notify(hwnd, SB_ENDSCROLL);
      if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
