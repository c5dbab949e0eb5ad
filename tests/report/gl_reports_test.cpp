// The general ledger reports printed to the PDF printer and read back with pdftotext: the
// trial balance and the ledgers of a small posted book, the printed flags (set only by a
// complete, printed, uncancelled ledger), the faults mended (the discount account's lines,
// a large credit balance keeping its sign, an unreadable sort entry cancelling the ledger),
// and the figures of a random book against ledger-cli.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "company/periods.h"
#include "foundation/date_text.h"
#include "journal/posting.h"
#include "report/gl_reports.h"
#include "report/gl_reports_internal.h"
#include "shell/app_state.h"
#include "tests/report/company_report_fixture.h"
#include "tests/support/company_files.h"
#include "tests/support/posted_book.h"
#include "tests/support/posting_books.h"
#include "tests/support/posting_generator.h"

namespace zan::testing {
namespace {

class GlReportsTest : public CompanyReportTest {
 protected:
  // A range left at its defaults sets no limit, and a ledger printed with it counts as complete:
  // it is not marked "(Partial)" and may change the printed flags.
  static LedgerRange Everything() { return LedgerRange{}; }
};

TEST_F(GlReportsTest, TrialBalanceOfThePostedBookWithItsBalancesAligned) {
  ASSERT_TRUE(WriteSampleBook());
  ASSERT_EQ(PrintTrialBalance(0, Destination::kPrinter), ReportOutcome::kCompleted);
  // Balances are kept as printed text, so commas, signs and decimals are compared too, and an
  // unexpected account line makes the maps differ.
  std::map<std::string, std::string> balance;
  const std::string text = Printed();
  for (const std::string& line : Lines(text)) {
    const auto t = Tokens(line);
    // An account line is one whose first word has four characters and starts with a digit; its
    // last word is the balance. "1000 Cash 5,098.00" gives 5,098.00 under 1000, however many words
    // the description has.
    if (t.size() >= 2 && (t[0].size() == 4 && std::isdigit(static_cast<unsigned char>(t[0][0])))) balance[t[0]] = t.back();
    if (line.find("Trial Balance:") != std::string::npos) balance["total"] = t.back();
  }
  EXPECT_EQ(balance, (std::map<std::string, std::string>{{"1000", "5,098.00"},
                                                        {"1200", "0.00"},
                                                        {"3900", "-5,000.00"},
                                                        {"4000", "-100.00"},
                                                        {"4100", "2.00"},
                                                        {"total", "0.00"}}))
      << text;
  EXPECT_NE(text.find("As of: January 31, 1987"), std::string::npos) << text;
  // The balances end at one x, under the right end of "Balance".
  double right = -1;
  // Nothing is measured until a word "Balance" has set the right edge. The title contains that
  // word as well, but the column heading comes after it and replaces the value before the first
  // amount.
  int aligned = 0;
  for (const PdfWord& w : Words(PrintedFiles().front())) {
    if (w.text == "Balance") right = w.x_max;
    if (right > 0 && w.text.find(".00") != std::string::npos) {
      EXPECT_NEAR(w.x_max, right, 0.5) << w.text;
      ++aligned;
    }
  }
  // Five accounts and the total. Without the count the loop would also pass if it found no amounts
  // at all.
  EXPECT_EQ(aligned, 6);
}

TEST_F(GlReportsTest, TheLedgerListsTheDiscountAccountAndEveryAccountFoots) {
  ASSERT_TRUE(WriteSampleBook());
  ASSERT_NE(PostedPeriods() & ledger::PeriodBit(15), 0);
  ASSERT_EQ(PrintGeneralLedger(0, Destination::kPrinter, LedgerKind::kCurrent, Everything()), ReportOutcome::kCompleted);
  const std::string text = Printed();
  // The sample receipt of January 20 settles an invoice of 100.00 with 2.00 of discount, so 98.00
  // reaches Cash. The discount account must show that line and foot: 0.00 at the start, plus 2.00
  // of debits, less 0.00 of credits, is 2.00 at the end.
  const auto discounts = Section(text, "4100");
  EXPECT_TRUE(Has(discounts, {"Cash rec.", "Jan 20, 1987", "501", "2.00"})) << text;
  EXPECT_TRUE(Has(discounts, {"Balance at: January 1, 1987", "$", " 0.00"})) << text;
  EXPECT_TRUE(Has(discounts, {"Balance at: January 31, 1987", "$", " 2.00"})) << text;
  EXPECT_TRUE(Has(discounts, {"Current Period Change", "2.00", "0.00", "2.00"})) << text;
  // Receivables: the invoice's debit and the receipt's credit.
  const auto receivables = Section(text, "1200");
  EXPECT_TRUE(Has(receivables, {"Sales jo.", "Jan 15, 1987", "1001", "100.00"})) << text;
  EXPECT_TRUE(Has(receivables, {"Current Period Change", "100.00", "100.00", "0.00"})) << text;
  EXPECT_EQ(text.find("(Partial)"), std::string::npos);
  // Printed over the whole range: the period's posted bit is cleared; the historical flag is not set.
  EXPECT_EQ(PostedPeriods() & ledger::PeriodBit(15), 0);
  EXPECT_EQ(LedgerRecord()[ledger::kHistoricalPrinted], 0);
}

// Several ledgers are printed from one book, and the flags carry over from one to the next, so the
// order of the blocks matters: the limited ranges come before the yearly ledger that sets the
// historical flag.
TEST_F(GlReportsTest, RangesMasksAndTheYearlyLedger) {
  ASSERT_TRUE(WriteSampleBook());
  ASSERT_TRUE(AddAccount("10001", "Cash, second bank"));
  ASSERT_TRUE(AddAccount("2000-10", "Payables dept 10"));
  ASSERT_TRUE(AddAccount("2000-20", "Payables dept 20"));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan20, "", "GJ2", "10001", 10.00)));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan20, "", "GJ2", "2000-10", -10.00)));
  ASSERT_TRUE(PostWaitingJournals());
  // Taken after posting and before the first ledger, as the value a partial ledger must leave
  // unchanged.
  const uint16_t posted = PostedPeriods();

  // "Starting Account only" on 1000 while 10001 has entries: 1000 alone, "(Partial)", no flag.
  LedgerRange only{"1000", "1000", ""};
  ASSERT_EQ(PrintGeneralLedger(0, Destination::kPrinter, LedgerKind::kCurrent, only), ReportOutcome::kCompleted);
  std::string text = Printed();
  EXPECT_NE(text.find("(Partial)"), std::string::npos);
  EXPECT_FALSE(Section(text, "1000").empty()) << text;
  EXPECT_TRUE(Section(text, "10001").empty()) << text;
  EXPECT_EQ(PostedPeriods(), posted);

  // The bounds let everything through: the start is empty, and '~' sorts after digits, letters and
  // the hyphen. The mask alone selects, four characters of any kind and then "-10": 2000-10 fits,
  // 2000-20 ends differently and 1000 has no such ending.
  LedgerRange masked{"", std::string(10, '~'), "****-10"};
  ASSERT_EQ(PrintGeneralLedger(0, Destination::kPrinter, LedgerKind::kCurrent, masked), ReportOutcome::kCompleted);
  text = Printed();
  EXPECT_TRUE(Has(Section(text, "2000-10"), {"Journal", "10.00"}) || Has(Section(text, "2000-10"), {"General.", "10.00"}))
      << text;
  for (const char* other : {"1000", "10001", "2000-20", "4100"}) EXPECT_TRUE(Section(text, other).empty()) << other;

  // No account at or after the start: 3600, no report.
  texts_.clear();
  // 9000 lies above the highest account, 4100. The empty range is found before a document is made,
  // so there is one message and no PDF.
  ASSERT_EQ(PrintGeneralLedger(0, Destination::kPrinter, LedgerKind::kCurrent, LedgerRange{"9000"}),
            ReportOutcome::kCancelled);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_NE(texts_[0].find("no accounts within the range"), std::string::npos);
  EXPECT_TRUE(Printed().empty());

  // The yearly ledger over the whole range sets the historical flag after the printed one.
  ASSERT_EQ(LedgerRecord()[ledger::kHistoricalPrinted], 0);
  // The flag was still 0 just before, so neither limited ledger had set it.
  ASSERT_EQ(PrintGeneralLedger(0, Destination::kPrinter, LedgerKind::kHistorical, Everything()),
            ReportOutcome::kCompleted);
  text = Printed();
  EXPECT_NE(text.find("Yearly General Ledger"), std::string::npos);
  EXPECT_EQ(LedgerRecord()[ledger::kHistoricalPrinted], 1);
  EXPECT_EQ(PostedPeriods() & ledger::PeriodBit(15), 0);
}

