// Mapping modes and origins: logical points to device pixels at 96 dpi, and back.
#include <gtest/gtest.h>

#include "gdi_canvas.h"

namespace {

using zan::test::Canvas;

// Converts points from logical to device units and back, and checks what the DC setters answer.
// Each table row gets its own Canvas, where the mode and both origins are set before the point is
// converted. The setter test depends on the order of its calls, since an expected answer is often
// the value an earlier call left behind.
TEST(GdiMapping, ModesAndOriginsMapPointsToPixels) {
  struct Case {
    int mode;
    POINT window_org, viewport_org;
    POINT logical;
    POINT device;
  };
  // The window origin is taken off in logical units before scaling, and the viewport origin is
  // added in pixels after it. With a window origin of -720 twips, x = 0 gives (0 + 720) / 15 = 48.
  // Outside MM_TEXT y is turned over: 600 - 1440 / 15 = 504.
  const Case cases[] = {
      {MM_TEXT, {0, 0}, {0, 0}, {17, 23}, {17, 23}},
      {MM_TEXT, {10, 5}, {0, 0}, {17, 23}, {7, 18}},
      {MM_TEXT, {0, 0}, {100, 50}, {17, 23}, {117, 73}},
      {MM_TWIPS, {0, 0}, {0, 0}, {1440, -720}, {96, 48}},
      {MM_TWIPS, {0, 0}, {0, 600}, {0, 1440}, {0, 504}},  // y up from a bottom viewport origin
      {MM_TWIPS, {-720, 0}, {0, 0}, {0, 0}, {48, 0}},     // a half-inch left offset
      {MM_LOENGLISH, {0, 0}, {0, 0}, {100, -50}, {96, 48}},
      {MM_HIENGLISH, {0, 0}, {0, 0}, {1000, -250}, {96, 24}},
      {MM_LOMETRIC, {0, 0}, {0, 0}, {254, -127}, {96, 48}},
      {MM_HIMETRIC, {0, 0}, {0, 0}, {2540, -1270}, {96, 48}},
      {MM_TWIPS, {0, 0}, {0, 0}, {-1440, 1440}, {-96, -96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " point " << c.logical.x << "," << c.logical.y);
    Canvas canvas(4, 4);
    const HDC hdc = canvas.hdc();
    SetMapMode(hdc, c.mode);
    SetWindowOrg(hdc, c.window_org.x, c.window_org.y);
    SetViewportOrg(hdc, c.viewport_org.x, c.viewport_org.y);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(hdc, &p, 1));
    EXPECT_EQ(p.x, c.device.x);
    EXPECT_EQ(p.y, c.device.y);
    // The way back is exact because the points in the table fall on whole pixels.
    ASSERT_TRUE(DPtoLP(hdc, &p, 1));
    EXPECT_EQ(p.x, c.logical.x);
    EXPECT_EQ(p.y, c.logical.y);
  }
}

TEST(GdiMapping, SettersAnswerWhatTheyReplace) {
  Canvas canvas(4, 4);
  const HDC hdc = canvas.hdc();
  EXPECT_EQ(GetMapMode(hdc), MM_TEXT);
  EXPECT_EQ(SetMapMode(hdc, MM_TWIPS), MM_TEXT);
  EXPECT_EQ(SetMapMode(hdc, 99), 0) << "an unknown mode changes nothing";
  EXPECT_EQ(GetMapMode(hdc), MM_TWIPS);
  EXPECT_EQ(SetWindowOrg(hdc, 3, 4), MAKELONG(0, 0));
  EXPECT_EQ(SetWindowOrg(hdc, 0, 0), MAKELONG(3, 4));
  EXPECT_EQ(SetViewportOrg(hdc, -2, 7), MAKELONG(0, 0));
  // The old origin comes back packed, x in the low word and y in the high one; as a WORD, -2 is
  // 0xFFFE.
  EXPECT_EQ(SetViewportOrg(hdc, 0, 0), MAKELONG(static_cast<WORD>(-2), 7));
  EXPECT_EQ(SetBkMode(hdc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(hdc, 7), 0);
  EXPECT_EQ(GetBkMode(hdc), TRANSPARENT);
  EXPECT_EQ(SetTextAlign(hdc, TA_RIGHT | TA_BASELINE), TA_LEFT | TA_TOP);
  EXPECT_EQ(GetTextAlign(hdc), TA_RIGHT | TA_BASELINE);
  EXPECT_EQ(SetBkColor(hdc, RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(hdc), RGB(1, 2, 3));
}

}  // namespace
