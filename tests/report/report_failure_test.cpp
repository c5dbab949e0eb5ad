// Printing that fails: each failure shows its message once, the report answers that it
// did not complete, and nothing is left half-written in the print folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/dos/fault_injection.h"
#include "platform/gdi/printer.h"
#include "report/printer_setup.h"
#include "report/report_internal.h"
#include "tests/report/report_fixture.h"

namespace zan::testing {
namespace {

std::vector<std::string> Body(int lines) {
  std::vector<std::string> body;
  for (int i = 1; i <= lines; ++i) body.push_back("Account line " + std::to_string(i));
  return body;
}

TEST_F(ReportTest, ADiskFullWhileWritingThePdfIsReportedAndLeavesNothing) {
  // Call 1 makes C:\PRINT, call 2 creates the job's temporary file, call 3 is its first
  // write: the disk is full there (removing the file afterwards still works, as on a disk).
  dos::SetFaultPlan({dos::FaultKind::kFailOnce, 3, ENOSPC});
  EXPECT_EQ(Print(Body(200)), ReportOutcome::kCancelled);
  dos::ClearFaultPlan();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Not enough disk space to print."});
  EXPECT_TRUE(PrintedFiles().empty());
  EXPECT_TRUE(LeftOvers().empty());
}

TEST_F(ReportTest, APrintFolderThatCannotBeMadeFailsAtTheStart) {
  ASSERT_TRUE(WriteProfileString(gdi::kPrinterSection, "Folder", "C:\\BLOCKED\\PRINT"));
  std::ofstream(HostPath("BLOCKED")) << "a file where the folder would go";
  EXPECT_EQ(Print(Body(3)), ReportOutcome::kCancelled);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot print."});
  EXPECT_TRUE(LeftOvers().empty());
}

TEST_F(ReportTest, AMissingCupsQueueFailsAtTheStart) {
  // No server answers on this socket, so no queue is known.
  setenv("CUPS_SERVER", (folder_ / "no-cupsd.sock").c_str(), 1);
  ASSERT_TRUE(WriteProfileString("windows", "Device", "nosuchqueue,CUPS,nosuchqueue"));
  EXPECT_EQ(Print(Body(3)), ReportOutcome::kCancelled);
  unsetenv("CUPS_SERVER");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot print."});
  EXPECT_TRUE(LeftOvers().empty());
}

TEST_F(ReportTest, CancelInTheProgressBoxLeavesNoPdf) {
  const ReportHandle report = BeginReport(0, Destination::kPrinter, 4, 304, 0, 0);
  ASSERT_NE(report, 0);
  ASSERT_TRUE(StartHeader(report));
  bool stopped = false;
  for (int i = 1; i <= 400 && !stopped; ++i) {
    if (i == 100) SendMessage(report_detail::FindReport(report)->progress, WM_COMMAND, IDCANCEL, 0);
    const std::string line = "Line " + std::to_string(i);
    stopped = !AddLine(report, static_cast<int>(line.size()) - 1, line.c_str());
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(EndReport(report), ReportOutcome::kCancelled);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(PrintedFiles().empty());
  EXPECT_TRUE(LeftOvers().empty());
}

TEST_F(ReportTest, NoPrinterNamedShowsTheInstallationMessage) {
  for (const char* entry : {"", "PDF,PDF", "PDF,,PDF:", "Nowhere,NOSUCH,LPT1:"}) {
    ASSERT_TRUE(WriteProfileString("windows", "Device", entry));
    EXPECT_EQ(BeginReport(0, Destination::kPrinter, 4, 304, 0, 0), 0) << entry;
  }
  EXPECT_EQ(Texts(), std::vector<std::string>(4, "Error in Windows Initialization.  No printer was installed."));
  // The set-up of a printer that cannot be found says so too (it used to say nothing).
  boxes_.clear();
  PrinterSetupCommand(0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error in Windows Initialization.  No printer was installed."});
}

TEST_F(ReportTest, ATwentyFirstReportIsRefused) {
  std::vector<ReportHandle> open;
  for (int i = 0; i < kMaxReports; ++i) {
    open.push_back(BeginReport(0, Destination::kPrinter, 4, 304, 0, 0));
    ASSERT_NE(open.back(), 0);
  }
  EXPECT_EQ(BeginReport(0, Destination::kPrinter, 4, 304, 0, 0), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Not enough Memory to print Report.  Please close another Application and try again."});
  for (ReportHandle handle : open) (void)EndReport(handle);
  EXPECT_EQ(PrintedFiles().size(), static_cast<size_t>(kMaxReports));
  // Every operation takes a handle of 0 (or an ended one) and answers false.
  EXPECT_FALSE(AddLine(0, 0, "x"));
  EXPECT_FALSE(AddLine(open[0], 0, "x"));
  EXPECT_FALSE(StartHeader(0));
  EXPECT_EQ(EndReport(0), ReportOutcome::kCancelled);
}

TEST(PrinterEntry, SplitsTheDeviceLineAtItsCommas) {
  struct Case {
    const char* entry;
    bool ok;
    const char* device;
    const char* driver;
    const char* port;
  };
  const Case cases[] = {
      {"PDF,PDF,PDF:", true, "PDF", "PDF", "PDF:"},
      {"Office laser,CUPS,office", true, "Office l", "CUPS", "office"},  // cut to 8
      {"", false, "", "", ""},
      {"PDF,PDF,", false, "", "", ""},
      {",PDF,PDF:", false, "", "", ""},
  };
  const std::string folder = ::testing::TempDir() + "/printer_entry_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  SetProfileFolder(folder);
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteProfileString("windows", "Device", c.entry));
    char device[9] = {}, driver[9] = {}, port[9] = {};
    EXPECT_EQ(GetPrinterEntry(device, 8, driver, 8, port, 8), c.ok) << c.entry;
    if (!c.ok) continue;
    EXPECT_STREQ(device, c.device);
    EXPECT_STREQ(driver, c.driver);
    EXPECT_STREQ(port, c.port);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zan::testing
