// Posting journals: what each kind leaves in the chart, the parties, the invoices and the
// employee's quarter; the skip rules and counters; the questions; the zero test; and
// every failure leaving the whole company as before the run.
#include <gtest/gtest.h>

#include "journal/closing_checks.h"
#include "payroll/amount_set.h"
#include "report/opt.h"
#include "tests/journal/posting_fixture.h"
#include "tests/support/robot_steps.h"

namespace zan::testing {
namespace {

constexpr char kOutOfBalance[] = "The General journal cannot be posted because it is out of balance.";

void WriteGeneralPair(double debit, const char* debit_account, const char* credit_account,
                      Date date = kJan15) {
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, date, "", "", debit_account, debit)));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, date, "", "", credit_account, -debit)));
}

TEST_F(PostingTest, GeneralJournalPostsIntoThePeriodSlotsAndTheLedgerRecord) {
  WriteGeneralPair(500.00, "1000", "3000");
  GeneralRecord before = LedgerRecord();
  before[ledger::kHistoricalPrinted] = 1;
  {
    GeneralRecord r{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(r, 4));
    r[ledger::kHistoricalPrinted] = 1;
    ASSERT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
  }

  ASSERT_TRUE(Post(JournalKind::kGeneral));

  EXPECT_EQ(texts_, (std::vector<std::string>{
                        "The General journal will be posted.  Once a journal entry is posted, it "
                        "cannot be changed.  Do you still want to post the journal?"}));
  EXPECT_EQ(boxes_.at(0).style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(AccountSlot("1000", kJanuary), (SlotAmounts{500.00, 0.00, 500.00}));
  EXPECT_EQ(AccountSlot("3000", kJanuary), (SlotAmounts{0.00, -500.00, -500.00}));
  const GeneralRecord after = LedgerRecord();
  EXPECT_EQ(GetGeneralWord(after, ledger::kPostedPeriods), 2);
  EXPECT_EQ(GetGeneralWord(after, ledger::UnpostedEntries(0)), 0);
  EXPECT_EQ(after[ledger::CurrentPeriodUnposted(0)], 0);
  EXPECT_EQ(after[ledger::kHistoricalPrinted], 0);
  // The journal report clears the journal's period mask, not posting.
  EXPECT_EQ(GetGeneralWord(after, ledger::PeriodMask(0)), 2);
  for (const JournalEntry& e : JournalEntries()) EXPECT_EQ(e.bytes[journal::kPosted], 1);
}

TEST_F(PostingTest, AnOutOfBalanceJournalIsRefusedBeforeAnythingBegins) {
  WriteGeneralPair(500.00, "1000", "3000");
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kJan15, "", "", "1000", 10.00)));
  const CompanyState before = TakeCompanyState();

  EXPECT_FALSE(PostJournal(0, JournalKind::kGeneral));
  EXPECT_FALSE(PostAllJournals(0));

  EXPECT_EQ(texts_, (std::vector<std::string>{kOutOfBalance, kOutOfBalance}));
  EXPECT_EQ(TakeCompanyState(), before);
  EXPECT_FALSE(std::filesystem::exists(HostPath("DONOTUSE.TRN")));
}

TEST_F(PostingTest, NoToTheQuestionPostsNothing) {
  WriteGeneralPair(500.00, "1000", "3000");
  const CompanyState before = TakeCompanyState();
  answers_ = {IDNO};
  EXPECT_FALSE(PostAllJournals(0));
  EXPECT_EQ(texts_, (std::vector<std::string>{
                        "The following journals will be posted: General journal, Cash receipts "
                        "journal, Cash disbursements journal, Sales journal, Purchase journal and "
                        "Payroll journal.  Once a journal entry is posted, it cannot be changed.  "
                        "Do you still want to post the journals?"}));
  EXPECT_EQ(TakeCompanyState(), before);
}

