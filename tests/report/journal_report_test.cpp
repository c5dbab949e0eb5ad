// The journal report printed and read back: the period's entries posted or not, each
// kind's lines, group totals by reference, the totals and balance, the journal's
// period-mask bit cleared by printing (and by an empty journal, with 3200), and a payroll
// line's hours shown but kept out of the money totals.
#include <gtest/gtest.h>

#include "journal/journal_report.h"
#include "tests/report/company_report_fixture.h"
#include "tests/support/posted_book.h"

namespace zan::testing {
namespace {

class JournalReportTest : public CompanyReportTest {
 protected:
  // True while the January journal of this kind still waits to be printed. The number of the kind
  // picks the mask word, 5 for payroll for example.
  static bool MaskBit(JournalKind kind) {
    return (GetGeneralWord(LedgerRecord(), ledger::PeriodMask(static_cast<int>(kind))) & ledger::PeriodBit(15)) != 0;
  }
  // Goes on one character after each match, so repeated finds on one line are counted too.
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(JournalReportTest, SalesJournalListsPostedAndWaitingEntriesAndPrintingClearsItsBit) {
  ASSERT_TRUE(WriteSampleBook(SalesPosted::kNo));
  // The second invoice balances in itself, 40.00 against -40.00, and is left unposted like the
  // first. The journal must still include both: 100.00 + 40.00 = 140.00 on either side.
  JournalEntry second = NewEntry(JournalKind::kSales, kBookJan20, "C1", "1002", "1200", 40.00);
  AddLine(second, "4000", -40.00, "GADGET", 2);
  ASSERT_TRUE(WriteEntry(second));
  ASSERT_TRUE(MaskBit(JournalKind::kSales));
  ASSERT_EQ(PrintJournal(0, Destination::kPrinter, JournalKind::kSales), ReportOutcome::kCompleted);
  const std::string text = Printed();
  const auto lines = Lines(text);
  EXPECT_TRUE(Has(lines, {"For the period ending January 31, 1987"})) << text;
  EXPECT_TRUE(Has(lines, {"Date", "Invoice", "Account #", "Debits", "Credits", "Description"})) << text;
  EXPECT_TRUE(Has(lines, {"1001", "1200", "Receivables", "100.00", "Party C1"})) << text;
  EXPECT_TRUE(Has(lines, {"4000", "Sales", "100.00", "Item: WIDGET"})) << text;
  EXPECT_TRUE(Has(lines, {"Totals", "140.00", "140.00"})) << text;
  EXPECT_TRUE(Has(lines, {"Balance", "0.00"})) << text;
  // "Total 10" would match a group line for 1001 as well as one for 1002, but not the "Totals"
  // line.
  EXPECT_EQ(Count(text, "Total 10"), 0);  // single entries make no group
  EXPECT_FALSE(MaskBit(JournalKind::kSales));
}

TEST_F(JournalReportTest, OneTotalLineForThreePurchasesOfOneReferenceNoneInTheGeneralJournal) {
  ASSERT_TRUE(SetPeriods1987());
  for (const char* a : {"1000", "2000", "5000"}) ASSERT_TRUE(AddAccount(a, "Account " + std::string(a)));
  ASSERT_TRUE(AddVendor("V1", "Paper Mill"));
  // Three entries with the same vendor, date and reference make one group, whose total is 10.00 +
  // 20.00 + 30.00 = 60.00. The entry under 78 stands alone and must get no total line.
  for (double amount : {10.00, 20.00, 30.00}) {
    JournalEntry e = NewEntry(JournalKind::kPurchase, kBookJan15, "V1", "77", "2000", -amount);
    AddLine(e, "5000", amount);
    ASSERT_TRUE(WriteEntry(e));
  }
  JournalEntry single = NewEntry(JournalKind::kPurchase, kBookJan20, "V1", "78", "2000", -5.00);
  AddLine(single, "5000", 5.00);
  ASSERT_TRUE(WriteEntry(single));
  // The two lines share G1, so a total would appear here if this journal grouped by reference.
  // They do not balance, which gives the Balance line something other than zero to show.
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan15, "", "G1", "1000", 1250.00)));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kBookJan15, "", "G1", "2000", -1000.00)));

  ASSERT_EQ(PrintJournal(0, Destination::kPrinter, JournalKind::kPurchase), ReportOutcome::kCompleted);
  std::string text = Printed();
  EXPECT_EQ(Count(text, "Total 77"), 1) << text;
  EXPECT_TRUE(Has(Lines(text), {"Total 77", "<60.00>"})) << text;
  EXPECT_EQ(Count(text, "Total 78"), 0) << text;

  // The general journal never totals a reference; 1,000.00 of credits against 1,250.00 of
  // debits leave a balance of 250.00 in the Debits column.
  ASSERT_EQ(PrintJournal(0, Destination::kPrinter, JournalKind::kGeneral), ReportOutcome::kCompleted);
  text = Printed();
  EXPECT_EQ(Count(text, "Total G1"), 0) << text;
  EXPECT_TRUE(Has(Lines(text), {"Ref", "Account #"})) << text;
  EXPECT_TRUE(Has(Lines(text), {"Totals", "1,250.00", "1,000.00"})) << text;
  EXPECT_TRUE(Has(Lines(text), {"Balance", "250.00"})) << text;
}