// A wide amount must not lose its minus sign for want of room. The closing credit of 3900 is the
// sample's 5,000.00 plus 12,345,678.90, that is -12,350,678.90.
TEST_F(GlReportsTest, ACreditBalanceOfTenMillionKeepsItsSign) {
  ASSERT_TRUE(WriteSampleBook());
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan20, "", "BIG", "1000", 12345678.90)));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan20, "", "BIG", "3900", -12345678.90)));
  ASSERT_TRUE(PostWaitingJournals());
  ASSERT_EQ(PrintGeneralLedger(0, Destination::kPrinter, LedgerKind::kCurrent, LedgerRange{"3900", "3900"}),
            ReportOutcome::kCompleted);
  const auto equity = Section(Printed(), "3900");
  EXPECT_TRUE(Has(equity, {"Balance at: January 31, 1987", "-12,350,678.90"})) << ::testing::PrintToString(equity);
  // A lost sign would leave the bare figure right after the dollar sign, which the search above
  // for the signed amount could not tell apart from a missing line.
  EXPECT_FALSE(Has(equity, {"$12,350,678.90"}));
  EXPECT_TRUE(Has(equity, {"Balance at: January 1, 1987", "$", " 0.00"}));
}

TEST_F(GlReportsTest, AnEntryThatCannotBeReadCancelsTheLedgerAndLeavesTheFlags) {
  ASSERT_TRUE(WriteSampleBook());
  // The whole record is kept, so the comparison at the end catches a change to any flag, not just
  // to the posted bit.
  const GeneralRecord ledger = LedgerRecord();
  const LedgerDates dates = DatesOfLedger(ledger, LedgerKind::kCurrent);
  SortHandle sort = 0;
  // The sort must be built while the real journal is still open, so that it holds entries which
  // the journal put in its place cannot supply. The dates are those of the current ledger, as the
  // report would use them.
  ASSERT_TRUE(BuildAccountSort(0, &sort, {"", 0, std::string(10, '~'), 10, ""}, dates.from, dates.to));
  // The journal the report reads is now one without those entries (as after another
  // copy's purge): a journal of another folder, held in the journal's slot.
  WORD& journal = App().data_file_handles[static_cast<size_t>(DataFile::kJournal)];
  DbClose(&journal);
  ASSERT_EQ(dos::MakeDirectory("C:\\OTHER"), dos::DosError::kOk);
  // CreateJournalFile takes no path, so the current folder decides where the empty journal is
  // made. The folder is set back to ACME before the report runs, and the other journal is opened
  // by its full path.
  ASSERT_EQ(dos::ChangeDirectory("C:\\OTHER"), dos::DosError::kOk);
  ASSERT_TRUE(CreateJournalFile());
  ASSERT_EQ(dos::ChangeDirectory("C:\\ZAN\\ACME"), dos::DosError::kOk);
  ASSERT_TRUE(DbOpen(&journal, "C:\\OTHER\\JOURNAL.DAT", OpenMode::kShared));
  texts_.clear();
  // Called below PrintGeneralLedger because it accepts a sort already built. It takes the sort
  // over: even when cancelled it sets the handle to 0, and no ~SRT file may be left.
  EXPECT_EQ(ProduceGeneralLedger(0, Destination::kPrinter, LedgerKind::kCurrent, Everything(), &sort),
            ReportOutcome::kCancelled);
  EXPECT_EQ(sort, 0);
  ASSERT_EQ(texts_.size(), 1u) << ::testing::PrintToString(texts_);
  EXPECT_NE(texts_[0].find("could not be read"), std::string::npos);
  EXPECT_TRUE(PrintedFiles().empty());
  EXPECT_EQ(LedgerRecord(), ledger);
  for (const std::string& left : LeftOvers()) EXPECT_EQ(left.find("~SRT"), std::string::npos) << left;
}

