// Mapping modes. Device = (logical - window origin) * viewport extent / window extent
// + viewport origin, per axis, rounded half away from zero. The extents follow from the
// mode and the device resolution:
//   MM_TEXT       1 unit = 1 pixel, y down
//   MM_LOMETRIC   0.1 mm, MM_HIMETRIC 0.01 mm, MM_LOENGLISH 0.01 inch,
//   MM_HIENGLISH  0.001 inch, MM_TWIPS 1/1440 inch; these grow upwards (y up).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/dc.h"

namespace zan::gdi {
namespace {

// For each axis, window_* logical units span the same distance as viewport_* device pixels; only
// the ratio and the sign matter. Neither may be zero, since each serves as a divisor in one of the
// two directions.
struct Extents {
  long window_x, window_y, viewport_x, viewport_y;
};

// Describes one inch: per_inch logical units cover dpi pixels. At 96 dpi MM_LOENGLISH gives {100,
// 100, 96, -96}. It is worked out again on each conversion, so a new mode takes effect at once.
Extents ExtentsOf(const Dc& dc) {
  long per_inch = 1;
  switch (dc.attributes.map_mode) {
    case MM_LOMETRIC: per_inch = 254; break;
    case MM_HIMETRIC: per_inch = 2540; break;
    case MM_LOENGLISH: per_inch = 100; break;
    case MM_HIENGLISH: per_inch = 1000; break;
    case MM_TWIPS: per_inch = 1440; break;
    default: return Extents{1, 1, 1, 1};
  }
  return Extents{per_inch, per_inch, dc.caps.dpi_x, -static_cast<long>(dc.caps.dpi_y)};
}

// a * b / c rounded half away from zero, without overflow for our ranges.
long MulDiv(long a, long b, long c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = std::llabs(c) / 2;
  // The division works on absolute values and the sign is put back afterwards, because c is
  // negative for the y axis of the metric and inch modes. For 7 * 96 / 100 this is (672 + 50) /
  // 100 = 7, and -7 * 96 / 100 gives -7.
  long long q = (product >= 0) == (c > 0) ? (std::llabs(product) + half) / std::llabs(c)
                                          : -((std::llabs(product) + half) / std::llabs(c));
  return static_cast<long>(q);
}

}  // namespace

POINT ToDevice(const Dc& dc, int x, int y) {
  const Extents e = ExtentsOf(dc);
  const DcAttributes& a = dc.attributes;
  return POINT{static_cast<int>(MulDiv(x - a.window_org.x, e.viewport_x, e.window_x) + a.viewport_org.x),
               static_cast<int>(MulDiv(y - a.window_org.y, e.viewport_y, e.window_y) + a.viewport_org.y)};
}

// Inverse of ToDevice: the extents and the origins swap roles. With MM_LOENGLISH at 96 dpi and
// zero origins, device y -48 becomes -48 * 100 / -96 = 50. Where several logical units share one
// pixel, the round trip does not restore the exact input.
POINT ToLogical(const Dc& dc, int x, int y) {
  const Extents e = ExtentsOf(dc);
  const DcAttributes& a = dc.attributes;
  return POINT{static_cast<int>(MulDiv(x - a.viewport_org.x, e.window_x, e.viewport_x) + a.window_org.x),
               static_cast<int>(MulDiv(y - a.viewport_org.y, e.window_y, e.viewport_y) + a.window_org.y)};
}

// Lengths ignore both origins and lose their sign. The result stays unrounded, so the caller
// decides how to round it.
double DeviceLengthX(const Dc& dc, double logical) {
  const Extents e = ExtentsOf(dc);
  return std::fabs(logical * e.viewport_x / e.window_x);
}

double DeviceLengthY(const Dc& dc, double logical) {
  const Extents e = ExtentsOf(dc);
  return std::fabs(logical * e.viewport_y / e.window_y);
}

int LogicalLengthX(const Dc& dc, int device) {
  const Extents e = ExtentsOf(dc);
  return static_cast<int>(std::labs(MulDiv(device, e.window_x, e.viewport_x)));
}

// The sign is dropped because the y extent may be negative: 16 pixels in MM_LOENGLISH at 96 dpi
// give -17 and are returned as 17.
int LogicalLengthY(const Dc& dc, int device) {
  const Extents e = ExtentsOf(dc);
  return static_cast<int>(std::labs(MulDiv(device, e.window_y, e.viewport_y)));
}

// Converts two opposite corners and sorts them, since an upward y axis swaps top and bottom. In
// MM_LOENGLISH at 96 dpi, top 0 and bottom 100 map to 0 and -96, and the result runs from -96 to
// 0.
RECT ToDeviceRect(const Dc& dc, const RECT& logical) {
  const POINT a = ToDevice(dc, logical.left, logical.top);
  const POINT b = ToDevice(dc, logical.right, logical.bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace zan::gdi

using namespace zan::gdi;

int SetMapMode(HDC hdc, int mode) {
  Dc* dc = FindDc(hdc);
  // MM_TEXT is 1, so a return of 0 cannot be mistaken for a previous mode.
  if (dc == nullptr || mode < MM_TEXT || mode > MM_TWIPS) return 0;
  const int previous = dc->attributes.map_mode;
  dc->attributes.map_mode = mode;
  // The realized state depends on the scale that has just changed. The origin setters below keep
  // it, because they move positions without changing sizes.
  dc->realized.reset();
  return previous;
}

int GetMapMode(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  return dc == nullptr ? 0 : dc->attributes.map_mode;
}

// The previous origin comes back with x in the low word and y in the high word, each cut to 16
// bits, so -1 reads as 0xFFFF. A result of 0 can mean either an unknown DC or a previous origin of
// (0, 0).
DWORD SetWindowOrg(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  const POINT previous = dc->attributes.window_org;
  dc->attributes.window_org = POINT{x, y};
  return MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y));
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  const POINT previous = dc->attributes.viewport_org;
  dc->attributes.viewport_org = POINT{x, y};
  return MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y));
}

// Converts in place. A null array is accepted when count is zero or less, and then the call
// succeeds without touching anything.
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  const Dc* dc = FindDc(hdc);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToDevice(*dc, points[i].x, points[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  const Dc* dc = FindDc(hdc);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToLogical(*dc, points[i].x, points[i].y);
  return TRUE;
}
