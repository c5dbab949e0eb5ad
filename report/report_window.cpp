// The report window "TOVreport" (REPORTWNDPROC): paints the page of a screen report from
// the report file and pages through it with the keys and the scroll bar.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "platform/robot/robot_pages.h"
#include "platform/win/accessible_list.h"
#include "report/report_internal.h"

namespace zan::report_detail {
namespace {

// The window's extra word holds the report handle that WM_CREATE stored there, so this finds
// nothing until that message has been handled, and callers test for null.
Report* ReportOf(HWND hwnd) { return FindReport(static_cast<ReportHandle>(GetWindowWord(hwnd, 0))); }

void SetCaption(HWND hwnd, bool focused) {
  std::string caption = LoadText(focused ? Msg(20320) : Msg(20321));
  PutText(caption, ApplicationName());
  SetWindowText(hwnd, caption.c_str());
}

// Lines of a page, as page up and page down move in line paging.
int PageStep(const Report& r) {
  // With 20 lines per page and 3 reserved, a page key moves 20 - 3 + 1 = 18 lines. The floor of 1
  // keeps the keys moving in a very low window.
  const int step = r.lines_per_page - r.reserved_lines + 1;
  return step < 1 ? 1 : step;
}

// Measures the page again after a size change. ComputeLinesPerPage gets a window DC that is
// borrowed only for the measuring. When even the reserved lines no longer fit, the report is
// cancelled, which also ends the browsing loop.
bool OnSize(Report& r) {
  GetClientRect(r.window, &r.full);
  const HDC dc = GetDC(r.window);
  r.dc = dc;
  r.fonts.dc = dc;
  ComputeLinesPerPage(r);
  ReleaseDC(r.window, dc);
  r.dc = 0;
  r.fonts.dc = 0;
  if (r.lines_per_page < r.reserved_lines) {
    ShowMessage(Msg(20317));
    r.cancelled = true;
    return false;
  }
  return true;
}

}  // namespace

// The whole page is composed each time (the lines in force depend on every line before);
// the paint DC's clip keeps what changes inside the update area.
void PaintReportPage(Report& r, HDC dc) {
  // Everything the previous paint left behind is reset first, because the lines, fields, rows and
  // body measures are collected anew while drawing. DescribePage, ScrollOneRow and the page-lines
  // message read them afterwards.
  r.dc = dc;
  r.fonts.dc = dc;
  r.painting = true;
  r.page_lines.clear();
  r.page_fields.clear();
  r.rows.clear();
  r.body_top = r.body_bottom = r.body_row_height = 0;
  r.full = RECT{};
  GetClientRect(r.window, &r.full);
  r.free_area = r.full;
  SetBkMode(dc, TRANSPARENT);
  // Reading moves this copy forward, so display_position still names the page's first record at
  // the next repaint.
  uint32_t position = r.display_position;
  LineEntry entry;
  std::array<uint16_t, kListKinds> lists{};
  // In group paging a page must stop where the next group starts, even with room left. Line
  // paging, and the last group, have no such limit, and UINT32_MAX stands for that.
  const uint32_t next_page =
      r.break_level > 0 && r.index_position + 1 < static_cast<int>(r.page_index.size())
          ? r.page_index[static_cast<size_t>(r.index_position) + 1]
          : UINT32_MAX;
  if (ReadNextBodyLine(r, &position, &entry, &lists)) {
    // The lists in force at the first line must be loaded before the header and footer are drawn
    // from them.
    LoadShownLists(r, lists);
    DrawHeaderAndFooter(r, r.shown[kHeader], r.shown[kFooter]);
    r.first_line_lists = lists;
    for (;;) {
      for (int level = 1; level <= 3; ++level) {
        if (!r.group_pending[level - 1]) continue;
        DrawList(r, r.shown[GroupKind(level)]);
        r.group_pending[level - 1] = false;
      }
      // Taken after the headings, so that row_height covers the line alone and a heading shows up
      // as a gap between rows.
      const int row_top = r.free_area.top;
      DrawReportLine(r, entry, false);
      const int row_height = r.free_area.top - row_top;
      // A body_bottom of 0 marks the first row. If it runs from 40 to 56, the height is 16 and the
      // next row must start at 56. A 20-high heading in between makes it start at 76, and the
      // height becomes 0, which tells ScrollReport not to shift rows.
      if (r.body_bottom == 0) {
        r.body_top = row_top;
        r.body_row_height = row_height;
      } else if (row_height != r.body_row_height || r.body_bottom != row_top) {
        r.body_row_height = 0;  // rows of other heights, or headings between them
      }
      r.body_bottom = r.free_area.top;
      r.last_line_lists = lists;
      // The position already stands one past the line just read. With the next page at record 40,
      // reading record 40 leaves 41, and 41 - 1 >= 40 ends this page before that line is drawn.
      if (!ReadNextBodyLine(r, &position, &entry, &lists) || position - 1 >= next_page) break;
      // RoomFor needs the lists of the coming line, so they are loaded before it is known whether
      // the line fits. The copy puts the old ones back if it does not. A changed header also ends
      // the page, since the header on top is already drawn.
      std::array<LineList, kListKinds> before = r.shown;
      LoadShownLists(r, lists);
      if (lists[kHeader] != r.first_line_lists[kHeader] || !RoomFor(r, 1, r.shown)) {
        r.shown = before;  // the next page starts with this line's lists
        break;
      }
    }
  }
  // The DC belongs to the caller's BeginPaint and is invalid after EndPaint, so no reference to it
  // may stay in the report.
  r.painting = false;
  r.dc = 0;
  r.fonts.dc = 0;
  // The thumb: the page's group (group paging) or its first line (line paging).
  SetScrollPos(r.window, SB_VERT, r.index_position, TRUE);
}

// A step of one line on a page of plain rows: the rows move by one, and only the row
// uncovered is painted. The page has no group headings, so the lists in force stay.
bool ScrollOneRow(Report& r, int step) {
  // The caller has checked that this height is above 0; the division below depends on it.
  const int h = r.body_row_height;
  // A body from 40 to 360 with rows of 16 holds 20 rows. With fewer than two, no row would remain
  // to be shifted.
  const int rows = (r.body_bottom - r.body_top) / h;
  if (rows < 2 || r.shown[kGroup1].number != 0 || r.shown[kGroup2].number != 0 || r.shown[kGroup3].number != 0) {
    return false;
  }
  const RECT body{r.full.left, r.body_top, r.full.right, r.body_top + rows * h};
  // One step forward moves the rows up by h. The body rectangle is both the area moved and the
  // clip, so the header and footer stay still.
  ScrollWindow(r.window, 0, -step * h, &body, &body);
  // Going forward, the area reaches past the last row to the end of the free area, so the strip
  // below the rows is repainted too. Going back, it is just the top row.
  const RECT uncovered = step > 0 ? RECT{body.left, body.bottom - h, body.right, r.free_area.bottom}
                                  : RECT{body.left, body.top, body.right, body.top + h};
  // The paint this causes composes the whole page from display_position, so the caller must have
  // set the new position already.
  InvalidateRect(r.window, &uncovered, TRUE);
  return true;
}

// Turns a scroll request into a new first record. In line paging page_index has an entry for each
// line, so the index counts lines; in group paging it counts pages, and only the line requests
// step by single records.
void ScrollReport(Report& r, WPARAM request, int thumb) {
  const int count = static_cast<int>(r.page_index.size());
  if (count == 0) return;
  const int last = count - 1;
  int index = r.index_position;
  const int before = r.index_position;
  bool by_record = false;
  // Signed and wider than the stored position, so that one step up from record 0 gives -1, which
  // is set back to 0 below, instead of wrapping round.
  int64_t record = r.display_position;
  if (r.break_level == 0) {
    switch (request) {
      case SB_LINEUP: --index; break;
      case SB_LINEDOWN: ++index; break;
      case SB_PAGEUP: index -= PageStep(r); break;
      case SB_PAGEDOWN: index += r.lines_per_page < r.reserved_lines ? 1 : PageStep(r); break;
      case SB_THUMBPOSITION: index = thumb; break;
      case SB_TOP: index = 0; break;
      case SB_BOTTOM: index = last; break;
      default: return;
    }
  } else {
    switch (request) {
      case SB_LINEUP: by_record = true; --record; break;
      case SB_LINEDOWN: by_record = true; ++record; break;
      case SB_PAGEUP: --index; break;
      case SB_PAGEDOWN: ++index; break;
      case SB_THUMBPOSITION: index = thumb; break;
      case SB_TOP: index = 0; break;
      case SB_BOTTOM: index = last; break;
      default: return;
    }
  }
  if (by_record) {
    if (record >= static_cast<int64_t>(r.file.records)) record = std::max<int64_t>(0, r.file.records - r.lines_per_page);
    if (record < 0) record = 0;
    r.display_position = static_cast<uint32_t>(record);
    // The page the position falls in, for the thumb and the page keys.
    auto at = std::upper_bound(r.page_index.begin(), r.page_index.end(), r.display_position);
    // upper_bound finds the first page that starts after the position. With pages starting at 0,
    // 40 and 75, position 50 gives entry 2, and one less is page 1, which holds it.
    r.index_position = std::max(0, static_cast<int>(at - r.page_index.begin()) - 1);
  } else {
    // A page step past either end stops at the first or last entry: with last at 99, 95 + 18
    // becomes 99.
    index = std::clamp(index, 0, last);
    r.index_position = index;
    // The top is record 0 itself, the same start that ShowFirstPage uses.
    r.display_position = request == SB_TOP ? 0 : r.page_index[static_cast<size_t>(index)];
  }
  // The copies of the lists are made anew for the page.
  for (LineList& list : r.shown) list = LineList{};
  // Measured after the limits were applied, so a step that was stopped at an end gives 0 and takes
  // the full repaint.
  const int moved = r.index_position - before;
  if ((moved == 1 || moved == -1) && r.break_level == 0 && r.body_row_height > 0 && ScrollOneRow(r, moved)) return;
  InvalidateRect(r.window, nullptr, TRUE);
}

// The browser mirror reads the page shown as lines of text, each where it was drawn.
void DescribePage(HWND hwnd, win::AccessibleListView* view) {
  Report* r = ReportOf(hwnd);
  if (r == nullptr) return;
  view->count = static_cast<int>(r->page_lines.size());
  for (size_t i = 0; i < r->page_lines.size(); ++i) {
    win::AccessibleLine line;
    line.text = r->page_lines[i];
    line.position = static_cast<int>(i) + 1;
    // A line without a recorded row is still reported, but keeps its default rectangle.
    if (i < r->rows.size()) line.rect = RECT{r->full.left, r->rows[i].top, r->full.right, r->rows[i].bottom};
    view->shown.push_back(line);
  }
}

bool RegisterReportWindowClass(HINSTANCE instance) {
  win::RegisterAccessibleList(kReportWindowClass, DescribePage);
  WNDCLASS existing;
  // Registering a class name twice fails in Windows, so a class that is already there counts as
  // success.
  if (GetClassInfo(instance, kReportWindowClass, &existing)) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = REPORTWNDPROC;
  wc.cbWndExtra = 2;  // the report handle
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kReportWindowClass;
  return RegisterClass(&wc) != 0;
}

}  // namespace zan::report_detail

