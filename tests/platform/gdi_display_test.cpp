// Frames, the composed desktop, the headless display and PNG snapshots.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/top_level_frames.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace {

// Paints window frames in plain colours and looks for those colours in the frames, the composed
// desktop, PNG files and the headless display's image. Paint draws through a frame DC, and PixelAt
// reads back 0xRRGGBB, the order that Rgb gives a COLORREF. DesktopFixture swaps the desktop size
// and the top-level enumerator, which outlive a test, and puts them back. Frames, the active
// display and the frame scale also persist, so a test that changes these beyond the fixture's own
// two frames undoes it before it ends.
uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;  // 0xRRGGBB
}

// The window must already have a frame. SurfaceWidth and SurfaceHeight count window pixels, not
// device pixels, so the clip and the fill cover the whole frame at any scale.
void Paint(HWND top, COLORREF color) {
  FrameDcArea area;
  cairo_surface_t* frame = GetWindowFrame(top);
  area.clip = RECT{0, 0, SurfaceWidth(frame), SurfaceHeight(frame)};
  const HDC hdc = CreateFrameDC(top, top, area);
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &area.clip, brush);
  DeleteObject(brush);
  DeleteDC(hdc);
}

// A COLORREF keeps red in its lowest byte and cairo's pixel word keeps it above green and blue, so
// the ends swap: RGB(255, 0, 0) is 0x0000FF as a number and becomes 0xFF0000.
constexpr uint32_t Rgb(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Two fake top-level windows on a small desktop; restores the desktop afterwards.
class DesktopFixture : public ::testing::Test {
 protected:
  static constexpr HWND kBottom = 0x7101;
  static constexpr HWND kTop = 0x7102;

  void SetUp() override {
    // Saved before the first change, so TearDown has the real size even if a later step of the
    // setup fails.
    saved_size_ = GetDesktopSize();
    SetDesktopSize(200, 150);
    ASSERT_TRUE(CreateWindowFrame(kBottom, 100, 80));
    ASSERT_TRUE(CreateWindowFrame(kTop, 60, 50));
    Paint(kBottom, RGB(255, 0, 0));
    Paint(kTop, RGB(0, 0, 255));
    // Placements are listed from bottom to top, in desktop coordinates, with sizes that match the
    // frames. The two windows overlap in x 80 to 110 and y 60 to 90, which the composing test
    // relies on.
    saved_enumerator_ = SetTopLevelEnumerator([] {
      return std::vector<TopLevelPlacement>{{kBottom, RECT{10, 10, 110, 90}}, {kTop, RECT{80, 60, 140, 110}}};
    });
  }
  void TearDown() override {
    // The old enumerator returns first, so the desktop no longer lists the two windows when their
    // frames go.
    SetTopLevelEnumerator(std::move(saved_enumerator_));
    DestroyWindowFrame(kBottom);
    DestroyWindowFrame(kTop);
    SetDesktopSize(saved_size_.x, saved_size_.y);
  }

  std::string TempPath(const char* name) const {
    // The process id keeps test processes that run at the same time from writing the same file.
    return testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name;
  }

 private:
  POINT saved_size_;
  TopLevelEnumerator saved_enumerator_;
};

TEST_F(DesktopFixture, ComposesBackgroundThenWindowsBottomToTop) {
  cairo_surface_t* desktop = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 150);
  ComposeDesktop(desktop, RECT{0, 0, 200, 150});
  EXPECT_EQ(PixelAt(desktop, 5, 5), Rgb(kDesktopBackground));
  EXPECT_EQ(PixelAt(desktop, 10, 10), 0xFF0000u);
  EXPECT_EQ(PixelAt(desktop, 109, 89), 0x0000FFu) << "the upper window covers the lower";
  // One pixel left of the upper window, whose left edge is 80, so the lower window still shows
  // here.
  EXPECT_EQ(PixelAt(desktop, 79, 89), 0xFF0000u);
  EXPECT_EQ(PixelAt(desktop, 139, 109), 0x0000FFu);
  EXPECT_EQ(PixelAt(desktop, 140, 110), Rgb(kDesktopBackground));

  // Only the area asked for is drawn.
  cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 150);
  ComposeDesktop(part, RECT{100, 0, 200, 150});
  // Cairo clears a new image to zero, so 0 here means that this pixel, left of the requested area,
  // was never drawn.
  EXPECT_EQ(PixelAt(part, 10, 10), 0u);
  EXPECT_EQ(PixelAt(part, 120, 70), 0x0000FFu);
  cairo_surface_destroy(part);
  cairo_surface_destroy(desktop);
}

