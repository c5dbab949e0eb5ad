// TextOut, ExtTextOut and the text measuring calls.
#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/text_draw.h"

namespace zan::gdi {

std::vector<int> NaturalOffsets(const RealizedFont& font, std::string_view text) {
  // One entry more than there are characters: advances 7 and 5 give 0, 7, 12, and the last entry
  // is the total width.
  std::vector<int> offsets(text.size() + 1, 0);
  int x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    offsets[i] = x;
    // The cast keeps bytes above 0x7F from becoming negative indexes where char is signed.
    x += font.advance[static_cast<uint8_t>(text[i])];
  }
  offsets[text.size()] = x;
  return offsets;
}

// Paints the background first, then the glyphs, then the bars, so that nothing hides the text.
// run.offsets needs text.size() + 1 entries when there is text. The colour and font set on the
// cairo context are not restored here; ExtTextOut wraps the call in a save and restore.
void DrawRun(Dc& dc, const RealizedFont& font, const TextRun& run) {
  cairo_t* cr = dc.cr;
  const TEXTMETRIC& tm = font.metrics;
  const int width = run.offsets.empty() ? 0 : run.offsets.back();
  if (dc.attributes.bk_mode == OPAQUE && width > 0) {
    SetSourceColor(cr, dc.attributes.bk_color);
    cairo_rectangle(cr, run.x, run.baseline - tm.tmAscent, width, tm.tmHeight);
    cairo_fill(cr);
  }
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(run.text.size());
  for (size_t i = 0; i < run.text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(run.text[i]);
    // A space needs no glyph; its width is already contained in the offsets of the characters
    // after it.
    if (c == ' ') continue;
    glyphs.push_back(cairo_glyph_t{font.glyph[c], static_cast<double>(run.x + run.offsets[i]),
                                   static_cast<double>(run.baseline)});
  }
  // Set even when there are no glyphs, because the bars below use the same colour and a run of
  // spaces can still be underlined.
  SetSourceColor(cr, dc.attributes.text_color);
  if (!glyphs.empty()) {
    double scale = 1, unused = 1;
    cairo_surface_get_device_scale(dc.surface, &scale, &unused);
    cairo_set_scaled_font(cr, font.ForSurfaceScale(static_cast<int>(scale)));
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  auto bar = [&](int left, int right, int top, int thickness) {
    if (right > left) {
      cairo_rectangle(cr, left, top, right - left, thickness);
      cairo_fill(cr);
    }
  };
  // An underlined font already covers the whole run, so single underlines are drawn only without
  // it.
  if (font.underline) {
    bar(run.x, run.x + width, run.baseline + font.underline_offset, font.underline_thickness);
  } else {
    for (int i : run.underlines) {
      if (i < 0 || static_cast<size_t>(i) >= run.text.size()) continue;
      // The end entry in offsets makes i + 1 valid for the last character too.
      bar(run.x + run.offsets[i], run.x + run.offsets[i + 1], run.baseline + font.underline_offset,
          font.underline_thickness);
    }
  }
  if (font.strikeout) {
    bar(run.x, run.x + width, run.baseline - font.strikeout_offset, font.underline_thickness);
  }
}

}  // namespace zan::gdi

using namespace zan::gdi;