TEST_F(GlReportsTest, TheOfferToPostComesFirstAndCancelStopsTheReport) {
  ASSERT_TRUE(WriteSampleBook(SalesPosted::kNo));
  texts_.clear();
  // The answers are given in turn to the boxes the report shows. Cancel needs just one, and the
  // single text below shows that no second message follows.
  answers_ = {IDCANCEL};
  EXPECT_EQ(PrintTrialBalance(0, Destination::kPrinter), ReportOutcome::kCancelled);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_NE(texts_[0].find("Sales journal"), std::string::npos) << texts_[0];
  EXPECT_TRUE(Printed().empty());
  // No goes on without posting: the invoice is not in the balances yet.
  answers_ = {IDNO};
  ASSERT_EQ(PrintTrialBalance(0, Destination::kPrinter), ReportOutcome::kCompleted);
  EXPECT_NE(Printed().find("-100.00"), std::string::npos);  // 1200 after the receipt alone
  // Yes posts it first (the confirmation answered Yes too).
  answers_ = {IDYES, IDYES};
  ASSERT_EQ(PrintTrialBalance(0, Destination::kPrinter), ReportOutcome::kCompleted);
  // The printed text cannot prove the posting, since -100.00 stands in both reports: against 1200
  // before it and against 4000 after it. The count of unposted sales entries at zero does.
  EXPECT_EQ(LedgerRecord()[ledger::CurrentPeriodUnposted(3)], 0);
  EXPECT_NE(Printed().find("-100.00"), std::string::npos);  // now 4000
}

