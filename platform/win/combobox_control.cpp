// The COMBOBOX window, drop-down list kind only (CBS_DROPDOWNLIST): a field showing the
// selected line with a drop button, and a popup list below it.
//
// The lines and the selection live in the combo's own ListState; the popup is a list
// box of the private class "ComboLBox" (a LISTBOX that reports to its combo) created on
// drop-down with a copy of the lines and destroyed when it closes. The template height
// is the height with the list dropped, as classic: the combo itself keeps the height of
// its field, and the rest is the list's. The user changes the selection with the arrow
// keys (at once, dropped or not), a line's first letter, or a click in the list; each
// change sends CBN_SELCHANGE. F4 or Alt+Down opens and closes the list, Enter and Escape
// close it. Losing the focus closes it too.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win/control_state_table.h"
#include "platform/win/controls_def.h"
#include "platform/win/listbox_state.h"
#include "platform/win/standard_controls.h"
#include "platform/win/standard_controls_internal.h"
#include "platform/win/standard_controls_paint.h"
#include "platform/win/window_internal.h"

namespace zan::controls {
namespace {

struct ComboWindow {
  ListState model;
  HFONT font = 0;
  HWND popup = 0;
  int dropped_height = 0;  // the whole height with the list shown (from the template)
  bool focused = false;
};

zan::win::ControlStateTable<ComboWindow>& Windows() {
  static zan::win::ControlStateTable<ComboWindow> windows;
  return windows;
}

ComboWindow& State(HWND hwnd) { return Windows().Of(hwnd); }

// The combo that owns each open popup list.
std::unordered_map<HWND, HWND>& PopupOwners() {
  static std::unordered_map<HWND, HWND> owners;
  return owners;
}

void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

int IndexArgument(WPARAM wParam) { return wParam == 0xFFFF ? -1 : static_cast<int>(wParam); }

int FieldHeight(HWND hwnd, const ComboWindow& w) {
  const HDC hdc = GetDC(hwnd);
  if (hdc == 0) return 20;
  const HGDIOBJ old = SelectObject(hdc, ControlFont(hwnd, w.font));
  const int height = LineHeight(hdc) + 6;
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return height;
}

void Close(HWND hwnd) {
  ComboWindow& w = State(hwnd);
  const HWND popup = w.popup;
  if (popup == 0) return;
  w.popup = 0;
  PopupOwners().erase(popup);
  if (GetCapture() == hwnd || GetCapture() == popup) ReleaseCapture();
  DestroyWindow(popup);
  Repaint(hwnd);
}

void Open(HWND hwnd) {
  if (State(hwnd).popup != 0) return;
  NotifyParent(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd)) return;
  ComboWindow& w = State(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  POINT below{0, rc.bottom};
  ClientToScreen(hwnd, &below);
  const int height = std::max(w.dropped_height - rc.bottom, 2 * (rc.bottom - 6));
  const HWND popup = CreateWindow(kComboListClass, "", WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                                  below.x, below.y, rc.right, height, hwnd, 0, GetWindowInstance(hwnd), nullptr);
  if (popup == 0) return;
  ComboWindow& again = State(hwnd);
  again.popup = popup;
  PopupOwners()[popup] = hwnd;
  if (again.font != 0) SendMessage(popup, WM_SETFONT, again.font, FALSE);
  for (const ListLine& line : again.model.lines)
    SendMessage(popup, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.text.c_str()));
  SendMessage(popup, LB_SETCURSEL, static_cast<WPARAM>(again.model.selection), 0);
  ShowWindow(popup, SW_SHOWNA);
  // While the list is open the combo holds the mouse, so that a click in the list
  // neither activates the popup nor takes the focus from the combo (which would close
  // it); the combo hands presses inside the list on to it.
  SetCapture(hwnd);
  Repaint(hwnd);
}

// A press while the list is open (combo client coordinates): inside the list it goes to
// the list, which chooses on release; anywhere else it closes the list.
void PressWhileOpen(HWND hwnd, LPARAM lParam) {
  const HWND popup = State(hwnd).popup;
  POINT p{static_cast<short>(LOWORD(static_cast<DWORD>(lParam))), static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))};
  MapWindowPoints(hwnd, popup, &p, 1);
  RECT list;
  GetClientRect(popup, &list);
  if (p.x >= list.left && p.x < list.right && p.y >= list.top && p.y < list.bottom) {
    SendMessage(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    return;
  }
  // On the list's scroll bar: scroll it, and keep the mouse afterwards.
  POINT screen = p;
  ClientToScreen(popup, &screen);
  RECT frame;
  GetWindowRect(popup, &frame);
  if (screen.x >= frame.left && screen.x < frame.right && screen.y >= frame.top && screen.y < frame.bottom) {
    zan::win::TrackWindowScrollBar(popup, SB_VERT, screen);
    if (IsWindow(hwnd) && State(hwnd).popup == popup) SetCapture(hwnd);
    return;
  }
  Close(hwnd);
}

