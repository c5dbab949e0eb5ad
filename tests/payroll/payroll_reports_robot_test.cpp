// The payroll reports as a new user runs them, through the program: the 1989 company of
// the payroll scenarios with its posted January checks, April reached and two more checks
// (one with its FICA typed short), the exception report's correcting entries refused while
// checks wait to be posted and then booked once, and every report on the screen and
// printed. The printed PDFs are read back with pdftotext: the lines the report window
// showed are in them, and a Python sum of their lines equals each total.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "company/general_records.h"
#include "platform/dos/dos.h"
#include "platform/robot/robot_process.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "storage/data_access.h"
#include "tests/support/robot_company.h"

namespace zan::testing {
namespace {

namespace fs = std::filesystem;

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Blanks collapsed, so that a window line and a PDF line compare by their words.
std::string Words(const std::string& text) {
  return std::regex_replace(std::regex_replace(text, std::regex("\\s+"), " "), std::regex("^ | $"), "");
}

void Append(Script& script, std::initializer_list<std::string> steps) { script.insert(script.end(), steps); }

// Chooses `report` under Display or Print / Payroll reports.
void Choose(Script& script, const std::string& menu, const std::string& report) {
  Append(script, {"menu \"" + menu + "/Payroll reports...\"", "select 0 \"" + report + "\"", "click Ok"});
}

// Lines the report windows must show, and the printed reports must hold (by their words).
struct Shown {
  std::string pdf;
  std::string line;
};

class PayrollReportsRobot : public ::testing::Test {
 protected:
  void SetUp() override { folders_ = robot::MakeFolders("prreports"); }
  void TearDown() override {
    DbCloseAllFiles();
    robot::RemoveFolders(folders_);
  }

  // Between two runs: the current period of PAY89 becomes `period` (4 = April). The
  // period closing would first ask for the printed payroll journal, a report of the
  // journals module; the test sets the period the way the closing stores it.
  void SetCurrentPeriod(int period) {
    const MessageBoxPresenter previous = ReachCompanyFiles(folders_, "C:\\ZAN\\PAY89");
    GeneralRecord ledger{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(ledger, static_cast<uint16_t>(GeneralModule::kLedger)));
    PutGeneralWord(ledger, ledger::kCurrentPeriod, static_cast<uint16_t>(14 + period));
    ASSERT_TRUE(WriteModuleDefaultsBack(ledger, RecordChanged::kChanged));
    LeaveCompanyFiles(previous);
  }

  int Run(const Script& script) { return RunScript(folders_, script, &output_); }
  std::string Pdf(const std::string& title) const {
    return (fs::path(folders_.root) / "PRINT" / ("TOV - " + title + ".pdf")).string();
  }
  std::string PdfText(const std::string& title) const {
    return CommandOutput("pdftotext -layout '" + Pdf(title) + "' - 2>/dev/null");
  }
  std::string Sums(const std::string& kind, const std::string& title) const {
    const std::string text = (fs::path(folders_.work) / (kind + ".txt")).string();
    std::ofstream(text) << PdfText(title);
    return CommandOutput("python3 '" ZAN_SOURCE_DIR "/tests/payroll/report_sums.py' " + kind + " '" + text + "'");
  }