using namespace zan::report_detail;

// Each handler copes with a null report, because the window can outlast its entry in the handle
// table. Keys, close and destroy only set the cancelled flag; the loops that produce or browse the
// report notice it and stop.
LRESULT REPORTWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Report* r = msg == WM_CREATE ? nullptr : ReportOf(hwnd);
  switch (msg) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      const auto handle = static_cast<zan::ReportHandle>(reinterpret_cast<uintptr_t>(create->lpCreateParams));
      SetWindowWord(hwnd, 0, handle);
      Report* created = FindReport(handle);
      if (created != nullptr) {
        // Set here, before CreateWindow has returned to BeginScreen, so that a WM_SIZE sent during
        // creation already finds its window in the report.
        created->window = hwnd;
        created->saved_cursor = SetCursor(LoadCursor(0, IDC_WAIT));
        // A provisional range from the expected number of records. BrowseScreenReport replaces it
        // once the real number of index entries is known.
        SetScrollRange(hwnd, SB_VERT, 0, std::max(1, created->expected_records), FALSE);
        SetScrollPos(hwnd, SB_VERT, 0, FALSE);
      }
      SetCaption(hwnd, false);
      return 0;
    }
    case WM_SETFOCUS:
      SetCaption(hwnd, true);
      return 0;
    case WM_KILLFOCUS:
      SetCaption(hwnd, false);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != 0) SetFocus(hwnd);
      return 0;
    case WM_SIZE:
      // A cancelled report is not measured again, so the message about too little room does not
      // come up repeatedly.
      if (r != nullptr && r->window == hwnd && !r->cancelled) (void)OnSize(*r);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      if (r != nullptr) {
        if (r->saved_cursor != 0) SetCursor(r->saved_cursor);
        r->saved_cursor = 0;
        // Until the first page is ready, BeginPaint and EndPaint still run. They clear the update
        // area; without them Windows would send WM_PAINT again and again.
        if (r->first_page_shown) PaintReportPage(*r, dc);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_VSCROLL:
      // The thumb position counts only for SB_THUMBPOSITION. Tracking messages during a drag match
      // no case in ScrollReport, so the page moves when the thumb is released.
      if (r != nullptr) ScrollReport(*r, wParam, LOWORD(lParam));
      SetFocus(hwnd);
      return 0;
    case WM_KEYDOWN:
      if (r == nullptr) return 0;
      switch (wParam) {
        case VK_ESCAPE:
        case VK_CANCEL: CancelReport(*r); break;
        case VK_SPACE:
        case VK_RETURN:
        case VK_NEXT: ScrollReport(*r, SB_PAGEDOWN, 0); break;
        case VK_PRIOR: ScrollReport(*r, SB_PAGEUP, 0); break;
        case VK_HOME: ScrollReport(*r, SB_TOP, 0); break;
        case VK_END: ScrollReport(*r, SB_BOTTOM, 0); break;
        case VK_UP: ScrollReport(*r, SB_LINEUP, 0); break;
        case VK_DOWN: ScrollReport(*r, SB_LINEDOWN, 0); break;
        default: break;
      }
      return 0;
    // Returning 0 without DefWindowProc keeps the window alive; EndScreen destroys it later.
    case WM_CLOSE:
      if (r != nullptr) CancelReport(*r);
      return 0;
    case WM_DESTROY:
      if (r != nullptr) CancelReport(*r);
      return 0;
    case zan::robot::kGetPageLinesMessage:
      // lParam must point to a string vector in this process, which receives a copy of the lines
      // last painted.
      if (r == nullptr) return FALSE;
      *reinterpret_cast<std::vector<std::string>*>(lParam) = r->page_lines;
      return TRUE;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
