// Clipping: nothing outside the clip changes, whatever is drawn.
#include <gtest/gtest.h>

#include "gdi_canvas.h"
#include "platform/display/display.h"
#include "platform/gdi/surface.h"

namespace {

using zan::test::Canvas;

// Draws well past a clip and then counts pixels, so that a leak shows up as a changed pixel.
// Scribble floods a DC with fills, lines, an inversion and text, and ChangedOutside counts the
// pixels beyond a rectangle that are no longer white. Where an exact area matters, the tests fill
// with plain red instead. The frame test works on a window frame, not a Canvas, so it reads the
// cairo image itself and must destroy the frame at its end.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Draws every kind of thing all over the DC.
void Scribble(HDC hdc) {
  const HBRUSH red = CreateSolidBrush(kRed);
  const HPEN pen = CreatePen(PS_SOLID, 3, kRed);
  RECT all{-50, -50, 500, 500};
  FillRect(hdc, &all, red);
  // The old pen and brush are kept so that they can be selected back before the new ones are
  // deleted.
  HGDIOBJ old_pen = SelectObject(hdc, pen);
  HGDIOBJ old_brush = SelectObject(hdc, red);
  Rectangle(hdc, -10, -10, 400, 400);
  MoveTo(hdc, -10, -10);
  LineTo(hdc, 400, 400);
  // The inversion depends on what is already there: a leak would turn untouched white pixels
  // black.
  PatBlt(hdc, 0, 0, 400, 400, DSTINVERT);
  SetTextColor(hdc, kRed);
  SetBkColor(hdc, kRed);
  for (int y = 0; y < 100; y += 10) TextOut(hdc, 0, y, "WWWWWWWWWWWWWWWWWWWW", 20);
  RECT text{0, 0, 400, 400};
  // DT_NOCLIP lifts DrawText's own clipping to the rectangle, which leaves the DC's clip as the
  // only limit on this text.
  DrawText(hdc, "WWWWWWWWWWWWWW\nWWWWWWWWWWWW", -1, &text, DT_NOCLIP);
  DrawFocusRect(hdc, &text);
  SelectObject(hdc, old_pen);
  SelectObject(hdc, old_brush);
  DeleteObject(pen);
  DeleteObject(red);
}

// Counts against white, so the canvas must have been made with its default fill. The right and
// bottom edges of `inside` count as outside.
int ChangedOutside(const Canvas& canvas, const RECT& inside) {
  int changed = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
      if (!in && canvas.Pixel(x, y) != kWhite) ++changed;
    }
  }
  return changed;
}

TEST(GdiClip, IntersectClipRectKeepsEverythingInside) {
  Canvas canvas(64, 48);
  EXPECT_EQ(IntersectClipRect(canvas.hdc(), 10, 8, 30, 20), SIMPLEREGION);
  Scribble(canvas.hdc());
  EXPECT_EQ(ChangedOutside(canvas, RECT{10, 8, 30, 20}), 0);
  EXPECT_GT(canvas.CountPixels(RECT{10, 8, 30, 20}, kWhite) < 20 * 12, 0);
  RECT box;
  EXPECT_EQ(GetClipBox(canvas.hdc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 20);
}

TEST(GdiClip, ExcludeClipRectLeavesAHole) {
  Canvas canvas(40, 40);
  // A rectangle with a hole in it can't be described by one rectangle, hence COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(canvas.hdc(), 10, 10, 20, 20), COMPLEXREGION);
  const HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 40, 40};
  FillRect(canvas.hdc(), &all, red);
  DeleteObject(red);
  EXPECT_EQ(canvas.CountPixels(RECT{10, 10, 20, 20}, kWhite), 100);
  EXPECT_EQ(canvas.CountPixels(all, kRed), 1600 - 100);
  // Narrowing to nothing draws nothing at all.
  EXPECT_EQ(IntersectClipRect(canvas.hdc(), 12, 12, 18, 18), NULLREGION);
}

