// The general ledger reports and the journal report as a user runs them: the program,
// driven by robot scripts, on ACME made with File/New and the default periods of 1987,
// holding the posted book of tests/support/posted_book.h (written between the runs).
// Display shows the report window (its pages read as lines, saved as PNG); Print writes a
// PDF that is read back with pdftotext. The printed flags and masks are read from
// GENERAL.DAT after each run.
#include <gtest/gtest.h>

#include <filesystem>

#include "company/periods.h"
#include "platform/robot/robot_process.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/report/report_fixture.h"
#include "tests/support/posted_book.h"
#include "tests/support/posting_books.h"
#include "tests/support/robot_company.h"

namespace zan::testing {
namespace {

namespace fs = std::filesystem;

// Each Run is a whole session of the program, so the scripts that work on the book begin with
// these steps and end with kExit. The caption check makes a failed opening show up here rather
// than in a later step.
const Script kOpenAcme = {"menu File/Open...", "select 3 ACME", "key ENTER", "expect caption \"Zantrel: ACME\""};
const Script kExit = {"menu File/Exit", "expect exit 0"};


// Builds the four steps common to the report choosers and adds the quotes itself, so arguments
// come without them: "Print/Journals...", "Print Journals", "Sales journal" ends in select 0
// "Sales journal" and click Ok. Whatever follows Ok (a range box, the report window, an offer to
// post) is left to the caller's script.
Script Choose(const char* menu, const char* caption, const char* item) {
  return {std::string("menu \"") + menu + "\"", std::string("expect caption \"") + caption + "\"",
          std::string("select 0 \"") + item + "\"", "click Ok"};
}

// The tests take turns with the program on the same company files: the test writes and posts
// entries directly, a Run works on them in the program, and the test then reads back flags and
// PDFs.
class GlReportsRobotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = robot::MakeFolders("glreports");
    ASSERT_EQ(Run({"menu File/New...", "set 4 \"Acme Tools\"", "set 3 \"acme\"", "key ENTER",
                   "expect box \"Copy the basic information from another company\"", "answer No",
                   "expect caption \"Set up the basic general ledger dates\"", "click 1",
                   "expect caption \"Zantrel: ACME\"", "menu File/Exit", "expect exit 0"}),
              0)
        << output_;
    // Comes after the run because ACME exists only once File/New has made it. The presenter handed
    // back is kept for TearDown to restore.
    previous_presenter_ = ReachCompanyFiles(folders_, "C:\\ZAN\\ACME");
  }

