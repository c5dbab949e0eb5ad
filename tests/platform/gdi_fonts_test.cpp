// The logical font record, font choice, stock fonts and enumeration.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "gdi_canvas.h"
#include "platform/gdi/gdi.h"

namespace {

using zan::test::Canvas;
using zan::test::MakeLogFont;
using zan::test::ScopedFont;

// Pins the 50-byte font record and checks which real face a request ends up as. The choice tests
// put a font into a small Canvas and read back the face name or the TEXTMETRIC, so the result is
// judged and not the request. For enumeration, an Enumerated travels through the LPARAM to
// Collect, which copies out what each callback is given. The records collected that way are then
// used as requests themselves, which closes the circle between listing a font and making it.
TEST(GdiLogFont, RecordLayoutIsPinned) {
  static_assert(sizeof(LOGFONT) == 50);
  EXPECT_EQ(offsetof(LOGFONT, lfHeight), 0u);
  EXPECT_EQ(offsetof(LOGFONT, lfWidth), 2u);
  EXPECT_EQ(offsetof(LOGFONT, lfEscapement), 4u);
  EXPECT_EQ(offsetof(LOGFONT, lfOrientation), 6u);
  EXPECT_EQ(offsetof(LOGFONT, lfWeight), 8u);
  EXPECT_EQ(offsetof(LOGFONT, lfItalic), 10u);
  EXPECT_EQ(offsetof(LOGFONT, lfUnderline), 11u);
  EXPECT_EQ(offsetof(LOGFONT, lfStrikeOut), 12u);
  EXPECT_EQ(offsetof(LOGFONT, lfCharSet), 13u);
  EXPECT_EQ(offsetof(LOGFONT, lfOutPrecision), 14u);
  EXPECT_EQ(offsetof(LOGFONT, lfClipPrecision), 15u);
  EXPECT_EQ(offsetof(LOGFONT, lfQuality), 16u);
  EXPECT_EQ(offsetof(LOGFONT, lfPitchAndFamily), 17u);
  EXPECT_EQ(offsetof(LOGFONT, lfFaceName), 18u);

  // A record as stored in a data file: -16 high, bold, OEM, fixed modern "Courier".
  const unsigned char stored[50] = {0xF0, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBC, 0x02,
                                    0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x31, 'C', 'o',
                                    'u',  'r',  'i',  'e',  'r'};
  LOGFONT font;
  // A plain copy works because the record has no padding and its numbers are little-endian: F0 FF
  // reads as 0xFFF0, which is -16, and BC 02 as 0x02BC, which is 700. The initialiser stops after
  // the name, so the remaining 25 bytes are zero and end the string.
  std::memcpy(&font, stored, sizeof font);
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfCharSet, OEM_CHARSET);
  EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
  EXPECT_STREQ(font.lfFaceName, "Courier");

  // The stored values never change.
  EXPECT_EQ(ANSI_CHARSET, 0);
  EXPECT_EQ(OEM_CHARSET, 255);
  EXPECT_EQ(FIXED_PITCH, 1);
  EXPECT_EQ(VARIABLE_PITCH, 2);
  EXPECT_EQ(FW_NORMAL, 400);
  EXPECT_EQ(FW_BOLD, 700);

  // GetObject gives back the record byte for byte.
  const HFONT handle = CreateFontIndirect(&font);
  // Raw bytes instead of a LOGFONT, so the comparison also covers what follows the end of the face
  // name.
  unsigned char back[50] = {};
  EXPECT_EQ(GetObject(handle, sizeof back, back), 50);
  EXPECT_EQ(std::memcmp(back, stored, 50), 0);
  EXPECT_TRUE(DeleteObject(handle));
}

struct ChoiceCase {
  const char* face;
  uint8_t pitch_and_family;
  const char* chosen;
};

