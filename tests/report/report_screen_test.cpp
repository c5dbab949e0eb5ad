// Screen reports: the report file as written (read by a reader of its own that knows only
// its layout), paging with the keys while and after the report is produced, Escape during
// production, the window made too short, and the application ending meanwhile.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "platform/display/display.h"
#include "platform/dos/fault_injection.h"
#include "platform/robot/robot_pages.h"
#include "platform/win/accessible_list.h"
#include "platform/win/menu.h"
#include "report/report_internal.h"
#include "tests/report/report_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/robot_steps.h"

namespace zan::testing {
namespace {

using ui_test::PressKey;

class ScreenReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetProgramInstance();
    wc.lpszClassName = "ReportOwner";
    RegisterClass(&wc);
    owner_ = CreateWindow("ReportOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, 0, 0,
                          GetProgramInstance(), nullptr);
    ASSERT_NE(owner_, 0);
    SetFocus(owner_);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    ReportTest::TearDown();
  }

  HWND ReportWindow() const { return robot::FindPageWindow(owner_); }

  // The body lines on the page shown: those that start with `prefix`.
  std::vector<std::string> Shown(const std::string& prefix) const {
    std::vector<std::string> lines, body;
    robot::PageLines(ReportWindow(), &lines);
    for (const std::string& line : lines) {
      if (line.rfind(prefix, 0) == 0) body.push_back(line);
    }
    return body;
  }
  std::string FirstShown(const std::string& prefix) const {
    const auto body = Shown(prefix);
    return body.empty() ? "(none)" : body.front();
  }

  ReportHandle Lines(int count, int reserved = 9) {
    const ReportHandle report = BeginReport(owner_, Destination::kScreen, reserved, 304, count, 0);
    if (report == 0) return 0;
    (void)StartHeader(report);
    (void)AddHeaderLine(report, 6, "Heading");
    for (int i = 1; i <= count; ++i) {
      const std::string line = "Line " + std::to_string(i);
      if (!AddLine(report, static_cast<int>(line.size()) - 1, line.c_str())) break;
    }
    return report;
  }

  HWND owner_ = 0;
};

// A reader of the report file that knows only its layout: 255-byte records, kind at 244,
// lists as runs of records with number, count and the backward chain, body lines with the
// numbers of the lists in force.
struct ReaderCheck {
  int body = 0;
  int lists = 0;
  std::string problem;
};

ReaderCheck ReadReportFile(const std::string& path) {
  ReaderCheck check;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() % (255 * 8) != 0) check.problem = "not whole buffers of 8 records";
  auto u16 = [&](size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  auto i32 = [&](size_t at) {
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24));
  };
  std::map<char, int32_t> last_start;               // kind -> first record of its last list
  std::map<char, std::set<int>> numbers;            // lists written, by kind
  const size_t records = bytes.size() / 255;
  for (size_t n = 0; n < records && check.problem.empty();) {
    const size_t at = n * 255;
    const char kind = static_cast<char>(bytes[at + 244]);
    if (kind == 0) {
      ++n;
      continue;
    }
    if (std::memchr(&bytes[at], 0, 240) == nullptr) check.problem = "text without NUL";
    if (kind == 'L') {
      ++check.body;
      const int group1 = u16(at + 249);
      if (group1 != 0 && group1 > static_cast<int>(numbers['1'].size()) + 1) check.problem = "unknown group list";
      ++n;
      continue;
    }
    if (std::string("HF123").find(kind) == std::string::npos) {
      check.problem = "unknown kind";
      break;
    }
    const int number = u16(at + 245), count = u16(at + 247);
    const int32_t previous = i32(at + 249);
    if (previous != (last_start.count(kind) ? last_start[kind] : 0)) check.problem = "broken backward chain";
    for (int i = 1; i < count; ++i) {
      if (bytes[at + i * 255 + 244] != bytes[at + 244] || u16(at + i * 255 + 245) != number) check.problem = "list cut";
    }
    numbers[kind].insert(number);
    last_start[kind] = static_cast<int32_t>(n);
    ++check.lists;
    n += static_cast<size_t>(count);
  }
  return check;
}

