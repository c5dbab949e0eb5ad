// Scroll state of window scroll bars (SB_VERT, SB_HORZ) and of scroll-bar controls
// (SB_CTL, kept in the control's vertical record). Painting and mouse handling belong to
// the controls layer; setting a value with redraw repaints the bar.
#include <algorithm>

#include "platform/win/window_record.h"

using namespace zan::win;

namespace {

ScrollBarState* bar_of(HWND hwnd, int bar) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return nullptr;
  if (bar == SB_HORZ) return &w->hscroll;
  if (bar == SB_VERT || bar == SB_CTL) return &w->vscroll;
  return nullptr;
}

void redraw(HWND hwnd, int bar) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  if (bar == SB_CTL)
    InvalidateWindowArea(*w, nullptr, true);
  else
    InvalidateNonClient(*w);
}

}  // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw_now) {
  ScrollBarState* s = bar_of(hwnd, bar);
  if (!s) return 0;
  int old = s->pos;
  s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
  // Redrawn even when the position stays: callers set the range without redraw and then
  // the position with it, and a range that shrank must not leave its old thumb on screen.
  if (redraw_now) redraw(hwnd, bar);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarState* s = bar_of(hwnd, bar);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw_now) {
  ScrollBarState* s = bar_of(hwnd, bar);
  if (!s) return;
  s->min = min;
  s->max = max;
  s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
  if (redraw_now) redraw(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  ScrollBarState* s = bar_of(hwnd, bar);
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
    return;
  }
  ScrollBarState& s = bar == SB_HORZ ? w->hscroll : w->vscroll;
  if (s.shown == (show != FALSE)) return;
  s.shown = show != FALSE;
  RecalculateClientArea(*w);
  InvalidateNonClient(*w);
  InvalidateWindowArea(*w, nullptr, true);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                         static_cast<WORD>(w->client.bottom - w->client.top)));
}