// The periods are set but no account is added, so both trial balances must stop before they make a
// document.
TEST_F(GlReportsTest, AnEmptyChartGivesNoTrialBalance) {
  ASSERT_TRUE(SetPeriods1987());
  EXPECT_EQ(PrintTrialBalance(0, Destination::kPrinter), ReportOutcome::kCancelled);
  EXPECT_EQ(PrintWorkingTrialBalance(0, Destination::kPrinter), ReportOutcome::kCancelled);
  EXPECT_TRUE(PrintedFiles().empty());
}

TEST_F(GlReportsTest, WorkingTrialBalanceSeparatorsAndTotals) {
  ASSERT_TRUE(WriteSampleBook());
  ASSERT_EQ(PrintWorkingTrialBalance(0, Destination::kPrinter), ReportOutcome::kCompleted);
  const std::string text = Printed();
  // December 31, 1986 is the day before the year begins and heads the opening balances. Cash
  // therefore shows 0.00 there and 5,098.00 now.
  EXPECT_NE(text.find(ShortDateText(MakeDate(12, 31, 1986))), std::string::npos) << text;
  EXPECT_NE(text.find("Adjustments"), std::string::npos);
  EXPECT_TRUE(Has(Lines(text), {"Trial Balance:", "0.00", "0.00"})) << text;
  EXPECT_TRUE(Has(Lines(text), {"Cash", "0.00", "5,098.00"})) << text;
  // Every row of the worksheet carries its five separators.
  int rows = 0;
  for (const std::string& line : Lines(text)) {
    if (line.find('|') == std::string::npos) continue;
    ++rows;
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 5) << line;
  }
  // A lower limit on the separated lines, so that the check inside the loop cannot pass on a page
  // that has none.
  EXPECT_GE(rows, 3 * 5 + 1);
}

// ---- the figures of a random book against ledger-cli ---------------------------------------

bool LedgerInstalled() { return std::system("ledger --version >/dev/null 2>&1") == 0; }

// The format prints the account, a tab and the bare quantity. Lines without a tab, such as error
// messages brought in by 2>&1, are skipped, so a command that fails gives an empty map rather than
// wrong figures.
std::map<std::string, double> LedgerCli(const std::string& file, const std::string& arguments) {
  std::map<std::string, double> balances;
  const std::string command = "ledger -f '" + file + "' bal --flat --no-total " + arguments +
                              " --format '%(account)\\t%(quantity(display_total))\\n' 2>&1";
  for (const std::string& line : Lines(CommandOutput(command))) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) balances[line.substr(0, tab)] = std::strtod(line.c_str() + tab + 1, nullptr);
  }
  return balances;
}