TEST_F(ScreenReportTest, GroupPagesAndTheReportFileAsWritten) {
  const ReportHandle report = BeginReport(owner_, Destination::kScreen, 6, 304, 30, 1);
  ASSERT_NE(report, 0);
  ASSERT_TRUE(StartHeader(report));
  for (int g = 1; g <= 30; ++g) {
    ASSERT_TRUE(CloseGroups(report, 1));
    const std::string heading = "Group " + std::to_string(g) + " heading";
    ASSERT_TRUE(AddGroupLine(report, 1, static_cast<int>(heading.size()) - 1, heading.c_str()));
    ASSERT_TRUE(AddGroupLine(report, 1, 9, "----------"));
    for (int row = 1; row <= 3; ++row) {
      const std::string line = "Row " + std::to_string(g) + "." + std::to_string(row);
      ASSERT_TRUE(AddLine(report, static_cast<int>(line.size()) - 1, line.c_str()));
    }
  }
  InvalidateRect(ReportWindow(), nullptr, TRUE);
  UpdateWindow(ReportWindow());  // painting reads the file back, so the buffer is written
  const std::string name = report_detail::FindReport(report)->file.name;
  std::string host;
  ASSERT_EQ(dos::ToHostPath(name, &host), dos::DosError::kOk);
  EXPECT_NE(name.find("~REP"), std::string::npos);
  const ReaderCheck check = ReadReportFile(host);
  EXPECT_EQ(check.problem, "");
  EXPECT_EQ(check.body, 90);
  EXPECT_EQ(check.lists, 29);  // the 30th group is still live

  // Each step looks at the page, then presses the next key (a step must give input).
  std::vector<std::string> seen;
  ui_test::RobotSteps steps({
      [&] { seen.push_back(FirstShown("Group")); for (int i = 0; i < 24; ++i) PressKey(VK_NEXT); },
      [&] { seen.push_back(FirstShown("Group")); seen.push_back(FirstShown("Row")); PressKey(VK_END); },
      [&] { seen.push_back(FirstShown("Group")); PressKey(VK_HOME); },
      [&] { seen.push_back(FirstShown("Group")); PressKey(VK_ESCAPE); },
  });
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
  EXPECT_EQ(seen, (std::vector<std::string>{"Group 1 heading", "Group 25 heading", "Row 25.1", "Group 30 heading",
                                            "Group 1 heading"}));
  EXPECT_FALSE(std::filesystem::exists(host)) << "the report file is deleted at the end";
  EXPECT_EQ(ReportWindow(), 0);
}

TEST_F(ScreenReportTest, LinePagingWithTheKeys) {
  const ReportHandle report = Lines(300);
  ASSERT_NE(report, 0);
  const auto* r = report_detail::FindReport(report);
  const int step = r->lines_per_page - r->reserved_lines + 1;
  ASSERT_GT(step, 1);
  std::vector<std::string> seen;
  auto look_then = [&](WORD key, char c = 0) {
    return [&seen, this, key, c] {
      seen.push_back(FirstShown("Line"));
      PressKey(key, c);
    };
  };
  ui_test::RobotSteps steps({look_then(VK_SPACE, ' '), look_then(VK_NEXT), look_then(VK_PRIOR), look_then(VK_END),
                             look_then(VK_UP), look_then(VK_HOME), look_then(VK_ESCAPE)});
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
  auto line = [](int n) { return "Line " + std::to_string(n); };
  EXPECT_EQ(seen, (std::vector<std::string>{line(1), line(1 + step), line(1 + 2 * step), line(1 + step), line(300),
                                            line(299), line(1)}));
}

TEST_F(ScreenReportTest, TheBrowserMirrorReadsThePageAsLinesWhereTheyWereDrawn) {
  const ReportHandle report = Lines(300);
  ASSERT_NE(report, 0);
  const win::AccessibleListReader reader = win::AccessibleListReaderOf(ReportWindow());
  ASSERT_NE(reader, nullptr);
  win::AccessibleListView view;
  reader(ReportWindow(), &view);
  std::vector<std::string> page;
  robot::PageLines(ReportWindow(), &page);
  ASSERT_GT(view.count, 9);
  ASSERT_EQ(view.shown.size(), page.size());
  for (size_t i = 0; i < page.size(); ++i) EXPECT_EQ(view.shown[i].text, page[i]);
  EXPECT_EQ(view.shown[3].text, "Line 1");
  EXPECT_GT(view.shown[4].rect.top, view.shown[3].rect.top);
  ui_test::RobotSteps steps({[] { PressKey(VK_ESCAPE); }});
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
}

