// Lines, rectangles, PatBlt, the focus rectangle and DrawIcon.
//
// Device pixels are covered the classic way: a line from A to B covers A but not B; a
// rectangle (l, t, r, b) covers columns l..r-1 and rows t..b-1. Shapes are drawn without
// anti-aliasing so that one-pixel rules and frames stay crisp. XOR effects (DSTINVERT,
// PATINVERT, DrawFocusRect) work on the pixels themselves, so drawing one twice undoes it.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/dc.h"

namespace zan::gdi {
namespace {

int PenWidth(const Dc& dc, const LOGPEN& pen) {
  return std::max(1, static_cast<int>(std::lround(DeviceLengthX(dc, pen.lopnWidth.x))));
}

const LOGPEN* SelectedPen(const Dc& dc) {
  const GdiObject* pen = FindObject(dc.attributes.pen, ObjectKind::Pen);
  if (pen == nullptr || pen->pen.lopnStyle == PS_NULL) return nullptr;
  return &pen->pen;
}

const LOGBRUSH* BrushOf(HBRUSH brush) {
  const GdiObject* object = FindObject(brush, ObjectKind::Brush);
  if (object == nullptr || object->brush.lbStyle == BS_NULL) return nullptr;
  return &object->brush;
}

void SetPen(cairo_t* cr, int width, const LOGPEN& pen) {
  SetSourceColor(cr, pen.lopnColor);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  const double w = width;
  if (pen.lopnStyle == PS_DOT) {
    const double dots[] = {w, w};
    cairo_set_dash(cr, dots, 2, 0);
  } else if (pen.lopnStyle == PS_DASH) {
    const double dashes[] = {6 * w, 2 * w};
    cairo_set_dash(cr, dashes, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

void FillDeviceRect(cairo_t* cr, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  SetSourceColor(cr, color);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

// Pixels of an image DC whose device units are surface pixels (window and surface DCs).
bool DirectPixels(const Dc& dc) {
  return cairo_surface_get_type(dc.surface) == CAIRO_SURFACE_TYPE_IMAGE &&
         cairo_image_surface_get_format(dc.surface) == CAIRO_FORMAT_ARGB32 && dc.device_matrix.xx == 1 &&
         dc.device_matrix.yy == 1 && dc.device_matrix.xy == 0 && dc.device_matrix.yx == 0;
}

enum class XorShape { Fill, DottedFrame };

// Xors `color` into the pixels of `area` (device units) that lie inside the clip.
void XorPixels(Dc& dc, const RECT& area, COLORREF color, XorShape shape) {
  if (!DirectPixels(dc)) {
    // Vector devices have no pixels to xor; an inversion becomes a difference with white.
    if (!PrepareToDraw(dc)) return;
    cairo_save(dc.cr);
    cairo_set_operator(dc.cr, CAIRO_OPERATOR_DIFFERENCE);
    FillDeviceRect(dc.cr, area, RGB(255, 255, 255));
    cairo_restore(dc.cr);
    return;
  }
  const uint32_t bits = (static_cast<uint32_t>(GetRValue(color)) << 16) |
                        (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
  cairo_surface_flush(dc.surface);
  unsigned char* data = cairo_image_surface_get_data(dc.surface);
  const int stride = cairo_image_surface_get_stride(dc.surface);
  // The clip and the shape are in window pixels; a frame drawn at a higher scale has
  // `scale` x `scale` device pixels for each, and all of them are xored.
  double scale_x = 1, scale_y = 1;
  cairo_surface_get_device_scale(dc.surface, &scale_x, &scale_y);
  const int scale = static_cast<int>(scale_x);
  const int width = cairo_image_surface_get_width(dc.surface) / scale;
  const int height = cairo_image_surface_get_height(dc.surface) / scale;
  const int dx = static_cast<int>(dc.device_matrix.x0);
  const int dy = static_cast<int>(dc.device_matrix.y0);
  Region region = EffectiveClip(dc);
  region.IntersectRect(area);
  region.Offset(dx, dy);
  region.IntersectRect(RECT{0, 0, width, height});
  const RECT frame = OffsetRectBy(area, dx, dy);
  for (const RECT& r : region.rects()) {
    for (int y = r.top * scale; y < r.bottom * scale; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      const int wy = y / scale;
      for (int x = r.left * scale; x < r.right * scale; ++x) {
        const int wx = x / scale;
        if (shape == XorShape::DottedFrame) {
          const bool edge = wy == frame.top || wy == frame.bottom - 1 || wx == frame.left || wx == frame.right - 1;
          if (!edge || ((wx + wy) & 1) != 0) continue;
        }
        row[x] ^= bits;
      }
    }
    cairo_surface_mark_dirty_rectangle(dc.surface, r.left * scale, r.top * scale, (r.right - r.left) * scale,
                                       (r.bottom - r.top) * scale);
  }
}

}  // namespace
}  // namespace zan::gdi

using namespace zan::gdi;

DWORD MoveTo(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  const POINT previous = dc->attributes.position;
  dc->attributes.position = POINT{x, y};
  return MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y));
}

DWORD GetCurrentPosition(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  return MAKELONG(static_cast<WORD>(dc->attributes.position.x), static_cast<WORD>(dc->attributes.position.y));
}

BOOL LineTo(HDC hdc, int x, int y) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  const POINT a = ToDevice(*dc, dc->attributes.position.x, dc->attributes.position.y);
  const POINT b = ToDevice(*dc, x, y);
  dc->attributes.position = POINT{x, y};
  const LOGPEN* pen = SelectedPen(*dc);
  if (pen == nullptr || !PrepareToDraw(*dc)) return TRUE;
  cairo_t* cr = dc->cr;
  const int width = PenWidth(*dc, *pen);
  const double half = (width % 2) ? 0.5 : 0.0;
  cairo_save(cr);
  SetPen(cr, width, *pen);
  if (a.y == b.y) {
    // Covers a.x up to, not including, b.x.
    const double from = a.x <= b.x ? a.x : a.x + 1;
    const double to = a.x <= b.x ? b.x : b.x + 1;
    cairo_move_to(cr, from, a.y + half);
    cairo_line_to(cr, to, a.y + half);
  } else if (a.x == b.x) {
    const double from = a.y <= b.y ? a.y : a.y + 1;
    const double to = a.y <= b.y ? b.y : b.y + 1;
    cairo_move_to(cr, a.x + half, from);
    cairo_line_to(cr, a.x + half, to);
  } else {
    cairo_move_to(cr, a.x + half, a.y + half);
    cairo_line_to(cr, b.x + half, b.y + half);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  const RECT r = ToDeviceRect(*dc, RECT{left, top, right, bottom});
  if (!PrepareToDraw(*dc)) return TRUE;
  const LOGPEN* pen = SelectedPen(*dc);
  if (const LOGBRUSH* brush = BrushOf(dc->attributes.brush)) {
    // Without a pen the interior alone is drawn, one pixel short on the right and bottom.
    const RECT inside = pen != nullptr ? r : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    FillDeviceRect(dc->cr, inside, brush->lbColor);
  }
  if (pen != nullptr) {
    const int width = std::min({PenWidth(*dc, *pen), (r.right - r.left + 1) / 2, (r.bottom - r.top + 1) / 2});
    if (width > 0) {
      cairo_save(dc->cr);
      SetPen(dc->cr, width, *pen);
      const double inset = width / 2.0;
      cairo_rectangle(dc->cr, r.left + inset, r.top + inset, r.right - r.left - width, r.bottom - r.top - width);
      cairo_stroke(dc->cr);
      cairo_restore(dc->cr);
    }
  }
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || rect == nullptr || FindObject(brush, ObjectKind::Brush) == nullptr) return 0;
  const LOGBRUSH* b = BrushOf(brush);
  if (b != nullptr && PrepareToDraw(*dc)) FillDeviceRect(dc->cr, ToDeviceRect(*dc, *rect), b->lbColor);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || rect == nullptr || FindObject(brush, ObjectKind::Brush) == nullptr) return 0;
  const LOGBRUSH* b = BrushOf(brush);
  const RECT r = ToDeviceRect(*dc, *rect);
  if (b == nullptr || IsEmptyRect(r) || !PrepareToDraw(*dc)) return 1;
  FillDeviceRect(dc->cr, RECT{r.left, r.top, r.right, r.top + 1}, b->lbColor);
  FillDeviceRect(dc->cr, RECT{r.left, r.bottom - 1, r.right, r.bottom}, b->lbColor);
  FillDeviceRect(dc->cr, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, b->lbColor);
  FillDeviceRect(dc->cr, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, b->lbColor);
  return 1;
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || rect == nullptr) return;
  const RECT r = ToDeviceRect(*dc, *rect);
  if (IsEmptyRect(r)) return;
  XorPixels(*dc, r, RGB(255, 255, 255), XorShape::DottedFrame);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  const RECT r = ToDeviceRect(*dc, RECT{x, y, x + width, y + height});
  if (IsEmptyRect(r)) return TRUE;
  const LOGBRUSH* brush = BrushOf(dc->attributes.brush);
  switch (rop) {
    case PATCOPY:
      if (brush != nullptr && PrepareToDraw(*dc)) FillDeviceRect(dc->cr, r, brush->lbColor);
      return TRUE;
    case BLACKNESS:
    case WHITENESS:
      if (PrepareToDraw(*dc)) FillDeviceRect(dc->cr, r, rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255));
      return TRUE;
    case DSTINVERT:
      XorPixels(*dc, r, RGB(255, 255, 255), XorShape::Fill);
      return TRUE;
    case PATINVERT:
      if (brush != nullptr) XorPixels(*dc, r, brush->lbColor, XorShape::Fill);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  Dc* dc = FindDc(hdc);
  const GdiObject* object = FindObject(icon, ObjectKind::Icon);
  if (dc == nullptr || object == nullptr || !object->icon_image) return FALSE;
  const POINT at = ToDevice(*dc, x, y);
  if (!PrepareToDraw(*dc)) return TRUE;
  cairo_save(dc->cr);
  cairo_set_source_surface(dc->cr, object->icon_image.get(), at.x, at.y);
  // Icons are pixel art: on a frame of a higher scale each pixel becomes a square.
  cairo_pattern_set_filter(cairo_get_source(dc->cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(dc->cr, at.x, at.y, object->icon_width, object->icon_height);
  cairo_fill(dc->cr);
  cairo_restore(dc->cr);
  return TRUE;
}
