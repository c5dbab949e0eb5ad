// The super list box on the screen: a clean white field of fixed-pitch lines (so padded
// columns line up), the selected line highlighted and framed while the list has the
// focus; keyboard, mouse, wheel and scroll bar.
#include <algorithm>
#include <cstdint>

#include "platform/win/standard_controls_paint.h"
#include "ui/controls_internal.h"
#include "ui/superlb_state.h"

namespace zan::superlb {
namespace {

constexpr int kTextMargin = 3;
constexpr int kWheelLines = 3;

void move_selection(HWND list, ListState& s, int n) {
  if (Select(list, s, n)) Notify(list, s, SLN_SELCHANGE);
}

}  // namespace

void MeasureFont(HWND list, ListState& s) {
  const HFONT font = controls::FixedPitchFont(controls::ControlFont(list, s.font));
  const HDC dc = GetDC(list);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  s.line_height = std::max(1, tm.tmHeight + tm.tmExternalLeading + 1);
  s.char_width = std::max(1, tm.tmAveCharWidth);
}

void Paint(HWND list, ListState& s) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(list, &ps);
  RECT client;
  GetClientRect(list, &client);
  controls::FillRectColor(dc, client, controls::FieldColor());
  const HGDIOBJ old = SelectObject(dc, controls::FixedPitchFont(controls::ControlFont(list, s.font)));
  SetBkMode(dc, TRANSPARENT);
  const bool focused = GetFocus() == list;
  for (int i = 0; i <= s.page; ++i) {
    const int n = s.top + i;
    if (n > LastLine(s)) break;
    RECT r{client.left, client.top + i * s.line_height, client.right, client.top + (i + 1) * s.line_height};
    // Painting never asks the owner: a line not held shows empty until it is fetched.
    const std::string text = StoredLine(s.store, n).value_or("");
    if (n == s.selected) {
      controls::FillRectColor(dc, r, controls::HighlightColor());
      SetTextColor(dc, controls::HighlightTextColor());
    } else {
      SetTextColor(dc, controls::TextColor());
    }
    TextOut(dc, r.left + kTextMargin, r.top, text.data(), static_cast<int>(text.size()));
    if (n == s.selected && focused) DrawFocusRect(dc, &r);
  }
  SelectObject(dc, old);
  EndPaint(list, &ps);
}

LRESULT OnKeyDown(HWND list, ListState& s, WPARAM key) {
  const int last = LastLine(s);
  const int at = s.selected;
  switch (key) {
    case VK_UP: move_selection(list, s, at > 1 ? at - 1 : 1); return 0;
    case VK_DOWN: move_selection(list, s, at + 1); return 0;
    case VK_PRIOR: move_selection(list, s, std::max(1, at - s.page)); return 0;
    case VK_NEXT: move_selection(list, s, at + s.page); return 0;
    case VK_HOME: move_selection(list, s, 1); return 0;
    case VK_END: move_selection(list, s, std::max(last, at)); return 0;
    case VK_F1: Notify(list, s, SLN_HELP); return 0;
    case VK_TAB:
      // A window that is only a list has no tab stop to move to: Tab chooses, as Enter.
      if (s.top_level) Notify(list, s, SLN_OK);
      else tov::FocusNextTabStop(list, tov::ShiftDown());
      return 0;
    case VK_RETURN:
      // Enter chooses the selected line (the owner of a dialog item then shows its record,
      // the highlighted line included) and, in a dialog, moves on as Tab does.
      Notify(list, s, SLN_OK);
      if (!s.top_level) tov::FocusNextTabStop(list, tov::ShiftDown());
      return 0;
    case VK_ESCAPE:
      if (s.top_level) Notify(list, s, SLN_EXIT);
      else if (const HWND dialog = GetParent(list)) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return 0;
    default:
      return 0;
  }
}

void OnClick(HWND list, ListState& s, LPARAM point, bool double_click) {
  if (!s.top_level && GetFocus() != list) SetFocus(list);
  const int y = static_cast<short>(HIWORD(static_cast<DWORD>(point)));
  const int n = s.top + y / s.line_height;
  if (n < 1 || n > LastLine(s)) return;
  // Every click on a line reports the selection, as the standard list box does, so that a
  // click on the line already highlighted reaches its record too.
  (void)Select(list, s, n);
  Notify(list, s, SLN_SELCHANGE);
  if (double_click) Notify(list, s, SLN_DBLCLK);
}

void OnWheel(HWND list, ListState& s, WPARAM wParam) {
  const int delta = static_cast<int16_t>(wParam);  // 120 a notch, positive away from the user
  ScrollTo(list, s, s.top - delta / 120 * kWheelLines);
}

void OnVScroll(HWND list, ListState& s, WPARAM wParam, LPARAM lParam) {
  const WORD code = LOWORD(static_cast<DWORD>(wParam));
  switch (code) {
    case SB_LINEUP: ScrollTo(list, s, s.top - 1); break;
    case SB_LINEDOWN: ScrollTo(list, s, s.top + 1); break;
    case SB_PAGEUP: ScrollTo(list, s, s.top - s.page); break;
    case SB_PAGEDOWN: ScrollTo(list, s, s.top + s.page); break;
    case SB_TOP: ScrollTo(list, s, 1); break;
    case SB_BOTTOM: ScrollTo(list, s, LastLine(s)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      const int position = LOWORD(static_cast<DWORD>(lParam));  // in scroll units
      ScrollTo(list, s, position * ScrollUnit(s) + 1);
      break;
    }
    default: break;
  }
}

}  // namespace zan::superlb
