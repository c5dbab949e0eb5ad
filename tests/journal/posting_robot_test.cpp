// Posting as a user does it: the program, run by robot scripts, on ACME made with
// File/New and the default periods of 1987. The entries are written into JOURNAL.DAT by
// the test between the runs (with the counters journal entry keeps); Post is chosen from
// the menu, the questions answered as shown, the balances read in the party dialogs and
// the period slots from CHART.DAT. Once the program is killed while it posts, and the
// next run opening the company answers 21302 with OK.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "company/party_records.h"
#include "company/periods.h"
#include "foundation/amounts.h"
#include "payroll/amount_set.h"
#include "platform/dos/dos.h"
#include "platform/robot/robot_process.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/support/posting_books.h"
#include "tests/support/posting_generator.h"
#include "tests/support/robot_company.h"

namespace zan::testing {
namespace {

namespace fs = std::filesystem;

constexpr Date kJan15 = MakeDate(1, 15, 1987);
constexpr Date kJan20 = MakeDate(1, 20, 1987);
// The period slot that holds January 1987; SetUp checks it against the ledger record the program
// wrote.
constexpr int kJanuary = 15;

// Waiting for the caption makes sure the company is open before a script joined after this one
// chooses from the Post menu.
const Script kOpenAcme = {"menu File/Open...", "select 3 ACME", "key ENTER", "expect caption \"Zantrel: ACME\""};
const Script kExit = {"menu File/Exit", "expect exit 0"};


// Fits the question for a single journal, with the title as in "General journal". Post/All words
// its question in the plural and needs its own text.
std::string Question(const char* title) {
  return std::string("expect box \"The ") + title +
         " will be posted.  Once a journal entry is posted, it cannot be changed.  Do you still want to "
         "post the journal?\"";
}

class PostingRobotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = robot::MakeFolders("posting");
    ASSERT_EQ(Run({"menu File/New...", "set 4 \"Acme Tools Ltd\"", "set 3 \"acme\"", "key ENTER",
                   "expect box \"Copy the basic information from another company\"", "answer No",
                   "expect caption \"Set up the basic general ledger dates\"",
                   // A new company proposes the current year: the books are of 1987.
                   "set 7 \"1/1/87\"", "key TAB", "set 46 \"1987\"", "click 1",
                   "expect caption \"Zantrel: ACME\"", "menu File/Exit", "expect exit 0"}),
              0)
        << output_;
    // This process reaches the company's files as the program does, through drive C:.
    previous_presenter_ = ReachCompanyFiles(folders_, "C:\\ZAN\\ACME");
    // The default periods: twelve months of 1987, January current.
    const GeneralRecord ledger = LedgerRecord();
    // The tests read slots and period amounts by kJanuary. If the program numbered its periods
    // otherwise, they would look in the wrong slot, so SetUp stops here instead.
    ASSERT_EQ(PeriodOfDateIn(ledger, kJan15), kJanuary);
    ASSERT_EQ(CurrentPeriod(ledger), kJanuary);
  }

  // The company's files are let go and the earlier message box presenter is put back before the
  // folders under them are deleted.
  void TearDown() override {
    LeaveCompanyFiles(previous_presenter_);
    robot::RemoveFolders(folders_);
  }

  // Returns the program's exit code, 0 when the script ran through to its expected exit. The
  // output is kept in output_ so that a failing assertion can print it.
  int Run(const Script& script) { return RunScript(folders_, script, &output_); }

  // The host's path to the same folder that the data calls reach as C:\ZAN\ACME, for checks made
  // directly on the file system.
  fs::path CompanyFile(const char* name) const { return fs::path(folders_.root) / "ZAN" / "ACME" / name; }

  robot::ProgramFolders folders_;
  std::string output_;
  // Held from SetUp to TearDown, since ReachCompanyFiles replaces the presenter for the whole
  // process.
  MessageBoxPresenter previous_presenter_;
};

TEST_F(PostingRobotTest, GeneralJournalPostsAndAnUnbalancedOneIsRefused) {
  // Each general entry has one amount and no lines, so neither balances alone; the journal does as
  // a whole, 500.00 - 500.00 = 0.
  for (const auto& [account, amount] : {std::pair{"1000", 500.00}, std::pair{"3000", -500.00}}) {
    ASSERT_TRUE(AddAccount(account));
    ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kJan15, "", "", account, amount)));
  }
  ASSERT_EQ(Run(Join({kOpenAcme, {"menu Post/General", Question("General journal"), "answer Yes"}, kExit})), 0)
      << output_;
  // The slot holds debits, credits and net in that order. Credits are kept negative, so net is
  // their plain sum: 500.00 + 0.00 here and 0.00 - 500.00 for account 3000.
  EXPECT_EQ(AccountSlot("1000", kJanuary), (SlotAmounts{500.00, 0.00, 500.00}));
  EXPECT_EQ(AccountSlot("3000", kJanuary), (SlotAmounts{0.00, -500.00, -500.00}));
  // The mask has bit 1 set for period 1, which gives 2.
  EXPECT_EQ(GetGeneralWord(LedgerRecord(), ledger::kPostedPeriods), 2);

  // Nothing offsets this 10.00. The pair posted above cancels out, so the journal is off by
  // exactly this amount.
  ASSERT_TRUE(WriteEntry(NewEntry(JournalKind::kGeneral, kJan15, "", "", "1000", 10.00)));
  // Taken after the entry is written, so that the comparison covers only what the program's run
  // changes.
  const CompanyState before = TakeCompanyState();
  // The refusal comes in place of the question: the script expects no other box before it exits.
  ASSERT_EQ(Run(Join({kOpenAcme,
                      {"menu Post/General",
                       "expect box \"The General journal cannot be posted because it is out of balance.\"",
                       "answer OK"},
                      kExit})),
            0)
      << output_;
  EXPECT_TRUE(TakeCompanyState() == before);
}

