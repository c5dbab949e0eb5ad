/*
 * Turns a font request into a RealizedFont: a cairo scaled font, the glyph index and whole-unit
 * advance of each of the 256 byte values, and the text metrics. RealizeFont is the way in and
 * answers from its cache when it can. Otherwise Build settles the em size and BuildAt makes the
 * font, more than once if the cell comes out too tall. The advances are fixed at that point;
 * ForSurfaceScale later adds finer scaled fonts on demand without touching them.
 */
#include "platform/gdi/font_realize.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

#include "platform/gdi/cp1252.h"

namespace zan::gdi {
namespace {

// Letter frequencies (per thousand) of the classic weighted average character width:
// a..z, then the blank.
constexpr int kWidthWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                   56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};

// The map keeps the reference, so callers must not destroy the face they get.
cairo_font_face_t* FaceFor(const FaceFile& file) {
  using Key = std::tuple<std::string, int, std::string, bool>;
  static std::map<Key, cairo_font_face_t*> faces;  // kept for the life of the process
  // `oblique` is not in the key, since the slant is made by MakeScaled's font matrix and not by
  // the face.
  const Key key{file.path, file.index, file.face, file.embolden};
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  if (!file.path.empty()) {
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, file.index);
  } else {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(file.face.c_str()));
  }
  if (file.embolden) FcPatternAddBool(pattern, FC_EMBOLDEN, FcTrue);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  faces.emplace(key, face);
  return face;
}

cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, double em_x, double em_y, bool oblique,
                                double device_scale, bool hinted) {
  cairo_matrix_t font_matrix;
  // With y pointing down, the negative term leans the top to the right: at an `em_y` of 20, a
  // point one em above the baseline moves 4 units.
  cairo_matrix_init(&font_matrix, em_x, 0, oblique ? -0.2 * em_y : 0, em_y, 0, 0);
  cairo_matrix_t ctm;
  // The device scale goes into the CTM and not the font matrix, so glyphs are hinted for the
  // surface while extents still come back in device units.
  cairo_matrix_init_scale(&ctm, device_scale, device_scale);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(options, hinted ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &font_matrix, &ctm, options);
  cairo_font_options_destroy(options);
  return scaled;
}

// Advances come back in user (device) units; hinted metrics are whole surface pixels.
double AdvanceOf(cairo_scaled_font_t* scaled, uint32_t glyph) {
  cairo_glyph_t g{glyph, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(scaled, &g, 1, &extents);
  return extents.x_advance;
}

uint32_t GlyphOf(cairo_scaled_font_t* scaled, uint8_t byte) {
  const std::string utf8 = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  uint32_t index = 0;
  if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                       &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0) {
    // Index 0, the missing glyph, stays when the conversion fails.
    index = static_cast<uint32_t>(glyphs[0].index);
  }
  cairo_glyph_free(glyphs);
  return index;
}

// The weights add up to 1000, so the division gives a true average: if all 27 advances are 10, the
// result is 10. A changed weight must keep that sum.
double WeightedAverage(cairo_scaled_font_t* scaled) {
  double sum = 0;
  for (int i = 0; i < 27; ++i) {
    const uint8_t c = i < 26 ? static_cast<uint8_t>('a' + i) : ' ';
    sum += AdvanceOf(scaled, GlyphOf(scaled, c)) * kWidthWeights[i];
  }
  return sum / 1000.0;
}

std::unique_ptr<RealizedFont> BuildAt(const FontRequest& request, const FaceFile& file, cairo_font_face_t* face,
                                      double em);

