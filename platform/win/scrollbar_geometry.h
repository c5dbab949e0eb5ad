// Where the parts of a scroll bar lie, and which part a point hits, apart from painting.
//
// A bar is two square arrow buttons at its ends, the track between them, and a square
// thumb in the track (the classic fixed-size thumb) whose place stands for the position
// in [min, max]. With an empty range (max <= min) or a track shorter than the thumb
// there is no thumb; the track is then one page area that does nothing.
//
//   vertical:  [up arrow][page up][thumb][page down][down arrow]   (top to bottom)
//   horizontal: the same from left to right.
#pragma once
#include <cstdint>

#include "platform/win/win_types.h"

namespace zan::controls {

enum class ScrollOrientation : uint8_t { Horizontal, Vertical };
enum class ScrollPart : uint8_t { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarLayout {
  RECT bar;
  ScrollOrientation orientation = ScrollOrientation::Vertical;
  RECT line_up, line_down;   // the arrow buttons
  RECT page_up, page_down;   // the track either side of the thumb
  RECT thumb;                // empty when has_thumb is false
  bool has_thumb = false;
  int track_start = 0;       // first pixel of the track (along the bar)
  int track_length = 0;      // pixels the thumb can travel, thumb size excluded
  int thumb_size = 0;
};

ScrollBarLayout LayOutScrollBar(const RECT& bar, ScrollOrientation orientation, int min, int max, int pos);
ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT point);
// The position that puts the thumb's leading edge at `thumb_start` (pixels along the
// bar), rounded to the nearest step and kept in [min, max].
int ScrollPosFromThumb(const ScrollBarLayout& layout, int min, int max, int thumb_start);
// The SB_ code a press on `part` sends (SB_THUMBTRACK for the thumb, SB_ENDSCROLL for
// none).
WPARAM ScrollCodeOf(ScrollPart part);

}  // namespace zan::controls