TEST_F(PostingTest, TitleListsInKindOrder) {
  JournalSelection two;
  two.add(JournalKind::kSales);
  two.add(JournalKind::kCashReceipts);
  JournalSelection three = two;
  three.add(JournalKind::kGeneral);
  EXPECT_EQ(JournalTitleList(JournalSelection::One(JournalKind::kPayroll)), "Payroll journal");
  EXPECT_EQ(JournalTitleList(two), "Cash receipts journal and Sales journal");
  EXPECT_EQ(JournalTitleList(three), "General journal, Cash receipts journal and Sales journal");
}

// The zero test: amounts below 0.005 are not posted, and a posting total below it counts
// as balanced (binary fractions: 0.10 + 0.20 - 0.30 is not exactly zero).
TEST_F(PostingTest, ZeroTestOnAmountsAndTotals) {
  struct Case {
    std::vector<double> amounts;
    bool posts;
    SlotAmounts cash;
  } cases[] = {
      {{0.004, -0.004}, true, {0, 0, 0}},
      {{0.005, -0.005}, true, {0.005, 0, 0.005}},
      {{0.10, 0.20, -0.30}, true, {0.30000000000000004, 0, 0.30000000000000004}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amounts.size());
    TearDown();
    SetUp();
    for (size_t i = 0; i < c.amounts.size(); ++i)
      ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kJan15, "", "", i + 1 < c.amounts.size() ? "1000" : "3000",
                                      c.amounts[i])));
    EXPECT_EQ(Post(JournalKind::kGeneral), c.posts);
    const SlotAmounts cash = AccountSlot("1000", kJanuary);
    EXPECT_NEAR(cash.debits, c.cash.debits, 1e-9);
    EXPECT_NEAR(cash.net, c.cash.net, 1e-9);
    EXPECT_EQ(cash.credits, 0);
  }
}

TEST_F(PostingTest, SalesInvoiceThenTheCheckThatPaysIt) {
  ASSERT_TRUE(WriteEntry(SalesInvoice("1001")));
  ASSERT_TRUE(Post(JournalKind::kSales));
  EXPECT_EQ(AccountSlot("1100", kJanuary).net, 159.00);
  EXPECT_EQ(AccountSlot("4000", kJanuary), (SlotAmounts{0, -150.00, -150.00}));
  EXPECT_EQ(AccountSlot("2100", kJanuary).net, -9.00);
  Bytes c100 = CustomerRecord("C100");
  EXPECT_EQ(Amount(c100, party::kBalance), 159.00);
  EXPECT_EQ(Amount(c100, party::PeriodAmount(kJanuary)), 159.00);
  EXPECT_EQ(Amount(c100, customer::kLastInvoiceAmount), 159.00);
  EXPECT_EQ(LoadDate(c100.data() + customer::kLastInvoiceDate), kJan15);

  JournalEntry check = NewEntry(JournalKind::kCashReceipts, kJan20, "C100", "555", "1000", 159.00);
  AddLine(check, "1100", -159.00, "1001");
  ASSERT_TRUE(WriteEntry(check));
  ASSERT_TRUE(Post(JournalKind::kCashReceipts));
  c100 = CustomerRecord("C100");
  EXPECT_EQ(Amount(c100, party::kBalance), 0.00);
  EXPECT_EQ(Amount(c100, customer::kLastPaymentAmount), 159.00);
  EXPECT_EQ(LoadDate(c100.data() + customer::kLastPaymentDate), kJan20);
  EXPECT_EQ(Amount(c100, party::PeriodAmount(kJanuary)), 159.00);  // a payment is no sale
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1001").amount_at(journal::kSalesAmountPaid), 159.00);
  EXPECT_EQ(AccountSlot("1100", kJanuary), (SlotAmounts{159.00, -159.00, 0}));
}

