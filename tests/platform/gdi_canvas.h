// A small image with a DC over it, for the GDI tests that look at pixels.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace zan::test {

// Gives tests a cairo image filled with one colour, an HDC that draws into it, and ways to read
// the result back as COLORREF values. The constructor makes both parts and the destructor releases
// them, DC first, because the DC draws on the surface. Ink and CountPixels read through Pixel,
// which flushes cairo first, so drawing can be checked straight away. MakeLogFont fills a font
// description that ScopedFont can select; a ScopedFont must end before its canvas, since its
// destructor still uses the DC.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, GetRValue(fill) / 255.0, GetGValue(fill) / 255.0, GetBValue(fill) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    hdc_ = CreateSurfaceDC(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    DeleteDC(hdc_);
    cairo_surface_destroy(surface_);
  }

  HDC hdc() const { return hdc_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // The pixel as COLORREF (0x00BBGGRR), alpha dropped.
  COLORREF Pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  }

  // The bounding box of pixels that differ from `background` (all 0 when none).
  RECT Ink(COLORREF background = RGB(255, 255, 255)) const {
    // The box starts inside out so that the first differing pixel sets all four sides. Right and
    // bottom are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
    RECT box{width(), height(), 0, 0};
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        if (Pixel(x, y) == background) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
    // A hit stores at least x + 1 = 1 in right, so 0 can only mean that no pixel differed.
    return box.right == 0 ? RECT{} : box;
  }

  int CountPixels(const RECT& area, COLORREF color) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) n += Pixel(x, y) == color ? 1 : 0;
    }
    return n;
  }

 private:
  cairo_surface_t* surface_;
  HDC hdc_ = 0;
};

// A font made and selected for the life of one scope.
class ScopedFont {
 public:
  ScopedFont(HDC hdc, const LOGFONT& font) : hdc_(hdc), font_(CreateFontIndirect(&font)) {
    previous_ = SelectObject(hdc_, font_);
  }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;
  ~ScopedFont() {
    // The earlier font goes back first, so the font is no longer selected when it is deleted.
    SelectObject(hdc_, previous_);
    DeleteObject(font_);
  }
  HFONT handle() const { return font_; }

 private:
  HDC hdc_;
  HFONT font_;
  HGDIOBJ previous_ = 0;
};

inline LOGFONT MakeLogFont(const char* face, int height, uint8_t pitch_and_family = 0, int weight = FW_NORMAL) {
  LOGFONT font;
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWeight = static_cast<int16_t>(weight);
  font.lfPitchAndFamily = pitch_and_family;
  // At most 31 characters are copied, and a null face leaves the name as it was.
  for (int i = 0; face != nullptr && face[i] != 0 && i < 31; ++i) font.lfFaceName[i] = face[i];
  return font;
}

}  // namespace zan::test
