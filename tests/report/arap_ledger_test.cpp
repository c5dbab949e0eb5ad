// Customer and vendor ledgers printed to PDF: the balance brought forward, a receipt
// split into its payment and cash sale lines, a customer whose entries all lie before
// the earliest date, "No Activity", the paid mark, and a vendor's ledger in the stored
// sign with a running balance that ends at what is owed.
#include <gtest/gtest.h>

#include "arap/party_ledger.h"
#include "tests/report/arap_fixture.h"

namespace zan::testing {
namespace {

// Posts a few invoices, receipts, purchases and checks, prints the ledgers for a date range and
// compares single printed lines word by word. Parties must exist before their documents, and
// PostAll must run before printing. Ledgers then fills the parameters, expects a completed print
// and returns its text. The test of an empty range calls PrintLedgers itself, since it expects a
// cancelled outcome.
class LedgerTest : public ArapTest {
 protected:
  // An id in `only` becomes both ends of the range, so one party prints; left empty, the range is
  // open. The outcome is checked with EXPECT because a gtest ASSERT cannot stand in a function
  // that returns a string.
  std::string Ledgers(const arap::SideDescription& side, Date earliest, Date report = D87(1, 31),
                      const std::string& only = "") {
    arap::LedgerParams p;
    p.earliest = earliest;
    p.date_of_report = report;
    arap::SetId(p.start, only);
    if (only.empty()) {
      arap::SetEndId(p.end, "");
    } else {
      arap::SetId(p.end, only);
    }
    EXPECT_EQ(arap::PrintLedgers(0, Destination::kPrinter, side, p), ReportOutcome::kCompleted);
    return TakePrinted();
  }
};

TEST_F(LedgerTest, BalanceForwardPaymentAndCashSaleLines) {
  ASSERT_TRUE(AddCustomer("C2", "Baker"));
  ASSERT_TRUE(AddCustomer("C3", "Cole"));
  ASSERT_TRUE(AddCustomer("C4", "Dunn"));
  Invoice("C2", "1001", D87(1, 10), 100.00);
  Receipt("C2", "R1", D87(1, 20), {{"1001", 60.00}}, 40.00);
  Invoice("C3", "1002", D87(1, 5), 50.00);
  PostAll();
  // January 15 falls between Baker's invoice and receipt, so 100.00 is carried forward and the
  // receipt prints in detail.
  const std::string text = Ledgers(arap::Receivables(), D87(1, 15));
  EXPECT_EQ(LineWords(LineWith(text, "Balance Fwd")),
            (std::vector<std::string>{"1-15-87", "Balance", "Fwd", "100.00"})) << text;
  // The running balance ends the line: 100.00 - 60.00 = 40.00.
  EXPECT_EQ(LineWords(LineWith(text, "Payment")), (std::vector<std::string>{"1-20-87", "R1", "Payment", "60.00", "40.00"}));
  // The cash sale charges 40.00 and pays it at once, so the balance stays at 40.00.
  EXPECT_EQ(LineWords(LineWith(text, "Cash Sale")),
            (std::vector<std::string>{"1-20-87", "R1", "Cash", "Sale", "40.00", "40.00", "40.00"}));
  // Cole's only invoice lies before the earliest date: it is brought forward all the
  // same, since Cole owes it.
  const size_t cole = text.find("Cole");
  ASSERT_NE(cole, std::string::npos);
  const size_t dunn = text.find("Dunn");
  ASSERT_NE(dunn, std::string::npos);
  // Cutting from Cole to Dunn keeps Baker's own "Balance Fwd" line out of the search; it relies on
  // C3 printing before C4.
  const std::string cole_part = text.substr(cole, dunn - cole);
  EXPECT_EQ(LineWords(LineWith(cole_part, "Balance Fwd")).back(), "50.00") << cole_part;
  EXPECT_NE(text.substr(dunn).find("No Activity"), std::string::npos) << text;
  EXPECT_NE(text.find("Customer ledgers"), std::string::npos);
}

TEST_F(LedgerTest, APaidInvoiceIsMarkedAndEntriesThatSumToZeroBringNothingForward) {
  ASSERT_TRUE(AddCustomer("C5", "Eaton"));
  Invoice("C5", "2001", D87(1, 3), 80.00);
  Receipt("C5", "R2", D87(1, 4), {{"2001", 80.00}});
  Invoice("C5", "2002", D87(1, 20), 30.00);
  PostAll();
  // Both January 3 and 4 entries precede January 10, and 80.00 - 80.00 leaves nothing to carry, so
  // invoice 2002 starts from zero and ends at 30.00.
  std::string text = Ledgers(arap::Receivables(), D87(1, 10), D87(1, 31), "C5");
  EXPECT_EQ(text.find("Balance Fwd"), std::string::npos) << text;
  EXPECT_EQ(LineWords(LineWith(text, "2002")).back(), "30.00") << text;
  // Starting at January 1 brings the settled invoice into the range, where its mark can be seen.
  text = Ledgers(arap::Receivables(), D87(1, 1), D87(1, 31), "C5");
  const std::string paid = LineWith(text, "2001");
  ASSERT_GT(paid.size(), 19u) << text;
  EXPECT_NE(paid.find('*'), std::string::npos) << paid;
  EXPECT_EQ(LineWith(text, "2002").find('*'), std::string::npos);
}

TEST_F(LedgerTest, AVendorLedgerShowsPurchasesAsCreditsAndWhatIsOwed) {
  ASSERT_TRUE(AddVendor("V1", "Foundry"));
  Purchase("V1", "P-77", D87(1, 12), 500.00, D87(2, 11));
  Purchase("V1", "P-78", D87(1, 13), 200.00);
  Check("V1", "501", D87(1, 20), {{"P-78", 200.00}}, 25.00);
  PostAll();
  const std::string text = Ledgers(arap::Payables(), D87(1, 1));
  EXPECT_EQ(LineWords(LineWith(text, "P-77")), (std::vector<std::string>{"1-12-87", "P-77", "Due:", "2-11-87", "500.00", "500.00"}))
      << text;
  // 500.00 + 200.00 - 200.00 = 500.00; the cash purchase of 25.00 then adds and takes away the
  // same amount.
  EXPECT_EQ(LineWords(LineWith(text, "Payment")), (std::vector<std::string>{"1-20-87", "501", "Payment", "200.00", "500.00"}));
  EXPECT_EQ(LineWords(LineWith(text, "Cash Purchase")).back(), "500.00");
  EXPECT_EQ(LineWords(LineWith(text, "Current Balance:")).back(), "500.00");
  EXPECT_NE(text.find("  Vendor:"), std::string::npos);
}

TEST_F(LedgerTest, AnEmptyRangeShowsItsMessageAndNoReport) {
  ASSERT_TRUE(AddCustomer("C1", "Abbot"));
  arap::LedgerParams p;
  p.date_of_report = D87(1, 31);
  p.earliest = D87(1, 1);
  // The only customer is C1, which sorts before "D", so the open-ended range holds nobody.
  arap::SetId(p.start, "D");
  arap::SetEndId(p.end, "");
  EXPECT_EQ(arap::PrintLedgers(0, Destination::kPrinter, arap::Receivables(), p), ReportOutcome::kCancelled);
  EXPECT_TRUE(PrintedFiles().empty());
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(), "There are no customers within the range specified.");
}

}  // namespace
}  // namespace zan::testing