TEST_F(PostingTest, PrepaymentLeavesAPostedOpenInvoice) {
  JournalEntry prepay = NewEntry(JournalKind::kCashReceipts, kJan15, "C200", "777", "1000", 100.00);
  prepay.bytes[journal::kPrepayment] = 1;
  AddLine(prepay, "1100", -100.00);
  ASSERT_TRUE(WriteEntry(prepay));
  // A sales entry with the same key 0 as the open invoice would get: the insert walks on.
  JournalEntry taken = SalesInvoice("1001");
  taken.set_sequence(1);
  ASSERT_TRUE(WriteEntry(taken));

  ASSERT_TRUE(Post(JournalSelection::All()));

  EXPECT_EQ(Amount(CustomerRecord("C200"), party::kBalance), -100.00);
  const JournalEntry open = FindEntry(JournalKind::kSales, "777");
  EXPECT_EQ(open.text(journal::kSalesOrderNumber, 9), "Prepay");
  EXPECT_EQ(open.amount_at(journal::kAmount), -100.00);
  EXPECT_EQ(open.text(journal::kAccount, journal::kAccountSize), "1100");
  EXPECT_EQ(open.bytes[journal::kPosted], 1);
  EXPECT_EQ(open.bytes[journal::kPrepayment], 1);
  EXPECT_EQ(open.sequence(), 2);
  EXPECT_EQ(LoadDate(open.bytes.data() + journal::kSalesDateDue), kJan15);
  const int line = JournalLineOffset(3, 1);
  EXPECT_EQ(open.text(line, journal::kAccountSize), "1000");
  EXPECT_EQ(open.amount_at(line + journal_line::kAmount), 100.00);
  // The open invoice is not posted again by the sales journal that followed.
  EXPECT_EQ(AccountSlot("1100", kJanuary).net, 159.00 - 100.00);
}

TEST_F(PostingTest, PurchaseFromA1099VendorAndPayrollCheckSetTheirFlags) {
  JournalEntry purchase = NewEntry(JournalKind::kPurchase, kJan15, "V100", "P-1", "2000", -80.00);
  AddLine(purchase, "5000", 80.00);
  ASSERT_TRUE(WriteEntry(purchase));
  JournalEntry check = NewEntry(JournalKind::kPayroll, kJan15, "E1", "901", "1000", -450.00);
  PutLe16(check.bytes.data() + journal::kPayrollWeeks, 1);
  check.set_amount_at(journal::kPayrollRegularHours, 39.5);
  AddLine(check, "6000", 500.00, "", 0, 1);
  AddLine(check, "2200", -50.00, "", 0, 2);
  AddLine(check, "6100", -4.00, "", 0, 3);  // employer tax: a memo field, not in the check
  ASSERT_TRUE(WriteEntry(check));

  ASSERT_TRUE(Post(JournalKind::kPurchase));
  ASSERT_TRUE(Post(JournalKind::kPayroll));

  const Bytes v100 = VendorRecord("V100");
  EXPECT_EQ(Amount(v100, party::kBalance), 80.00);
  EXPECT_EQ(Amount(v100, vendor::kLastInvoiceAmount), 80.00);
  EXPECT_EQ(Amount(v100, party::PeriodAmount(kJanuary)), 80.00);
  const PayrollAmountSet q1 = EmployeeQuarter("E1", 1);
  EXPECT_EQ(q1.amount(1), 500.00);
  EXPECT_EQ(q1.amount(2), -50.00);
  EXPECT_EQ(q1.amount(3), -4.00);  // memo fields still count in the quarter
  EXPECT_EQ(q1.weeks, 1);
  EXPECT_EQ(q1.regular_hours, 40);
  EXPECT_EQ(EmployeeQuarter("E1", 2), PayrollAmountSet{});
  EXPECT_EQ(AccountSlot("6100", kJanuary).net, 0);
  EXPECT_EQ(AccountSlot("6000", kJanuary).net, 500.00);

  GeneralRecord ledger = LedgerRecord();
  EXPECT_EQ(GetGeneralWord(ledger, ledger::k1099Mask), ledger::k1099Miscellaneous);
  EXPECT_EQ(ledger[ledger::kW2Pending], 1);
  ASSERT_TRUE(WriteEntry(SalesInvoice("1001")));
  ASSERT_TRUE(Post(JournalKind::kSales));
  EXPECT_EQ(LedgerRecord()[ledger::kW2Pending], 1);
}