// Works out offsets, alignment and baseline in device units before any drawing, then paints the
// optional box and hands the run to DrawRun. When dx is given it must hold count logical advances.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  const RealizedFont& font = CurrentFont(*dc);
  const POINT origin = ToDevice(*dc, x, y);

  TextRun run;
  run.text = std::string_view(text == nullptr ? "" : text, static_cast<size_t>(count));
  if (dx != nullptr) {
    run.offsets.resize(run.text.size() + 1);
    int logical = x;
    for (int i = 0; i <= count; ++i) {
      // Converts the running logical sum, not each advance, so rounding errors do not build up. In
      // MM_LOENGLISH at 96 dpi from x = 0, three advances of 10 give 10, 19, 29; rounding each one
      // alone would end at 30.
      run.offsets[i] = ToDevice(*dc, logical, y).x - origin.x;
      if (i < count) logical += dx[i];
    }
  } else {
    run.offsets = NaturalOffsets(font, run.text);
  }
  const int width = run.offsets.back();
  const UINT align = dc->attributes.text_align;
  run.x = origin.x;
  // TA_CENTER contains the TA_RIGHT bit, so the masked value is compared as a whole; testing the
  // single bit would treat centred text as right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) {
    run.x -= width / 2;
  } else if ((align & TA_CENTER) == TA_RIGHT) {
    run.x -= width;
  }
  // TA_BASELINE likewise contains the TA_BOTTOM bit. By default y is the top of the cell, so y =
  // 20 with an ascent of 13 puts the baseline at 33.
  switch (align & TA_BASELINE) {
    case TA_BASELINE: run.baseline = origin.y; break;
    case TA_BOTTOM: run.baseline = origin.y - font.metrics.tmDescent; break;
    default: run.baseline = origin.y + font.metrics.tmAscent; break;
  }

  if (!PrepareToDraw(*dc)) return TRUE;
  cairo_t* cr = dc->cr;
  cairo_save(cr);
  if (rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0) {
    const RECT box = ToDeviceRect(*dc, *rect);
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    if (options & ETO_OPAQUE) {
      SetSourceColor(cr, dc->attributes.bk_color);
      // Keeps the path alive so that the same box can still serve as the clip.
      cairo_fill_preserve(cr);
    }
    if (options & ETO_CLIPPED) cairo_clip(cr);
    // With ETO_OPAQUE alone the box is still the current path, and the next fill in DrawRun would
    // paint it again.
    cairo_new_path(cr);
  }
  DrawRun(*dc, font, run);
  cairo_restore(cr);
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
  return ExtTextOut(hdc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, POINT* size) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  const RealizedFont& font = CurrentFont(*dc);
  // Measured in device pixels with the current font, then converted to logical units as a whole.
  size->x = LogicalLengthX(*dc, font.Width(text, count));
  size->y = LogicalLengthY(*dc, font.metrics.tmHeight);
  return TRUE;
}

// Width is in the low word and height in the high word, each cut to 16 bits; 0 reports failure.
DWORD GetTextExtent(HDC hdc, const char* text, int count) {
  POINT size;
  if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
  return MAKELONG(static_cast<WORD>(size.x), static_cast<WORD>(size.y));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || metrics == nullptr) return FALSE;
  const TEXTMETRIC& device = CurrentFont(*dc).metrics;
  *metrics = device;
  // The struct is copied whole first, so members not converted here keep their values. Each length
  // is rounded separately: in MM_LOENGLISH at 96 dpi, height 16, ascent 10 and descent 6 become
  // 17, 10 and 6, so the parts need not add up.
  metrics->tmHeight = LogicalLengthY(*dc, device.tmHeight);
  metrics->tmAscent = LogicalLengthY(*dc, device.tmAscent);
  metrics->tmDescent = LogicalLengthY(*dc, device.tmDescent);
  metrics->tmInternalLeading = LogicalLengthY(*dc, device.tmInternalLeading);
  metrics->tmExternalLeading = LogicalLengthY(*dc, device.tmExternalLeading);
  metrics->tmAveCharWidth = LogicalLengthX(*dc, device.tmAveCharWidth);
  metrics->tmMaxCharWidth = LogicalLengthX(*dc, device.tmMaxCharWidth);
  return TRUE;
}

int GetTextFace(HDC hdc, int size, char* face) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || size <= 0 || face == nullptr) return 0;
  const std::string& name = CurrentFont(*dc).face;
  // One byte is reserved for the terminator, which the returned length leaves out. With size 4,
  // "Arial" is stored as "Ari" and the result is 3.
  const int length = std::min(static_cast<int>(name.size()), size - 1);
  std::memcpy(face, name.data(), static_cast<size_t>(length));
  face[length] = 0;
  return length;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
  Dc* dc = FindDc(hdc);
  // One advance is looked up per byte value, hence the limit of 0xFF. The caller's array needs
  // last - first + 1 entries, with the width of `first` at index 0.
  if (dc == nullptr || widths == nullptr || first > last || last > 0xFF) return FALSE;
  const RealizedFont& font = CurrentFont(*dc);
  for (UINT c = first; c <= last; ++c) widths[c - first] = LogicalLengthX(*dc, font.advance[c]);
  return TRUE;
}