// Fields that fill their columns, figures above all, stay within them on the screen as
// they do in the printer's fixed-pitch face: in the screen's proportional face the texts
// of adjacent columns of a painted line never overlap.
TEST_F(ScreenReportTest, FieldsFillingTheirColumnsDoNotRunIntoTheNextOnTheScreen) {
  const std::vector<std::string> lines = {
      "H300      Hal Head                        333-33-3333  H-0     Hourly",
      "X400      Xia Exempt                      444-44-4444  Exempt  Salary",
      "1000  888-888-8888  99,999.99  -88,888.88  77,777.77",
  };
  const ReportHandle report = BeginReport(owner_, Destination::kScreen, 9, 304, 60, 0);
  ASSERT_NE(report, 0);
  for (int i = 0; i < 60; ++i) {
    const std::string& line = lines[static_cast<size_t>(i) % lines.size()];
    ASSERT_TRUE(AddLine(report, static_cast<int>(line.size()) - 1, line.c_str()));
  }
  const auto* r = report_detail::FindReport(report);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->page_fields.size(), r->page_lines.size());
  std::set<std::string> checked;
  for (size_t i = 0; i < r->page_lines.size(); ++i) {
    const auto& fields = r->page_fields[i];
    if (fields.empty()) continue;
    checked.insert(r->page_lines[i]);
    for (size_t k = 1; k < fields.size(); ++k) {
      EXPECT_LT(fields[k - 1].left, fields[k - 1].right) << r->page_lines[i];
      EXPECT_LE(fields[k - 1].right, fields[k].left) << r->page_lines[i] << ": field " << k;
    }
  }
  // Every line was laid out field by field (the screen's face is proportional).
  EXPECT_EQ(checked.size(), lines.size());
  ui_test::RobotSteps steps({[] { PressKey(VK_ESCAPE); }});
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Up and Down move the rows by one and paint only the row uncovered: what shows is what a
// whole repaint of the page shows.
TEST_F(ScreenReportTest, OneLineStepsScrollTheRowsAndShowWhatAWholePageShows) {
  const ReportHandle report = Lines(300);
  ASSERT_NE(report, 0);
  EXPECT_GT(report_detail::FindReport(report)->body_row_height, 0) << "a page of plain rows scrolls by rows";
  const std::string stepped = (folder_ / "stepped.png").string(), whole = (folder_ / "whole.png").string();
  std::vector<std::string> seen;
  ui_test::RobotSteps steps({
      [] { PressKey(VK_DOWN); PressKey(VK_DOWN); PressKey(VK_UP); },
      [&] {
        seen.push_back(FirstShown("Line"));
        ASSERT_TRUE(WriteWindowPng(owner_, stepped));
        InvalidateRect(ReportWindow(), nullptr, TRUE);
        UpdateWindow(ReportWindow());
        ASSERT_TRUE(WriteWindowPng(owner_, whole));
        PressKey(VK_ESCAPE);
      },
  });
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
  EXPECT_EQ(seen, std::vector<std::string>{"Line 2"});
  EXPECT_FALSE(FileBytes(stepped).empty());
  EXPECT_EQ(FileBytes(stepped), FileBytes(whole));
}

// Fonts described for the printer are scaled to the screen: the PDF printer's device font
// (10 points at 300 dpi) is three times the screen's in each direction.
TEST_F(ScreenReportTest, StandardFontsAreScaledToTheScreenAndTheCaptionFollowsTheFocus) {
  LOGFONT fonts[5] = {};
  std::snprintf(fonts[1].lfFaceName, sizeof fonts[1].lfFaceName, "Liberation Serif");
  fonts[1].lfHeight = -50;  // 12 points on paper
  SetStandardReportFonts(fonts);
  const ReportHandle report = Lines(20);
  ASSERT_NE(report, 0);
  const auto* r = report_detail::FindReport(report);
  EXPECT_EQ(r->fonts.scale.height_factor, 3);
  EXPECT_FALSE(r->fonts.scale.height_multiply);
  LOGFONT made;
  ASSERT_GT(GetObject(r->fonts.standard[1], sizeof made, &made), 0);
  EXPECT_EQ(made.lfHeight, -16);  // 12 points at 96 dpi
  char caption[128] = {};
  GetWindowText(ReportWindow(), caption, sizeof caption);
  EXPECT_STREQ(caption, "ZAN-Report.   Press <ESC> to exit, Press <SPACE> for next page...");
  SetFocus(owner_);
  GetWindowText(ReportWindow(), caption, sizeof caption);
  EXPECT_STREQ(caption, "ZAN-Report");
  SetFocus(ReportWindow());
  ui_test::RobotSteps steps({[] { PressKey(VK_ESCAPE); }});
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
}

