// A region as a list of non-overlapping rectangles (right and bottom exclusive).
//
// Clip areas and update areas of the screen are small unions of rectangles, so a plain
// list is enough: every operation keeps the rectangles disjoint and non-empty.
#pragma once
#include <vector>

#include "platform/win/win_types.h"

namespace zan::gdi {

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);  // empty (all 0) when disjoint
RECT OffsetRectBy(const RECT& r, int dx, int dy);

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);

  [[nodiscard]] bool empty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  RECT bounds() const;  // all 0 when empty
  [[nodiscard]] bool Contains(int x, int y) const;

  void IntersectRect(const RECT& r);
  void Intersect(const Region& other);
  void SubtractRect(const RECT& r);
  void UnionRect(const RECT& r);
  void Offset(int dx, int dy);

  // NULLREGION, SIMPLEREGION or COMPLEXREGION, as the clip functions answer.
  int Complexity() const;

 private:
  std::vector<RECT> rects_;
};

}  // namespace zan::gdi