TEST_F(DesktopFixture, PngsOfWindowsAndDesktopReadBack) {
  struct Case {
    HWND hwnd;
    int width, height;
    uint32_t corner;
  };
  // Window 0 stands for the whole desktop. Its corner shows the background because both windows
  // start further in.
  for (const Case& c : {Case{kTop, 60, 50, 0x0000FF}, Case{kBottom, 100, 80, 0xFF0000},
                        Case{0, 200, 150, Rgb(kDesktopBackground)}}) {
    const std::string path = TempPath("snapshot.png");
    ASSERT_TRUE(WriteWindowPng(c.hwnd, path));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // When reading fails, cairo returns a surface in an error state rather than null, so the
    // status must be checked before the size and pixels mean anything.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), c.width);
    EXPECT_EQ(cairo_image_surface_get_height(png), c.height);
    EXPECT_EQ(PixelAt(png, 0, 0), c.corner);
    cairo_surface_destroy(png);
    std::remove(path.c_str());
  }
  EXPECT_FALSE(WriteWindowPng(0x7F00, TempPath("none.png"))) << "a window without a frame";
  EXPECT_FALSE(WriteWindowPng(kTop, "/nonexistent-folder/x.png"));
}

TEST_F(DesktopFixture, HeadlessDisplayRendersTheDirtyAreaOnDemand) {
  zan::HeadlessDisplay display;
  cairo_surface_t* first = display.Render();
  EXPECT_EQ(PixelAt(first, 120, 70), 0x0000FFu);
  EXPECT_EQ(display.dirty().right, 0);

  Paint(kTop, RGB(0, 255, 0));
  // The display keeps its image between renders, so the old blue stays until a change is reported,
  // even though the frame is already green.
  EXPECT_EQ(PixelAt(display.Render(), 120, 70), 0x0000FFu) << "nothing reported changed yet";
  display.DesktopChanged(RECT{80, 60, 100, 80});
  display.DesktopChanged(RECT{90, 70, 140, 110});
  // The two reports join into one bounding box, {80, 60, 140, 110}: left comes from the first and
  // bottom from the second.
  EXPECT_EQ(display.dirty().left, 80);
  EXPECT_EQ(display.dirty().bottom, 110);
  cairo_surface_t* image = display.Render();
  EXPECT_EQ(PixelAt(image, 120, 70), 0x00FF00u);
  EXPECT_EQ(PixelAt(image, 10, 10), 0xFF0000u);

  display.OfferDocument("/tmp/report.pdf", "Trial Balance");
  ASSERT_EQ(display.documents().size(), 1u);
  EXPECT_EQ(display.documents()[0].title, "Trial Balance");
}

TEST(GdiDisplay, HeadlessIsTheDefaultDisplay) {
  Display* active = GetActiveDisplay();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active, &zan::DefaultHeadlessDisplay());
  zan::HeadlessDisplay other;
  SetActiveDisplay(&other);
  EXPECT_EQ(GetActiveDisplay(), &other);
  // `other` is a local object, so it must stop being the active display before it goes out of
  // scope.
  SetActiveDisplay(nullptr);
  EXPECT_EQ(GetActiveDisplay(), &zan::DefaultHeadlessDisplay());
}