std::unique_ptr<RealizedFont> Build(const FontRequest& request) {
  const FaceFile file = FindFaceFile(request.font);
  cairo_font_face_t* face = FaceFor(file);

  // The em: a cell height is turned into a character height by the face's proportions.
  double em = request.height < 0 ? -request.height : request.height;
  // A height of 0 means 9 points, which is 12 units at 96 dpi.
  if (request.height == 0) em = 9.0 * request.dpi_y / 72.0;
  if (request.height > 0) {
    // Measured large and unhinted to get the face's proportions without rounding. If ascent and
    // descent add up to 1160 here, a cell height of 16 gives an em of about 13.8.
    cairo_scaled_font_t* probe = MakeScaled(face, 1000, 1000, false, 1, false);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(probe, &extents);
    cairo_scaled_font_destroy(probe);
    const double cell = extents.ascent + extents.descent;
    if (cell > 0) em = request.height * 1000.0 / cell;
  }
  em = std::clamp(em, 1.0, 4000.0);
  std::unique_ptr<RealizedFont> font = BuildAt(request, file, face, em);
  // Whole-pixel ascent and descent can make the cell a pixel taller than asked; a cell
  // height is a promise (a line must fit its row), so shrink the em until it holds.
  for (int attempt = 0; request.height > 0 && attempt < 8 && font->metrics.tmHeight > request.height; ++attempt) {
    // Takes off half the relative excess, but at least 0.25 so that progress does not stall: an em
    // of 14 with a cell of 17 where 16 was asked becomes about 13.59. After eight tries the last
    // font stands, even if it is still too tall.
    em = std::max(1.0, em - std::max(0.25, em * (font->metrics.tmHeight - request.height) / font->metrics.tmHeight / 2));
    font = BuildAt(request, file, face, em);
  }
  return font;
}

std::unique_ptr<RealizedFont> BuildAt(const FontRequest& request, const FaceFile& file, cairo_font_face_t* face,
                                      double em) {
  const bool hinted = request.hinted;
  double em_x = em;
  if (request.width > 0) {
    cairo_scaled_font_t* probe = MakeScaled(face, em, em, false, request.device_scale, false);
    const double natural = WeightedAverage(probe);
    cairo_scaled_font_destroy(probe);
    // With an em of 20, a natural average of 9 and a width of 12 asked, the horizontal em becomes
    // about 26.7; the height is not affected.
    if (natural > 0) em_x = std::clamp(em * request.width / natural, 1.0, 4000.0);
  }

  auto font = std::make_unique<RealizedFont>();
  font->scaled = MakeScaled(face, em_x, em, file.oblique, request.device_scale, hinted);
  font->face = file.face;
  int widest = 0;
  for (int c = 0; c < 256; ++c) {
    font->glyph[c] = GlyphOf(font->scaled, static_cast<uint8_t>(c));
    font->advance[c] = static_cast<int>(std::lround(AdvanceOf(font->scaled, font->glyph[c])));
    if (c >= 0x20) widest = std::max(widest, font->advance[c]);
  }

  cairo_font_extents_t extents;
  cairo_scaled_font_extents(font->scaled, &extents);
  TEXTMETRIC& tm = font->metrics;
  // Ascent and descent are rounded one by one, so the cell can exceed the request: 12.5 and 3.5
  // become 13 and 4, a height of 17 instead of 16. The loop in Build works against this.
  tm.tmAscent = static_cast<int>(std::lround(extents.ascent));
  tm.tmDescent = static_cast<int>(std::lround(extents.descent));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::lround(em)));
  tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(extents.height)) - tm.tmHeight);
  const bool fixed = (file.pitch_and_family & 0x03) == FIXED_PITCH;
  tm.tmAveCharWidth = fixed ? font->advance[static_cast<int>('0')]
                            : static_cast<int>(std::lround(WeightedAverage(font->scaled)));
  tm.tmMaxCharWidth = widest;
  tm.tmWeight = request.font.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
  tm.tmItalic = request.font.lfItalic != 0 ? 1 : 0;
  tm.tmUnderlined = request.font.lfUnderline != 0 ? 1 : 0;
  tm.tmStruckOut = request.font.lfStrikeOut != 0 ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  // Our faces are scalable outlines drawn by the device itself (no raster fonts).
  tm.tmPitchAndFamily = static_cast<uint8_t>((file.pitch_and_family & 0xF0) | TMPF_VECTOR | TMPF_DEVICE |
                                             (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = request.font.lfCharSet == OEM_CHARSET ? OEM_CHARSET : ANSI_CHARSET;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = request.dpi_x;
  tm.tmDigitizedAspectY = request.dpi_y;

  font->underline = request.font.lfUnderline != 0;
  font->strikeout = request.font.lfStrikeOut != 0;
  font->underline_thickness = std::max(1, static_cast<int>(std::lround(em / 16.0)));
  // Keeps the offset short of the descent where there is room: an em of 40 asks for 4, but a
  // descent of 4 allows 3.
  font->underline_offset = std::clamp(static_cast<int>(std::lround(em / 10.0)), 1, std::max(1, tm.tmDescent - 1));
  font->strikeout_offset = std::max(1, static_cast<int>(std::lround(em * 0.27)));
  return font;
}

}  // namespace

