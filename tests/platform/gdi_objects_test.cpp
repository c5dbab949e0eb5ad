// The object table, selection, device capabilities, and the pixels of lines and shapes.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_canvas.h"
#include "platform/display/display.h"
#include "platform/gdi/icon.h"

namespace {

using zan::test::Canvas;
using zan::test::MakeLogFont;

// Follows GDI objects from creation through selection to deletion, then checks device capabilities
// and drawn pixels. The answers of SelectObject and GetObject show whether a handle is still alive
// and what the DC held before. The drawing tests count pixels of one colour inside a RECT whose
// right and bottom edges lie outside it. Pens and brushes are replaced in the DC by a stock object
// before they are deleted, while one test deletes a font that is still selected and follows what
// keeps it alive.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(GdiObjects, SelectAnswersThePreviousObjectOfItsKind) {
  Canvas canvas(4, 4);
  const HDC hdc = canvas.hdc();
  const HPEN pen = CreatePen(PS_DOT, 2, RGB(1, 2, 3));
  const HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  const LOGFONT logfont = MakeLogFont("DejaVu Serif", -20);
  const HFONT font = CreateFontIndirect(&logfont);
  ASSERT_NE(pen, 0);
  ASSERT_GE(pen, 0x40) << "small numbers are never objects";
  // A new DC starts with the black pen, the white brush and the system font, so the first
  // selection of each kind answers these stock handles.
  EXPECT_EQ(SelectObject(hdc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(hdc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(hdc, font), GetStockObject(SYSTEM_FONT));
  // This also takes the pen out of the DC, which is why deleting it further down takes effect at
  // once.
  EXPECT_EQ(SelectObject(hdc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(hdc, 0x3F), 0) << "not an object";
  EXPECT_EQ(SelectObject(hdc, hdc), 0) << "a DC is not selectable";

  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DOT);
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  LOGBRUSH lb;
  EXPECT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
  // With no buffer GetObject only answers the size of the record.
  EXPECT_EQ(GetObject(font, 0, nullptr), 50);

  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0) << "deleted at once: it was not selected";
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects ignore deletion";
  EXPECT_NE(GetObject(GetStockObject(BLACK_BRUSH), 0, nullptr), 0);
  EXPECT_FALSE(DeleteObject(hdc)) << "a DC goes with DeleteDC";
  // The brush is still selected here, so it has to leave the DC before it is deleted.
  SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
}

// Two holders keep the font alive: the current selection and the saved state. DeleteObject only
// marks it. Deselecting drops the first holder, RestoreDC makes the font current again and uses up
// the saved state, and the last SelectObject drops the final holder, so the handle dies there.
TEST(GdiObjects, AFontDeletedWhileSelectedLivesUntilDeselected) {
  Canvas canvas(4, 4);
  const HDC hdc = canvas.hdc();
  const LOGFONT logfont = MakeLogFont("Liberation Mono", -30);
  const HFONT font = CreateFontIndirect(&logfont);
  const HGDIOBJ previous = SelectObject(hdc, font);
  const int saved = SaveDC(hdc);  // the saved state holds it too
  EXPECT_TRUE(DeleteObject(font));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(hdc, &tm));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 30) << "still the selected font";
  EXPECT_EQ(SelectObject(hdc, font), font) << "reselecting the same font changes nothing";
  SelectObject(hdc, previous);
  // The saved state still holds the font at this point, so the refusal comes from the deletion
  // mark and not from a dead handle.
  EXPECT_EQ(SelectObject(hdc, font), 0) << "a font marked for deletion cannot be selected again";
  EXPECT_TRUE(RestoreDC(hdc, saved));
  ASSERT_TRUE(GetTextMetrics(hdc, &tm));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 30) << "restored with the saved state";
  SelectObject(hdc, previous);
  EXPECT_EQ(GetObject(font, 0, nullptr), 0) << "gone once no state holds it";
}

