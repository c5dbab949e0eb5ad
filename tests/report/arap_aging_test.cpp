// The aged receivables and payables, printed to PDF and read back with pdftotext: the
// columns as of several dates, payments dated after the date of report, credit memos,
// due-date aging with the generated headings, credit limits and the exception mode, a
// balance of zero, and vendors owed money shown as positive.
#include <gtest/gtest.h>

#include <filesystem>

#include "arap/aging_party.h"
#include "arap/aging_summary.h"
#include "arap/party_ledger.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "tests/report/arap_fixture.h"

namespace zan::testing {
namespace {

using arap::AgingParams;

// Starts each test with customer C1, Carter, and two invoices that are written but not yet posted.
// A test first adds its own entries and settings and then calls PostAll itself.
class AgingTest : public ArapTest {
 protected:
  void SetUp() override {
    ArapTest::SetUp();
    ASSERT_TRUE(AddCustomer("C1", "Carter"));
    // Dated one day apart, so that one date of report can put the two invoices on different sides
    // of a column's limit.
    Invoice("C1", "1001", D87(1, 29), 100.00);
    Invoice("C1", "1002", D87(1, 30), 200.00);
  }
  // The words of C1's first block line: ID, name, balance, the four columns, last payment.
  std::vector<std::string> Block(const std::string& text) { return LineWords(LineWith(text, "Carter")); }
};

// On each date 1001 has just crossed a limit while 1002 sits exactly on it. From January 29 to
// March 1 is 2 + 28 + 1 = 31 days, so 1001 has left Current; 1002, at 30 days, is still there,
// because a column includes its last day.
TEST_F(AgingTest, InvoicesMoveAcrossTheColumnsAsTheDateOfReportAdvances) {
  PostAll();
  struct Case {
    Date date;
    std::vector<std::string> columns;
    const char* age_1001;
    const char* age_1002;
  };
  const Case cases[] = {
      {D87(3, 1), {"200.00", "100.00", "0.00", "0.00"}, "31", "30"},
      {D87(3, 31), {"0.00", "200.00", "100.00", "0.00"}, "61", "60"},
      {D87(4, 30), {"0.00", "0.00", "200.00", "100.00"}, "91", "90"},
  };
  for (const Case& c : cases) {
    const std::string text = Aging(c.date);
    const auto block = Block(text);
    // Eight words are the ID, a one-word name, the balance, four columns and the last payment. The
    // ASSERT ends the test before the indexes below could run past a shorter line.
    ASSERT_EQ(block.size(), 8u) << text;
    EXPECT_EQ(block[2], "300.00");
    EXPECT_EQ(std::vector<std::string>(block.begin() + 3, block.begin() + 7), c.columns) << text;
    EXPECT_EQ(block[7], "None");
    EXPECT_EQ(LineWords(LineWith(text, "1001")).back(), c.age_1001);
    EXPECT_EQ(LineWords(LineWith(text, "1002")).back(), c.age_1002);
  }
  const std::string text = Aging(D87(3, 1));
  for (const char* heading : {"Current", "Over 30 Days", "Over 60 Days", "Over 90 Days", "Last Payment"}) {
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
}

// The same books are read as of a date after the receipt and a date before it. On March 1 invoice
// 1001 is open for 100.00 - 40.00 = 60.00 at 31 days, and 1002's 200.00 brings the balance to
// 260.00.
TEST_F(AgingTest, APaymentDatedAfterTheDateOfReportLeavesTheInvoiceOpenAsOfThatDate) {
  Receipt("C1", "R1", D87(1, 31), {{"1001", 40.00}});
  PostAll();
  AgingParams payments;
  payments.show_payments = 1;
  const std::string march = Aging(D87(3, 1), payments);
  auto block = Block(march);
  ASSERT_EQ(block.size(), 8u) << march;
  EXPECT_EQ(block[2], "260.00");
  EXPECT_EQ(block[3], "200.00");
  EXPECT_EQ(block[4], "60.00");
  EXPECT_EQ(block[7], "1-31-87");
  // With show_payments set the receipt has a line of its own, found by its number; its amount is
  // negative because it lowers what the customer owes.
  const auto check = LineWords(LineWith(march, "R1"));
  ASSERT_FALSE(check.empty()) << march;
  EXPECT_EQ(check[0], "C");
  EXPECT_EQ(check.back(), "-40.00");
  // As of 30 January the receipt has not come yet: 1001 is open for all of its 100.00 and
  // the columns add up to the balance.
  const std::string before = Aging(D87(1, 30));
  block = Block(before);
  ASSERT_EQ(block.size(), 8u) << before;
  EXPECT_EQ(block[2], "300.00");
  EXPECT_EQ(block[3], "300.00");
  const auto invoice = LineWords(LineWith(before, "1001"));
  ASSERT_GE(invoice.size(), 6u) << before;
  // The age is the last word of an invoice line, so the open amount is the word before it.
  EXPECT_EQ(invoice[invoice.size() - 2], "100.00") << before;
}

// The memo is an invoice with a negative amount, aged by its own date. At 30 days on March 1 it
// shares Current with 1002, 200.00 - 25.00 = 175.00, and 1001's 100.00 in the next column is left
// alone.
TEST_F(AgingTest, ACreditMemoLiesInCurrentAndLowersTheBalance) {
  Invoice("C1", "1003", D87(1, 30), -25.00);
  PostAll();
  const auto block = Block(Aging(D87(3, 1)));
  ASSERT_EQ(block.size(), 8u);
  EXPECT_EQ(block[2], "275.00");
  EXPECT_EQ(block[3], "175.00");
  EXPECT_EQ(block[4], "100.00");
}

// All four invoices are dated January 5, so only their due dates can separate them. The age is the
// report date less the due date: -1 stays in Current, 10 falls under Overdue, 45 under 30 Days
// Over and 200 under 60 Days Over.
TEST_F(AgingTest, DueDateAgingPutsEachInvoiceInItsColumnUnderTheGeneratedHeadings) {
  SetDefaultsByte(GeneralModule::kReceivables, receivables::kAgeBy, 1);
  ASSERT_TRUE(AddCustomer("C2", "Dover"));
  const Date report = D87(8, 31);
  Invoice("C2", "2001", D87(1, 5), 10.00, AddDays(report, 1));
  Invoice("C2", "2002", D87(1, 5), 20.00, AddDays(report, -10));
  Invoice("C2", "2003", D87(1, 5), 30.00, AddDays(report, -45));
  Invoice("C2", "2004", D87(1, 5), 40.00, AddDays(report, -200));
  PostAll();
  AgingParams only;
  // The same ID as start and end narrows the report to C2, which the last check, that Carter is
  // absent, relies on.
  arap::SetId(only.start, "C2");
  arap::SetId(only.end, "C2");
  const std::string text = Aging(report, only);
  const auto block = LineWords(LineWith(text, "Dover"));
  ASSERT_EQ(block.size(), 8u) << text;
  EXPECT_EQ(std::vector<std::string>(block.begin() + 2, block.begin() + 7),
            (std::vector<std::string>{"100.00", "10.00", "20.00", "30.00", "40.00"}));
  const std::pair<const char*, const char*> ages[] = {{"2001", "-1"}, {"2002", "10"}, {"2003", "45"}, {"2004", "200"}};
  for (const auto& [number, age] : ages) EXPECT_EQ(LineWords(LineWith(text, number)).back(), age) << number;
  for (const char* heading : {"Current", "Overdue", "30 Days Over", "60 Days Over"}) {
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
  EXPECT_EQ(text.find("Carter"), std::string::npos) << "starting customer only";
}

// Both customers owe 300.00 on invoices of the same dates and amounts, so on March 1 only their
// limits, 200.00 and 500.00, can tell them apart.
TEST_F(AgingTest, TheCreditLimitMarksTheBlockAndDecidesTheExceptionReport) {
  ASSERT_TRUE(AddCustomer("C4", "Gray"));
  Invoice("C4", "4001", D87(1, 29), 100.00);
  Invoice("C4", "4002", D87(1, 30), 200.00);
  SetCreditLimit("C1", 200.00);
  SetCreditLimit("C4", 500.00);
  PostAll();
  std::string text = Aging(D87(3, 1));
  // Carter's block comes before Gray's, so a mark ahead of this position is Carter's, and the
  // search that starts here covers Gray. If no mark were printed, find would give npos, which is
  // not less than this position, and the check would fail.
  const size_t gray = text.find("Gray");
  ASSERT_NE(gray, std::string::npos) << text;
  EXPECT_LT(text.find("(Over credit limit)"), gray) << "C1 over its 200.00";
  EXPECT_EQ(text.find("(Over credit limit)", gray), std::string::npos) << "C4 within its 500.00";
  EXPECT_NE(LineWith(text, "Limit:").find("200.00"), std::string::npos) << text;
  AgingParams exception;
  exception.exception = 1;
  text = Aging(D87(3, 1), exception);
  EXPECT_NE(text.find("Carter"), std::string::npos) << text;
  EXPECT_EQ(text.find("Gray"), std::string::npos) << text;
  // Over 90 days something lies in column 4, which the exception report always shows.
  text = Aging(D87(4, 30), exception);
  EXPECT_NE(text.find("Gray"), std::string::npos) << text;
  // Cut down to C4, which is no exception on March 1, the report has nobody left. It shows a
  // message instead, yet the run still has to end as kCompleted, which Aging checks.
  arap::SetId(exception.start, "C4");
  arap::SetId(exception.end, "C4");
  text = Aging(D87(3, 1), exception);
  EXPECT_EQ(text.find("Gray"), std::string::npos) << text;
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(), "There are no customers within the range specified.");
}

// The receipt is a prepayment tied to no invoice. 75.00 - 75.00 leaves a balance of zero, but the
// customer still gets a block, and a share of that balance would be a division by zero.
TEST_F(AgingTest, ABalanceOfZeroPrintsNoShares) {
  ASSERT_TRUE(AddCustomer("C3", "Ellis"));
  Invoice("C3", "3001", D87(1, 10), 75.00);
  Receipt("C3", "P1", D87(1, 12), {}, 75.00, true);
  PostAll();
  const std::string text = Aging(D87(1, 31));
  // These searches cover the whole text, so a customer name or heading containing "inf" or "nan"
  // would fail them too.
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  const auto block = LineWords(LineWith(text, "Ellis"));
  ASSERT_GE(block.size(), 3u) << text;
  EXPECT_EQ(block[2], "0.00");
  EXPECT_EQ(arap::ShareText(75.00, 0.0), "");
  EXPECT_EQ(arap::ShareText(1.0, 3.0), "33.33%");
}

// The purchases are stored as credits to account 2000, -500.00 and -300.00, while the report and
// the vendor record show the debt as positive. The check pays P-78 in full, so 500.00 is left, all
// of it P-77 at 11 days.
TEST_F(AgingTest, AVendorOwedMoneyShowsItAsPositiveAndItsBalance) {
  ASSERT_TRUE(AddVendor("V1", "Foundry"));
  Purchase("V1", "P-77", D87(1, 20), 500.00);
  Purchase("V1", "P-78", D87(1, 21), 300.00);
  Check("V1", "501", D87(1, 25), {{"P-78", 300.00}});
  PostAll();
  const std::string text = Aging(D87(1, 31), {}, arap::Payables());
  const auto block = LineWords(LineWith(text, "Foundry"));
  ASSERT_EQ(block.size(), 8u) << text;
  EXPECT_EQ(block[2], "500.00");
  EXPECT_EQ(block[3], "500.00");
  EXPECT_DOUBLE_EQ(LoadAmount(VendorRecord("V1").data() + party::kBalance), 500.00);
  EXPECT_NE(text.find("Aged Accounts Payable"), std::string::npos);
}

TEST_F(AgingTest, MultipleReceivablesAccountsEndWithTheAccountSummary) {
  ASSERT_TRUE(AddAccount("1150", "Trade Receivables"));
  SetDefaultsByte(GeneralModule::kReceivables, receivables::kMultipleReceivables, 1);
  // Built by hand because Invoice books each sale to 1100. The due date therefore has to be stored
  // here as well.
  JournalEntry e = NewEntry(JournalKind::kSales, D87(1, 30), "C1", "1004", "1150", 50.00);
  AddLine(e, "4000", -50.00);
  StoreDate(D87(1, 30), e.bytes.data() + journal::kSalesDateDue);
  ASSERT_TRUE(WriteEntry(e));
  PostAll();
  const std::string text = Aging(D87(3, 1));
  const size_t summary = text.find("Receivables Account Summary");
  ASSERT_NE(summary, std::string::npos) << text;
  // LineWith takes the first match, so the text is cut to the summary to keep earlier lines of the
  // report from matching.
  const std::string part = text.substr(summary);
  EXPECT_EQ(LineWords(LineWith(part, "1100")).back(), "300.00") << part;
  EXPECT_EQ(LineWords(LineWith(part, "Trade Receivables")),
            (std::vector<std::string>{"1150", "Trade", "Receivables", "50.00"}));
  EXPECT_EQ(LineWords(LineWith(part, "Total Receivables")).back(), "350.00");
}

TEST_F(AgingTest, AMissingFileIsReportedAndNothingIsWritten) {
  PostAll();
  // Taken after posting, which changes the books itself, so that a difference could come only from
  // the reports.
  const CompanyState before = TakeCompanyState();
  (void)Aging(D87(3, 1));
  arap::LedgerParams ledgers;
  ledgers.date_of_report = D87(3, 1);
  ledgers.earliest = D87(1, 1);
  arap::SetEndId(ledgers.end, "");
  EXPECT_EQ(arap::PrintLedgers(0, Destination::kPrinter, arap::Receivables(), ledgers), ReportOutcome::kCompleted);
  (void)TakePrinted();
  EXPECT_EQ(TakeCompanyState(), before) << "reports read the books only";
  std::filesystem::remove(folder_ / "drive" / "JOURNAL.DAT");
  const size_t shown = texts_.size();
  arap::AgingParams all;
  all.date_of_report = D87(3, 1);
  arap::SetEndId(all.end, "");
  // Called directly because the Aging helper expects kCompleted.
  EXPECT_EQ(arap::PrintAging(0, Destination::kPrinter, arap::Receivables(), all), ReportOutcome::kCancelled);
  EXPECT_EQ(arap::PrintLedgers(0, Destination::kPrinter, arap::Receivables(), ledgers), ReportOutcome::kCancelled);
  // The PDFs of the earlier runs have been removed by TakePrinted, so a file found here would come
  // from a cancelled run.
  EXPECT_TRUE(PrintedFiles().empty());
  EXPECT_GE(texts_.size(), shown + 2) << "the data-access layer says why";
}

// IDs and names run in opposite directions, Abbot being C8 and Carter C1, so Abbot coming first
// shows the order is by name. As a whole "Carter" sorts after "C", but over the one letter of the
// ending text they are equal and Carter is included.
TEST_F(AgingTest, ByNameTheEndingTextIsComparedOverItsLength) {
  ASSERT_TRUE(AddCustomer("C7", "Dover"));
  ASSERT_TRUE(AddCustomer("C8", "Abbot"));
  Invoice("C7", "7001", D87(1, 20), 10.00);
  Invoice("C8", "8001", D87(1, 20), 20.00);
  PostAll();
  AgingParams by_name;
  by_name.order = arap::Order::kByName;
  arap::SetId(by_name.start, "A");
  arap::SetId(by_name.end, "C");
  const std::string text = Aging(D87(1, 31), by_name);
  const size_t abbot = text.find("Abbot");
  ASSERT_NE(abbot, std::string::npos) << text;
  EXPECT_LT(abbot, text.find("Carter")) << "in name order";
  EXPECT_EQ(text.find("Dover"), std::string::npos) << text;
}

// The last slot ends at 3.0, so three of the 27 accounts share it, while the second A1 still finds
// its own slot and makes it 2.0. Nothing is lost: 2.0 + 23 × 1.0 + 3.0 = 28.0, one for each Add.
TEST_F(AgingTest, TheTwentySixthAccountIsSummedIntoOthers) {
  arap::AccountSummary summary;
  for (int i = 1; i <= 27; ++i) summary.Add("A" + std::to_string(i), 1.0);
  summary.Add("A1", 1.0);
  ASSERT_EQ(summary.accounts().size(), arap::kSummaryAccounts);
  EXPECT_TRUE(summary.has_others());
  EXPECT_DOUBLE_EQ(summary.accounts().front().second, 2.0);
  EXPECT_DOUBLE_EQ(summary.accounts().back().second, 3.0);
}

}  // namespace
}  // namespace zan::testing