TEST_F(JournalReportTest, PayrollHoursAreShownButNoMoney) {
  ASSERT_TRUE(SetPeriods1987());
  for (const char* a : {"1000", "2200", "6000"}) ASSERT_TRUE(AddAccount(a));
  ASSERT_TRUE(AddEmployee("E1", "Pat Doe"));
  ASSERT_TRUE(DefinePayrollField(1, "Gross", false, "6000"));
  ASSERT_TRUE(DefinePayrollField(2, "FIT", false, "2200"));
  // The third argument marks a field counted in hours. It shares account 6000 with Gross, so hours
  // added as money would end up among the same debits.
  ASSERT_TRUE(DefinePayrollField(4, "Sick hours", true, "6000"));
  // The money lines balance: 1,000.00 gross less 150.00 withheld is the check of 850.00. Credits
  // are therefore 850.00 + 150.00 = 1,000.00; counting the sixteen hours would turn the debits
  // into 1,016.00.
  JournalEntry check = NewEntry(JournalKind::kPayroll, kBookJan15, "E1", "3001", "1000", -850.00);
  AddLine(check, "6000", 1000.00, "", 0, 1);
  AddLine(check, "2200", -150.00, "", 0, 2);
  AddLine(check, "6000", 0.00, "", 16.0, 4);  // sixteen hours, no money
  ASSERT_TRUE(WriteEntry(check));
  ASSERT_EQ(PrintJournal(0, Destination::kPrinter, JournalKind::kPayroll), ReportOutcome::kCompleted);
  const std::string text = Printed();
  EXPECT_TRUE(Has(Lines(text), {"6000", "16.00", "Sick hours"})) << text;
  EXPECT_TRUE(Has(Lines(text), {"Totals", "1,000.00", "1,000.00"})) << text;
  EXPECT_TRUE(Has(Lines(text), {"Check"})) << text;
}

TEST_F(JournalReportTest, AnEmptyJournalCountsAsPrintedAndSaysSo) {
  ASSERT_TRUE(WriteSampleBook());
  GeneralRecord ledger{};
  ASSERT_TRUE(ReadModuleDefaultsForChange(ledger, 4));
  // The sample book has no payroll entries, so the bit is set by hand. Otherwise the last check
  // would find it clear without the report having done anything.
  PutGeneralWord(ledger, ledger::PeriodMask(5), ledger::PeriodBit(15));
  ASSERT_TRUE(WriteModuleDefaultsBack(ledger, RecordChanged::kChanged));
  ASSERT_TRUE(MaskBit(JournalKind::kPayroll));
  // Sent to the screen, yet the bit is cleared: with no entries there is nothing to print, so the
  // journal counts as done. The outcome is still kCancelled because no report was made.
  EXPECT_EQ(PrintJournal(0, Destination::kScreen, JournalKind::kPayroll), ReportOutcome::kCancelled);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_NE(texts_[0].find("No entries in that Journal."), std::string::npos);
  EXPECT_FALSE(MaskBit(JournalKind::kPayroll));
}

TEST_F(JournalReportTest, ChooserItemsStandForTheirKinds) {
  // Listed in the order of the chooser's items, which is not the numbering of the kinds: sales is
  // item 314, index 4 here, but kind 3.
  const JournalKind expected[] = {JournalKind::kCashDisbursements, JournalKind::kGeneral, JournalKind::kPurchase,
                                  JournalKind::kCashReceipts, JournalKind::kSales, JournalKind::kPayroll};
  for (uint32_t item = 310; item <= 315; ++item) {
    JournalKind kind{};
    ASSERT_TRUE(JournalOfItem(item, &kind));
    EXPECT_EQ(kind, expected[item - 310]);
  }
  JournalKind kind{};
  // The numbers just outside 310 to 315 must be refused, not taken for a neighbouring journal.
  EXPECT_FALSE(JournalOfItem(316, &kind));
  EXPECT_FALSE(JournalOfItem(309, &kind));
}

}  // namespace
}  // namespace zan::testing