TEST(GdiObjects, DcsAndTheirCapabilities) {
  // The desktop size is shared beyond this test, so it is kept here and put back at the end.
  const POINT saved = GetDesktopSize();
  SetDesktopSize(1280, 800);
  const HDC screen = CreateDC("display", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 800);
  // 1280 / 96 * 25.4 = 338.67, so the size is rounded and not cut off.
  EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 339);  // 1280 / 96 inch in mm
  EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
  const HDC memory = CreateCompatibleDC(screen);
  ASSERT_NE(memory, 0);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 96);
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(memory, &tm));
  EXPECT_EQ(Escape(screen, STARTDOC, 4, "Test", nullptr), 0) << "the screen prints nothing";
  EXPECT_EQ(CreateDC("NOSUCHDRIVER", "x", "y", nullptr), 0);
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(screen));
  // The handle died with the first DeleteDC; a second deletion and a query must both be refused.
  EXPECT_FALSE(DeleteDC(screen));
  EXPECT_FALSE(GetTextMetrics(screen, &tm));
  SetDesktopSize(saved.x, saved.y);
}

TEST(GdiShapes, LinesCoverTheirStartButNotTheirEnd) {
  Canvas canvas(20, 20);
  const HDC hdc = canvas.hdc();
  MoveTo(hdc, 2, 5);
  LineTo(hdc, 10, 5);
  // Columns 2 to 9 are set, 10 - 2 = 8 pixels.
  EXPECT_EQ(canvas.CountPixels(RECT{0, 0, 20, 20}, kBlack), 8);
  EXPECT_EQ(canvas.Pixel(2, 5), kBlack);
  EXPECT_EQ(canvas.Pixel(9, 5), kBlack);
  EXPECT_EQ(canvas.Pixel(10, 5), kWhite);
  EXPECT_EQ(GetCurrentPosition(hdc), MAKELONG(10, 5));
  // The line starts at the current position that the first LineTo left, so the pixel at (10, 5),
  // white until now, is covered as the start of this one.
  LineTo(hdc, 10, 0);  // upwards: covers rows 5..1
  EXPECT_EQ(canvas.Pixel(10, 5), kBlack);
  EXPECT_EQ(canvas.Pixel(10, 1), kBlack);
  EXPECT_EQ(canvas.Pixel(10, 0), kWhite);

  // A dotted pen sets every other pixel.
  Canvas dotted(20, 4);
  const HPEN dot = CreatePen(PS_DOT, 1, kBlack);
  SelectObject(dotted.hdc(), dot);
  MoveTo(dotted.hdc(), 0, 1);
  LineTo(dotted.hdc(), 20, 1);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(dotted.Pixel(x, 1) == kBlack, x % 2 == 0) << x;
  SelectObject(dotted.hdc(), GetStockObject(BLACK_PEN));
  DeleteObject(dot);
}

