// A logical font made real for one device size: a cairo scaled font with the metrics
// and the advance of every Windows-1252 character, in device units.
//
// Every measuring call (GetTextExtent, GetCharWidth, GetTextMetrics, DrawText's layout)
// reads `advance`, and every drawing call places glyph i at the sum of the advances
// before it (or at the caller's advances), so what is measured is exactly what is drawn.
// On raster devices metrics are hinted (whole pixels); text is grey anti-aliased with
// slight hinting, never sub-pixel, so PNGs look the same everywhere.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/font_faces.h"
#include "platform/gdi/gdi.h"

struct _cairo_scaled_font;

namespace zan::gdi {

struct FontRequest {
  LOGFONT font;        // style bits (weight, italic, underline, strike-out, charset)
  // In device units: negative = character height (the em), positive = cell height
  // (character height plus internal leading), 0 = the default of 9 points.
  double height = 0;
  double width = 0;    // average character width in device units; 0 = natural
  double device_scale = 1;  // surface units per device unit (printers draw in points)
  bool hinted = true;  // whole-pixel metrics (raster devices)
  int dpi_x = 96, dpi_y = 96;
};

struct RealizedFont {
  RealizedFont() = default;
  RealizedFont(const RealizedFont&) = delete;
  RealizedFont& operator=(const RealizedFont&) = delete;
  ~RealizedFont();

  _cairo_scaled_font* scaled = nullptr;
  std::string face;
  uint32_t glyph[256] = {};
  int advance[256] = {};
  TEXTMETRIC metrics;       // device units
  int underline_offset = 1;  // below the baseline
  int underline_thickness = 1;
  int strikeout_offset = 3;  // above the baseline
  bool underline = false;
  bool strikeout = false;

  int Width(const char* text, int count) const;

  // The same font for drawing into a surface of `surface_scale` device pixels per unit
  // (a frame of a high-density screen): glyphs rendered at that detail, placed where the
  // metrics above say, so text measures the same at every scale. Made on first use.
  _cairo_scaled_font* ForSurfaceScale(int surface_scale) const;

 private:
  mutable _cairo_scaled_font* surface_scaled_[4] = {};
};

// Shared and cached: asking twice for the same font answers the same object.
std::shared_ptr<const RealizedFont> RealizeFont(const FontRequest& request);

}  // namespace zan::gdi
