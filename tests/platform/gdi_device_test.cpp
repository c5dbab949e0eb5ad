// A DC over a vector surface at printer resolution: the seam the printer drivers use.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "platform/gdi/dc.h"

namespace {

using zan::gdi::CreateDeviceContext;
using zan::gdi::DcKind;
using zan::gdi::DeviceCaps;
using zan::gdi::Region;

class CountingPrinter : public zan::gdi::PrinterDevice {
 public:
  explicit CountingPrinter(int* pages) : pages_(pages) {}
  int Escape(HDC, int escape, int, const void*, void*) override {
    if (escape == NEWFRAME) ++*pages_;
    return 1;
  }

 private:
  int* pages_;
};

TEST(GdiDevice, PrinterDcOverAPdfPageMeasuresAtItsResolution) {
  const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "_page.pdf";
  // A Letter page at 300 dpi: device units are 1/300 inch, the PDF works in points.
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, 72.0 / 300, 72.0 / 300);
  DeviceCaps caps;
  caps.technology = DT_RASPRINTER;
  caps.dpi_x = caps.dpi_y = 300;
  caps.horz_res = 2550;
  caps.vert_res = 3300;
  caps.hinted_metrics = false;
  caps.default_font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  caps.default_font_points = 10;
  const HDC hdc = CreateDeviceContext(DcKind::Printer, pdf, matrix, Region(RECT{0, 0, 2550, 3300}), caps);
  cairo_surface_destroy(pdf);  // the DC holds its own reference
  ASSERT_NE(hdc, 0);
  int pages = 0;
  zan::gdi::FindDc(hdc)->printer = std::make_unique<CountingPrinter>(&pages);

  EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2550);
  EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 216);
  EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);

  // The device default font is the driver's: a fixed face of 10 points.
  SelectObject(hdc, GetStockObject(DEVICE_DEFAULT_FONT));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(hdc, &tm));
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 42, 1);  // 10 pt at 300 dpi

  // Twips on paper: a 12-point font is 50 device units high; a column is 144 twips.
  SetMapMode(hdc, MM_TWIPS);
  LOGFONT font;
  font.lfHeight = -240;
  font.lfPitchAndFamily = FIXED_PITCH;
  const HFONT twelve = CreateFontIndirect(&font);
  SelectObject(hdc, twelve);
  ASSERT_TRUE(GetTextMetrics(hdc, &tm));
  EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 240, 5);
  POINT column[] = {{144, -240}};
  LPtoDP(hdc, column, 1);
  EXPECT_EQ(column[0].x, 30);
  EXPECT_EQ(column[0].y, 50);
  EXPECT_TRUE(TextOut(hdc, 144, -240, "Invoice 1001", 12));
  MoveTo(hdc, 144, -480);
  EXPECT_TRUE(LineTo(hdc, 1440, -480));
  RECT focus{0, 0, 1440, -1440};
  DrawFocusRect(hdc, &focus);  // no pixels to xor on paper: drawn, never a crash
  EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 1);
  EXPECT_EQ(pages, 1);

  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  DeleteObject(twelve);
  EXPECT_TRUE(DeleteDC(hdc));  // the last reference finishes the file
  struct stat info{};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_GT(info.st_size, 500);
  std::remove(path.c_str());
}

}  // namespace