TEST_F(PostingRobotTest, PartiesInvoicesPrepaymentsAndPayrollThroughThePostMenu) {
  for (const char* account : {"1000", "1100", "2000", "2100", "2200", "4000", "5000", "6000"})
    ASSERT_TRUE(AddAccount(account));
  ASSERT_TRUE(AddCustomer("C100", "Smith Hardware", 6));
  ASSERT_TRUE(AddCustomer("C200", "Jones Supply"));
  ASSERT_TRUE(AddVendor("V100", "Misc Services", 2));
  ASSERT_TRUE(AddEmployee("E1", "Pat Doe"));
  ASSERT_TRUE(DefinePayrollField(1, "Gross", false, "6000"));
  ASSERT_TRUE(DefinePayrollField(2, "FIT", false, "2200"));
  // The header carries the receivable and the lines the other side: 159.00 - 100.00 - 50.00 - 9.00
  // = 0.
  JournalEntry sale = NewEntry(JournalKind::kSales, kJan15, "C100", "1001", "1100", 159.00);
  AddLine(sale, "4000", -100.00, "", 1);
  AddLine(sale, "4000", -50.00, "", 1);
  AddLine(sale, "2100", -9.00);
  ASSERT_TRUE(WriteEntry(sale));
  // Dated in February while January is current, so this balanced invoice has to wait through both
  // postings of this test.
  JournalEntry later = NewEntry(JournalKind::kSales, MakeDate(2, 15, 1987), "C100", "1002", "1100", 10.00);
  AddLine(later, "4000", -10.00);
  ASSERT_TRUE(WriteEntry(later));

  ASSERT_EQ(Run(Join({kOpenAcme, {"menu Post/Sales", Question("Sales journal"), "answer Yes"}, kExit})), 0)
      << output_;
  EXPECT_EQ(AccountSlot("1100", kJanuary).net, 159.00);
  // Both item lines go to the same account and add up in its slot: -100.00 - 50.00 = -150.00.
  EXPECT_EQ(AccountSlot("4000", kJanuary).net, -150.00);
  EXPECT_EQ(AccountSlot("2100", kJanuary).net, -9.00);
  const Bytes c100 = CustomerRecord("C100");
  // The customer's amount for the period is the whole invoice, tax included, and leaves out the
  // 10.00 of February.
  EXPECT_EQ(LoadAmount(c100.data() + party::PeriodAmount(kJanuary)), 159.00);
  EXPECT_EQ(LoadAmount(c100.data() + customer::kLastInvoiceAmount), 159.00);
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1002").bytes[journal::kPosted], 0);
  // Index 3 is the sales journal: kinds count from 0 in the order general, cash receipts, cash
  // disbursements, sales, purchase, payroll.
  EXPECT_EQ(GetGeneralWord(LedgerRecord(), ledger::UnpostedEntries(3)), 1);

  JournalEntry check = NewEntry(JournalKind::kCashReceipts, kJan20, "C100", "555", "1000", 159.00);
  // The invoice number on the line ties the payment to invoice 1001; posting adds the 159.00 to
  // that invoice's amount paid.
  AddLine(check, "1100", -159.00, "1001");
  ASSERT_TRUE(WriteEntry(check));
  JournalEntry prepay = NewEntry(JournalKind::kCashReceipts, kJan20, "C200", "556", "1000", 100.00);
  // The flag, not the missing invoice number, marks this as a prepayment, for which posting
  // creates an open invoice in the sales journal.
  prepay.bytes[journal::kPrepayment] = 1;
  AddLine(prepay, "1100", -100.00);
  ASSERT_TRUE(WriteEntry(prepay));
  // Signs are turned round against a sale: the payable in the header is a credit of -80.00 and the
  // expense line a debit of 80.00.
  JournalEntry purchase = NewEntry(JournalKind::kPurchase, kJan15, "V100", "P-1", "2000", -80.00);
  AddLine(purchase, "5000", 80.00);
  ASSERT_TRUE(WriteEntry(purchase));
  // The check is the net pay, 500.00 gross less 50.00 withheld. The last argument of each line is
  // the payroll field defined above, whose amount goes into the employee's quarter.
  JournalEntry pay = NewEntry(JournalKind::kPayroll, kJan15, "E1", "901", "1000", -450.00);
  AddLine(pay, "6000", 500.00, "", 0, 1);
  AddLine(pay, "2200", -50.00, "", 0, 2);
  ASSERT_TRUE(WriteEntry(pay));

  // All six journals are named, although the general journal has no entry in this test.
  const std::string all =
      "expect box \"The following journals will be posted: General journal, Cash receipts journal, Cash "
      "disbursements journal, Sales journal, Purchase journal and Payroll journal.  Once a journal entry is "
      "posted, it cannot be changed.  Do you still want to post the journals?\"";
  // The dialogs are read in the same run that posted. C100 shows 159.00 - 159.00 = 0.00, without
  // February's invoice; C200 shows -100.00, a credit in the customer's favour.
  ASSERT_EQ(Run(Join({kOpenAcme,
                      {"menu Post/All", all, "answer Yes",
                       // The balances as the customer dialog shows them.
                       "menu Maintain/Customers...", "select 23 \"C100      Smith Hardware\"",
                       "expect text 45 \"0.00\"", "select 23 \"C200      Jones Supply\"",
                       "expect text 45 \"-100.00\"", "click 2"},
                      kExit})),
            0)
      << output_;
  EXPECT_EQ(LoadAmount(CustomerRecord("C100").data() + customer::kLastPaymentAmount), 159.00);
  EXPECT_EQ(FindEntry(JournalKind::kSales, "1001").amount_at(journal::kSalesAmountPaid), 159.00);
  // Written as cash receipt 556 and found here among the sales entries: this is the open invoice
  // that posting made from the prepayment, under the check's number.
  const JournalEntry open = FindEntry(JournalKind::kSales, "556");
  EXPECT_EQ(open.text(journal::kSalesOrderNumber, 9), "Prepay");
  EXPECT_EQ(open.amount_at(journal::kAmount), -100.00);
  // The open invoice is born posted, so that the sales journal does not post the same 100.00
  // again.
  EXPECT_EQ(open.bytes[journal::kPosted], 1);
  EXPECT_EQ(EmployeeQuarter("E1", 1).amount(1), 500.00);
  const GeneralRecord ledger = LedgerRecord();
  EXPECT_EQ(GetGeneralWord(ledger, ledger::k1099Mask), ledger::k1099Miscellaneous);
  EXPECT_EQ(ledger[ledger::kW2Pending], 1);
  EXPECT_EQ(GetGeneralWord(ledger, ledger::UnpostedEntries(3)), 1);  // February's invoice
}

