// The BUTTON window: push and default push buttons, check boxes, radio buttons,
// three-state boxes and group boxes.
//
// A click is a left-button press and release inside the button, or Space pressed and
// released while it has the focus (as classic, the click happens on the release). The
// click first applies the automatic check rule (auto radio buttons uncheck the other auto
// radio buttons of their group: the siblings from the WS_GROUP one before to the next
// WS_GROUP one), then sends BN_CLICKED. The label's "&" underlines the mnemonic; the
// focus shows as a dotted rectangle (around the label of check boxes and radio buttons).
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/win/control_state_table.h"
#include "platform/win/standard_controls_internal.h"
#include "platform/win/button_state.h"
#include "platform/win/standard_controls.h"
#include "platform/win/standard_controls_paint.h"

namespace zan::controls {
namespace {

constexpr int kBoxSize = 13;   // check box square and radio circle, pixels
constexpr int kBoxGap = 5;     // between the box and the label

struct ButtonWindow {
  ButtonState state;
  HFONT font = 0;
  bool tracking = false;    // the left button went down inside
  bool space_down = false;  // Space went down while focused
};

zan::win::ControlStateTable<ButtonWindow>& Windows() {
  static zan::win::ControlStateTable<ButtonWindow> windows;
  return windows;
}

ButtonWindow& State(HWND hwnd) { return Windows().Of(hwnd); }

ButtonKind KindOf(HWND hwnd) { return ButtonKindOf(WindowStyle(hwnd)); }

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The siblings of `hwnd` in its WS_GROUP group, itself included.
template <typename F>
void ForEachInGroup(HWND hwnd, F&& f) {
  HWND first = hwnd;
  while (!HasStyle(first, WS_GROUP)) {
    const HWND prev = GetWindow(first, GW_HWNDPREV);
    if (prev == 0) break;
    first = prev;
  }
  for (HWND h = first; h != 0; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && HasStyle(h, WS_GROUP)) break;
    f(h);
  }
}

void Click(HWND hwnd) {
  const ButtonKind kind = KindOf(hwnd);
  ButtonWindow& w = State(hwnd);
  const int after = ButtonCheckAfterClick(kind, w.state.check);
  if (kind == ButtonKind::AutoRadio) {
    ForEachInGroup(hwnd, [hwnd](HWND sibling) {
      // Only buttons: other classes' styles may carry the same low bits.
      if (sibling == hwnd || !(SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) return;
      if (KindOf(sibling) == ButtonKind::AutoRadio) SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    });
  }
  if (after != w.state.check) SendMessage(hwnd, BM_SETCHECK, static_cast<WPARAM>(after), 0);
  NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, bool pushed) {
  ButtonWindow& w = State(hwnd);
  if (w.state.pushed == pushed) return;
  w.state.pushed = pushed;
  Repaint(hwnd);
}

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int x = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
  const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// A filled disc of radius r centred at (cx, cy), one pixel row at a time.
void FillDisc(HDC hdc, double cx, double cy, double r, COLORREF color) {
  for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y) {
    const double dy = y + 0.5 - cy;
    if (std::fabs(dy) > r) continue;
    const double dx = std::sqrt(r * r - dy * dy);
    const int x0 = static_cast<int>(std::lround(cx - dx)), x1 = static_cast<int>(std::lround(cx + dx));
    if (x1 > x0) FillRectColor(hdc, RECT{x0, y, x1, y + 1}, color);
  }
}

void DrawPush(HDC hdc, const RECT& rc, const ButtonWindow& w, ButtonKind kind, bool enabled,
              const std::string& text, UINT prefix) {
  // Pressed: a shade darker than the face (the scroll bar track's grey).
  FillRectColor(hdc, rc, w.state.pushed ? GetSysColor(COLOR_SCROLLBAR) : FaceColor());
  RECT frame = rc;
  FrameRectColor(hdc, frame, kind == ButtonKind::DefaultPush ? TextColor() : ShadowColor());
  if (kind == ButtonKind::DefaultPush) {  // the default button's frame is two pixels
    frame = RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    FrameRectColor(hdc, frame, TextColor());
  }
  RECT label = rc;
  if (w.state.pushed) {  // the pressed label moves by a pixel, as if pushed in
    ++label.left;
    ++label.right;
    ++label.top;
    ++label.bottom;
  }
  SetTextColor(hdc, enabled ? TextColor() : GrayTextColor());
  DrawText(hdc, text.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix);
  if (w.state.focused) {
    RECT focus{rc.left + 4, rc.top + 4, rc.right - 4, rc.bottom - 4};
    DrawFocusRect(hdc, &focus);
  }
}

// The label of a check box or radio button right of (or, BS_LEFTTEXT, left of) its box;
// answers the rectangle the label took, for the focus rectangle.
RECT DrawBoxLabel(HDC hdc, const RECT& rc, bool left_text, bool enabled, const std::string& text,
                  UINT prefix) {
  RECT label = left_text ? RECT{rc.left, rc.top, rc.right - kBoxSize - kBoxGap, rc.bottom}
                         : RECT{rc.left + kBoxSize + kBoxGap, rc.top, rc.right, rc.bottom};
  RECT measured = label;
  DrawText(hdc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT | prefix);
  const int height = measured.bottom - measured.top;
  const int width = std::min(measured.right - measured.left, label.right - label.left);
  const int top = rc.top + (rc.bottom - rc.top - height) / 2;
  RECT at{label.left, top, label.left + width, top + height};
  if (left_text) at = RECT{label.right - width, top, label.right, top + height};
  SetTextColor(hdc, enabled ? TextColor() : GrayTextColor());
  DrawText(hdc, text.c_str(), -1, &at, DT_SINGLELINE | DT_LEFT | prefix);
  return at;
}

void DrawCheck(HWND hwnd, HDC hdc, const RECT& rc, const ButtonWindow& w, bool left_text, bool enabled,
               const std::string& text, UINT prefix) {
  FillParentBackground(hwnd, hdc, rc);
  const int top = rc.top + (rc.bottom - rc.top - kBoxSize) / 2;
  const int left = left_text ? rc.right - kBoxSize : rc.left;
  const RECT box{left, top, left + kBoxSize, top + kBoxSize};
  const int check = w.state.check;
  FillRectColor(hdc, box, w.state.pushed || !enabled || check == BST_INDETERMINATE ? FaceColor() : FieldColor());
  FrameRectColor(hdc, box, enabled ? TextColor() : GrayTextColor());
  if (check != BST_UNCHECKED) {
    // A tick of two strokes, three pixels thick.
    const COLORREF tick = check == BST_INDETERMINATE ? ShadowColor() : enabled ? TextColor() : GrayTextColor();
    const HPEN pen = CreatePen(PS_SOLID, 2, tick);
    const HGDIOBJ old = SelectObject(hdc, pen);
    MoveTo(hdc, left + 3, top + 6);
    LineTo(hdc, left + 5, top + 9);
    LineTo(hdc, left + 10, top + 3);
    SelectObject(hdc, old);
    DeleteObject(pen);
  }
  const RECT at = DrawBoxLabel(hdc, rc, left_text, enabled, text, prefix);
  if (w.state.focused && !text.empty()) {
    RECT focus{at.left - 1, at.top, at.right + 1, at.bottom};
    DrawFocusRect(hdc, &focus);
  }
}

void DrawRadio(HWND hwnd, HDC hdc, const RECT& rc, const ButtonWindow& w, bool left_text, bool enabled,
               const std::string& text, UINT prefix) {
  FillParentBackground(hwnd, hdc, rc);
  const double r = kBoxSize / 2.0;
  const double cx = (left_text ? rc.right - kBoxSize : rc.left) + r;
  const double cy = rc.top + (rc.bottom - rc.top) / 2.0;
  FillDisc(hdc, cx, cy, r, enabled ? TextColor() : GrayTextColor());
  FillDisc(hdc, cx, cy, r - 1, w.state.pushed || !enabled ? FaceColor() : FieldColor());
  if (w.state.check == BST_CHECKED) FillDisc(hdc, cx, cy, 2.5, enabled ? TextColor() : GrayTextColor());
  const RECT at = DrawBoxLabel(hdc, rc, left_text, enabled, text, prefix);
  if (w.state.focused && !text.empty()) {
    RECT focus{at.left - 1, at.top, at.right + 1, at.bottom};
    DrawFocusRect(hdc, &focus);
  }
}

// A group box draws only its frame and title: the controls inside are its siblings and
// may paint before it, so it never fills its inside.
void DrawGroup(HWND hwnd, HDC hdc, const RECT& rc, bool enabled, const std::string& text, UINT prefix) {
  RECT measured = rc;
  DrawText(hdc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT | prefix);
  const int text_height = text.empty() ? 0 : measured.bottom - measured.top;
  const RECT frame{rc.left, rc.top + text_height / 2, rc.right, rc.bottom};
  FrameRectColor(hdc, frame, ShadowColor());
  if (!text.empty()) {
    RECT label{rc.left + 8, rc.top, std::min<int>(rc.right - 2, rc.left + 12 + measured.right - measured.left),
               rc.top + text_height};
    FillParentBackground(hwnd, hdc, label);
    label.left += 2;
    SetTextColor(hdc, enabled ? TextColor() : GrayTextColor());
    DrawText(hdc, text.c_str(), -1, &label, DT_SINGLELINE | DT_LEFT | prefix);
  }
}

void Paint(HWND hwnd) {
  ButtonWindow& w = State(hwnd);
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == 0) return;
  const HGDIOBJ old_font = SelectObject(hdc, ControlFont(hwnd, w.font));
  SetBkMode(hdc, TRANSPARENT);
  RECT rc;
  GetClientRect(hwnd, &rc);
  const ButtonKind kind = KindOf(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const bool left_text = HasStyle(hwnd, BS_LEFTTEXT);
  const std::string text = WindowText(hwnd);
  const UINT prefix = 0;
  if (IsPushKind(kind)) DrawPush(hdc, rc, w, kind, enabled, text, prefix);
  else if (IsRadioKind(kind)) DrawRadio(hwnd, hdc, rc, w, left_text, enabled, text, prefix);
  else if (kind == ButtonKind::GroupBox) DrawGroup(hwnd, hdc, rc, enabled, text, prefix);
  else DrawCheck(hwnd, hdc, rc, w, left_text, enabled, text, prefix);
  SelectObject(hdc, old_font);
  EndPaint(hwnd, &ps);
}

}  // namespace

