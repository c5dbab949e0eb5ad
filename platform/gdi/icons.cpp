/*
 * Builds icons as premultiplied cairo images, either from the caller's RGBA pixels or by drawing
 * the message-box symbols, and stores them in the shared object table. Both routes end in AddIcon,
 * which takes over the surface and answers the handle. System icons are drawn on first request,
 * remembered by number and flagged as stock, so DestroyIcon leaves them in place.
 */
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/gdi/font_realize.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icon.h"

using namespace zan::gdi;

namespace {

// The drawing coordinates below are written for this size, with the centre at (16, 16), and must
// change along with it.
constexpr int kSystemIconSize = 32;

// Takes over the caller's reference to `image`, which the caller must not destroy afterwards. If
// no handle is free, the surface goes with the object and the answer is 0.
HICON AddIcon(cairo_surface_t* image, bool system) {
  auto object = std::make_unique<GdiObject>();
  object->kind = ObjectKind::Icon;
  object->stock = system;
  object->icon_width = cairo_image_surface_get_width(image);
  object->icon_height = cairo_image_surface_get_height(image);
  object->icon_image.reset(image);
  return AddObject(std::move(object));
}

// One character of our bold sans face, centred on its ink.
void Glyph(cairo_t* cr, char character, double size, double r, double g, double b) {
  FontRequest request;
  request.font.lfWeight = FW_BOLD;
  request.font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::snprintf(request.font.lfFaceName, sizeof(request.font.lfFaceName), "%s", "DejaVu Sans");
  // Negative selects the character height (the em) rather than the cell height.
  request.height = -size;
  request.hinted = false;
  const std::shared_ptr<const RealizedFont> font = RealizeFont(request);
  // The cast keeps characters above 127 from becoming negative indexes where char is signed.
  cairo_glyph_t glyph{font->glyph[static_cast<uint8_t>(character)], 0, 0};
  cairo_text_extents_t e;
  cairo_scaled_font_glyph_extents(font->scaled, &glyph, 1, &e);
  // Bearings run from the glyph origin to the ink's edge, so subtracting them centres the ink
  // instead of the advance box. With width 10 and bearing 1, x = 16 - 5 - 1 = 10 and the ink spans
  // 11 to 21.
  glyph.x = 16 - e.width / 2 - e.x_bearing;
  glyph.y = 16 - e.height / 2 - e.y_bearing;
  cairo_set_scaled_font(cr, font->scaled);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_show_glyphs(cr, &glyph, 1);
}

// Expects an empty path, as cairo_arc would otherwise join the current point to the circle. The
// preserved path is reused for the rim, which reaches 14.5 + 0.5 = 15 from the centre and so stays
// inside the image; the stroke then clears it.
void Disc(cairo_t* cr, double r, double g, double b) {
  cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The four message-box icons, drawn once in the look of the rest of the screen.
cairo_surface_t* DrawSystemIcon(int number) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSystemIconSize, kSystemIconSize);
  cairo_t* cr = cairo_create(image);
  switch (number) {
    case 32513:  // IDI_HAND: a red disc with a white cross
      Disc(cr, 0.80, 0.12, 0.12);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 3.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, 10.5, 10.5);
      cairo_line_to(cr, 21.5, 21.5);
      cairo_move_to(cr, 21.5, 10.5);
      cairo_line_to(cr, 10.5, 21.5);
      cairo_stroke(cr);
      break;
    case 32514:  // IDI_QUESTION
      Disc(cr, 0.16, 0.40, 0.75);
      Glyph(cr, '?', 20, 1, 1, 1);
      break;
    case 32515:  // IDI_EXCLAMATION: a yellow triangle with a black mark
      cairo_move_to(cr, 16, 2);
      cairo_line_to(cr, 30.5, 29);
      cairo_line_to(cr, 1.5, 29);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.98, 0.80, 0.12);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      Glyph(cr, '!', 18, 0, 0, 0);
      break;
    // Reached only for 32516, because GetSystemIcon rejects numbers outside the four.
    default:  // IDI_ASTERISK: information
      Disc(cr, 0.16, 0.40, 0.75);
      Glyph(cr, 'i', 20, 1, 1, 1);
      break;
  }
  // The surface holds its own reference and outlives the context.
  cairo_destroy(cr);
  cairo_surface_flush(image);
  return image;
}

}  // namespace

HICON CreateIconFromImage(int width, int height, const uint8_t* rgba) {
  if (rgba == nullptr || width < 1 || height < 1 || width > 256 || height > 256) return 0;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // On failure cairo answers an error surface, not null, so the status has to be tested.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return 0;
  }
  // Cairo requires a flush before its pixels are touched directly, and the mark_dirty call after
  // the loop tells it that they changed.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    // Rows of the surface are `stride` bytes apart, which may exceed width * 4, while the source
    // rows are packed tightly.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
      const uint32_t a = p[3];
      // Adding 127 rounds to nearest: colour 150 at alpha 100 gives 15127 / 255 = 59, where plain
      // division would give 58.
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };  // cairo wants premultiplied
      row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(image);
  return AddIcon(image, false);
}

// Answers TRUE for a system icon too, although it stays alive; FALSE means the handle names no
// icon.
BOOL DestroyIcon(HICON icon) {
  GdiObject* object = FindObject(icon, ObjectKind::Icon);
  if (object == nullptr) return FALSE;
  RemoveObject(icon);  // stock (system) icons stay
  return TRUE;
}

HICON GetSystemIcon(int idi_number) {
  if (idi_number < 32513 || idi_number > 32516) return 0;
  // Remembered handles stay valid because stock objects are never removed from the table.
  static std::map<int, HICON> icons;
  if (auto it = icons.find(idi_number); it != icons.end()) return it->second;
  const HICON icon = AddIcon(DrawSystemIcon(idi_number), true);
  icons.emplace(idi_number, icon);
  return icon;
}

// Either pointer may be null if that value is not wanted; on failure neither is written.
bool GetIconSize(HICON icon, int* width, int* height) {
  const GdiObject* object = FindObject(icon, ObjectKind::Icon);
  if (object == nullptr) return false;
  if (width != nullptr) *width = object->icon_width;
  if (height != nullptr) *height = object->icon_height;
  return true;
}