// A page of more rows than the row cache holds is painted whole; the cache keeps its 100.
TEST_F(ScreenReportTest, APageTallerThanTheRowCacheIsPaintedWhole) {
  MoveWindow(owner_, 0, 0, 800, 2600, TRUE);
  const ReportHandle report = Lines(400, 9);
  ASSERT_NE(report, 0);
  MoveWindow(ReportWindow(), 0, 0, 780, 2500, TRUE);
  InvalidateRect(ReportWindow(), nullptr, TRUE);
  UpdateWindow(ReportWindow());
  const auto* r = report_detail::FindReport(report);
  EXPECT_GT(Shown("Line").size(), 110u);
  EXPECT_EQ(r->rows.size(), static_cast<size_t>(report_detail::kRowCache));
  ui_test::RobotSteps steps({[] { PressKey(VK_ESCAPE); }});
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
}

// Past line 5,000 a line-paged report used to lose its page index: End stopped at line 5,000.
TEST_F(ScreenReportTest, EndReachesTheLastOfSixThousandLines) {
  const ReportHandle report = Lines(6000);
  ASSERT_NE(report, 0);
  std::string last;
  ui_test::RobotSteps steps({[] { PressKey(VK_END); }, [&] {
                               last = FirstShown("Line");
                               PressKey(VK_ESCAPE);
                             }});
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);
  EXPECT_EQ(last, "Line 6000");
}

TEST_F(ScreenReportTest, EscapeDuringProductionStopsAndLeavesNoReportFile) {
  const HMENU menu = CreateMenu();
  SetMenu(owner_, menu);
  const ReportHandle report = BeginReport(owner_, Destination::kScreen, 9, 304, 2000, 0);
  ASSERT_NE(report, 0);
  EXPECT_EQ(GetMenu(owner_), 0) << "the owner's menu is put away while the report shows";
  ASSERT_TRUE(StartHeader(report));
  int added = 0;
  for (int i = 1; i <= 2000; ++i) {
    if (i == 200) PostMessage(ReportWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    const std::string line = "Line " + std::to_string(i);
    if (!AddLine(report, static_cast<int>(line.size()) - 1, line.c_str())) break;
    ++added;
  }
  EXPECT_LT(added, 210);
  EXPECT_EQ(EndReport(report), ReportOutcome::kCancelled);
  EXPECT_TRUE(LeftOvers().empty());
  EXPECT_EQ(ReportWindow(), 0);
  EXPECT_EQ(GetMenu(owner_), menu);
}

TEST_F(ScreenReportTest, ADiskFullWritingTheReportFileNamesTheFileAndStops) {
  // Call 1 creates the report file; call 2 is its first buffer of 8 records.
  dos::SetFaultPlan({dos::FaultKind::kFailOnce, 2, ENOSPC});
  const ReportHandle report = BeginReport(owner_, Destination::kScreen, 9, 304, 100, 0);
  ASSERT_NE(report, 0);
  const std::string name = report_detail::FindReport(report)->file.name;
  (void)StartHeader(report);
  bool stopped = false;
  for (int i = 1; i <= 100 && !stopped; ++i) stopped = !AddLine(report, 5, "a line");
  dos::ClearFaultPlan();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(EndReport(report), ReportOutcome::kCancelled);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Error in Temporary File Named " + name + ".", "Disk out of room."}));
  EXPECT_TRUE(LeftOvers().empty());
}

TEST_F(ScreenReportTest, AWindowShorterThanTheReservedLinesEndsTheReport) {
  const ReportHandle report = Lines(50, 9);
  ASSERT_NE(report, 0);
  MoveWindow(ReportWindow(), 0, 0, 400, 60, TRUE);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error in Display Context.  Not enough room to display report."});
  EXPECT_FALSE(AddLine(report, 3, "more"));
  EXPECT_EQ(EndReport(report), ReportOutcome::kCancelled);
}

TEST_F(ScreenReportTest, TheApplicationEndingWhileAReportWaitsCancelsItAndStillEnds) {
  const ReportHandle report = Lines(20);
  ASSERT_NE(report, 0);
  ui_test::RobotSteps steps({[] { PostQuitMessage(3); }});
  EXPECT_EQ(EndReport(report), ReportOutcome::kCompleted);  // it was produced to its end
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3);
}

}  // namespace
}  // namespace zan::testing
