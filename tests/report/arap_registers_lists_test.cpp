// The invoice and check registers and the customer, vendor and line item lists, printed
// to PDF and read back.
#include <gtest/gtest.h>

#include "arap/party_lists.h"
#include "arap/registers.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "storage/data_access.h"
#include "tests/report/arap_fixture.h"

namespace zan::testing {
namespace {

// Prints the registers and lists over records made in the test and checks amounts, totals, order
// and messages in the text read back. Register tests enter documents through the fixture and post
// them before printing; list tests add parties through it or write records straight into the data
// files, closing the file before they print. Where a range or file holds nothing, the last message
// in texts_ is checked instead.
class RegistersListsTest : public ArapTest {
 protected:
  // Builds the parameters of a register. Only the characters themselves are copied, without a
  // terminator, so a number must fit its field; an empty string copies nothing and leaves that end
  // of the range as the block starts out.
  static arap::RegisterParams Range(const std::string& start, const std::string& end, bool current_period) {
    arap::RegisterParams p;
    std::memcpy(p.start.data(), start.data(), start.size());
    std::memcpy(p.end.data(), end.data(), end.size());
    p.current_period = current_period ? 1 : 0;
    return p;
  }
};

TEST_F(RegistersListsTest, TheInvoiceRegisterListsTheRangeFromTheStartingNumber) {
  ASSERT_TRUE(AddCustomer("C1", "Carter"));
  Invoice("C1", "1001", D87(1, 10), 100.00);
  Invoice("C1", "1002", D87(1, 11), 200.00);
  // A negative invoice belongs in the list and lowers the total.
  Invoice("C1", "1003", D87(1, 12), -25.00);
  Invoice("C1", "1004", D87(2, 12), 40.00);  // February: outside the current period
  Receipt("C1", "P9", D87(1, 13), {}, 70.00, true);  // its open invoice is no invoice here
  PostAll();
  // Starting at 1002 with an open end drops 1001, and the current period drops the February
  // invoice 1004.
  EXPECT_EQ(arap::PrintInvoiceRegister(0, Destination::kPrinter, Range("1002", "", true)), ReportOutcome::kCompleted);
  std::string text = TakePrinted();
  EXPECT_TRUE(LineWith(text, "1001").empty()) << text;
  EXPECT_EQ(LineWords(LineWith(text, "1002")).back(), "200.00") << text;
  EXPECT_EQ(LineWords(LineWith(text, "1003")).back(), "-25.00");
  EXPECT_TRUE(LineWith(text, "1004").empty());
  EXPECT_TRUE(LineWith(text, "P9").empty());
  // 200.00 - 25.00 = 175.00; the amounts of 1001, 1004 and P9 would show up here if they were
  // wrongly taken in.
  EXPECT_EQ(LineWords(LineWith(text, "     Total")), (std::vector<std::string>{"Total", "175.00"}));
  EXPECT_NE(text.find("Print Invoice Register"), std::string::npos);
  // With the period flag off, the February invoice prints; the same number at both ends selects it
  // alone.
  EXPECT_EQ(arap::PrintInvoiceRegister(0, Destination::kPrinter, Range("1004", "1004", false)), ReportOutcome::kCompleted);
  text = TakePrinted();
  EXPECT_EQ(LineWords(LineWith(text, "1004")).back(), "40.00");
  (void)arap::PrintInvoiceRegister(0, Destination::kPrinter, Range("2000", "", false));
  // The ASSERT guards the next line, as back() on an empty vector is undefined.
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(), "There are no invoices within the range specified.");
}

TEST_F(RegistersListsTest, TheCheckRegisterListsPrepaymentChecksAndTakesItsCallersSettings) {
  ASSERT_TRUE(AddVendor("V1", "Foundry"));
  Purchase("V1", "P-1", D87(1, 5), 300.00);
  Check("V1", "501", D87(1, 10), {{"P-1", 100.00}});
  // One check pays 50.00 on the purchase and 10.00 besides; the register shows the whole check,
  // 60.00.
  Check("V1", "502", D87(1, 11), {{"P-1", 50.00}}, 10.00);
  // This check settles no purchase, so its 80.00 comes entirely from the separate amount.
  Check("V1", "503", D87(1, 12), {}, 80.00, true);
  PostAll();
  EXPECT_EQ(arap::PrintCheckRegister(0, Destination::kPrinter, arap::PayablesCheckRegister(Destination::kPrinter),
                                     Range("", "", true)),
            ReportOutcome::kCompleted);
  const std::string text = TakePrinted();
  EXPECT_EQ(LineWords(LineWith(text, "501")).back(), "100.00") << text;
  EXPECT_EQ(LineWords(LineWith(text, "502")).back(), "60.00");
  EXPECT_EQ(LineWords(LineWith(text, "503")).back(), "80.00");
  // 100.00 + 60.00 + 80.00 = 240.00, so the prepayment check counts in the total.
  EXPECT_EQ(LineWords(LineWith(text, "     Total")).back(), "240.00");
  EXPECT_NE(text.find("(All Cash Accounts)"), std::string::npos);
  // The payroll reports run the same register over payroll checks with their own words.
  arap::RegisterParams payroll = Range("", "", true);
  // Turning payables checks off and payroll checks on leaves the three vendor checks out, so the
  // same open range now finds none.
  payroll.payables_checks = 0;
  payroll.payroll_checks = 1;
  const arap::CheckRegisterSettings settings{"Print Check Register", 3802, 3854, 3855};
  (void)arap::PrintCheckRegister(0, Destination::kPrinter, settings, payroll);
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(), "There are no checks within the range specified.");
}

