// Which parts of a freshly composed area differ from what the page already shows.
//
// The window manager reports whole top-level windows as changed after each paint, so a
// caret moving in a maximised window would otherwise cost a full-screen image. The
// display keeps a copy of what it sent and sends only the rows that changed, grouped into
// bands, each trimmed to the columns that changed. Pixels are 32-bit (cairo RGB24/ARGB32).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_types.h"

namespace zan::web {

struct PixelView {
  const uint8_t* data = nullptr;
  int stride = 0;  // bytes from one row to the next
};

// Rectangles (relative to the area's top-left corner) covering every pixel that differs
// between `now` and `before` over `width` x `height`; rows with changes fewer than
// `merge_gap` rows apart share a band. Empty when nothing changed.
std::vector<RECT> ChangedBands(PixelView now, PixelView before, int width, int height, int merge_gap = 8);

}  // namespace zan::web