// The program killed while it posts (a real kill, once the transaction is under way):
// the next run opening the company is asked 21302, OK rolls the posting back.
TEST_F(PostingRobotTest, KilledWhilePostingTheNextOpenAsksAndRollsBack) {
  BookShape shape;
  shape.periods = 1;
  // Enough entries to keep the posting running well past the moment of the kill.
  shape.entries = 12000;
  GeneratedBooks books;
  ASSERT_TRUE(GenerateBooks(shape, &books));
  const CompanyState before = TakeCompanyState();
  // Posting needs the company's files to itself; a handle still open in this process would bring
  // up the in-use box instead.
  DbCloseAllFiles();

  robot::ProgramProcess program;
  // Start does not wait for the script to end. The exit steps are there to complete the script,
  // but the kill is meant to come before them.
  ASSERT_TRUE(program.Start(robot::ProgramPath(), folders_,
                            Join({kOpenAcme, {"menu Post/All", "answer Yes"}, kExit})));
  // This file exists only while a posting transaction is open, so its appearance tells the test
  // that the run has begun.
  const fs::path control = CompanyFile("DONOTUSE.TRN");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Gives up after 60 seconds. If the file never appeared, the check for it after the kill fails
  // the test.
  while (!fs::exists(control) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the run
  ::kill(program.pid(), SIGKILL);
  // 128 + 9 = 137 shows that the signal ended the program; a normal exit would give another code.
  ASSERT_EQ(program.Wait(), 128 + SIGKILL) << program.output();
  // A file still present proves the transaction was open at the kill. Without this check, a
  // posting that had already finished would leave nothing to roll back.
  ASSERT_TRUE(fs::exists(control)) << "the posting ended before the kill";

  // The box must come before the company's caption: the rollback is settled before the company
  // counts as open.
  ASSERT_EQ(Run({"menu File/Open...", "select 3 ACME", "key ENTER",
                 "expect box \"Posting process was interrupted.  Computer will attempt to abort!\"",
                 "answer OK", "expect caption \"Zantrel: ACME\"", "menu File/Exit", "expect exit 0"}),
            0)
      << output_;
  EXPECT_FALSE(fs::exists(control));
  // The snapshot dates from before the killed run, so equality means that nothing of the half-done
  // posting is left.
  EXPECT_TRUE(TakeCompanyState() == before);
}

}  // namespace
}  // namespace zan::testing
