// DrawText: mnemonics, line breaking, DT_CALCRECT and placement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi_canvas.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw_text_layout.h"

namespace {

using zan::test::Canvas;

// Checks DrawText at two levels: LayoutDrawText is called directly for its lines, underlines and
// offsets, while DrawText runs on a Canvas whose pixels or returned rectangle are then measured.
// Expected positions come from Width and LineHeight and not from fixed numbers, so they follow
// whatever font is in use, provided that the same font is still selected when they are called. The
// alignment tests draw white text on a blue cell over white, so that Ink finds the edges of the
// cell and not those of the letters.
int Width(HDC hdc, const char* text) {
  POINT size;
  EXPECT_TRUE(GetTextExtentPoint(hdc, text, static_cast<int>(std::strlen(text)), &size));
  return size.x;
}

int LineHeight(HDC hdc) {
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(hdc, &tm));
  return tm.tmHeight;
}

TEST(GdiDrawText, LayoutStripsPrefixesAndMarksMnemonics) {
  struct Case {
    const char* text;
    UINT format;
    std::vector<std::string> lines;
    std::vector<int> underlines;  // of the first line
  };
  // Underlines are positions in the stripped text: in "Print & Go" the doubled mark has shrunk to
  // one character, which puts the G at 8. A line break at the very end adds no empty line, yet
  // empty text still gives one line.
  const Case cases[] = {
      {"&File", DT_SINGLELINE, {"File"}, {0}},
      {"E&xit", DT_SINGLELINE, {"Exit"}, {1}},
      {"Save && Close", DT_SINGLELINE, {"Save & Close"}, {}},
      {"&Print && &Go", DT_SINGLELINE, {"Print & Go"}, {0, 8}},
      {"&File", DT_SINGLELINE | DT_NOPREFIX, {"&File"}, {}},
      {"Trailing&", DT_SINGLELINE, {"Trailing"}, {}},
      {"One\r\nTwo\nThree", 0, {"One", "Two", "Three"}, {}},
      {"One\r\n\r\nThree\r\n", 0, {"One", "", "Three"}, {}},
      {"", 0, {""}, {}},
  };
  Canvas canvas(8, 8);
  const zan::gdi::RealizedFont& font = zan::gdi::CurrentFont(*zan::gdi::FindDc(canvas.hdc()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without DT_WORDBREAK in any case, lines split only at the breaks in the text, whatever the
    // width.
    const auto lines = zan::gdi::LayoutDrawText(font, c.text, c.format, 1000);
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].underlines, c.underlines);
  }
}

TEST(GdiDrawText, WordBreakFillsLinesUpToTheWidth) {
  Canvas canvas(8, 8);
  const HDC hdc = canvas.hdc();
  SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));  // widths count in characters
  // Fetched after SelectObject, so that the layout uses the fixed font that `max` is measured
  // with.
  const zan::gdi::RealizedFont& font = zan::gdi::CurrentFont(*zan::gdi::FindDc(hdc));
  // The limit is twelve characters: "alpha beta" takes 10 and " gamma" would make it 16, so the
  // line breaks there, while "gamma delta" fits with 11.
  const int max = Width(hdc, "123456789012");
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"alpha beta gamma delta", {"alpha beta", "gamma delta"}},
      {"alpha   beta", {"alpha   beta"}},            // blanks inside a line stay
      {"alpha beta    gamma", {"alpha beta", "gamma"}},  // blanks at a break go
      {"incomprehensibilities x", {"incomprehensibilities", "x"}},  // a long word stays whole
      {"alpha\r\nbeta gamma delta", {"alpha", "beta gamma", "delta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> texts;
    for (const auto& line : zan::gdi::LayoutDrawText(font, c.text, DT_WORDBREAK, max)) {
      texts.push_back(line.text);
      // Only a line with a blank in it could have been broken further. A single long word may pass
      // the limit, as the 21 letters of "incomprehensibilities" do.
      if (line.text.find(' ') != std::string::npos) {
        EXPECT_LE(line.width(), max);
      }
    }
    EXPECT_EQ(texts, c.lines);
  }
}

