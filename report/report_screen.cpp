// A screen report: the report window over the owner's client area, the report file it is
// painted from, the page index, and browsing until Escape.
#include <algorithm>

#include "foundation/messages.h"
#include "platform/win/menu.h"
#include "report/printer_setup.h"
#include "report/report_internal.h"

namespace zan::report_detail {
namespace {

// Takes at most one waiting message of the report window and dispatches it, so the user
// can page and press Escape while the report is produced.
void ServiceWindow(Report& r) {
  MSG msg;
  if (r.window != 0 && PeekMessage(&msg, r.window, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void ShowFirstPage(Report& r) {
  r.display_position = 0;
  r.index_position = 0;
  r.first_page_shown = true;
  r.first_page_pending = false;
  UpdateWindow(r.owner);  // what the owner still has to paint goes first, under the report
  InvalidateRect(r.window, nullptr, TRUE);
  UpdateWindow(r.window);
}

}  // namespace

ScreenScale MeasureScreenScale(HDC screen_dc) {
  ScreenScale s;
  const HDC printer = OpenPrinterDevice();
  if (printer == 0) return s;
  auto measure = [](HDC dc, TEXTMETRIC* tm) {
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    GetTextMetrics(dc, tm);
    SelectObject(dc, previous);
  };
  TEXTMETRIC paper, screen;
  measure(printer, &paper);
  measure(screen_dc, &screen);
  DeleteDC(printer);
  auto factor = [](int p, int q, int* f, bool* multiply) {
    p = std::max(1, p);
    q = std::max(1, q);
    *multiply = q > p;
    *f = std::max(p, q) / std::min(p, q);
  };
  factor(paper.tmAveCharWidth, screen.tmAveCharWidth, &s.width_factor, &s.width_multiply);
  factor(paper.tmHeight, screen.tmHeight, &s.height_factor, &s.height_multiply);
  return s;
}

bool BeginScreen(Report& r) {
  r.page_index.reserve(static_cast<size_t>(r.expected_records) + 5);
  r.new_page_pending = true;
  r.first_page_pending = true;
  const bool owner_had_focus = GetFocus() == r.owner;
  r.saved_menu = GetMenu(r.owner);
  if (r.saved_menu != 0) {
    SetMenu(r.owner, 0);
    DrawMenuBar(r.owner);  // the client area takes the bar's room now
  }
  RECT client{};
  GetClientRect(r.owner, &client);
  r.window = CreateWindow(kReportWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, 0, 0,
                          client.right, client.bottom, r.owner, 0, ReportInstance(),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(r.handle)));
  if (r.window == 0) {
    ShowMessage(Msg(20319));
    return false;
  }
  if (!CreateReportFile(r)) return false;
  GetClientRect(r.window, &r.full);
  r.free_area = r.full;
  r.dc = GetDC(r.window);
  r.fonts.scale = MeasureScreenScale(r.dc);
  PrepareFontChooser(r.fonts, r.dc, true, StandardFontDescriptions());
  ComputeLinesPerPage(r);
  ReleaseDC(r.window, r.dc);
  r.dc = 0;
  r.fonts.dc = 0;
  if (owner_had_focus || GetFocus() == 0) SetFocus(r.window);
  return true;
}

bool AddScreenLine(Report& r, const LineEntry& entry) {
  if (r.break_level == 0 || r.new_page_pending) {
    r.page_index.push_back(r.file.records);
    r.new_page_pending = false;
  }
  if (!WriteBodyRecord(r, entry)) return false;
  if (!r.first_page_shown) {
    if (++r.first_page_count >= r.lines_per_page) ShowFirstPage(r);
  } else {
    ServiceWindow(r);
  }
  return !r.cancelled;
}

void CancelReport(Report& r) { r.cancelled = true; }

void BrowseScreenReport(Report& r) {
  if (!r.first_page_shown) {
    SetScrollRange(r.window, SB_VERT, 0, 0, FALSE);
    ShowFirstPage(r);
  } else {
    SetScrollRange(r.window, SB_VERT, 0, std::max(0, static_cast<int>(r.page_index.size()) - 1), TRUE);
  }
  MSG msg;
  while (!r.cancelled) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The application is ending: the report gives way, the loop that waits for the
      // quit still gets it.
      r.cancelled = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void EndScreen(Report& r) {
  DeleteReportFile(r);
  if (r.window != 0 && IsWindow(r.window)) {
    const HWND window = r.window;
    r.window = 0;  // destroying it cancels nothing more
    DestroyWindow(window);
  }
  if (r.saved_menu != 0 && IsWindow(r.owner)) {
    SetMenu(r.owner, r.saved_menu);
    DrawMenuBar(r.owner);
  }
  r.saved_menu = 0;
  if (IsWindow(r.owner)) InvalidateRect(r.owner, nullptr, TRUE);
}

}  // namespace zan::report_detail
