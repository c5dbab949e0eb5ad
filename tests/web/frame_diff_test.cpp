// Finding the changed parts of a composed area: the bands as a table of pictures.
#include "platform/display/web/frame_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace zan::web {
namespace {

// Two pictures of the same size, one character a pixel ('.' unchanged background).
std::vector<RECT> Bands(const std::vector<std::string>& before, const std::vector<std::string>& now, int gap) {
  // The size is taken from the old picture, so it needs at least one row, and the new picture must
  // be no smaller.
  const int width = static_cast<int>(before[0].size());
  const int height = static_cast<int>(before.size());
  // `a` holds the new picture and `b` the old one, row after row with no padding, which is the
  // order ChangedBands is given them in.
  std::vector<uint32_t> a, b;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      a.push_back(static_cast<uint32_t>(now[y][x]));
      b.push_back(static_cast<uint32_t>(before[y][x]));
    }
  }
  // The second member is the length of a row in bytes, four for each pixel. The views only point
  // into the vectors, which live until the call returns.
  return ChangedBands(PixelView{reinterpret_cast<const uint8_t*>(a.data()), width * 4},
                      PixelView{reinterpret_cast<const uint8_t*>(b.data()), width * 4}, width, height, gap);
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Right and bottom are exclusive: a pixel in column 3 of row 1 gives {3, 1, 4, 2}. With a gap of
// 2, changes in rows 1 and 3 have one unchanged row between them and merge into {1, 1, 7, 4}, as
// wide as both together. Rows 0 and 4 have three between them and stay apart, each trimmed to its
// own columns.
TEST(WebFrameDiff, ChangedRowsBecomeTrimmedBands) {
  const std::vector<std::string> blank = {"........", "........", "........", "........", "........", "........"};
  struct {
    const char* what;
    std::vector<std::string> now;
    int gap;
    std::vector<RECT> bands;
  } cases[] = {
      {"nothing changed", blank, 2, {}},
      {"one pixel", {"........", "...x....", "........", "........", "........", "........"}, 2, {{3, 1, 4, 2}}},
      {"first and last columns", {"x......x", "........", "........", "........", "........", "........"}, 2, {{0, 0, 8, 1}}},
      {"rows close together share a band",
       {"........", ".x......", "........", "......x.", "........", "........"}, 2, {{1, 1, 7, 4}}},
      {"rows far apart are two bands",
       {".x......", "........", "........", "........", "......x.", "........"}, 2, {{1, 0, 2, 1}, {6, 4, 7, 5}}},
      {"the last row", {"........", "........", "........", "........", "........", "xxxxxxxx"}, 2, {{0, 5, 8, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RECT> bands = Bands(blank, c.now, c.gap);
    // Fatal, since the loop below indexes both lists by the same number; the bands are expected
    // from top to bottom.
    ASSERT_EQ(bands.size(), c.bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) EXPECT_TRUE(Same(bands[i], c.bands[i])) << i;
  }
}

}  // namespace
}  // namespace zan::web
