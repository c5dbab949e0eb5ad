/*
 * Compares two pixel buffers row by row and grows a rectangle over nearby changed rows, starting a
 * new one after a longer unchanged stretch.
 */
#include "platform/display/web/frame_diff.h"

#include <algorithm>
#include <cstring>

namespace zan::web {
namespace {

const uint32_t* Row(PixelView view, int y) {
  return reinterpret_cast<const uint32_t*>(view.data + static_cast<std::ptrdiff_t>(y) * view.stride);
}

}  // namespace

std::vector<RECT> ChangedBands(PixelView now, PixelView before, int width, int height, int merge_gap) {
  std::vector<RECT> bands;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  RECT band{};
  bool open = false;
  int last_changed = -1;
  for (int y = 0; y < height; ++y) {
    const uint32_t* a = Row(now, y);
    const uint32_t* b = Row(before, y);
    if (std::memcmp(a, b, row_bytes) == 0) continue;
    // The memcmp above found a difference, so both scans stop inside the row without a bounds
    // check.
    int left = 0;
    while (a[left] == b[left]) ++left;
    int right = width;
    while (a[right - 1] == b[right - 1]) --right;
    // With a gap of 8 and row 10 changed last, row 18 still joins the band and row 19 starts a new
    // one.
    if (open && y - last_changed > merge_gap) {
      bands.push_back(band);
      open = false;
    }
    if (!open) {
      band = RECT{left, y, right, y + 1};
      open = true;
    } else {
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
      band.bottom = y + 1;
    }
    last_changed = y;
  }
  if (open) bands.push_back(band);
  return bands;
}

}  // namespace zan::web