// For an unknown name, fixed pitch outweighs the family: FIXED_PITCH | FF_ROMAN still gives the
// Mono face. FF_MODERN is enough by itself when the pitch is left at its default. The last three
// rows are well-known names that lead to a Liberation face.
TEST(GdiFontChoice, MissingFacesChooseByPitchAndFamily) {
  const ChoiceCase cases[] = {
      {"DejaVu Sans Mono", 0, "DejaVu Sans Mono"},
      {"liberation serif", 0, "Liberation Serif"},  // names without regard to case
      {"No Such Face", FIXED_PITCH, "DejaVu Sans Mono"},
      {"No Such Face", FIXED_PITCH | FF_ROMAN, "DejaVu Sans Mono"},
      {"No Such Face", DEFAULT_PITCH | FF_MODERN, "DejaVu Sans Mono"},
      {"No Such Face", VARIABLE_PITCH, "DejaVu Sans"},
      {"No Such Face", VARIABLE_PITCH | FF_SWISS, "DejaVu Sans"},
      {"No Such Face", VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"},
      {"", DEFAULT_PITCH, "DejaVu Sans"},
      {"Courier", FIXED_PITCH | FF_MODERN, "Liberation Mono"},
      {"Arial", VARIABLE_PITCH | FF_SWISS, "Liberation Sans"},
      {"Times New Roman", VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"},
  };
  Canvas canvas(8, 8);
  for (const ChoiceCase& c : cases) {
    ScopedFont font(canvas.hdc(), MakeLogFont(c.face, -12, c.pitch_and_family));
    char face[32] = {};
    EXPECT_GT(GetTextFace(canvas.hdc(), sizeof face, face), 0);
    EXPECT_STREQ(face, c.chosen) << "asked \"" << c.face << "\" pitch/family " << int(c.pitch_and_family);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
    // The flag reads backwards: TMPF_FIXED_PITCH is set for variable pitch, so a clear bit means
    // fixed.
    const bool fixed = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    EXPECT_EQ(fixed, std::string(c.chosen).find("Mono") != std::string::npos) << c.chosen;
  }
}

TEST(GdiFontChoice, StockFontsHaveTheirPitch) {
  struct Case {
    int stock;
    bool fixed;
    uint8_t charset;
  };
  Canvas canvas(8, 8);
  for (const Case& c : {Case{SYSTEM_FONT, false, ANSI_CHARSET}, Case{ANSI_VAR_FONT, false, ANSI_CHARSET},
                        Case{ANSI_FIXED_FONT, true, ANSI_CHARSET}, Case{OEM_FIXED_FONT, true, OEM_CHARSET},
                        Case{SYSTEM_FIXED_FONT, true, ANSI_CHARSET}, Case{DEVICE_DEFAULT_FONT, false, ANSI_CHARSET}}) {
    SCOPED_TRACE(c.stock);
    const HGDIOBJ stock = GetStockObject(c.stock);
    ASSERT_NE(stock, 0);
    // A stock object is shared, so asking twice must give the same handle.
    EXPECT_EQ(GetStockObject(c.stock), stock);
    SelectObject(canvas.hdc(), stock);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed);
    EXPECT_EQ(tm.tmCharSet, c.charset);
    // About 9 points at 96 dpi: a 12-pixel character height.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
  }
  // Stock fonts are sized in points: twips do not shrink them to nothing.
  SetMapMode(canvas.hdc(), MM_TWIPS);
  SelectObject(canvas.hdc(), GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
  // One pixel is 1440 / 96 = 15 twips, so 12 pixels read as 180, and the tolerance is a single
  // pixel.
  EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 12 * 15, 15);
}

// Four parallel lists that grow together, so index i is the same font in each.
struct Enumerated {
  std::vector<std::string> faces;
  std::vector<int> types;
  std::vector<TEXTMETRIC> metrics;
  std::vector<LOGFONT> fonts;
};

// Copies everything by value, so the lists do not depend on the two pointers once the callback has
// returned. The answer 1 asks for the next font; EnumFonts hands the last answer back as its own
// result.
int Collect(const LOGFONT* font, const TEXTMETRIC* metrics, int type, LPARAM data) {
  auto* out = reinterpret_cast<Enumerated*>(data);
  out->faces.push_back(font->lfFaceName);
  out->types.push_back(type);
  out->metrics.push_back(*metrics);
  out->fonts.push_back(*font);
  return 1;
}

TEST(GdiEnumFonts, ListsTheInstalledFacesAsScalableDeviceFonts) {
  Canvas canvas(8, 8);
  Enumerated all;
  EXPECT_EQ(EnumFonts(canvas.hdc(), nullptr, Collect, reinterpret_cast<LPARAM>(&all)), 1);
  const std::vector<std::string> expected = {"DejaVu Sans",     "DejaVu Sans Mono", "DejaVu Serif",
                                             "Liberation Sans", "Liberation Mono",  "Liberation Serif"};
  // Compares whole lists, so the order of the faces is pinned as well as their names.
  EXPECT_EQ(all.faces, expected);
  for (size_t i = 0; i < all.faces.size(); ++i) {
    SCOPED_TRACE(all.faces[i]);
    EXPECT_EQ(all.types[i] & RASTER_FONTTYPE, 0);
    EXPECT_NE(all.types[i] & DEVICE_FONTTYPE, 0);
    EXPECT_EQ(all.fonts[i].lfCharSet, ANSI_CHARSET);
    const bool mono = all.faces[i].find("Mono") != std::string::npos;
    // The low two bits hold the pitch and the bits above them the family, so the mask keeps the
    // family out of the comparison.
    EXPECT_EQ(all.fonts[i].lfPitchAndFamily & 0x03, mono ? FIXED_PITCH : VARIABLE_PITCH);
    // The record handed out makes the very font whose metrics were reported.
    ScopedFont font(canvas.hdc(), all.fonts[i]);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
    EXPECT_EQ(tm.tmHeight, all.metrics[i].tmHeight);
    EXPECT_NEAR(tm.tmAveCharWidth, all.metrics[i].tmAveCharWidth, 1);
  }

  Enumerated one;
  // A name limits the list to that face. It is matched without regard to case but reported in its
  // proper spelling.
  EXPECT_EQ(EnumFonts(canvas.hdc(), "liberation mono", Collect, reinterpret_cast<LPARAM>(&one)), 1);
  EXPECT_EQ(one.faces, std::vector<std::string>{"Liberation Mono"});

  // A callback answering 0 stops the enumeration.
  Enumerated stopped;
  // Without captures the lambda converts to a plain function pointer, which is why the list still
  // travels through the LPARAM. It collects before it answers 0, so exactly one face is recorded.
  auto stop = [](const LOGFONT* f, const TEXTMETRIC* m, int t, LPARAM d) {
    Collect(f, m, t, d);
    return 0;
  };
  EXPECT_EQ(EnumFonts(canvas.hdc(), nullptr, stop, reinterpret_cast<LPARAM>(&stopped)), 0);
  EXPECT_EQ(stopped.faces.size(), 1u);
}

}  // namespace