// The user chose line `index` (from the keyboard or the list).
void Choose(HWND hwnd, int index) {
  ComboWindow& w = State(hwnd);
  if (index < 0 || index >= ListCount(w.model) || index == w.model.selection) return;
  (void)ListSetCurSel(w.model, index);
  if (w.popup != 0) SendMessage(w.popup, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Repaint(hwnd);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

void Paint(HWND hwnd) {
  ComboWindow& w = State(hwnd);
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == 0) return;
  const HGDIOBJ old_font = SelectObject(hdc, ControlFont(hwnd, w.font));
  RECT rc;
  GetClientRect(hwnd, &rc);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const int button = std::min(rc.bottom, GetSystemMetrics(SM_CXVSCROLL));
  FillRectColor(hdc, rc, enabled ? FieldColor() : FaceColor());
  FrameRectColor(hdc, rc, ShadowColor());
  const RECT drop{rc.right - button, rc.top, rc.right, rc.bottom};
  FillRectColor(hdc, drop, FaceColor());
  FrameRectColor(hdc, drop, ShadowColor());
  const int cx = (drop.left + drop.right) / 2, cy = (drop.top + drop.bottom) / 2;
  for (int i = 0; i < 4; ++i)
    FillRectColor(hdc, RECT{cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i}, enabled ? TextColor() : GrayTextColor());
  RECT field{rc.left + 2, rc.top + 2, drop.left - 1, rc.bottom - 2};
  SetBkMode(hdc, TRANSPARENT);
  if (w.focused && w.popup == 0) FillRectColor(hdc, field, HighlightColor());
  SetTextColor(hdc, !enabled ? GrayTextColor() : (w.focused && w.popup == 0) ? HighlightTextColor() : TextColor());
  if (w.model.selection >= 0) {
    const std::string& text = w.model.lines[static_cast<size_t>(w.model.selection)].text;
    RECT text_rect{field.left + 2, field.top, field.right, field.bottom};
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &text_rect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (w.focused) DrawFocusRect(hdc, &field);
  SelectObject(hdc, old_font);
  EndPaint(hwnd, &ps);
}

LRESULT CopyLine(const ComboWindow& w, int index, LPARAM buffer) { return ListCopyLine(w.model, index, buffer); }

const char* TextArgument(LPARAM lParam) { return lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""; }

bool AltDown() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

}  // namespace

bool IsComboBoxWindow(HWND hwnd) { return Windows().Has(hwnd); }

// The popup list: a list box that hands the clicked line to its combo.
LRESULT ComboListWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ListBoxWndProc(hwnd, msg, wParam, lParam);
  if (msg == WM_LBUTTONUP) {
    const auto owner = PopupOwners().find(hwnd);
    if (owner != PopupOwners().end()) {
      const HWND combo = owner->second;
      const int index = static_cast<int>(ListBoxWndProc(hwnd, LB_GETCURSEL, 0, 0));
      Choose(combo, index);
      if (IsWindow(combo)) Close(combo);
    }
  }
  return result;
}

}  // namespace zan::controls

