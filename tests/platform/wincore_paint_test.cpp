// Painting: order of WM_NCPAINT/WM_ERASEBKGND/WM_PAINT, parents before children, and the
// pixels of the frame.
#include <cairo.h>

#include "platform/gdi/gdi.h"
#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

class WincorePaint : public WincoreTest {};

const std::vector<UINT> kPaintMessages{WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};

// WM_PAINT stands first because it is logged on entry, and the frame and background messages are
// sent from inside its default handling. Both windows start hidden, so that showing them is what
// causes the logged painting.
TEST_F(WincorePaint, ParentsPaintBeforeChildrenAndEachFrameBeforeTheClient) {
  HWND main = MakeTopLevel("main", WS_OVERLAPPED | WS_CAPTION);
  HWND child = MakeChild(main, "child", 1, WS_CHILD | WS_BORDER);
  (void)child;
  Pump();
  Log().clear();
  ShowWindow(main, SW_SHOW);
  ShowWindow(child, SW_SHOW);
  Pump();
  EXPECT_EQ(LogLines(kPaintMessages),
            (std::vector<std::string>{"main:WM_PAINT", "main:WM_NCPAINT", "main:WM_ERASEBKGND", "child:WM_PAINT",
                                      "child:WM_NCPAINT", "child:WM_ERASEBKGND"}));
}

TEST_F(WincorePaint, InvalidatingAChildLeavesTheParentAloneAndValidateStopsIt) {
  HWND main = MakeTopLevel("main");
  HWND a = MakeChild(main, "a", 1);
  HWND b = MakeChild(main, "b", 2);
  Pump();
  Log().clear();
  // FALSE asks for no background erase, so b gets WM_PAINT without WM_ERASEBKGND. a is invalidated
  // with erase but validated before the queue runs, and so gets nothing.
  InvalidateRect(b, nullptr, FALSE);
  InvalidateRect(a, nullptr, TRUE);
  ValidateRect(a, nullptr);
  Pump();
  EXPECT_EQ(LogLines(kPaintMessages), (std::vector<std::string>{"b:WM_PAINT"}));
  // UpdateWindow paints at once, without the queue.
  Log().clear();
  InvalidateRect(main, nullptr, TRUE);
  UpdateWindow(main);
  EXPECT_EQ(LogLines({WM_PAINT}), (std::vector<std::string>{"main:WM_PAINT", "a:WM_PAINT", "b:WM_PAINT"}));
}

// Returns one pixel as 0xRRGGBB, at frame coordinates, not client ones. A missing frame gives 0,
// the same as black.
uint32_t pixel(HWND top, int x, int y) {
  cairo_surface_t* frame = GetWindowFrame(top);
  if (!frame) return 0;
  // Drawing may still be pending in cairo, so it is flushed before the bytes are read. Rows are
  // stride bytes apart, which can be more than 4 times the width.
  cairo_surface_flush(frame);
  const unsigned char* data = cairo_image_surface_get_data(frame);
  const int stride = cairo_image_surface_get_stride(frame);
  return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}

LRESULT white_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WincorePaint, FrameShowsTheCaptionAndTheClassBrush) {
  WNDCLASS wc;
  wc.lpfnWndProc = white_proc;
  wc.lpszClassName = "WhiteWindow";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClass(&wc);
  // Placed at (0, 0), so that the screen coordinates from ClientToScreen can serve as frame
  // coordinates below.
  HWND main = CreateWindow("WhiteWindow", "Title", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 200,
                           100, 0, 0, 0, nullptr);
  ASSERT_TRUE(main);
  Pump();
  const uint32_t active_caption = RGB(0, 84, 166);
  // COLORREF keeps red in the low byte while the frame keeps blue there, so the two swap: RGB(0,
  // 84, 166) is 0xA65400 and becomes 0x0054A6.
  auto as_argb = [](COLORREF c) { return static_cast<uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
  EXPECT_EQ(pixel(main, 150, 5), as_argb(active_caption));
  RECT client;
  GetClientRect(main, &client);
  POINT inside{client.right / 2, client.bottom / 2};
  ClientToScreen(main, &inside);
  EXPECT_EQ(pixel(main, inside.x, inside.y), 0xFFFFFFu);
}

}  // namespace

namespace {

// Paints each client row y in grey level (y * 3) % 256, so that a row can be found.
LRESULT rows_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // Logs the top and bottom of the area to repaint in place of the real lParam, so that a test
    // can see how much was invalid.
    Log().push_back(Logged{hwnd, WM_PAINT, 0, MAKELPARAM(static_cast<WORD>(ps.rcPaint.top), static_cast<WORD>(ps.rcPaint.bottom))});
    for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) {
      RECT row{0, y, 50, y + 1};
      // Only red carries the value, which the test reads with a shift by 16. Values wrap from row
      // 86 on (258 becomes 2), but the 60 rows of the test window stop at 177.
      HBRUSH b = CreateSolidBrush(RGB((y * 3) % 256, 0, 0));
      FillRect(hdc, &row, b);
      DeleteObject(b);
    }
    // The BeginPaint and EndPaint pair validates the area; without it WM_PAINT would keep coming.
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WincorePaint, ScrollWindowMovesThePixelsAndRepaintsOnlyTheUncoveredStrip) {
  WNDCLASS wc;
  wc.lpfnWndProc = rows_proc;
  wc.lpszClassName = "RowsWindow";
  RegisterClass(&wc);
  // A popup without a border at (0, 0) has the same client and frame coordinates, so pixel() can
  // be asked for client rows.
  HWND w = CreateWindow("RowsWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 60, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  Pump();
  Log().clear();
  ASSERT_TRUE(ScrollWindow(w, 0, -10, nullptr, nullptr));
  // Row 10's pixels are now at row 0, before any repaint.
  EXPECT_EQ((pixel(w, 5, 0) >> 16) & 0xFF, 30u);
  Pump();
  // rows_proc logs nothing but WM_PAINT, so one entry means one repaint.
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].lParam, MAKELPARAM(50, 60));  // only rows 50..59 were repainted
  // Row 55 lies in the repainted strip and shows its own value again, 55 * 3 = 165.
  EXPECT_EQ((pixel(w, 5, 55) >> 16) & 0xFF, 165u);
  DestroyWindow(w);
}

}  // namespace