_cairo_scaled_font* RealizedFont::ForSurfaceScale(int surface_scale) const {
  // A scale of 1 or less, or one beyond the slots, gets the base font. Whatever is returned
  // belongs to this object and must not be destroyed by the caller.
  if (surface_scale <= 1 || surface_scale >= static_cast<int>(std::size(surface_scaled_)) || scaled == nullptr) {
    return scaled;
  }
  cairo_scaled_font_t*& made = surface_scaled_[surface_scale];
  if (made == nullptr) {
    cairo_matrix_t font_matrix, ctm;
    cairo_scaled_font_get_font_matrix(scaled, &font_matrix);
    cairo_scaled_font_get_ctm(scaled, &ctm);
    // Only the CTM grows; the font matrix stays, so the glyphs keep their size in device units and
    // gain pixels.
    cairo_matrix_scale(&ctm, surface_scale, surface_scale);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(scaled, options);
    // The advances are the 1x metrics; the finer glyphs must not move them.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    made = cairo_scaled_font_create(cairo_scaled_font_get_font_face(scaled), &font_matrix, &ctm, options);
    cairo_font_options_destroy(options);
  }
  return made;
}

RealizedFont::~RealizedFont() {
  for (cairo_scaled_font_t* made : surface_scaled_) {
    if (made != nullptr) cairo_scaled_font_destroy(made);
  }
  if (scaled != nullptr) cairo_scaled_font_destroy(scaled);
}

int RealizedFont::Width(const char* text, int count) const {
  int width = 0;
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  for (int i = 0; i < count; ++i) width += advance[static_cast<uint8_t>(text[i])];
  return width;
}

std::shared_ptr<const RealizedFont> RealizeFont(const FontRequest& request) {
  const LOGFONT& f = request.font;
  using Key = std::tuple<std::string, int, bool, bool, bool, bool, uint8_t, uint8_t, long, long, long, bool, int, int>;
  const FaceFile file = FindFaceFile(f);
  // Sizes are compared in steps of 1/64 and the scale in steps of 1/65536. Heights of 16 and -16
  // stay apart, since one is a cell height and the other an em. Anything new that affects Build
  // has to join the key, or requests would share the wrong font.
  const Key key{file.face, f.lfWeight >= 600, f.lfItalic != 0, f.lfUnderline != 0, f.lfStrikeOut != 0,
                false, f.lfCharSet, f.lfPitchAndFamily, std::lround(request.height * 64),
                std::lround(request.width * 64), std::lround(request.device_scale * 65536), request.hinted,
                request.dpi_x, request.dpi_y};
  static std::map<Key, std::shared_ptr<const RealizedFont>> cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Fonts still selected somewhere stay alive through their shared owners.
  if (cache.size() >= 256) cache.clear();
  std::shared_ptr<const RealizedFont> font = Build(request);
  cache.emplace(key, font);
  return font;
}

}  // namespace zan::gdi
