// Rectangles and coordinate systems of the window tree.
#include <algorithm>

#include "platform/win/window_record.h"

namespace zan::win {

// Rectangle arithmetic and the conversions between window, frame and screen coordinates. Right and
// bottom edges lie outside a rectangle, so width is right minus left. A window's rect is relative
// to its parent's client area, or to the screen for a top-level window, while its client rectangle
// is relative to its own top-left corner. OffsetInFrame sums these steps up to the top-level
// window, and the screen and clipping functions build on it.
bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that miss each other would give swapped edges; all such results become the zero
  // rectangle.
  if (IsRectEmpty(r)) return RECT{};
  return r;
}

// The answer is the bounding box. Empty inputs are left out, as a zero rectangle would otherwise
// stretch it to the origin.
RECT UnionRects(const RECT& a, const RECT& b) {
  if (IsRectEmpty(a)) return b;
  if (IsRectEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT OffsetRectBy(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool PointInRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool IsTopLevel(const Window& w) { return w.hwnd != kDesktopWindow && w.parent == kDesktopWindow; }

// A top-level window answers itself; the desktop and unknown handles answer 0.
HWND TopLevelOf(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  while (w && w->hwnd != kDesktopWindow && !IsTopLevel(*w)) w = FindWindowRecord(w->parent);
  return (w && w->hwnd != kDesktopWindow) ? w->hwnd : 0;
}

POINT OffsetInFrame(const Window& w) {
  if (w.hwnd == kDesktopWindow || IsTopLevel(w)) return POINT{0, 0};
  const Window* parent = FindWindowRecord(w.parent);
  if (!parent) return POINT{0, 0};
  POINT p = OffsetInFrame(*parent);
  // A child at 10,20 in a top-level window whose client area starts at 4,24 lies at 14,44 in the
  // frame.
  return POINT{p.x + parent->client.left + w.rect.left, p.y + parent->client.top + w.rect.top};
}

RECT ScreenRect(const Window& w) {
  if (w.hwnd == kDesktopWindow || IsTopLevel(w)) return w.rect;
  const Window* top = FindWindowRecord(TopLevelOf(w.hwnd));
  POINT off = OffsetInFrame(w);
  int x = top ? top->rect.left : 0, y = top ? top->rect.top : 0;
  return RECT{x + off.x, y + off.y, x + off.x + (w.rect.right - w.rect.left),
              y + off.y + (w.rect.bottom - w.rect.top)};
}

RECT ScreenClientRect(const Window& w) {
  RECT s = ScreenRect(w);
  return RECT{s.left + w.client.left, s.top + w.client.top, s.left + w.client.right,
              s.top + w.client.bottom};
}

// Clips only against the client areas of the ancestors; overlapping siblings and hidden windows
// are not considered. The zero rectangle means nothing is left to paint.
RECT VisibleFrameRect(const Window& w, bool whole_window) {
  POINT off = OffsetInFrame(w);
  int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  RECT r = whole_window ? RECT{off.x, off.y, off.x + width, off.y + height}
                        : OffsetRectBy(w.client, off.x, off.y);
  if (IsTopLevel(w)) return IntersectRects(r, RECT{0, 0, width, height});
  const Window* cur = FindWindowRecord(w.parent);
  while (cur && cur->hwnd != kDesktopWindow) {
    POINT po = OffsetInFrame(*cur);
    r = IntersectRects(r, OffsetRectBy(cur->client, po.x, po.y));
    // The top-level client area is the last clip, since the frame ends there.
    if (IsTopLevel(*cur)) break;
    cur = FindWindowRecord(cur->parent);
  }
  return r;
}

}  // namespace zan::win