TEST(GdiClip, ClipFollowsTheMappingMode) {
  Canvas canvas(100, 100);
  SetMapMode(canvas.hdc(), MM_TWIPS);
  // One inch square in twips from the top-left: 96 x 96 pixels; clip to a quarter inch.
  IntersectClipRect(canvas.hdc(), 0, 0, 360, -360);
  Scribble(canvas.hdc());
  // 360 twips of 1440 to the inch, at 96 pixels to the inch, make 24 pixels. The clip's bottom is
  // negative because y grows upwards in MM_TWIPS.
  EXPECT_EQ(ChangedOutside(canvas, RECT{0, 0, 24, 24}), 0);
}

TEST(GdiClip, SaveAndRestoreBringBackTheClip) {
  Canvas canvas(40, 40);
  const int level = SaveDC(canvas.hdc());
  ASSERT_EQ(level, 1);
  IntersectClipRect(canvas.hdc(), 0, 0, 5, 5);
  SetTextColor(canvas.hdc(), kRed);
  SetMapMode(canvas.hdc(), MM_TWIPS);
  // -1 asks for the most recent save, which here is also level 1, and uses it up; that is why the
  // later restore of level 1 fails.
  ASSERT_TRUE(RestoreDC(canvas.hdc(), -1));
  EXPECT_EQ(GetTextColor(canvas.hdc()), RGB(0, 0, 0));
  EXPECT_EQ(GetMapMode(canvas.hdc()), MM_TEXT);
  const HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 40, 40};
  FillRect(canvas.hdc(), &all, red);
  DeleteObject(red);
  EXPECT_EQ(canvas.CountPixels(all, kRed), 1600);
  EXPECT_FALSE(RestoreDC(canvas.hdc(), 1)) << "nothing left to restore";
}

TEST(GdiClip, FrameDcTouchesOnlyItsWindowAndUpdateArea) {
  const HWND top = 0x7001, child = 0x7002;
  ASSERT_TRUE(CreateWindowFrame(top, 80, 60));
  cairo_surface_t* frame = GetWindowFrame(top);
  ASSERT_NE(frame, nullptr);
  // A child whose client area starts at (20, 10), 40 x 30, half hidden by its parent
  // (visible up to x = 50), with an update region of two rectangles.
  FrameDcArea area;
  area.origin = POINT{20, 10};
  area.clip = RECT{20, 10, 50, 40};
  // Cut by the clip, these leave x 20 to 30 by y 10 to 20 and x 40 to 50 by y 30 to 40: two 10 x
  // 10 squares, the 200 red pixels counted at the end.
  area.update = {RECT{0, 10, 30, 20}, RECT{40, 30, 80, 40}};
  const HDC hdc = CreateFrameDC(top, child, area);
  ASSERT_NE(hdc, 0);
  EXPECT_EQ(WindowFromDC(hdc), child);
  const HBRUSH red = CreateSolidBrush(kRed);
  // Shifted by the origin, this spans x -80 to 220 and y -90 to 210, more than the 80 x 60 frame,
  // so only the clip and update area can limit the fill.
  RECT all{-100, -100, 200, 200};
  FillRect(hdc, &all, red);
  DeleteObject(red);
  RECT box;
  EXPECT_EQ(GetClipBox(hdc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);  // device (0, 0) is the child's client corner
  EXPECT_EQ(box.top, 0);
  DeleteDC(hdc);

  // Cairo may hold back drawing, so it must be flushed before the memory is read directly.
  cairo_surface_flush(frame);
  const unsigned char* data = cairo_image_surface_get_data(frame);
  const int stride = cairo_image_surface_get_stride(frame);
  int red_pixels = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
      const bool is_red = (p & 0xFFFFFF) == 0xFF0000;
      const bool expected = (x >= 20 && x < 30 && y >= 10 && y < 20) || (x >= 40 && x < 50 && y >= 30 && y < 40);
      EXPECT_EQ(is_red, expected) << x << "," << y;
      red_pixels += is_red;
    }
  }
  EXPECT_EQ(red_pixels, 200);
  DestroyWindowFrame(top);
  EXPECT_EQ(GetWindowFrame(top), nullptr);
}

}  // namespace