TEST(GdiDrawText, CalcRectMeasuresWithoutDrawing) {
  Canvas canvas(300, 200);
  const HDC hdc = canvas.hdc();
  const int height = LineHeight(hdc);

  // A rectangle of one pixel shows that DT_CALCRECT works out right and bottom from the text and
  // keeps only the left and top given.
  RECT single{10, 20, 11, 21};
  EXPECT_EQ(DrawText(hdc, "&Open && Save", -1, &single, DT_SINGLELINE | DT_CALCRECT), height);
  EXPECT_EQ(single.left, 10);
  EXPECT_EQ(single.right - single.left, Width(hdc, "Open & Save"));
  EXPECT_EQ(single.bottom - single.top, height);

  // Broken lines keep the width given; the height covers every line.
  SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
  const int max = Width(hdc, "123456789012");
  RECT broken{0, 0, max, 0};
  const int fixed_height = LineHeight(hdc);
  // At twelve characters the text breaks into "alpha beta", "gamma delta" and "epsilon", hence
  // three line heights.
  EXPECT_EQ(DrawText(hdc, "alpha beta gamma delta epsilon", -1, &broken, DT_WORDBREAK | DT_CALCRECT),
            3 * fixed_height);
  EXPECT_EQ(broken.right, max);
  EXPECT_EQ(broken.bottom, 3 * fixed_height);

  // A word wider than the rectangle widens it.
  RECT narrow{0, 0, 5, 0};
  // Five pixels hold neither word, so each gets its own line and the wider of the two sets the new
  // right edge.
  DrawText(hdc, "wide words", -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(narrow.right, Width(hdc, "words") > Width(hdc, "wide") ? Width(hdc, "words") : Width(hdc, "wide"));
  EXPECT_EQ(narrow.bottom, 2 * fixed_height);
  EXPECT_GT(height, 0);

  EXPECT_EQ(canvas.Ink().right, 0) << "DT_CALCRECT draws nothing";
}

TEST(GdiDrawText, SingleLineCentresBothWays) {
  Canvas canvas(200, 60);
  const HDC hdc = canvas.hdc();
  SetBkMode(hdc, OPAQUE);
  SetBkColor(hdc, RGB(0, 0, 255));
  SetTextColor(hdc, RGB(255, 255, 255));  // only the text cell shows
  RECT box{20, 10, 180, 50};
  DrawText(hdc, "&Cancel", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  const RECT ink = canvas.Ink();
  // Measured without the mnemonic mark, because DrawText removes it before it centres the text.
  const int width = Width(hdc, "Cancel");
  const int height = LineHeight(hdc);
  // The box is 160 wide and 40 high. Half of what the text leaves free goes before it, rounded
  // down when the rest is odd.
  EXPECT_EQ(ink.left, 20 + (160 - width) / 2);
  EXPECT_EQ(ink.top, 10 + (40 - height) / 2);
  EXPECT_EQ(ink.right - ink.left, width);
  EXPECT_EQ(ink.bottom - ink.top, height);
}

TEST(GdiDrawText, RightAndBottomAlignToTheEdges) {
  Canvas canvas(200, 60);
  const HDC hdc = canvas.hdc();
  // The background mode isn't set here, so the test relies on a new DC being OPAQUE; otherwise the
  // blue cell wouldn't appear.
  SetBkColor(hdc, RGB(0, 0, 255));
  SetTextColor(hdc, RGB(255, 255, 255));
  RECT box{20, 10, 180, 50};
  DrawText(hdc, "Balance", -1, &box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  const RECT ink = canvas.Ink();
  EXPECT_EQ(ink.right, 180);
  EXPECT_EQ(ink.bottom, 50);
  EXPECT_EQ(ink.right - ink.left, Width(hdc, "Balance"));
}

TEST(GdiDrawText, TabsExpandToStopsOfEightAverageWidths) {
  Canvas canvas(8, 8);
  SelectObject(canvas.hdc(), GetStockObject(ANSI_FIXED_FONT));
  const zan::gdi::RealizedFont& font = zan::gdi::CurrentFont(*zan::gdi::FindDc(canvas.hdc()));
  const int cell = font.metrics.tmAveCharWidth;
  const auto lines = zan::gdi::LayoutDrawText(font, "ab\tc\t\td", DT_SINGLELINE | DT_EXPANDTABS, 1000);
  ASSERT_EQ(lines.size(), 1u);
  // Offsets are indexed by character, tabs included: c is character 3 and d is character 6. From
  // c's end at 9 cells, the two tabs go to 16 and then to 24, and d itself brings the width to 25.
  EXPECT_EQ(lines[0].offsets[3], 8 * cell);   // c at the first stop
  EXPECT_EQ(lines[0].offsets[6], 24 * cell);  // d after two more tabs
  EXPECT_EQ(lines[0].width(), 25 * cell);
}

TEST(GdiDrawText, MnemonicIsUnderlinedUnderItsCharacterOnly) {
  Canvas canvas(200, 40);
  const HDC hdc = canvas.hdc();
  SetBkMode(hdc, TRANSPARENT);
  RECT box{0, 0, 200, 40};
  DrawText(hdc, "Fi&le", -1, &box, DT_SINGLELINE);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  const int start = Width(hdc, "Fi");
  const int end = start + Width(hdc, "l");
  // Below the baseline lies only the underline: black exactly under the 'l'.
  int row = -1;
  // Searches down from the baseline in the first column of the 'l' and stops at the first black
  // row. If none is found, row stays -1 and the assertion below ends the test.
  for (int y = tm.tmAscent; y < tm.tmHeight && row < 0; ++y) {
    if (canvas.Pixel(start, y) == RGB(0, 0, 0)) row = y;
  }
  ASSERT_GE(row, tm.tmAscent);
  for (int x = 0; x < 60; ++x) {
    EXPECT_EQ(canvas.Pixel(x, row) == RGB(0, 0, 0), x >= start && x < end) << "x " << x;
  }
  // Without the mark nothing is drawn below the baseline.
  Canvas plain(200, 40);
  SetBkMode(plain.hdc(), TRANSPARENT);
  DrawText(plain.hdc(), "File", -1, &box, DT_SINGLELINE);
  EXPECT_EQ(plain.CountPixels(RECT{0, tm.tmAscent + 1, 200, 40}, RGB(0, 0, 0)), 0);
}

TEST(GdiDrawText, ClipsToItsRectangleUnlessNoClip) {
  Canvas canvas(200, 40);
  RECT box{0, 0, 30, 20};
  SetBkMode(canvas.hdc(), TRANSPARENT);
  DrawText(canvas.hdc(), "A long caption that overflows", -1, &box, DT_SINGLELINE);
  EXPECT_LE(canvas.Ink().right, 30);
  // This has to follow the clipped draw: both use the same canvas, and Ink would still count the
  // overflow if the order were reversed.
  DrawText(canvas.hdc(), "A long caption that overflows", -1, &box, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(canvas.Ink().right, 30);
}

}  // namespace
