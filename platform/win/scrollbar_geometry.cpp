/*
 * Computes where the parts of a scroll bar lie, which part a point hits, and how thumb place and
 * scroll position convert into each other. LayOutScrollBar produces the layout that the hit test
 * and ScrollPosFromThumb read, so both work from the same rectangles. Nothing here draws or keeps
 * state.
 */
#include "platform/win/scrollbar_geometry.h"

#include <algorithm>

#include "platform/win/messages_def.h"

namespace zan::controls {

namespace {

// Right and bottom edges are exclusive, so adjoining parts never both claim a point.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Builds a rectangle from positions along the bar (a, b) and across it (the bar's).
RECT Span(const RECT& bar, ScrollOrientation o, int a, int b) {
  if (o == ScrollOrientation::Vertical) return RECT{bar.left, a, bar.right, b};
  return RECT{a, bar.top, b, bar.bottom};
}

}  // namespace

ScrollBarLayout LayOutScrollBar(const RECT& bar, ScrollOrientation o, int min, int max, int pos) {
  ScrollBarLayout l;
  l.bar = bar;
  l.orientation = o;
  const bool vertical = o == ScrollOrientation::Vertical;
  const int start = vertical ? bar.top : bar.left;
  const int end = vertical ? bar.bottom : bar.right;
  const int across = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  const int length = std::max(0, end - start);
  // Arrows are square, but share a bar too short for two squares.
  const int arrow = std::min(across, length / 2);
  l.line_up = Span(bar, o, start, start + arrow);
  l.line_down = Span(bar, o, end - arrow, end);
  const int track_a = start + arrow, track_b = end - arrow;
  l.thumb_size = across;
  l.track_start = track_a;
  // This is the distance the thumb can travel, not the whole space between the arrows.
  l.track_length = track_b - track_a - l.thumb_size;
  l.has_thumb = max > min && l.track_length >= 0 && track_b - track_a >= l.thumb_size;
  if (!l.has_thumb) {
    l.track_length = 0;
    // Without a thumb the whole track goes to page_up, yet HitScrollBar answers None there.
    l.page_up = Span(bar, o, track_a, track_b);
    l.page_down = Span(bar, o, track_b, track_b);
    l.thumb = RECT{};
    return l;
  }
  const long range = static_cast<long>(max) - min;
  const long at = std::clamp<long>(static_cast<long>(pos) - min, 0, range);
  // Adding range / 2 rounds to the nearest pixel. A vertical bar 16 wide and 100 long from 0 has
  // travel 52; position 5 of 0..10 gives (260 + 5) / 10 = 26, so the thumb starts at 42.
  const int thumb_a = track_a + static_cast<int>((at * l.track_length + range / 2) / range);
  l.thumb = Span(bar, o, thumb_a, thumb_a + l.thumb_size);
  l.page_up = Span(bar, o, track_a, thumb_a);
  l.page_down = Span(bar, o, thumb_a + l.thumb_size, track_b);
  return l;
}

ScrollPart HitScrollBar(const ScrollBarLayout& l, POINT p) {
  if (!Contains(l.bar, p)) return ScrollPart::None;
  if (Contains(l.line_up, p)) return ScrollPart::LineUp;
  if (Contains(l.line_down, p)) return ScrollPart::LineDown;
  if (!l.has_thumb) return ScrollPart::None;
  if (Contains(l.thumb, p)) return ScrollPart::Thumb;
  if (Contains(l.page_up, p)) return ScrollPart::PageUp;
  if (Contains(l.page_down, p)) return ScrollPart::PageDown;
  return ScrollPart::None;
}

int ScrollPosFromThumb(const ScrollBarLayout& l, int min, int max, int thumb_start) {
  // A thumb that exactly fills the track has travel 0, which would otherwise be a division by zero
  // below.
  if (!l.has_thumb || l.track_length <= 0 || max <= min) return min;
  const long offset = std::clamp(thumb_start - l.track_start, 0, l.track_length);
  const long range = static_cast<long>(max) - min;
  // The rounded inverse of the layout: in the same bar, a thumb at 42 has offset 26, and (260 +
  // 26) / 52 gives position 5 again.
  return min + static_cast<int>((offset * range + l.track_length / 2) / l.track_length);
}

WPARAM ScrollCodeOf(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    case ScrollPart::Thumb: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
  }
}

}  // namespace zan::controls