// Entries beyond the year, in a later period, or (payroll) outside the payroll year stay
// unposted and counted; nothing else of them is touched.
TEST_F(PostingTest, SkippedEntriesStayUnpostedAndCounted) {
  ASSERT_TRUE(WriteEntry(SalesInvoice("1001", kFeb15)));
  ASSERT_TRUE(WriteEntry(SalesInvoice("1002", MakeDate(1, 5, 1988))));
  ASSERT_TRUE(WriteEntry(SalesInvoice("1003")));
  JournalEntry old_check = NewEntry(JournalKind::kPayroll, kJan15, "E1", "900", "1000", -10.00);
  old_check.set_date(MakeDate(12, 28, 1986));  // in the period, not in the payroll year
  AddLine(old_check, "6000", 10.00, "", 0, 1);
  ASSERT_TRUE(WriteEntry(old_check));

  ASSERT_TRUE(Post(JournalSelection::All()));

  EXPECT_EQ(FindEntry(JournalKind::kSales, "1001").bytes[journal::kPosted], 0);
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1002").bytes[journal::kPosted], 0);
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1003").bytes[journal::kPosted], 1);
  EXPECT_EQ(FindEntry(JournalKind::kPayroll, "900").bytes[journal::kPosted], 0);
  const GeneralRecord ledger = LedgerRecord();
  EXPECT_EQ(GetGeneralWord(ledger, ledger::UnpostedEntries(3)), 2);
  EXPECT_EQ(GetGeneralWord(ledger, ledger::UnpostedEntries(5)), 1);
  EXPECT_EQ(ledger[ledger::CurrentPeriodUnposted(3)], 0);
  EXPECT_EQ(ledger[ledger::kW2Pending], 1);
  EXPECT_EQ(Amount(CustomerRecord("C100"), party::kBalance), 159.00);
  EXPECT_EQ(AccountSlot("1100", kJanuary + 1).net, 0);
}

// Fault 1: a check whose first line is a direct distribution and whose later lines pay
// invoices with a discount still posts the discounts and marks those invoices paid.
TEST_F(PostingTest, DiscountsAndInvoicesOfLinesAfterADirectDistribution) {
  ASSERT_TRUE(WriteEntry(SalesInvoice("1001")));
  ASSERT_TRUE(WriteEntry(SalesInvoice("1002")));
  JournalEntry check = NewEntry(JournalKind::kCashReceipts, kJan20, "C100", "556", "1000", 334.82);
  check.set_text(journal::kCashDiscountAccount, journal::kAccountSize, "4100");
  AddLine(check, "4000", -20.00);                // a direct distribution first
  AddLine(check, "1100", -159.00, "1001", 1.59);  // paid less a 1% discount
  AddLine(check, "1100", -159.00, "1002", 1.59);
  ASSERT_TRUE(WriteEntry(check));

  ASSERT_TRUE(Post(JournalSelection::All()));

  EXPECT_EQ(AccountSlot("4100", kJanuary), (SlotAmounts{3.18, 0, 3.18}));
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1001").amount_at(journal::kSalesAmountPaid), 159.00);
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1002").amount_at(journal::kSalesAmountPaid), 159.00);
  const Bytes c100 = CustomerRecord("C100");
  EXPECT_NEAR(Amount(c100, party::kBalance), 0.00, 1e-9);
  EXPECT_EQ(Amount(c100, party::PeriodAmount(kJanuary)), 318.00 + 20.00);
}

// Fault 2: a disbursement without a vendor, or for one no longer on file, posts to the
// chart and leaves the vendor file alone; a purchase needs its vendor.
TEST_F(PostingTest, DisbursementWithoutAVendorOnFileLeavesTheVendorFileAlone) {
  for (const char* vendor : {"", "V999"}) {
    JournalEntry check = NewEntry(JournalKind::kCashDisbursements, kJan15, vendor, "", "1000", -25.00);
    AddLine(check, "5100", 25.00);
    ASSERT_TRUE(WriteEntry(check));
  }
  const auto vendors = TakeCompanyState()[4];

  ASSERT_TRUE(Post(JournalKind::kCashDisbursements));

  EXPECT_TRUE(texts_.size() == 1) << texts_.back();
  EXPECT_EQ(TakeCompanyState()[4], vendors);
  EXPECT_EQ(AccountSlot("5100", kJanuary).net, 50.00);
}