TEST_F(RegistersListsTest, TheFullCustomerListShowsTheStandardTermsAndAddressLines) {
  GeneralRecord defaults{};
  // The defaults are read, changed in memory and written back; until WriteModuleDefaultsBack runs,
  // the new terms exist only in this copy.
  ASSERT_TRUE(ReadModuleDefaultsForChange(defaults, static_cast<uint16_t>(GeneralModule::kReceivables)));
  // A field's place is the start of the terms block plus its offset within it. The three values
  // set here, 30, 10 and 2.0, print as "2% 10, Net 30 Days".
  PutGeneralWord(defaults, receivables::kTerms + general::terms::kNetDays, 30);
  PutGeneralWord(defaults, receivables::kTerms + general::terms::kDiscountDays, 10);
  PutGeneralAmount(defaults, receivables::kTerms + general::terms::kDiscountPercent, 2.0);
  ASSERT_TRUE(WriteModuleDefaultsBack(defaults, RecordChanged::kChanged));
  FileHandle file = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&file, "CUSTOMER.DAT", OpenMode::kShared));
  for (const char* id : {"A1", "B2"}) {
    // The vector starts out zeroed, so fields not set below stay zero.
    std::vector<uint8_t> r(kCustomerRecordSize);
    PutRecordText(r.data(), party::kNumber, kPartyNumberSize, id);
    PutRecordText(r.data(), party::kName, kPartyNameSize, std::string("Name ") + id);
    PutRecordText(r.data(), party::kAddress1, party::kAddressSize, "1 Main St");
    // Address lines lie end to end, each kAddressSize long, so the second starts one size after
    // kAddress1 and the third two sizes after.
    PutRecordText(r.data(), party::kAddress1 + party::kAddressSize, party::kAddressSize, "Springfield");
    // Only B2 gets a third address line, which lets the test compare the height of the two
    // entries.
    if (id[0] == 'B') PutRecordText(r.data(), party::kAddress1 + 2 * party::kAddressSize, party::kAddressSize, "Suite 9");
    PutRecordText(r.data(), party::kPhone, party::kShortTextSize, "555-1234");
    // The records carry no terms of their own; this flag makes the list print the standard ones
    // stored above.
    r[party::kUseStandard] = 1;
    StoreAmount(6.5, r.data() + customer::kSalesTax);
    StoreDate(D87(1, 2), r.data() + party::kDateAdded);
    ASSERT_TRUE(DbInsert(file, r));
  }
  DbClose(&file);
  arap::ListParams full;
  full.full = 1;
  EXPECT_EQ(arap::PrintPartyList(0, Destination::kPrinter, arap::Receivables(), full), ReportOutcome::kCompleted);
  const std::string text = TakePrinted();
  EXPECT_NE(text.find("Customer Name and Address"), std::string::npos) << text;
  // pdftotext shows a run of blanks as one.
  EXPECT_NE(LineWith(text, "Name A1").find("Date Added: 1- 2-87"), std::string::npos) << text;
  EXPECT_NE(LineWith(text, "555-1234").find("Tax Rate : 6.50%"), std::string::npos) << text;
  EXPECT_NE(LineWith(text, "Springfield").find("Terms: 2% 10, Net 30 Days"), std::string::npos) << text;
  // A1 has no third address line: three lines and a blank, then B2.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t a1 = 0;
  while (a1 < lines.size() && lines[a1].find("Name A1") == std::string::npos) ++a1;
  // This also catches a missing name, since a1 then equals lines.size(). Past it, a1 + 3 and a1 +
  // 4 are valid indexes.
  ASSERT_LT(a1 + 4, lines.size());
  // From a1 the lines are name, street, town, blank and then B2, so the absent third address line
  // takes up no row of its own.
  EXPECT_EQ(LineWords(lines[a1 + 3]).size(), 0u) << lines[a1 + 3];
  EXPECT_NE(lines[a1 + 4].find("Name B2"), std::string::npos);
  EXPECT_NE(text.find("Suite 9"), std::string::npos);
}

