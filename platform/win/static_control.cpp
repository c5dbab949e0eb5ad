// The STATIC window: text labels (left, centred, right; word-wrapped unless
// SS_LEFTNOWORDWRAP or SS_SIMPLE; "&" marks the mnemonic unless SS_NOPREFIX), icons
// (SS_ICON: the icon named by the window text, loaded from the program's resources),
// and plain rectangles and frames. Statics never take the focus.
#include <memory>
#include <unordered_map>

#include "platform/win/control_state_table.h"
#include "platform/win/standard_controls_internal.h"
#include "platform/win/controls_def.h"
#include "platform/win/standard_controls.h"
#include "platform/win/standard_controls_paint.h"

namespace zan::controls {
namespace {

// Holds borrowed handles: there is no destructor, so dropping an entry deletes neither font nor
// icon.
struct StaticWindow {
  HFONT font = 0;
  HICON icon = 0;
};

zan::win::ControlStateTable<StaticWindow>& Windows() {
  static zan::win::ControlStateTable<StaticWindow> windows;
  return windows;
}

StaticWindow& State(HWND hwnd) { return Windows().Of(hwnd); }

// The type is a number within the mask, not a set of flags, so compare it for equality instead of
// testing bits.
DWORD TypeOf(HWND hwnd) { return WindowStyle(hwnd) & SS_TYPEMASK; }

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// An empty name keeps the current icon. Otherwise the result of LoadIcon replaces it, and a result
// of 0 makes Paint draw the background alone.
void LoadNamedIcon(HWND hwnd, const char* name) {
  if (name == nullptr || *name == '\0') return;
  State(hwnd).icon = LoadIcon(GetWindowInstance(hwnd), name);
}

void PaintText(HWND hwnd, HDC hdc, const RECT& rc, DWORD type) {
  StaticWindow& w = State(hwnd);
  const HGDIOBJ old_font = SelectObject(hdc, ControlFont(hwnd, w.font));
  // Paint has already filled the background, so the text must not draw boxes of its own behind the
  // letters.
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, IsWindowEnabled(hwnd) ? TextColor() : GrayTextColor());
  UINT format = DT_EXPANDTABS;
  switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (HasStyle(hwnd, SS_NOPREFIX)) format |= DT_NOPREFIX;
  const std::string text = WindowText(hwnd);
  // DrawText takes a rectangle it may change, so it gets a copy.
  RECT area = rc;
  DrawText(hdc, text.c_str(), -1, &area, format);
  // The font may belong to someone else, so it must not stay selected once painting ends.
  SelectObject(hdc, old_font);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == 0) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  const DWORD type = TypeOf(hwnd);
  // Each case covers the whole client area, because WM_ERASEBKGND erases nothing. Frames, icons
  // and text first take on the parent's background; the solid rectangles need no such step.
  switch (type) {
    case SS_BLACKRECT: FillRectColor(hdc, rc, TextColor()); break;
    case SS_GRAYRECT: FillRectColor(hdc, rc, ShadowColor()); break;
    case SS_WHITERECT: FillRectColor(hdc, rc, FieldColor()); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      FillParentBackground(hwnd, hdc, rc);
      FrameRectColor(hdc, rc, type == SS_BLACKFRAME ? TextColor() : type == SS_GRAYFRAME ? ShadowColor() : FieldColor());
      break;
    case SS_ICON:
      FillParentBackground(hwnd, hdc, rc);
      if (State(hwnd).icon != 0) DrawIcon(hdc, 0, 0, State(hwnd).icon);
      break;
    default:
      FillParentBackground(hwnd, hdc, rc);
      PaintText(hwnd, hdc, rc, type);
      break;
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

bool IsStaticWindow(HWND hwnd) { return Windows().Has(hwnd); }
}  // namespace zan::controls

LRESULT StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan::controls;
  switch (msg) {
    case WM_NCCREATE:
      (void)State(hwnd);  // from creation on, the window is known as a static
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Uses the style and name passed at creation. For an icon static the name is a resource
      // name, not a caption.
      if (cs != nullptr && (cs->style & SS_TYPEMASK) == SS_ICON) LoadNamedIcon(hwnd, cs->lpszName);
      return 0;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // as classic: a click on a label belongs to what lies behind
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window receives, so its state goes here; earlier
      // handlers, painting included, still need it.
      Windows().Forget(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erase is done, which avoids a flash of background before Paint fills the area.
      return 1;
    case WM_SETTEXT: {
      // The default procedure stores the text first, so that the repaint reads the new one through
      // WM_GETTEXT.
      const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      if (TypeOf(hwnd) == SS_ICON) LoadNamedIcon(hwnd, reinterpret_cast<const char*>(lParam));
      Repaint(hwnd);
      return result;
    }
    case WM_SETFONT:
      State(hwnd).font = static_cast<HFONT>(wParam);
      // The low word of lParam is the caller's redraw flag; when it is 0 the new font shows only
      // at the next paint.
      if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd);
      return 0;
    case WM_GETFONT:
      return State(hwnd).font;
    case WM_ENABLE:
      // The text colour depends on the enabled state.
      Repaint(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON: {
      StaticWindow& w = State(hwnd);
      const HICON old = w.icon;
      w.icon = static_cast<HICON>(wParam);
      Repaint(hwnd);
      // Returns the previous icon, so the sender can dispose of it if it owns it.
      return old;
    }
    case STM_GETICON:
      return State(hwnd).icon;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