TEST_F(PostingTest, PrepaidDisbursementAndPaymentOfAPurchase) {
  JournalEntry purchase = NewEntry(JournalKind::kPurchase, kJan15, "V200", "P-7", "2000", -200.00);
  AddLine(purchase, "5000", 200.00);
  ASSERT_TRUE(WriteEntry(purchase));
  JournalEntry check = NewEntry(JournalKind::kCashDisbursements, kJan20, "V200", "3001", "1000", -196.00);
  check.set_text(journal::kCashDiscountAccount, journal::kAccountSize, "4100");
  AddLine(check, "2000", 200.00, "P-7", -4.00);
  ASSERT_TRUE(WriteEntry(check));
  JournalEntry prepay = NewEntry(JournalKind::kCashDisbursements, kJan20, "V200", "3002", "1000", -60.00);
  prepay.bytes[journal::kPrepayment] = 1;
  AddLine(prepay, "2000", 60.00);
  ASSERT_TRUE(WriteEntry(prepay));

  ASSERT_TRUE(Post(JournalSelection::All()));

  const Bytes v200 = VendorRecord("V200");
  EXPECT_EQ(Amount(v200, party::kBalance), 200.00 - 200.00 - 60.00);
  EXPECT_EQ(Amount(v200, vendor::kLastPaymentAmount), 60.00);
  EXPECT_EQ(FindEntry(JournalKind::kPurchase, "P-7").amount_at(journal::kPurchaseAmountPaid), -200.00);
  EXPECT_EQ(AccountSlot("4100", kJanuary).net, -4.00);
  const JournalEntry open = FindEntry(JournalKind::kPurchase, "3002");
  EXPECT_EQ(open.amount_at(journal::kAmount), 60.00);
  EXPECT_EQ(open.amount_at(JournalLineOffset(4, 1) + journal_line::kPurchaseAmount), -60.00);
  EXPECT_EQ(LedgerRecord()[ledger::kW2Pending], 1);  // payroll was posted (with nothing in it)
}

