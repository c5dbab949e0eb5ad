/*
 * Does set arithmetic on areas made of rectangles. The operations that cut or clip build a fresh
 * list from pairwise intersections, drop empty results and then swap the list in, so the source
 * stays intact while it is being read. Union is built on subtraction, which is how overlaps are
 * kept out. Pieces are not merged again, so the list can grow as operations follow one another.
 */
#include "platform/gdi/region.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace zan::gdi {

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Disjoint or merely touching inputs give crossed or equal edges; these become all zeros so that
  // no inverted rectangle gets out.
  if (IsEmptyRect(r)) return RECT{};
  return r;
}

RECT OffsetRectBy(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

Region::Region(const RECT& r) {
  if (!IsEmptyRect(r)) rects_.push_back(r);
}

RECT Region::bounds() const {
  if (rects_.empty()) return RECT{};
  // Starts from a real rectangle, because starting from zeros would pull (0, 0) into the bounds.
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
}

void Region::IntersectRect(const RECT& clip) {
  std::vector<RECT> out;
  for (const RECT& r : rects_) {
    RECT i = IntersectRects(r, clip);
    if (!IsEmptyRect(i)) out.push_back(i);
  }
  rects_ = std::move(out);
}

// Intersects every pair. Since each list is disjoint in itself, no two results can overlap.
void Region::Intersect(const Region& other) {
  std::vector<RECT> out;
  for (const RECT& a : rects_) {
    for (const RECT& b : other.rects_) {
      RECT i = IntersectRects(a, b);
      if (!IsEmptyRect(i)) out.push_back(i);
    }
  }
  rects_ = std::move(out);
}

void Region::SubtractRect(const RECT& cut) {
  if (IsEmptyRect(cut)) return;
  std::vector<RECT> out;
  for (const RECT& r : rects_) {
    const RECT i = IntersectRects(r, cut);
    if (IsEmptyRect(i)) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces: the bands above and below the cut, then left and right of it.
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    // Example: (0,0,10,10) minus (2,3,5,6) leaves (0,0,10,3), (0,6,10,10), (0,3,2,6) and
    // (5,3,10,6). The side pieces span only the rows of the cut, so they do not overlap the bands.
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  rects_ = std::move(out);
}

void Region::UnionRect(const RECT& r) {
  if (IsEmptyRect(r)) return;
  // Clears the area of r first, so that appending it whole keeps the list disjoint.
  SubtractRect(r);
  rects_.push_back(r);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = OffsetRectBy(r, dx, dy);
}

// Counts list entries, not outline: two abutting rectangles count as complex.
int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace zan::gdi
