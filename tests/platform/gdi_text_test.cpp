// Text metrics: what is measured is what is drawn, in every face and mapping mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gdi_canvas.h"
#include "platform/gdi/gdi.h"

namespace {

using zan::test::Canvas;
using zan::test::MakeLogFont;
using zan::test::ScopedFont;

// Checks that the widths and heights reported for text agree with each other and with the pixels
// drawn. The table of faces feeds two of the tests: one adds up character widths, the other looks
// at the ink. Measuring uses whatever the DC currently holds, so the font has to be selected
// first, and the mapping mode set before that when sizes are in twips. Drawing is judged by Ink,
// the rectangle around the painted pixels, or by counting pixels in chosen cells.
struct FaceCase {
  const char* face;
  int height;
  int weight;
};

// Mixes regular and bold, fixed and proportional faces, and both signs of the height.
constexpr FaceCase kFaces[] = {
    {"DejaVu Sans", -12, FW_NORMAL},     {"DejaVu Sans", -12, FW_BOLD},       {"DejaVu Sans Mono", -12, FW_NORMAL},
    {"Liberation Sans", -16, FW_NORMAL}, {"Liberation Serif", 20, FW_NORMAL}, {"Liberation Mono", -13, FW_BOLD},
};

TEST(GdiTextMetrics, ExtentIsTheSumOfCharacterWidths) {
  Canvas canvas(8, 8);
  // The bytes from 0x80 up reach the second half of the character set. Kerning or fractional
  // advances would make the extent differ from the plain sum.
  const std::string text = "Accounts Receivable: 1,234.56 \x80 \xC4\xE9\xFC -- Wij";
  for (const FaceCase& c : kFaces) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    ScopedFont font(canvas.hdc(), MakeLogFont(c.face, c.height, 0, c.weight));
    int widths[256];
    ASSERT_TRUE(GetCharWidth(canvas.hdc(), 0, 255, widths));
    int sum = 0;
    // A char may be signed, so \xE9 would be the index -23; the cast makes it 233.
    for (char ch : text) sum += widths[static_cast<uint8_t>(ch)];
    POINT size;
    ASSERT_TRUE(GetTextExtentPoint(canvas.hdc(), text.data(), static_cast<int>(text.size()), &size));
    EXPECT_EQ(size.x, sum);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
    EXPECT_EQ(size.y, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(GetTextExtent(canvas.hdc(), text.data(), static_cast<int>(text.size())),
              MAKELONG(static_cast<WORD>(sum), static_cast<WORD>(tm.tmHeight)));
  }
}

TEST(GdiTextMetrics, FixedFacesGiveEveryCharacterOneWidth) {
  Canvas canvas(8, 8);
  for (const char* face : {"DejaVu Sans Mono", "Liberation Mono"}) {
    SCOPED_TRACE(face);
    ScopedFont font(canvas.hdc(), MakeLogFont(face, -12));
    int widths[256];
    ASSERT_TRUE(GetCharWidth(canvas.hdc(), 0, 255, widths));
    for (int c = 0x20; c < 0x7F; ++c) EXPECT_EQ(widths[c], widths['0']) << "character " << c;
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
    // With one width for every printable character the average has to be that same width.
    EXPECT_EQ(tm.tmAveCharWidth, widths['0']);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit marks variable pitch";
  }
  // A proportional face: digits are still one width (figures line up), letters are not.
  ScopedFont font(canvas.hdc(), MakeLogFont("DejaVu Sans", -12));
  int widths[256];
  ASSERT_TRUE(GetCharWidth(canvas.hdc(), 0, 255, widths));
  for (int c = '1'; c <= '9'; ++c) EXPECT_EQ(widths[c], widths['0']);
  EXPECT_GT(widths['W'], widths['i']);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
}

// A negative height asks for the character height, which is the cell without its internal leading;
// a positive one asks for the whole cell. The same number therefore gives a smaller font when it
// is positive, as the last check demands.
TEST(GdiTextMetrics, HeightSignChoosesCharacterOrCellHeight) {
  Canvas canvas(8, 8);
  for (int size : {12, 16, 20, 33}) {
    SCOPED_TRACE(size);
    TEXTMETRIC character, cell;
    {
      ScopedFont font(canvas.hdc(), MakeLogFont("Liberation Sans", -size));
      ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &character));
    }
    {
      ScopedFont font(canvas.hdc(), MakeLogFont("Liberation Sans", size));
      ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &cell));
    }
    EXPECT_NEAR(character.tmHeight - character.tmInternalLeading, size, 1);
    EXPECT_NEAR(cell.tmHeight, size, 1);
    EXPECT_LT(cell.tmHeight, character.tmHeight);
  }
}