// A missing account, sales customer, purchase vendor or employee ends a Post/All whose
// earlier journals had posted: the whole company is as before, the message names it.
TEST_F(PostingTest, AMissingRecordRollsBackTheWholeRun) {
  struct Case {
    const char* name;
    JournalEntry entry;
    const char* message;
  };
  auto purchase = NewEntry(JournalKind::kPurchase, kJan15, "V300", "P-9", "2000", -5.00);
  AddLine(purchase, "5000", 5.00);
  auto sale = NewEntry(JournalKind::kSales, kJan15, "C300", "1009", "1100", 5.00);
  AddLine(sale, "4000", -5.00);
  auto check = NewEntry(JournalKind::kPayroll, kJan15, "E9", "909", "1000", -5.00);
  AddLine(check, "6000", 5.00, "", 0, 1);
  auto account = NewEntry(JournalKind::kPayroll, kJan15, "E1", "910", "1000", -5.00);
  auto payment = NewEntry(JournalKind::kCashReceipts, kJan20, "C100", "555", "1000", 159.00);
  AddLine(payment, "1100", -159.00, "1001");
  AddLine(account, "6999", 5.00, "", 0, 1);
  const Case cases[] = {
      {"vendor", purchase, "Vendor Number V300, used in this journal, could not be found."},
      {"customer", sale, "Customer Number C300, used in this journal, could not be found."},
      {"employee", check, "Employee Number E9, used in this journal, could not be found."},
      {"account", account, "Account Number 6999, used in this journal, could not be found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    texts_.clear();
    WriteGeneralPair(500.00, "1000", "3000");  // journals before it post first
    ASSERT_TRUE(WriteEntry(SalesInvoice("1001")));
    ASSERT_TRUE(WriteEntry(payment));  // pays the invoice, changed again by the sales journal
    ASSERT_TRUE(WriteEntry(c.entry));
    const CompanyState before = TakeCompanyState();

    EXPECT_FALSE(Post(JournalSelection::All()));

    ASSERT_EQ(texts_.size(), 2u) << ::testing::PrintToString(texts_);
    EXPECT_EQ(texts_[1], c.message);
    EXPECT_TRUE(TakeCompanyState() == before);
    EXPECT_FALSE(std::filesystem::exists(HostPath("DONOTUSE.TRN")));
  }
}

// Entries whose amounts do not add up (written past journal entry's checks) pass the
// running-balance test but not the posting total: the run is rolled back.
TEST_F(PostingTest, APostingTotalOffZeroRollsBackTheRun) {
  WriteGeneralPair(500.00, "1000", "3000");
  JournalEntry sale = NewEntry(JournalKind::kSales, kJan15, "C100", "1001", "1100", 100.00);
  AddLine(sale, "4000", -90.00);
  ASSERT_TRUE(WriteEntry(sale));
  const CompanyState before = TakeCompanyState();
  EXPECT_FALSE(Post(JournalSelection::All()));
  EXPECT_EQ(texts_.back(), "The Sales journal cannot be posted because it is out of balance.");
  EXPECT_TRUE(TakeCompanyState() == before);
}

TEST_F(PostingTest, CancelInTheProgressBoxLeavesEveryFileAsBefore) {
  WriteGeneralPair(500.00, "1000", "3000");
  ASSERT_TRUE(WriteEntry(SalesInvoice("1001")));
  const CompanyState before = TakeCompanyState();
  answers_.push_back(IDYES);
  ui_test::PressKey(VK_SPACE, ' ');  // reaches the box's focused Cancel once it is up
  EXPECT_FALSE(PostAllJournals(0));
  EXPECT_EQ(texts_.size(), 1u);  // the question; a cancel shows nothing
  EXPECT_TRUE(TakeCompanyState() == before);
}

// Another copy holds a company file: 20085 with Retry and Cancel; Cancel changes nothing.
TEST_F(PostingTest, AFileAnotherCopyHoldsIsReportedAndCancelChangesNothing) {
  WriteGeneralPair(500.00, "1000", "3000");
  const CompanyState before = TakeCompanyState();
  FileHandle other = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&other, "CHART.DAT", OpenMode::kShared));
  answers_ = {IDYES, IDRETRY, IDCANCEL};
  EXPECT_FALSE(PostJournal(0, JournalKind::kGeneral));
  DbClose(&other);
  const std::string in_use = "File 'CHART.DAT' is currently in use.  Please try again when it is available.";
  ASSERT_EQ(texts_.size(), 3u);
  EXPECT_EQ(texts_[1], in_use);
  EXPECT_EQ(texts_[2], in_use);
  EXPECT_TRUE(TakeCompanyState() == before);
}