// ledger-cli leaves accounts with a zero balance out of its list, so a missing name counts as 0.
double Get(const std::map<std::string, double>& m, const std::string& key) {
  const auto it = m.find(key);
  return it == m.end() ? 0 : it->second;
}

TEST_F(GlReportsTest, TrialBalanceAndLedgerTotalsAgreeWithLedgerCli) {
  if (!LedgerInstalled()) GTEST_SKIP() << "ledger-cli is not installed (scripts/setup.sh installs Debian's ledger)";
  BookShape shape;
  // Period 15 is January 1987, so 14 + n is the n-th month. The dates given to ledger-cli below
  // need March, n = 3 and period 17, to be the current period.
  ASSERT_TRUE(SetPeriods1987(static_cast<uint16_t>(14 + shape.periods)));
  GeneratedBooks books;
  ASSERT_TRUE(GenerateBooks(shape, &books));
  ASSERT_TRUE(PostWaitingJournals());
  const std::string file = (folder_ / "books.ledger").string();
  // The unnamed stream is closed at the end of this statement, so the text is complete on disk
  // before ledger-cli reads it.
  std::ofstream(file) << books.ledger_text;
  const std::set<std::string> accounts(books.accounts.begin(), books.accounts.end());

  ASSERT_EQ(PrintTrialBalance(0, Destination::kPrinter), ReportOutcome::kCompleted);
  std::map<std::string, double> trial;
  for (const std::string& line : Lines(Printed())) {
    const auto t = Tokens(line);
    if (t.size() >= 2 && accounts.count(t[0]) != 0) trial[t[0]] = Number(t.back());
  }
  // The end date of ledger-cli is exclusive: April 1 takes in everything up to March 31.
  const auto balances = LedgerCli(file, "-e 1987/04/01");
  // Every account must have its own line, even at zero. This comes before the loop because
  // trial[a] would quietly add a missing account as 0.
  ASSERT_EQ(trial.size(), accounts.size());
  for (const std::string& a : accounts) EXPECT_NEAR(trial[a], Get(balances, "A" + a), 0.005) << a;

  // The current period's (March) debits and credits of every account.
  ASSERT_EQ(PrintGeneralLedger(0, Destination::kPrinter, LedgerKind::kCurrent, LedgerRange{}),
            ReportOutcome::kCompleted);
  std::map<std::string, std::pair<double, double>> totals;
  std::string current;
  for (const std::string& line : Lines(Printed())) {
    const auto t = Tokens(line);
    if (t.empty()) continue;
    if (accounts.count(t[0]) != 0 && line.find("Balance") == std::string::npos) current = t[0];
    if (line.find("Current Period Change") != std::string::npos && t.size() >= 6) {
      // The words "Current Period Change" are t[0] to t[2], followed by debits, credits and net,
      // hence at least six words. The line does not name its account, so current carries the
      // number from the heading above it.
      totals[current] = {Number(t[3]), Number(t[4])};
      // The change line's net is its debits less its credits.
      EXPECT_NEAR(Number(t[5]), Number(t[3]) - Number(t[4]), 0.005) << line;
    }
  }
  const std::string march = "-b 1987/03/01 -e 1987/04/01";
  // -l filters the single postings before they are summed, so debits and credits come out as
  // separate totals instead of one net figure.
  const auto debits = LedgerCli(file, march + " -l 'amount > 0'");
  const auto credits = LedgerCli(file, march + " -l 'amount < 0'");
  int compared = 0;
  for (const std::string& a : accounts) {
    EXPECT_NEAR(totals[a].first, Get(debits, "A" + a), 0.005) << a;
    // The report prints credits as positive amounts while ledger-cli gives them as negative ones,
    // hence the minus.
    EXPECT_NEAR(-totals[a].second, Get(credits, "A" + a), 0.005) << a;
    compared += totals.count(a) != 0 ? 1 : 0;
  }
  EXPECT_GT(compared, static_cast<int>(accounts.size()) / 2);
  std::printf("[ oracle   ] %d entries, %zu accounts, %d ledgers with entries compared\n", books.entries,
              accounts.size(), compared);
}

}  // namespace
}  // namespace zan::testing