// A nonzero lfWidth sets the average character width apart from the height, so the letters get
// narrower while the character height stays near 20.
TEST(GdiTextMetrics, AWidthAsksForANarrowerFont) {
  Canvas canvas(8, 8);
  LOGFONT narrow = MakeLogFont("DejaVu Sans Mono", -20);
  narrow.lfWidth = 6;
  ScopedFont font(canvas.hdc(), narrow);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &tm));
  EXPECT_NEAR(tm.tmAveCharWidth, 6, 1);
  EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 20, 1);
}

TEST(GdiTextMetrics, DrawnInkStaysInsideTheMeasuredCell) {
  for (const FaceCase& c : kFaces) {
    SCOPED_TRACE(c.face);
    Canvas canvas(300, 60);
    ScopedFont font(canvas.hdc(), MakeLogFont(c.face, c.height, 0, c.weight));
    // Without this the cell background would be painted too, and the ink could no longer be told
    // from it by its mode alone.
    SetBkMode(canvas.hdc(), TRANSPARENT);
    const char* text = "HHHHHHHHHH";
    ASSERT_TRUE(TextOut(canvas.hdc(), 10, 10, text, 10));
    POINT size;
    ASSERT_TRUE(GetTextExtentPoint(canvas.hdc(), text, 10, &size));
    const RECT ink = canvas.Ink();
    int h_width = 0;
    GetCharWidth(canvas.hdc(), 'H', 'H', &h_width);
    // The last H ends within its own cell, and not before the cell before it.
    EXPECT_LE(ink.right, 10 + size.x + 1);
    // If H were 9 pixels wide, ten of them would measure 90, and the right edge of the ink would
    // have to lie above 91 and at most at 101. Text drawn a whole letter short of its measure
    // fails here.
    EXPECT_GT(ink.right, 10 + size.x - h_width);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + size.y);
  }
}

TEST(GdiTextMetrics, PerCharacterAdvancesPlaceEveryCell) {
  Canvas canvas(200, 30);
  SelectObject(canvas.hdc(), GetStockObject(ANSI_FIXED_FONT));
  SetBkMode(canvas.hdc(), TRANSPARENT);
  // These advances replace the font's own widths, so the characters start at x = 0, 40 and 80.
  const int dx[] = {40, 40, 40};
  ASSERT_TRUE(ExtTextOut(canvas.hdc(), 0, 0, 0, nullptr, "|||", 3, dx));
  // Three strokes, one starting in each 40-pixel cell.
  for (int cell = 0; cell < 3; ++cell) {
    EXPECT_GT(canvas.CountPixels(RECT{cell * 40, 0, cell * 40 + 12, 30}, RGB(255, 255, 255)), 0);
    // The 28 columns after the first 12 of a cell must stay white over all 30 rows, so no stroke
    // may be wide or late enough to reach them.
    EXPECT_EQ(canvas.CountPixels(RECT{cell * 40 + 12, 0, cell * 40 + 40, 30}, RGB(255, 255, 255)),
              28 * 30)
        << "cell " << cell;
  }
}

