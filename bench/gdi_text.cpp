// The cost of the text calls a report page and a dialog repaint make: measuring and
// drawing one report line, laying out a caption, and a window DC's life.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace {

// Times GDI text and fill calls on two kinds of drawing target. The text benchmarks each build a
// Page, a memory surface with a device context on it, before timing starts, so the loop holds just
// the call under test. The last benchmark makes and deletes a frame DC in every iteration instead,
// so its figure includes the DC's creation and release.
const char kLine[] =
    "1100-00  Cash in Bank - Operating          12,345.67       1,234.56      13,580.23  ";

// The destructor deletes the DC before the surface it was created on.
struct Page {
  Page() : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600)), hdc(CreateSurfaceDC(surface)) {
    SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
  }
  ~Page() {
    DeleteDC(hdc);
    cairo_surface_destroy(surface);
  }
  // Must stay declared before hdc: members are initialised in this order, and hdc is made from
  // surface.
  cairo_surface_t* surface;
  HDC hdc;
};

void BM_GetTextExtent(benchmark::State& state) {
  Page page;
  const int n = static_cast<int>(std::strlen(kLine));
  for (auto _ : state) benchmark::DoNotOptimize(GetTextExtent(page.hdc, kLine, n));
}
BENCHMARK(BM_GetTextExtent);

void BM_TextOutLine(benchmark::State& state) {
  Page page;
  const int n = static_cast<int>(std::strlen(kLine));
  for (auto _ : state) TextOut(page.hdc, 10, 10, kLine, n);
}
BENCHMARK(BM_TextOutLine);

void BM_ExtTextOutCells(benchmark::State& state) {
  Page page;
  const int n = static_cast<int>(std::strlen(kLine));
  // One entry per character and one for the terminating zero, so the n entries belonging to the
  // text are present.
  int dx[sizeof kLine];
  for (int& d : dx) d = 8;
  for (auto _ : state) ExtTextOut(page.hdc, 10, 10, 0, nullptr, kLine, n, dx);
}
BENCHMARK(BM_ExtTextOutCells);

void BM_DrawTextCaption(benchmark::State& state) {
  Page page;
  // Replaces the fixed font that Page selected.
  SelectObject(page.hdc, GetStockObject(SYSTEM_FONT));
  for (auto _ : state) {
    RECT r{0, 0, 120, 24};
    DrawText(page.hdc, "&Post Entries", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
}
BENCHMARK(BM_DrawTextCaption);

void BM_FrameDcFillRelease(benchmark::State& state) {
  const HWND top = 0x7301;
  if (!CreateWindowFrame(top, 400, 300)) state.SkipWithError("no frame");
  FrameDcArea area;
  area.origin = POINT{4, 24};
  area.clip = RECT{4, 24, 396, 296};
  // The clip's size at origin zero: 396 - 4 = 392 wide, 296 - 24 = 272 high.
  RECT client{0, 0, 392, 272};
  const HBRUSH face = CreateSolidBrush(RGB(240, 240, 240));
  for (auto _ : state) {
    const HDC hdc = CreateFrameDC(top, top, area);
    FillRect(hdc, &client, face);
    DeleteDC(hdc);
  }
  DeleteObject(face);
  DestroyWindowFrame(top);
}
BENCHMARK(BM_FrameDcFillRelease);

}  // namespace
BENCHMARK_MAIN();