TEST(GdiShapes, RectanglesFillAndFrameTheirPixels) {
  Canvas canvas(20, 20);
  const HDC hdc = canvas.hdc();
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(hdc, red);
  Rectangle(hdc, 2, 3, 12, 9);  // columns 2..11, rows 3..8
  EXPECT_EQ(canvas.Pixel(2, 3), kBlack);
  EXPECT_EQ(canvas.Pixel(11, 8), kBlack);
  EXPECT_EQ(canvas.Pixel(12, 8), kWhite);
  EXPECT_EQ(canvas.Pixel(11, 9), kWhite);
  // The inside is one pixel smaller on each side: columns 3..10 and rows 4..7.
  EXPECT_EQ(canvas.CountPixels(RECT{3, 4, 11, 8}, RGB(255, 0, 0)), 8 * 4);
  // Two full rows of 10 pixels, then two sides of the 4 rows between them, so no corner counts
  // twice: 28.
  EXPECT_EQ(canvas.CountPixels(RECT{0, 0, 20, 20}, kBlack), 2 * 10 + 2 * 4);

  Canvas framed(20, 20);
  RECT r{1, 1, 6, 5};
  EXPECT_EQ(FrameRect(framed.hdc(), &r, red), 1);
  // The frame lies inside r, on columns 1..5 and rows 1..4: two rows of 5 and two sides of 2 make
  // 14.
  EXPECT_EQ(framed.CountPixels(RECT{0, 0, 20, 20}, RGB(255, 0, 0)), 2 * 5 + 2 * 2);
  EXPECT_EQ(FillRect(framed.hdc(), &r, 0x0005), 0) << "a colour number is not a brush";
  SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

// Both operations invert the pixels beneath them: 255 - 240 = 15, and a second time 255 - 15 =
// 240. Drawing the same thing twice therefore brings the background back, and all 30 * 20 = 600
// pixels must have their old colour.
TEST(GdiShapes, FocusRectAndInversionUndoThemselves) {
  Canvas canvas(30, 20, RGB(240, 240, 240));
  const HDC hdc = canvas.hdc();
  RECT r{2, 2, 22, 12};
  DrawFocusRect(hdc, &r);
  EXPECT_EQ(canvas.Pixel(2, 2), RGB(15, 15, 15));
  EXPECT_EQ(canvas.Pixel(3, 2), RGB(240, 240, 240)) << "dotted";
  EXPECT_EQ(canvas.Pixel(10, 6), RGB(240, 240, 240)) << "only the frame";
  DrawFocusRect(hdc, &r);
  EXPECT_EQ(canvas.CountPixels(RECT{0, 0, 30, 20}, RGB(240, 240, 240)), 600);

  PatBlt(hdc, 5, 5, -3, 4, DSTINVERT);  // a negative width runs leftwards
  EXPECT_EQ(canvas.CountPixels(RECT{0, 0, 30, 20}, RGB(15, 15, 15)), 12);
  PatBlt(hdc, 5, 5, -3, 4, DSTINVERT);
  EXPECT_EQ(canvas.CountPixels(RECT{0, 0, 30, 20}, RGB(240, 240, 240)), 600);
  // PATCOPY paints with the brush selected in the DC, so the brush has to be chosen first.
  SelectObject(hdc, GetStockObject(BLACK_BRUSH));
  PatBlt(hdc, 0, 0, 30, 1, PATCOPY);
  EXPECT_EQ(canvas.CountPixels(RECT{0, 0, 30, 1}, kBlack), 30);
}

TEST(GdiShapes, IconsDrawAtTheirSize) {
  // Four bytes a pixel in the order red, green, blue, alpha, row after row: with a width of 3,
  // index 5 is the pixel at column 2, row 1.
  uint8_t rgba[4 * 3 * 2];
  for (int i = 0; i < 6; ++i) {
    rgba[i * 4 + 0] = 0;
    rgba[i * 4 + 1] = 0;
    rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = i == 5 ? 0 : 255;  // the last pixel is transparent
  }
  const HICON icon = CreateIconFromImage(3, 2, rgba);
  ASSERT_NE(icon, 0);
  int w = 0, h = 0;
  EXPECT_TRUE(GetIconSize(icon, &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  Canvas canvas(10, 10);
  EXPECT_TRUE(DrawIcon(canvas.hdc(), 4, 4, icon));
  EXPECT_EQ(canvas.CountPixels(RECT{0, 0, 10, 10}, RGB(0, 0, 255)), 5);
  // The transparent pixel (2, 1), drawn from (4, 4), falls here and leaves the background as it
  // was. The other five are blue.
  EXPECT_EQ(canvas.Pixel(6, 5), kWhite);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIcon(canvas.hdc(), 0, 0, icon));
  EXPECT_EQ(CreateIconFromImage(0, 2, rgba), 0);

  for (int idi = 32513; idi <= 32516; ++idi) {
    const HICON system = GetSystemIcon(idi);
    ASSERT_NE(system, 0);
    EXPECT_EQ(GetSystemIcon(idi), system);
    EXPECT_TRUE(GetIconSize(system, &w, &h));
    EXPECT_EQ(w, 32);
    // Destroying a system icon answers success but has no effect, because the same handle is given
    // to everyone who asks.
    EXPECT_TRUE(DestroyIcon(system));
    EXPECT_TRUE(GetIconSize(system, &w, &h)) << "system icons stay";
  }
  EXPECT_EQ(GetSystemIcon(1), 0);
}

}  // namespace