// Before a report: the group's journals whose unposted flag is set, Yes/No/Cancel.
TEST_F(PostingTest, OfferBeforeAReport) {
  WriteGeneralPair(500.00, "1000", "3000");
  ASSERT_TRUE(WriteEntry(SalesInvoice("1001")));
  JournalEntry check = NewEntry(JournalKind::kCashReceipts, kJan20, "C100", "555", "1000", 159.00);
  AddLine(check, "1100", -159.00, "1001");
  ASSERT_TRUE(WriteEntry(check));
  const CompanyState before = TakeCompanyState();
  const std::string receivables =
      "The following journals need to be posted: Cash receipts journal and Sales journal.  Do you "
      "want to post them?";

  EXPECT_TRUE(OfferPostingBeforeReport(0, PostingGroup::kPayables));  // nothing waiting there
  EXPECT_TRUE(OfferPostingBeforeReport(0, PostingGroup::kNone));
  EXPECT_TRUE(texts_.empty());
  answers_ = {IDNO};
  EXPECT_TRUE(OfferPostingBeforeReport(0, PostingGroup::kReceivables));
  answers_ = {IDCANCEL};
  EXPECT_FALSE(OfferPostingBeforeReport(0, PostingGroup::kReceivables));
  EXPECT_EQ(texts_, (std::vector<std::string>{receivables, receivables}));
  EXPECT_EQ(boxes_[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_TRUE(TakeCompanyState() == before);

  texts_.clear();
  answers_ = {IDYES, IDYES};
  EXPECT_TRUE(OfferPostingBeforeReport(0, PostingGroup::kReceivables));
  ASSERT_EQ(texts_.size(), 2u);
  EXPECT_EQ(texts_[1],
            "The following journals will be posted: Cash receipts journal and Sales journal.  Once a "
            "journal entry is posted, it cannot be changed.  Do you still want to post the journals?");
  EXPECT_EQ(Amount(CustomerRecord("C100"), party::kBalance), 0);
  EXPECT_EQ(AccountSlot("1000", kJanuary).net, 159.00);  // the general journal's 500.00 waits
  answers_ = {IDYES, IDYES};
  texts_.clear();
  EXPECT_TRUE(OfferPostingBeforeReport(0, PostingGroup::kAll));
  EXPECT_EQ(texts_.at(0), "The General journal needs to be posted.  Do you want to post it?");
  EXPECT_EQ(AccountSlot("1000", kJanuary).net, 659.00);
}

}  // namespace
}  // namespace zan::testing

namespace zan::testing {
namespace {

// The prepayment's open invoice takes the prepayment's own sequence number first; where
// a sales entry holds it the insert fails as a duplicate and walks on. A later failure of
// the same run aborts it: the entry that held the number must still be there.
TEST_F(PostingTest, AnAbortAfterAnOpenInvoiceWalkedPastATakenNumberKeepsThatEntry) {
  JournalEntry prepay = NewEntry(JournalKind::kCashReceipts, kJan15, "C200", "777", "1000", 100.00);
  prepay.bytes[journal::kPrepayment] = 1;
  AddLine(prepay, "1100", -100.00);
  ASSERT_TRUE(WriteEntry(prepay));
  ASSERT_TRUE(WriteEntry(SalesInvoice("1001")));  // sequence 1 of the sales journal
  JournalEntry check = NewEntry(JournalKind::kPayroll, kJan15, "E9", "909", "1000", -5.00);
  AddLine(check, "6000", 5.00, "", 0, 1);
  ASSERT_TRUE(WriteEntry(check));
  const CompanyState before = TakeCompanyState();

  EXPECT_FALSE(Post(JournalSelection::All()));

  EXPECT_EQ(texts_.back(), "Employee Number E9, used in this journal, could not be found.");
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1001").sequence(), 1);
  EXPECT_TRUE(TakeCompanyState() == before);
}

}  // namespace
}  // namespace zan::testing

namespace zan::testing {
namespace {

// Posting leaves the journal's period mask for the journal report to clear, and adds the
// posted period for the general ledger: the closing checks still ask for both reports.
TEST_F(PostingTest, ThePrintedReportChecksStillHoldAfterPosting) {
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kJan15, "", "", "1000", 500.00)));
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kJan15, "", "", "3000", -500.00)));
  ASSERT_TRUE(Post(JournalKind::kGeneral));
  const OptionsRecord saved = Options();
  struct Case {
    bool journals;
    bool ledger;
    const char* refusal;
  } cases[] = {
      {true, true, "The General journal must be printed before you can close the current accounting period."},
      {false, true, "The General Ledger must be printed before you can close the current accounting period."},
  };
  for (const Case& c : cases) {
    Options()[options_record::kForceJournals] = c.journals ? 1 : 0;
    Options()[options_record::kForceLedger] = c.ledger ? 1 : 0;
    texts_.clear();
    answers_ = {IDYES, IDYES};
    EXPECT_FALSE(ClosingChecks(LedgerRecord(), ClosePeriodActionText()));
    EXPECT_EQ(texts_.back(), c.refusal);
  }
  Options() = saved;
}

}  // namespace
}  // namespace zan::testing
