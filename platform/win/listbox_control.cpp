// The LISTBOX window: the LB_ messages, keyboard, mouse, scrolling and painting over
// ListState.
//
// Notifications: LBN_SELCHANGE when the user changes the selection (keys at once, the
// mouse when the button is released), LBN_DBLCLK on a double click on a line (both only
// with LBS_NOTIFY, as classic), LBN_SETFOCUS and LBN_KILLFOCUS always. Selections made
// by the program (LB_SETCURSEL, LB_SELECTSTRING) notify nobody. Lines are drawn in the
// fixed-pitch face so that padded columns line up. A list box that is a popup (the
// drop-down list of a combo box) never takes the focus.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win/control_state_table.h"
#include "platform/win/standard_controls_internal.h"
#include "platform/win/controls_def.h"
#include "platform/win/listbox_state.h"
#include "platform/win/standard_controls.h"
#include "platform/win/standard_controls_paint.h"

namespace zan::controls {
namespace {

// Runs the list box as a window procedure over a per-window ListWindow, which State makes on first
// use and WM_NCDESTROY drops. Input and LB_ messages change the ListState through the List
// functions; Changed then recomputes the visible lines, top line and scroll bar and invalidates
// the window, and Paint draws from the same state. Notifications come last in their handlers,
// because the parent may destroy the window in reply and `w` would then refer to dropped state.
// LBS_SORT and LBS_MULTIPLESEL are read only when the state is set up, whereas HasStyle asks for
// other styles at the time of use.
constexpr int kTextMargin = 2;

struct ListWindow {
  ListState model;
  HFONT font = 0;       // WM_SETFONT (its height chooses the fixed face's height)
  int line_height = 0;  // 0 until measured
  bool focused = false;
  bool tracking = false;            // the left button is down in the list
  // Collects the changes of a whole press and drag, so that the release sends at most one
  // LBN_SELCHANGE.
  bool changed_while_tracking = false;
};

zan::win::ControlStateTable<ListWindow>& Windows() {
  static zan::win::ControlStateTable<ListWindow> windows;
  return windows;
}

void ApplyStyle(ListWindow& w, DWORD style) {
  w.model.order = (style & LBS_SORT) ? ListOrder::Sorted : ListOrder::Insertion;
  w.model.select = (style & LBS_MULTIPLESEL) ? ListSelect::Multiple : ListSelect::Single;
}

// The state of a list box, made from its style on first use.
ListWindow& State(HWND hwnd) {
  return Windows().Of(hwnd, [hwnd](ListWindow& w) { ApplyStyle(w, WindowStyle(hwnd)); });
}

HFONT FontOf(HWND hwnd, const ListWindow& w) { return FixedPitchFont(ControlFont(hwnd, w.font)); }

int LineHeightOf(HWND hwnd, ListWindow& w) {
  if (w.line_height == 0) {
    const HDC hdc = GetDC(hwnd);
    // This fallback is not stored, so line_height stays 0 and the next call tries to measure
    // again.
    if (hdc == 0) return 16;
    const HGDIOBJ old = SelectObject(hdc, FontOf(hwnd, w));
    w.line_height = LineHeight(hdc);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
  }
  return w.line_height;
}

int IndexArgument(WPARAM wParam) { return wParam == 0xFFFF ? -1 : static_cast<int>(wParam); }

bool Notifies(HWND hwnd) { return HasStyle(hwnd, LBS_NOTIFY); }

void Repaint(HWND hwnd) {
  if (!HasStyle(hwnd, LBS_NOREDRAW)) InvalidateRect(hwnd, nullptr, FALSE);
}

// The visible line count from the height, and the scroll bar from the lines.
void UpdateLayout(HWND hwnd) {
  ListWindow& w = State(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  // A client height of 100 with lines of 16 gives 6 visible lines; at least 1 is kept for a box
  // lower than a line. The count is stored before ListMaxTop is called, as that is given nothing
  // but the model.
  w.model.visible = std::max(1, (rc.bottom - rc.top) / LineHeightOf(hwnd, w));
  w.model.top = std::clamp(w.model.top, 0, ListMaxTop(w.model));
  if (HasStyle(hwnd, WS_VSCROLL)) {
    // As classic, the bar shows only while there are more lines than fit.
    const int max_top = ListMaxTop(w.model);
    SetScrollRange(hwnd, SB_VERT, 0, max_top, FALSE);
    SetScrollPos(hwnd, SB_VERT, w.model.top, TRUE);
    ShowScrollBar(hwnd, SB_VERT, max_top > 0);
  }
}

// Without LBS_NOINTEGRALHEIGHT a list box is as high as a whole number of lines, so
// that no line shows cut in half at the bottom (as classic).
void FitIntegralHeight(HWND hwnd) {
  if (HasStyle(hwnd, LBS_NOINTEGRALHEIGHT) || HasStyle(hwnd, WS_POPUP)) return;
  ListWindow& w = State(hwnd);
  RECT client, window;
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  const int lh = LineHeightOf(hwnd, w);
  // The client rectangle starts at 0, so its bottom is its height: 100 with lines of 16 leaves 4
  // over, and the outer window is made 4 pixels shorter. A box lower than one line keeps its size.
  const int extra = client.bottom % lh;
  if (extra == 0 || client.bottom < lh) return;
  POINT at{window.left, window.top};
  const HWND parent = GetParent(hwnd);
  // GetWindowRect answers screen coordinates, but MoveWindow places a child by its parent's client
  // coordinates; unconverted, the box would jump.
  if (parent != 0) ScreenToClient(parent, &at);
  MoveWindow(hwnd, at.x, at.y, window.right - window.left, window.bottom - window.top - extra, TRUE);
}

void Changed(HWND hwnd) {
  UpdateLayout(hwnd);
  Repaint(hwnd);
}

int LineAt(HWND hwnd, ListWindow& w, int y) {
  if (y < 0) return -1;
  const int index = w.model.top + y / LineHeightOf(hwnd, w);
  return index < ListCount(w.model) ? index : -1;
}

void Paint(HWND hwnd) {
  ListWindow& w = State(hwnd);
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == 0) return;
  const HGDIOBJ old_font = SelectObject(hdc, FontOf(hwnd, w));
  RECT rc;
  GetClientRect(hwnd, &rc);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  FillRectColor(hdc, rc, FieldColor());
  SetBkMode(hdc, TRANSPARENT);
  const int lh = LineHeightOf(hwnd, w);
  const int count = ListCount(w.model);
  // Runs until y passes the bottom and not for `visible` lines, so a last line that fits only in
  // part is drawn too.
  for (int i = w.model.top, y = 0; i < count && y < rc.bottom; ++i, y += lh) {
    const RECT line{rc.left, y, rc.right, y + lh};
    const bool selected = ListGetSel(w.model, i) == 1;
    if (selected) FillRectColor(hdc, line, HighlightColor());
    SetTextColor(hdc, !enabled ? GrayTextColor() : selected ? HighlightTextColor() : TextColor());
    const std::string& text = w.model.lines[static_cast<size_t>(i)].text;
    if (text.find('\t') == std::string::npos) {
      TextOut(hdc, kTextMargin, y, text.data(), static_cast<int>(text.size()));
    } else {  // tabs go to the next tab stop instead of showing as a glyph
      RECT at{kTextMargin, y, rc.right, y + lh};
      DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &at, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    }
    if (w.focused && i == w.model.caret) DrawFocusRect(hdc, &line);
  }
  // An empty list with the focus still shows where it is.
  if (w.focused && count == 0) {
    const RECT line{rc.left, 0, rc.right, lh};
    DrawFocusRect(hdc, &line);
  }
  SelectObject(hdc, old_font);
  EndPaint(hwnd, &ps);
}

void Create(HWND hwnd, const CREATESTRUCT* cs) {
  // A new entry has just had the window's style applied by State; the style in the CREATESTRUCT,
  // when there is one, replaces it. Making the entry here also lets IsListBoxWindow answer true
  // from WM_NCCREATE on.
  ApplyStyle(State(hwnd), cs != nullptr ? cs->style : WindowStyle(hwnd));
}

LRESULT CopyLine(const ListWindow& w, int index, LPARAM buffer) { return ListCopyLine(w.model, index, buffer); }

const char* TextArgument(LPARAM lParam) { return lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""; }

void Scroll(HWND hwnd, WPARAM code, int thumb) {
  ListWindow& w = State(hwnd);
  // A page keeps one line of the old view in sight: with 10 lines visible it moves 9, and with 1
  // visible it still moves 1.
  const int page = std::max(1, w.model.visible - 1);
  int top = w.model.top;
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = thumb; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = ListMaxTop(w.model); break;
    default: return;
  }
  w.model.top = std::clamp(top, 0, ListMaxTop(w.model));
  Changed(hwnd);
}

}  // namespace