  robot::ProgramFolders folders_;
  std::string output_;
};

TEST_F(PayrollReportsRobot, EveryReportOnScreenAndPrintedWithCorrectingEntriesBookedOnce) {
  ASSERT_EQ(Run({"include " ZAN_SOURCE_DIR "/tests/scenarios/fixtures/payroll_january_checks.zan", "menu File/Exit",
                 "expect exit 0"}),
            0)
      << output_;
  // April: the current period is 4, so the reports work on the second quarter.
  SetCurrentPeriod(4);
  Script s = {"menu File/Open...", "select 3 PAY89", "key ENTER", "expect caption \"Zantrel: PAY89\""};
  // S100 again (the year to date now holds January); M200 with the FICA typed as 70.00.
  Append(s, {"menu Journals/Payroll...", "set 11 4/7/89", "set 14 S100", "key TAB", "set 45 1", "key TAB",
             "expect line 41 3 \"3   FIT          2200                -76.93\"", "set 17 2001", "click Save",
             "set 11 4/7/89", "set 14 M200", "key TAB", "set 45 1", "key TAB", "dblclick 41 \"~FICA\"",
             "set 27 70.00", "click Add", "expect text 51 \"719.85\"", "set 17 2002", "click Save", "click Exit"});
  // The exception report's dialog refuses missing selections; with checks waiting to be
  // posted the report runs but books nothing.
  Append(s, {"menu \"Display/Payroll reports...\"", "select 0 \"Exception report\"", "click Ok",
             "expect caption \"Payroll Exception Report\"", "expect lines 24 5", "expect lines 25 7", "click 23",
             "click Ok", "expect box \"You must select BOTH a Tax to check AND a Tax to adjust to.\"", "answer OK",
             "expect focus 24", "select 24 FICA", "click Ok",
             "expect box \"You must select BOTH a Tax to check AND a Tax to adjust to.\"", "answer OK",
             "expect focus 25", "select 25 FIT", "click Ok",
             "expect box \"The Payroll journal needs to be posted.  Do you want to post it?\"", "answer No",
             "expect page 3 \"Through the Quarter Ended June 30, 1989\"", "key ESCAPE", "expect box \"~not posted yet\"",
             "answer OK", "menu Post/Payroll", "answer Yes", "expect caption \"Zantrel: PAY89\""});
  // Posted: the one employee withheld short (75.10 calculated, 70.00 withheld) gets one
  // entry of -5.10 FICA and +5.10 FIT.
  Append(s, {"menu \"Display/Payroll reports...\"", "select 0 \"Exception report\"", "click Ok", "click 23",
             "select 24 FICA", "select 25 FIT", "click Ok", "key ESCAPE",
             "expect box \"1 correcting entries were booked in the payroll journal.\"", "answer OK",
             "menu Journals/Payroll...", "expect line 19 1 \"~ExcptAdj\"", "click Exit",
             "menu Post/Payroll", "answer Yes"});
  // Corrected and posted: nothing left to correct.
  Append(s, {"menu \"Display/Payroll reports...\"", "select 0 \"Exception report\"", "click Ok", "click 23",
             "select 24 FICA", "select 25 FIT", "click Ok", "key ESCAPE",
             "expect box \"No correcting entries were needed: every withholding matches its calculation.\"",
             "answer OK"});
  // The payroll tax report: Q2 FICA EE. The dialog lists the type-10 families of 1989.
  const std::vector<Shown> shown = {
      {"Payroll tax report", "For the Quarter Ended June 30, 1989"},
      {"Payroll tax report", "FICA EE 89 (7.51% up to $48,000.00)"},
      {"Payroll tax report", "M200 Max Married 222-22-2222 1 1,000.00 1,000.00 0.00 75.10"},
      {"Payroll tax report", "S100 Sue Single 111-11-1111 1 500.00 500.00 0.00 37.55"},
      {"Payroll tax report", "Grand Total 1,500.00 1,500.00 0.00 112.65"},
      {"Employee List", "X400 Xia Exempt 444-44-4444 Exempt Salary"},
      {"Employee List", "H300 Hal Head 333-33-3333 H-0 Hourly"},
      // M200's second quarter: 70.00 withheld and the correction's -5.10.
      {"Quarterly earnings report", "Total for Quarter 1,000.00 -75.10 -158.76 -37.29 -9.00 -75.10 -8.00 -34.00"},
      {"Quarterly earnings report", "Bal - Beg of Qtr 1,000.00 -75.10 -200.00 -37.29 -9.00 -75.10 -8.00 -34.00"},
      {"Yearly earnings report", "Total Second Qtr 1,000.00 -75.10 -158.76 -37.29 -9.00 -75.10 -8.00 -34.00"},
      {"Yearly earnings report", "Total Year to Date 2,000.00 -150.20 -358.76 -74.58 -18.00 -150.20 -16.00 -68.00"},
  };
  Choose(s, "Display", "Payroll tax report");
  Append(s, {"expect caption \"Select Payroll Tax for Report\"", "expect lines 24 6", "click Ok",
             "expect box \"No tax was selected for the report.\"", "answer OK", "select 24 \"FICA EE\"", "click Ok",
             "expect page 3 \"For the Quarter Ended June 30, 1989\"", "key ESCAPE"});
  for (const char* report : {"Employee List", "Yearly earnings report", "Quarterly earnings report",
                             "Current period earnings report"}) {
    Choose(s, "Display", report);
    Append(s, {"expect page 2 \"" + std::string(report) + "\"", "key ESCAPE", "expect caption \"Zantrel: PAY89\""});
  }
  Choose(s, "Print", "Employee List");
  Choose(s, "Print", "Payroll tax report");
  Append(s, {"select 24 \"FICA EE\"", "click Ok"});
  Choose(s, "Print", "Exception report");
  Append(s, {"select 24 FICA", "click Ok"});
  for (const char* report : {"Yearly earnings report", "Quarterly earnings report", "Current period earnings report"}) {
    Choose(s, "Print", report);
  }
  Append(s, {"expect documents 6", "menu File/Exit", "expect exit 0"});
  ASSERT_EQ(Run(s), 0) << output_;

  for (const Shown& line : shown) {
    EXPECT_NE(Words(PdfText(line.pdf)).find(line.line), std::string::npos) << line.pdf << ": " << line.line;
  }
  EXPECT_EQ(Sums("tax", "Payroll tax report"), "ok 1\n");
  // Every employee's quarter totals (the posted histories) against the checks listed,
  // and the year to date against the quarters.
  EXPECT_EQ(Sums("earnings", "Yearly earnings report"), "ok 9\n");
  // The exception report on page 1 only of its totals: the summary shows the corrected
  // quarter balanced.
  EXPECT_NE(Words(PdfText("Exception report")).find("Total 3,640.63 -273.41 -273.41 0.00"), std::string::npos)
      << PdfText("Exception report");
}

// The check register of the payroll menu: the posted payroll checks with their total,
// a check still in the journal posted first when the offer is taken, the parameters kept
// for the next run and stored with the choice in Multiple reports, and an empty range.
TEST_F(PayrollReportsRobot, CheckRegisterListsThePayrollChecksAndTheirTotal) {
  Script s = {"include " ZAN_SOURCE_DIR "/tests/scenarios/fixtures/payroll_january_checks.zan"};
  // A second check for S100 (362.37 again), left unposted.
  Append(s, {"menu Journals/Payroll...", "set 11 1/13/89", "set 14 S100", "key TAB", "set 45 1", "key TAB",
             "expect text 51 \"362.37\"", "set 17 1004", "click Save", "click Exit"});
  // Payroll checks are always listed; payables checks only when the user asks; no cash
  // account filter while the payroll defaults keep one cash account; F1 shows the
// register's help.
  Choose(s, "Display", "Check register");
  Append(s, {"expect caption \"Check Register\"", "expect checked 25", "expect disabled 25", "expect checked 26",
             "expect unchecked 24", "expect hidden 31", "expect hidden 32", "key F1",
             "expect text 12 \"Check register.\"", "key ESC", "expect caption \"Check Register\"", "click Ok",
             "expect box \"The Payroll journal needs to be posted.  Do you want to post it?\"", "answer Yes",
             "expect box \"~Payroll journal\"", "answer Yes", "expect page 2 \"~Check register\"",
             "expect page 3 \"~(All Cash Accounts)\"", "expect page 7 \"~1001\"", "expect page 10 \"~1004\"",
             "expect page 12 \"~1,836.32\"", "key ESCAPE", "expect caption \"Zantrel: PAY89\""});
  Choose(s, "Print", "Check register");
  Append(s, {"click Ok"});
  // No check from 2000 on: the empty report, then 3901.
  Choose(s, "Display", "Check register");
  Append(s, {"set 11 2000", "click Ok", "key ESCAPE", "expect box \"There are no checks within the range specified.\"",
             "answer OK"});
  // Queued: the dialog opens with the range last used, and the range typed now is the
  // one printed later.
  Append(s, {"menu \"Print/Multiple reports...\"", "select 101 \"Payroll reports\"", "set 102 1", "click Add",
             "select 0 \"Check register\"", "click Ok", "expect caption \"Check Register\"", "expect text 11 \"2000\"",
             "set 11 1002", "set 12 1003", "click Ok", "expect line 103 1 \"1 Print Payroll reports\"", "click Print",
             "expect caption \"Zantrel: PAY89\"", "expect documents 2", "menu File/Exit", "expect exit 0"});
  ASSERT_EQ(Run(s), 0) << output_;

  const std::vector<Shown> shown = {
      {"Check register", "Check # Date Payee Amount"},
      {"Check register", "1001 1- 6-89 S100 Sue Single 362.37"},
      {"Check register", "1002 1- 6-89 M200 Max Married 678.61"},
      {"Check register", "1003 1- 6-89 H300 Hal Head 432.97"},
      {"Check register", "1004 1-13-89 S100 Sue Single 362.37"},
      {"Check register", "Total 1,836.32"},
      {"Check register (2)", "1002 1- 6-89 M200 Max Married 678.61"},
      {"Check register (2)", "1003 1- 6-89 H300 Hal Head 432.97"},
      {"Check register (2)", "Total 1,111.58"},
  };
  for (const Shown& line : shown) {
    EXPECT_NE(Words(PdfText(line.pdf)).find(line.line), std::string::npos) << line.pdf << ": " << line.line;
  }
  EXPECT_EQ(Sums("register", "Check register"), "ok 1\n");
  EXPECT_EQ(Sums("register", "Check register (2)"), "ok 1\n");
  const std::string queued = PdfText("Check register (2)");
  EXPECT_EQ(queued.find("1001"), std::string::npos) << queued;
  EXPECT_EQ(queued.find("1004"), std::string::npos) << queued;
}

// Where the payroll defaults let each check choose its cash account, the register offers
// the filter: it opens on the payroll cash account, refuses an account not on the chart,
// and lists only the checks paid from the account chosen.
TEST_F(PayrollReportsRobot, CheckRegisterFiltersByCashAccountWhereChecksChooseOne) {
  Script s = {"include " ZAN_SOURCE_DIR "/tests/scenarios/fixtures/payroll_january_checks.zan"};
  Append(s, {"key ALT+M", "key A", "set 11 1010", "set 12 \"Payroll Bank\"", "click Save", "click Exit", "key ALT+M",
             "key D", "select 0 \"Payroll\"", "click Ok", "click 123", "click Ok",
             "expect caption \"Zantrel: PAY89\""});
  // The journal asks for the cash account of its checks: X400 is paid from the second.
  Append(s, {"menu Journals/Payroll...", "expect caption \"Choose a Cash Account\"", "set 90 1010", "click Ok",
             "set 11 1/13/89", "set 14 X400", "key TAB", "set 45 1", "key TAB", "set 17 1005", "click Save", "click Exit", "menu Post/Payroll", "answer Yes"});
  Choose(s, "Print", "Check register");
  Append(s, {"expect visible 31", "expect text 31 \"1000\"", "expect text 32 \"Cash\"", "set 31 9999", "click Ok",
             "expect box \"[9999] is not a legal general ledger account.\"", "answer OK", "expect focus 31",
             "set 31 \"\"", "key TAB", "expect text 32 \"<All Accounts>\"", "set 31 1010", "click Ok",
             "expect documents 1", "menu File/Exit", "expect exit 0"});
  ASSERT_EQ(Run(s), 0) << output_;
  const std::string text = Words(PdfText("Check register"));
  EXPECT_NE(text.find("(Cash Account: 1010)"), std::string::npos) << text;
  EXPECT_NE(text.find("1005 1-13-89 X400 Xia Exempt"), std::string::npos) << text;
  EXPECT_EQ(text.find("1001"), std::string::npos) << text;
  EXPECT_EQ(Sums("register", "Check register"), "ok 1\n");
}

}  // namespace
}  // namespace zan::testing