TEST(GdiFrames, ResizeKeepsPixelsAndScrollMovesThem) {
  const HWND top = 0x7201;
  ASSERT_TRUE(CreateWindowFrame(top, 20, 20));
  Paint(top, RGB(255, 0, 0));
  // Wider but shorter: the part common to both sizes is 20 x 10, so (19, 9) is the last kept pixel
  // and x = 25 is new.
  ASSERT_TRUE(ResizeWindowFrame(top, 30, 10));
  cairo_surface_t* frame = GetWindowFrame(top);
  EXPECT_EQ(cairo_image_surface_get_width(frame), 30);
  EXPECT_EQ(PixelAt(frame, 19, 9), 0xFF0000u);
  EXPECT_EQ(PixelAt(frame, 25, 5), 0xF0F0F0u) << "new pixels have the dialog face";

  // A DC kept across a resize draws into the old image: harmless, never a crash.
  FrameDcArea area;
  area.clip = RECT{0, 0, 30, 10};
  const HDC hdc = CreateFrameDC(top, top, area);
  ASSERT_TRUE(ResizeWindowFrame(top, 40, 10));
  RECT r{0, 0, 40, 10};
  EXPECT_EQ(FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  DeleteDC(hdc);
  // The resize made a new image, so the earlier pointer must not be used. The new image is still
  // red because the black fill went to the old one.
  frame = GetWindowFrame(top);
  EXPECT_EQ(PixelAt(frame, 0, 0), 0xFF0000u);

  // Scroll the left 10 columns right by 20 inside the whole frame.
  Paint(top, RGB(255, 255, 255));
  FrameDcArea left;
  left.clip = RECT{0, 0, 10, 10};
  const HDC ldc = CreateFrameDC(top, top, left);
  FillRect(ldc, &left.clip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DeleteDC(ldc);
  // Columns 0 to 9 land on 20 to 29, so x = 25 turns black while 15 and 35, on either side of the
  // target, stay white.
  ScrollWindowFrame(top, RECT{0, 0, 10, 10}, 20, 0, RECT{0, 0, 40, 10});
  EXPECT_EQ(PixelAt(frame, 25, 5), 0x000000u);
  EXPECT_EQ(PixelAt(frame, 15, 5), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(frame, 35, 5), 0xFFFFFFu);
  DestroyWindowFrame(top);
  EXPECT_FALSE(ResizeWindowFrame(top, 5, 5));
  EXPECT_EQ(CreateFrameDC(top, top, area), 0);
}

// A frame scale of 2 (a high-density screen): every window pixel is 2 x 2 device pixels,
// drawing keeps window-pixel coordinates, text measures the same as at scale 1, and the
// pixel operations (xor, scroll, compose) cover whole window pixels.
TEST_F(DesktopFixture, AtFrameScaleTwoEveryWindowPixelIsFourDevicePixels) {
  const HWND top = 0x7301;
  ASSERT_TRUE(CreateWindowFrame(top, 40, 20));
  FrameDcArea area;
  area.clip = RECT{0, 0, 40, 20};
  HDC hdc = CreateFrameDC(top, top, area);
  POINT at_one{};
  GetTextExtentPoint(hdc, "Account", 7, &at_one);
  DeleteDC(hdc);

  // The scale change makes the frames anew, so the DC is deleted before it and the frame pointer
  // is fetched after it.
  ASSERT_TRUE(SetFrameScale(2));
  EXPECT_FALSE(SetFrameScale(2)) << "no change, nothing made anew";
  cairo_surface_t* frame = GetWindowFrame(top);
  EXPECT_EQ(cairo_image_surface_get_width(frame), 80);
  EXPECT_EQ(SurfaceWidth(frame), 40);
  hdc = CreateFrameDC(top, top, area);
  POINT at_two{};
  GetTextExtentPoint(hdc, "Account", 7, &at_two);
  EXPECT_EQ(at_two.x, at_one.x) << "layout does not depend on the scale";
  EXPECT_EQ(at_two.y, at_one.y);
  RECT black{0, 0, 5, 20};
  FillRect(hdc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Window column 10 is device columns 20 and 21. Inverting the dialog face 0xF0 gives 0xFF - 0xF0
  // = 0x0F in each channel.
  PatBlt(hdc, 10, 0, 1, 20, DSTINVERT);
  DeleteDC(hdc);
  EXPECT_EQ(PixelAt(frame, 9, 5), 0x000000u) << "window pixel 4 is device pixels 8 and 9";
  EXPECT_EQ(PixelAt(frame, 10, 5), 0xF0F0F0u);
  EXPECT_EQ(PixelAt(frame, 20, 5), 0x0F0F0Fu) << "an inverted column is two device pixels wide";
  EXPECT_EQ(PixelAt(frame, 21, 5), 0x0F0F0Fu);
  EXPECT_EQ(PixelAt(frame, 22, 5), 0xF0F0F0u);
  // Window columns 0 to 4 move to 30 to 34, which are device columns 60 to 69; device column 59
  // lies just before them.
  ScrollWindowFrame(top, RECT{0, 0, 5, 20}, 30, 0, RECT{0, 0, 40, 20});
  EXPECT_EQ(PixelAt(frame, 60, 5), 0x000000u) << "scrolled by 30 window pixels";
  EXPECT_EQ(PixelAt(frame, 59, 5), 0xF0F0F0u);

  // The other frames were made anew at the scale too; the desktop PNG has the detail.
  EXPECT_EQ(cairo_image_surface_get_width(GetWindowFrame(kBottom)), 200);
  const std::string path = TempPath("desktop2.png");
  ASSERT_TRUE(WriteWindowPng(0, path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 400);
  EXPECT_EQ(cairo_image_surface_get_height(png), 300);
  cairo_surface_destroy(png);
  std::remove(path.c_str());
  // The scale applies to all frames and outlasts the test, so it has to return to 1 for the tests
  // that follow.
  ASSERT_TRUE(SetFrameScale(1));
  EXPECT_EQ(cairo_image_surface_get_width(GetWindowFrame(top)), 40);
  DestroyWindowFrame(top);
}

}  // namespace