  void TearDown() override {
    LeaveCompanyFiles(previous_presenter_);
    // With ZAN_KEEP_SNAPSHOTS naming a folder, the PNGs and PDFs are copied there before
    // RemoveFolders deletes them. Files of one name overwrite each other: two tests print "TOV -
    // General Ledger.pdf", and the later one stays.
    if (const char* keep = std::getenv("ZAN_KEEP_SNAPSHOTS")) {
      for (const auto& f : fs::directory_iterator(folders_.work)) {
        if (f.path().extension() == ".png") fs::copy_file(f.path(), fs::path(keep) / f.path().filename(), fs::copy_options::overwrite_existing);
      }
      // A test that prints nothing may have no PRINT folder; with the error code the iterator is
      // then simply at its end instead of throwing.
      std::error_code none;
      for (const auto& f : fs::recursive_directory_iterator(fs::path(folders_.root) / "PRINT", none)) {
        if (f.path().extension() == ".pdf") fs::copy_file(f.path(), fs::path(keep) / f.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
    robot::RemoveFolders(folders_);
  }

  // Closes the data files this process holds before the program opens the same ones. The program's
  // output goes to output_, which the assertions add to their failure message.
  int Run(const Script& script) {
    DbCloseAllFiles();
    return RunScript(folders_, script, &output_);
  }

  // The file name is the document name the program gives, "TOV - " and the report's title. -layout
  // keeps the columns apart by spaces, so a search for "1000         Cash" can match, and 2>&1
  // puts an error of pdftotext into the text that a failing check shows.
  std::string PrintedText(const std::string& title) const {
    const fs::path pdf = fs::path(folders_.root) / "PRINT" / ("TOV - " + title + ".pdf");
    return CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>&1");
  }

  // Asks for the record on each call instead of keeping a copy, so that a check after a Run sees
  // what that run left.
  static uint16_t Word(int offset) { return GetGeneralWord(LedgerRecord(), offset); }

  robot::ProgramFolders folders_;
  std::string output_;
  MessageBoxPresenter previous_presenter_;
};

TEST_F(GlReportsRobotTest, TrialBalanceAndGeneralLedgerOnTheScreenAndOnPaper) {
  ASSERT_TRUE(WriteSampleBook());
  // Posting must have set the bit, or the check after printing that it is clear would prove
  // nothing.
  ASSERT_NE(Word(ledger::kPostedPeriods) & ledger::PeriodBit(15), 0);
  // Both reports are shown in one session. Debits are positive and credits negative, so the
  // accounts foot to zero: 5,098.00 - 5,000.00 - 100.00 + 2.00 = 0.00.
  ASSERT_EQ(Run(Join({kOpenAcme, Choose("Display/General ledger reports...", "Display General ledger reports", "Trial Balance"),
                      {"expect page 1 \"Acme Tools\"", "expect page 2 \"Trial Balance\"",
                       "expect page 3 \"As of: January 31, 1987\"",
                       "expect page 5 \"Account ID   Description                              Balance\"",
                       "expect page 7 \"1000         Cash                                    5,098.00\"",
                       "expect page 8 \"1200         Receivables                                 0.00\"",
                       "expect page 9 \"3900         Retained earnings                      -5,000.00\"",
                       "expect page 10 \"4000         Sales                                    -100.00\"",
                       "expect page 11 \"4100         Discounts allowed                           2.00\"",
                       "expect page 12 \"~---------------\"",
                       "expect page 13 \"~Trial Balance:\"", "snapshot gl_trial_balance.png",
                       "key ESCAPE"},
                      Choose("Display/General ledger reports...", "Display General ledger reports", "General Ledger"),
                      {"expect caption \"Display General Ledger - Current\"", "click Ok",
                       "expect page 3 \"January 31, 1987\"", "expect page 5 \"~Journal    Date          Ref\"",
                       "expect page 7 \"~1000         Cash\"", "expect page 8 \"~Balance at: January 1, 1987\"",
                       "snapshot gl_general_ledger.png", "key ESCAPE"},
                      kExit})),
            0)
      << output_;
  // Shown on the screen only: no flag changes.
  EXPECT_NE(Word(ledger::kPostedPeriods) & ledger::PeriodBit(15), 0);

  // Printing has a session of its own so that the flag can be read between showing and printing.
  // Here Ok leads straight back to the main window, with one document made.
  ASSERT_EQ(Run(Join({kOpenAcme, Choose("Print/General ledger reports...", "Print General ledger reports", "General Ledger"),
                      {"expect caption \"Print General Ledger - Current\"", "click Ok", "expect caption \"Zantrel: ACME\"",
                       "expect documents 1", "expect document 1 \"TOV - General Ledger\""},
                      kExit})),
            0)
      << output_;
  const std::string ledger = PrintedText("General Ledger");
  EXPECT_NE(ledger.find("4100         Discounts allowed"), std::string::npos) << ledger;
  EXPECT_NE(ledger.find("Balance at: January 31, 1987"), std::string::npos) << ledger;
  EXPECT_EQ(Word(ledger::kPostedPeriods) & ledger::PeriodBit(15), 0);
}

TEST_F(GlReportsRobotTest, StartingAccountOnlyThenTheYearlyLedgerSetsTheHistoricalFlag) {
  ASSERT_TRUE(WriteSampleBook());
  // The new number begins with the digits of 1000, so a range that compared just the leading
  // characters would wrongly take it in. The two GJ2 lines, 10.00 and -10.00, keep the book in
  // balance.
  ASSERT_TRUE(AddAccount("10001", "Second bank"));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan20, "", "GJ2", "10001", 10.00)));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan20, "", "GJ2", "3900", -10.00)));
  ASSERT_TRUE(PostWaitingJournals());
  // Read after the last posting, so that a difference found later comes from the reports alone.
  const uint16_t posted = Word(ledger::kPostedPeriods);
  // The range box is answered with button 3, not Ok, after 1000 is entered: that gives the ledger
  // of the starting account alone. The yearly ledger follows in the same session, hence two
  // documents.
  ASSERT_EQ(Run(Join({kOpenAcme, Choose("Print/General ledger reports...", "Print General ledger reports", "General Ledger"),
                      {"set 10 1000", "click 3", "expect caption \"Zantrel: ACME\""},
                      Choose("Print/General ledger reports...", "Print General ledger reports", "Yearly General Ledger"),
                      {"expect caption \"Print General Ledger - Historical\"", "click Ok", "expect caption \"Zantrel: ACME\"",
                       "expect documents 2"},
                      kExit})),
            0)
      << output_;
  const std::string partial = PrintedText("General Ledger");
  EXPECT_NE(partial.find("(Partial)"), std::string::npos) << partial;
  EXPECT_NE(partial.find("1000         Cash"), std::string::npos) << partial;
  EXPECT_EQ(partial.find("10001"), std::string::npos) << partial;
  EXPECT_EQ(LedgerRecord()[ledger::kHistoricalPrinted], 1);
  // Comparing the whole word shows that bit 15 was cleared and the bits of the other periods were
  // left as they were.
  EXPECT_EQ(Word(ledger::kPostedPeriods), posted & ~ledger::PeriodBit(15));
  EXPECT_NE(PrintedText("Yearly General Ledger").find("10001"), std::string::npos);
}