TEST_F(RegistersListsTest, BriefListsAndTheLineItemList) {
  ASSERT_TRUE(AddVendor("V1", "Foundry", 1));
  ASSERT_TRUE(AddVendor("V2", "Anvil"));
  arap::ListParams by_name;
  by_name.order = arap::Order::kByName;
  by_name.full = 1;
  EXPECT_EQ(arap::PrintPartyList(0, Destination::kPrinter, arap::Payables(), by_name), ReportOutcome::kCompleted);
  std::string text = TakePrinted();
  // By name, Anvil comes before Foundry, the reverse of their numbers V2 and V1, so an order by
  // number would fail here.
  EXPECT_LT(text.find("Anvil"), text.find("Foundry")) << text;
  EXPECT_NE(text.find("1099 Type : Interest"), std::string::npos) << text;
  EXPECT_NE(text.find("Social Security #"), std::string::npos);
  // The line item file is still empty, so the list is cancelled with a message; the same call
  // completes once WIDGET is inserted.
  EXPECT_EQ(arap::PrintLineItemList(0, Destination::kPrinter), ReportOutcome::kCancelled);
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(), "There are no line items within the range specified.");
  FileHandle file = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&file, "LINEITEM.DAT", OpenMode::kShared));
  std::vector<uint8_t> r(kLineItemRecordSize);
  PutRecordText(r.data(), line_item::kNumber, kLineItemNumberSize, "WIDGET");
  PutRecordText(r.data(), line_item::kDescription, line_item::kDescriptionSize, "Widget");
  StoreAmount(1234.5, r.data() + line_item::kUnitPrice);
  r[line_item::kTaxable] = 1;
  ASSERT_TRUE(DbInsert(file, r));
  DbClose(&file);
  EXPECT_EQ(arap::PrintLineItemList(0, Destination::kPrinter), ReportOutcome::kCompleted);
  text = TakePrinted();
  // 1234.5 prints with two decimals and no thousands separator, and the taxable byte of 1 prints
  // as "Yes".
  EXPECT_EQ(LineWords(LineWith(text, "WIDGET")), (std::vector<std::string>{"WIDGET", "Widget", "1234.50", "Yes"})) << text;
}

}  // namespace
}  // namespace zan::testing