LRESULT ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan::controls;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      ComboWindow& w = State(hwnd);
      if (cs != nullptr) {
        w.model.order = (cs->style & CBS_SORT) ? ListOrder::Sorted : ListOrder::Insertion;
        w.dropped_height = cs->cy;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_CREATE: {
      RECT rc;
      GetWindowRect(hwnd, &rc);
      POINT at{rc.left, rc.top};
      if (GetParent(hwnd) != 0 && HasStyle(hwnd, WS_CHILD)) ScreenToClient(GetParent(hwnd), &at);
      const int field = FieldHeight(hwnd, State(hwnd));
      if (rc.bottom - rc.top > field) MoveWindow(hwnd, at.x, at.y, rc.right - rc.left, field, FALSE);
      return 0;
    }
    case WM_DESTROY:
      Close(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      Windows().Forget(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      State(hwnd).font = static_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd);
      return 0;
    case WM_GETFONT:
      return State(hwnd).font;
    case WM_ENABLE:
      if (!wParam) Close(hwnd);
      Repaint(hwnd);
      return 0;
    case WM_GETDLGCODE: {
      // While the list is open, Enter and Escape close it instead of ending the dialog;
      // Tab still moves on (and the lost focus closes the list).
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      const bool tab = key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB;
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (State(hwnd).popup != 0 && !tab ? DLGC_WANTALLKEYS : 0);
    }
    case WM_SETFOCUS:
      State(hwnd).focused = true;
      Repaint(hwnd);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      State(hwnd).focused = false;
      Close(hwnd);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_GETTEXT: {
      const ComboWindow& w = State(hwnd);
      if (wParam == 0 || lParam == 0) return 0;
      const std::string text = w.model.selection >= 0 ? w.model.lines[static_cast<size_t>(w.model.selection)].text : "";
      const size_t n = std::min<size_t>(text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      const ComboWindow& w = State(hwnd);
      return w.model.selection >= 0 ? static_cast<LRESULT>(w.model.lines[static_cast<size_t>(w.model.selection)].text.size()) : 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (State(hwnd).popup != 0) {
        PressWhileOpen(hwnd, lParam);
        return 0;
      }
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (IsWindow(hwnd)) Open(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      if ((wParam == VK_DOWN || wParam == VK_UP) && AltDown()) {
        if (State(hwnd).popup != 0) Close(hwnd);
        else Open(hwnd);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: {
      ComboWindow& w = State(hwnd);
      if (wParam == VK_F4) {
        if (w.popup != 0) Close(hwnd);
        else Open(hwnd);
        return 0;
      }
      if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && w.popup != 0) {
        Close(hwnd);
        return 0;
      }
      ListState probe = w.model;
      bool handled = false;
      if (!ListKeyDown(probe, wParam, &handled) || !handled) {
        return handled ? 0 : DefWindowProc(hwnd, msg, wParam, lParam);
      }
      Choose(hwnd, probe.selection);
      return 0;
    }
    case WM_CHAR: {
      if ((GetKeyState(VK_CONTROL) & 0x8000) && !AltDown()) return 0;  // a command key
      ListState probe = State(hwnd).model;
      if (ListChar(probe, static_cast<char>(wParam))) Choose(hwnd, probe.selection);
      return 0;
    }

    case CB_ADDSTRING: {
      const int index = ListAdd(State(hwnd).model, TextArgument(lParam));
      Repaint(hwnd);
      return index;
    }
    case CB_INSERTSTRING: {
      const int index = ListInsert(State(hwnd).model, IndexArgument(wParam), TextArgument(lParam));
      Repaint(hwnd);
      return index;
    }
    case CB_DELETESTRING: {
      const int left = ListDelete(State(hwnd).model, IndexArgument(wParam));
      Repaint(hwnd);
      return left;
    }
    case CB_RESETCONTENT:
      Close(hwnd);
      ListReset(State(hwnd).model);
      Repaint(hwnd);
      return 0;
    case CB_GETCOUNT:
      return ListCount(State(hwnd).model);
    case CB_GETCURSEL:
      return ListGetCurSel(State(hwnd).model);
    case CB_SETCURSEL: {
      const int answer = ListSetCurSel(State(hwnd).model, IndexArgument(wParam));
      Repaint(hwnd);
      return answer;
    }
    case CB_GETLBTEXT:
      return CopyLine(State(hwnd), IndexArgument(wParam), lParam);
    case CB_GETLBTEXTLEN:
      return CopyLine(State(hwnd), IndexArgument(wParam), 0);
    case CB_FINDSTRING:
      return ListFind(State(hwnd).model, IndexArgument(wParam), TextArgument(lParam), ListMatch::Prefix);
    case CB_SELECTSTRING: {
      ComboWindow& w = State(hwnd);
      const int found = ListFind(w.model, IndexArgument(wParam), TextArgument(lParam), ListMatch::Prefix);
      if (found >= 0) {
        (void)ListSetCurSel(w.model, found);
        Repaint(hwnd);
      }
      return found;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) Open(hwnd);
      else Close(hwnd);
      return TRUE;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