bool IsButtonWindow(HWND hwnd) { return Windows().Has(hwnd); }
}  // namespace zan::controls

LRESULT ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan::controls;
  switch (msg) {
    case WM_NCDESTROY:
      Windows().Forget(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCCREATE:
      (void)State(hwnd);  // from creation on, the window is known as a button
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      return 0;
    case WM_NCHITTEST:
      // Clicks on a group box reach the controls inside it (and the dialog behind).
      if (KindOf(hwnd) == ButtonKind::GroupBox) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      Repaint(hwnd);
      return result;
    }
    case WM_SETFONT:
      State(hwnd).font = static_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd);
      return 0;
    case WM_GETFONT:
      return State(hwnd).font;
    case WM_ENABLE:
      Repaint(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return ButtonDialogCode(KindOf(hwnd));
    case WM_SETFOCUS:
      State(hwnd).state.focused = true;
      Repaint(hwnd);
      return 0;
    case WM_KILLFOCUS: {
      ButtonWindow& w = State(hwnd);
      w.state.focused = false;
      w.space_down = false;
      if (w.tracking) {
        w.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      w.state.pushed = false;
      Repaint(hwnd);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (KindOf(hwnd) == ButtonKind::GroupBox) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      State(hwnd).tracking = true;
      SetCapture(hwnd);
      SetPushed(hwnd, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (State(hwnd).tracking) SetPushed(hwnd, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      ButtonWindow& w = State(hwnd);
      if (!w.tracking) return 0;
      w.tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      const bool click = Inside(hwnd, lParam);
      SetPushed(hwnd, false);
      if (click) Click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && KindOf(hwnd) != ButtonKind::GroupBox) {
        State(hwnd).space_down = true;
        SetPushed(hwnd, true);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && State(hwnd).space_down) {
        State(hwnd).space_down = false;
        SetPushed(hwnd, false);
        Click(hwnd);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR:
      if (wParam == ' ') return 0;  // Space is handled as a key
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case BM_GETCHECK:
      return State(hwnd).state.check;
    case BM_SETCHECK: {
      ButtonWindow& w = State(hwnd);
      const int check = ButtonClampCheck(KindOf(hwnd), static_cast<int>(wParam));
      if (check != w.state.check) {
        w.state.check = check;
        Repaint(hwnd);
      }
      return 0;
    }
    case BM_GETSTATE:
      return ButtonGetState(State(hwnd).state);
    case BM_SETSTATE:
      SetPushed(hwnd, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      const DWORD style = WindowStyle(hwnd);
      const DWORD updated = (style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
      if (updated != style) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(updated));
      if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