bool IsListBoxWindow(HWND hwnd) { return Windows().Has(hwnd); }
}  // namespace zan::controls

LRESULT ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan::controls;
  switch (msg) {
    case WM_NCCREATE:
      Create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      // The height is settled first, since UpdateLayout takes the visible line count from it.
      FitIntegralHeight(hwnd);
      UpdateLayout(hwnd);
      return 0;
    case WM_NCDESTROY:
      // State must not be called for this window after this point, as it would make a fresh entry
      // for a dying window.
      Windows().Forget(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Changed(hwnd);
      return 0;
    case WM_SETFONT:
      State(hwnd).font = static_cast<HFONT>(wParam);
      // Zero makes LineHeightOf measure the new font; it has to be set before FitIntegralHeight,
      // which divides by the line height.
      State(hwnd).line_height = 0;
      FitIntegralHeight(hwnd);
      UpdateLayout(hwnd);
      if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd);
      return 0;
    case WM_GETFONT:
      return State(hwnd).font;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      State(hwnd).focused = true;
      Repaint(hwnd);
      NotifyParent(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      ListWindow& w = State(hwnd);
      w.focused = false;
      // Losing the focus ends a drag. The capture is released only if it is still this window's,
      // since another window may have taken it meanwhile.
      if (w.tracking && GetCapture() == hwnd) ReleaseCapture();
      w.tracking = false;
      Repaint(hwnd);
      NotifyParent(hwnd, LBN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
      Repaint(hwnd);
      return 0;
    case WM_KEYDOWN: {
      bool handled = false;
      const bool changed = ListKeyDown(State(hwnd).model, wParam, &handled);
      if (!handled) return DefWindowProc(hwnd, msg, wParam, lParam);
      Changed(hwnd);
      if (changed && Notifies(hwnd)) NotifyParent(hwnd, LBN_SELCHANGE);
      return 0;
    }
    case WM_CHAR: {
      // Ctrl together with Alt is let through, because AltGr is reported that way on many
      // keyboards and types ordinary characters.
      if ((GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000)) return 0;  // a command key
      const bool changed = ListChar(State(hwnd).model, static_cast<char>(wParam));
      Changed(hwnd);
      if (changed && Notifies(hwnd)) NotifyParent(hwnd, LBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (!HasStyle(hwnd, WS_POPUP) && GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus sends focus messages, and a handler of one may destroy this list; State would
      // then make an entry for a dead window.
      if (!IsWindow(hwnd)) return 0;
      ListWindow& w = State(hwnd);
      const int line = LineAt(hwnd, w, static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
      w.tracking = true;
      w.changed_while_tracking = line >= 0 && ListClick(w.model, line);
      SetCapture(hwnd);
      Changed(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ListWindow& w = State(hwnd);
      if (!w.tracking || w.model.select == ListSelect::Multiple) return 0;
      RECT rc;
      GetClientRect(hwnd, &rc);
      const int y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
      // Dragging past the top or bottom scrolls one line at a time.
      int line = y < 0 ? w.model.top - 1 : y >= rc.bottom ? w.model.top + w.model.visible
                                                          : LineAt(hwnd, w, y);
      if (line < 0 && y >= 0) return 0;
      // The inner max keeps the upper bound from being -1 in an empty list, since std::clamp needs
      // its bounds in order.
      line = std::clamp(line, 0, std::max(0, ListCount(w.model) - 1));
      if (ListCount(w.model) > 0 && ListClick(w.model, line)) {
        w.changed_while_tracking = true;
        Changed(hwnd);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      ListWindow& w = State(hwnd);
      if (!w.tracking) return 0;
      const bool changed = w.changed_while_tracking;
      // Cleared before ReleaseCapture and the notification, so messages sent during either find no
      // drag under way.
      w.tracking = w.changed_while_tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (changed && Notifies(hwnd)) NotifyParent(hwnd, LBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      ListWindow& w = State(hwnd);
      const int line = LineAt(hwnd, w, static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
      if (line < 0) return 0;
      // This message stands in place of the second press, so no tracking starts and the release
      // after it is ignored. In a multiple-selection list the double click leaves the selection as
      // it is.
      const bool changed = w.model.select == ListSelect::Single && ListClick(w.model, line);
      Changed(hwnd);
      if (changed && Notifies(hwnd)) NotifyParent(hwnd, LBN_SELCHANGE);
      // The parent may have destroyed the list while handling the first notification.
      if (IsWindow(hwnd) && Notifies(hwnd)) NotifyParent(hwnd, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int notches = static_cast<short>(wParam) / 120;
      // Three lines a notch: a delta of -240 is -2 notches and scrolls 6 lines down, while a delta
      // under 120 either way rounds to 0 and does nothing.
      for (int i = 0; i < 3 * std::abs(notches); ++i) Scroll(hwnd, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_VSCROLL:
      Scroll(hwnd, wParam, static_cast<short>(LOWORD(static_cast<DWORD>(lParam))));
      return 0;

    case LB_ADDSTRING: {
      const int index = ListAdd(State(hwnd).model, TextArgument(lParam));
      Changed(hwnd);
      return index;
    }
    case LB_INSERTSTRING: {
      const int index = ListInsert(State(hwnd).model, IndexArgument(wParam), TextArgument(lParam));
      if (index >= 0) Changed(hwnd);
      return index;
    }
    case LB_DELETESTRING: {
      const int left = ListDelete(State(hwnd).model, IndexArgument(wParam));
      if (left >= 0) Changed(hwnd);
      return left;
    }
    case LB_RESETCONTENT:
      ListReset(State(hwnd).model);
      Changed(hwnd);
      return LB_OKAY;
    case LB_SETSEL: {
      const int answer = ListSetSel(State(hwnd).model, wParam != 0,
                                    static_cast<short>(LOWORD(static_cast<DWORD>(lParam))));
      Repaint(hwnd);
      return answer;
    }
    case LB_SETCURSEL: {
      const int answer = ListSetCurSel(State(hwnd).model, IndexArgument(wParam));
      Changed(hwnd);
      return answer;
    }
    case LB_GETSEL:
      return ListGetSel(State(hwnd).model, IndexArgument(wParam));
    case LB_GETCURSEL:
      return ListGetCurSel(State(hwnd).model);
    case LB_GETTEXT:
      return CopyLine(State(hwnd), IndexArgument(wParam), lParam);
    case LB_GETTEXTLEN:
      return CopyLine(State(hwnd), IndexArgument(wParam), 0);
    case LB_GETCOUNT:
      return ListCount(State(hwnd).model);
    case LB_SELECTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      ListWindow& w = State(hwnd);
      const int found = ListFind(w.model, IndexArgument(wParam), TextArgument(lParam),
                                 msg == LB_FINDSTRINGEXACT ? ListMatch::Exact : ListMatch::Prefix);
      if (msg != LB_SELECTSTRING || found < 0) return found;
      // In a multiple-selection list the match only gets the caret and is brought into view; it is
      // not selected.
      if (w.model.select == ListSelect::Multiple) {
        w.model.caret = found;
        ListShow(w.model, found);
      } else {
        (void)ListSetCurSel(w.model, found);
      }
      Changed(hwnd);
      return found;
    }
    case LB_DIR:
      // Directory listing needs the DOS file services; until they land it lists nothing.
      return LB_ERR;
    case LB_GETTOPINDEX:
      return State(hwnd).model.top;
    case LB_SETTOPINDEX: {
      const int answer = ListSetTop(State(hwnd).model, IndexArgument(wParam));
      Changed(hwnd);
      return answer == 0 ? LB_OKAY : LB_ERR;
    }
    case LB_GETITEMRECT: {
      ListWindow& w = State(hwnd);
      const int index = IndexArgument(wParam);
      // Only a missing line or buffer is an error, not a line out of view. With top 5 and lines of
      // 16, index 7 gets 32 to 48 and index 4 gets -16 to 0.
      if (index < 0 || index >= ListCount(w.model) || lParam == 0) return LB_ERR;
      RECT rc;
      GetClientRect(hwnd, &rc);
      const int lh = LineHeightOf(hwnd, w);
      *reinterpret_cast<RECT*>(lParam) = RECT{0, (index - w.model.top) * lh, rc.right, (index - w.model.top + 1) * lh};
      return LB_OKAY;
    }
    case LB_GETITEMDATA: {
      const ListWindow& w = State(hwnd);
      const int index = IndexArgument(wParam);
      // Checked before the cast to size_t, which would turn -1 into a huge index. A caller can't
      // tell LB_ERR from a line whose stored data is -1.
      if (index < 0 || index >= ListCount(w.model)) return LB_ERR;
      return w.model.lines[static_cast<size_t>(index)].data;
    }
    case LB_SETITEMDATA: {
      ListWindow& w = State(hwnd);
      const int index = IndexArgument(wParam);
      if (index < 0 || index >= ListCount(w.model)) return LB_ERR;
      w.model.lines[static_cast<size_t>(index)].data = lParam;
      return LB_OKAY;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