TEST_F(GlReportsRobotTest, TheOfferToPostComesFirstAndTheSalesJournalPrintedClearsItsBit) {
  ASSERT_TRUE(WriteSampleBook(SalesPosted::kNo));
  // Cancel at the offer ends the report with no document. The sales journal is then shown in the
  // same session with no box to answer: it does not need its entries posted.
  ASSERT_EQ(Run(Join({kOpenAcme, Choose("Print/General ledger reports...", "Print General ledger reports", "Trial Balance"),
                      {"expect box \"The Sales journal needs to be posted.  Do you want to post it?\"", "answer Cancel",
                       "expect caption \"Zantrel: ACME\"", "expect documents 0"},
                      Choose("Display/Journals...", "Display Journals", "Sales journal"),
                      {"expect page 2 \"Sales journal\"", "expect page 3 \"For the period ending January 31, 1987\"",
                       "expect page 6 \"~Date     Invoice   Account #\"", "snapshot journal_sales.png", "key ESCAPE"},
                      kExit})),
            0)
      << output_;
  EXPECT_NE(Word(ledger::PeriodMask(3)) & ledger::PeriodBit(15), 0);  // Display leaves it
  ASSERT_EQ(Run(Join({kOpenAcme, Choose("Print/Journals...", "Print Journals", "Sales journal"),
                      {"expect caption \"Zantrel: ACME\"", "expect documents 1"}, kExit})),
            0)
      << output_;
  // The word at PeriodMask(3) belongs to the sales journal. Printing clears its bit although the
  // invoice is still unposted, so printed and posted are kept apart.
  EXPECT_EQ(Word(ledger::PeriodMask(3)) & ledger::PeriodBit(15), 0);
  const std::string journal = PrintedText("Sales journal");
  EXPECT_NE(journal.find("Item: WIDGET"), std::string::npos) << journal;
  // Permanent data lists: the chart of accounts.
  ASSERT_EQ(Run(Join({kOpenAcme, Choose("Display/Permanent data lists...", "Display Permanent data lists", "Chart of Accounts"),
                      {"expect page 6 \"1000         Cash\"", "key ESCAPE"}, kExit})),
            0)
      << output_;
}

}  // namespace
}  // namespace zan::testing