TEST(GdiTextMetrics, TwipsMapPointsAndFontsAtNinetySixDpi) {
  Canvas canvas(400, 400);
  ASSERT_EQ(SetMapMode(canvas.hdc(), MM_TWIPS), MM_TEXT);
  // Forms place column c, row r at (144 c, -240 r): a tenth and a sixth of an inch.
  POINT points[] = {{0, 0}, {1440, -1440}, {144 * 3, -240 * 2}, {15, -15}, {7, -7}};
  // Each value is divided by 15 and y is turned over: (432, -480) becomes (28.8, 32) before
  // rounding.
  ASSERT_TRUE(LPtoDP(canvas.hdc(), points, 5));
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[1].x, 96);
  EXPECT_EQ(points[1].y, 96);
  EXPECT_EQ(points[2].x, 29);  // 28.8 rounded
  EXPECT_EQ(points[2].y, 32);
  EXPECT_EQ(points[3].x, 1);
  EXPECT_EQ(points[4].x, 0);   // 0.47 rounds down
  POINT back[] = {{96, 96}};
  ASSERT_TRUE(DPtoLP(canvas.hdc(), back, 1));
  EXPECT_EQ(back[0].x, 1440);
  EXPECT_EQ(back[0].y, -1440);

  // A 12-point font asked in twips is a 16-pixel font; metrics come back in twips.
  ScopedFont font(canvas.hdc(), MakeLogFont("DejaVu Sans Mono", -240));
  TEXTMETRIC twips;
  ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &twips));
  // The twips metrics have been read by now; from here the same face is measured in pixels for
  // comparison.
  SetMapMode(canvas.hdc(), MM_TEXT);
  LOGFONT pixels_font = MakeLogFont("DejaVu Sans Mono", -16);
  TEXTMETRIC pixels;
  {
    ScopedFont inner(canvas.hdc(), pixels_font);
    ASSERT_TRUE(GetTextMetrics(canvas.hdc(), &pixels));
  }
  // Both requests lead to the same 16-pixel font, since 240 / 15 = 16, so the two results differ
  // by exactly the 15 twips in a pixel.
  EXPECT_EQ(twips.tmHeight, pixels.tmHeight * 15);
  EXPECT_EQ(twips.tmAveCharWidth, pixels.tmAveCharWidth * 15);
}

TEST(GdiTextMetrics, TextAlignmentMovesTheReferencePoint) {
  struct Case {
    UINT align;
    // Holds a case number, not a distance: 0, 1 and 2 are turned into no shift, half the width and
    // the full width below.
    int expect_left;  // relative to the reference x, in widths of the text (0, -1/2, -1)
  };
  for (const Case& c : {Case{TA_LEFT, 0}, Case{TA_CENTER, 1}, Case{TA_RIGHT, 2}}) {
    Canvas canvas(300, 40);
    SetBkMode(canvas.hdc(), OPAQUE);
    // The blue cell stands out from the white canvas while the white letters do not, so Ink gives
    // the edges of the cell rather than those of the glyphs.
    SetBkColor(canvas.hdc(), RGB(0, 0, 255));
    SetTextColor(canvas.hdc(), RGB(255, 255, 255));  // only the opaque cell shows
    SetTextAlign(canvas.hdc(), c.align);
    POINT size;
    GetTextExtentPoint(canvas.hdc(), "Total", 5, &size);
    ASSERT_TRUE(TextOut(canvas.hdc(), 150, 5, "Total", 5));
    const RECT ink = canvas.Ink();
    // Half an odd width is cut down: a text 31 pixels wide would start 15 to the left, at 135.
    const int expected = 150 - (c.expect_left == 0 ? 0 : c.expect_left == 1 ? size.x / 2 : size.x);
    EXPECT_EQ(ink.left, expected) << "align " << c.align;
    EXPECT_EQ(ink.right - ink.left, size.x);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.bottom - ink.top, size.y);
  }
}

}  // namespace
