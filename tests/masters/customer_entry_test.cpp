// Customer Entry (Maintain / Customers...), driven through its dialog.
#include <gtest/gtest.h>

#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace masters_test;
namespace ids = zan::party_ids;
using zan::DataFile;

// These three read a raw record at a byte offset and check no length, so a test first asserts that
// the record is not empty.
std::string text_at(const std::vector<uint8_t>& r, int offset, int size) { return zan::RecordText(r.data(), offset, size); }
uint16_t word_at(const std::vector<uint8_t>& r, int offset) { return zan::GetLe16(r.data() + offset); }
double amount_at(const std::vector<uint8_t>& r, int offset) { return zan::LoadAmount(r.data() + offset); }

// C200 is entered before C100, so the expected list can only come from sorting by number, not from
// the order of saving.
TEST(CustomerEntry, CustomersWithStandardAndOwnTermsAreListedInNumberOrder) {
  MasterRun run;
  run.command = zan::kCmdCustomers;
  // Net days 30, discount days 10, 2 percent and a limit of 5000; the same four values are looked
  // for in Zenith's record at the end.
  run.seed = [] { SetStandardTerms(zan::GeneralModule::kReceivables, {30, 10, 2.0, 5000.0}); };
  std::vector<std::string> lines;
  std::string standard_net_days;
  std::vector<uint8_t> acme, zenith;
  zan::Date today;
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "C200");
        Fill(ids::kName, "Zenith");  // leaving the ID: a new customer
        Fill(ids::kPhone, "555-0200");
        Fill(ids::kContact, "Zoe");
        Fill(ids::kAccount, "4000");
        Click(ids::kUseStandard);
      },
      [&] {
        // The field is read before Save, so the 30 shows that checking the box alone brings the
        // standard terms into the dialog.
        standard_net_days = ui_test::ActiveItemText(ids::kNetDays);
        Click(ids::kSave);
      },
      [] {
        Fill(ids::kNumber, "C100");
        Fill(ids::kName, "Acme Supply");
        Fill(ids::kPhone, "555-0100");
        Fill(ids::kContact, "Ann");
        // One click left Zenith's flag at 1 and one click leaves Acme's at 0, so the box is still
        // on when the second customer is begun. It must be off before the terms are typed, as they
        // are to be Acme's own.
        Click(ids::kUseStandard);  // off again: its own terms
        Fill(ids::kNetDays, "45");
        Fill(ids::kDiscountDays, "15");
        Fill(ids::kDiscountPercent, "1.50");
        Fill(ids::kCreditLimit, "2500.00");
        Fill(ids::kSalesTax, "7.25");
        Click(ids::kSave);
      },
      [&] {
        // The list is taken from the dialog in front, so this has to come before the click on
        // Exit.
        lines = ListLines(ids::kList);
        Snapshot("customer_entry");
        Click(ids::kExit);
      },
      [&] {
        // The records are read in a step, while the program and its company are still there, and
        // kept in locals for the checks after RunCommand returns.
        acme = Record(DataFile::kCustomer, "C100");
        zenith = Record(DataFile::kCustomer, "C200");
        today = zan::App().today;
      },
  };
  RunCommand(&run);
  // The text after << is evaluated only when the check fails, that is when there is at least one
  // box, so index 0 exists whenever it is used.
  EXPECT_TRUE(run.shell.boxes.empty()) << Texts(run)[0];
  EXPECT_EQ(standard_net_days, "30");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "C100      Acme Supply                     555-0100              Ann",
                       "C200      Zenith                          555-0200              Zoe"}));
  // The checks below index into the records, and Record answers an empty vector for a number not
  // on file, so the test must stop here in that case.
  ASSERT_FALSE(acme.empty());
  ASSERT_FALSE(zenith.empty());
  EXPECT_EQ(zenith[zan::party::kUseStandard], 1);
  // The record of a customer on standard terms holds the values themselves, not just the flag.
  EXPECT_EQ(word_at(zenith, zan::party::kNetDays), 30);
  EXPECT_EQ(word_at(zenith, zan::party::kDiscountDays), 10);
  EXPECT_EQ(amount_at(zenith, zan::party::kDiscountPercent), 2.0);
  EXPECT_EQ(amount_at(zenith, zan::party::kCreditLimit), 5000.0);
  EXPECT_EQ(text_at(zenith, zan::party::kAccount, 11), "4000");
  EXPECT_EQ(zan::LoadDate(zenith.data() + zan::party::kDateAdded), today);
  EXPECT_EQ(acme[zan::party::kUseStandard], 0);
  EXPECT_EQ(word_at(acme, zan::party::kNetDays), 45);
  EXPECT_EQ(word_at(acme, zan::party::kDiscountDays), 15);
  EXPECT_EQ(amount_at(acme, zan::party::kDiscountPercent), 1.5);
  EXPECT_EQ(amount_at(acme, zan::party::kCreditLimit), 2500.0);
  EXPECT_EQ(amount_at(acme, zan::customer::kSalesTax), 7.25);
  EXPECT_EQ(text_at(acme, zan::party::kName, 31), "Acme Supply");
}

// The account must be in the chart; a sales tax of 100 percent is the most allowed.
TEST(CustomerEntry, SaveRefusesAnUnknownAccountAndAPercentAboveOneHundred) {
  MasterRun run;
  run.command = zan::kCmdCustomers;
  std::vector<std::string> after_account, after_percent;
  bool focus_on_tax = false;
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "C100");
        Fill(ids::kName, "Acme Supply");
        // Both fields are wrong at once: 9999 is not among the accounts make_company adds (4000
        // and 5000), and 100.01 is just above the limit. The first Save reports only the account,
        // which fixes the order of the two checks.
        Fill(ids::kAccount, "9999");
        Fill(ids::kSalesTax, "100.01");
        Click(ids::kSave);
      },
      [&] {
        after_account = Numbers(DataFile::kCustomer);
        Fill(ids::kAccount, "4000");
        Click(ids::kSave);
      },
      [&] {
        after_percent = Numbers(DataFile::kCustomer);
        // The focus is read before Fill, because Fill clicks the field and would put the focus
        // there itself.
        focus_on_tax = GetFocus() == ui_test::ActiveItem(ids::kSalesTax);
        Fill(ids::kSalesTax, "100.00");
        Click(ids::kSave);
      },
      [] { Click(ids::kExit); },
  };
  std::vector<uint8_t> saved;
  // This step comes after the one that clicks Exit, so it sees what the dialog left on file.
  run.shell.steps.push_back([&] { saved = Record(DataFile::kCustomer, "C100"); });
  RunCommand(&run);
  // Three saves give two messages: the account, then 100.01 percent. The third, with exactly
  // 100.00, passes in silence.
  EXPECT_EQ(Texts(run), (std::vector<std::string>{"[9999] is not a legal general ledger account.",
                                                  "Percent values must be between 0 and 100."}));
  EXPECT_TRUE(after_account.empty());
  EXPECT_TRUE(after_percent.empty());
  EXPECT_TRUE(focus_on_tax);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(amount_at(saved, zan::customer::kSalesTax), 100.0);
}

// Both customers have a limit of 500.00. A balance of 600.00 shows the over-limit control and a
// balance of 500.00 does not, so reaching the limit is not yet exceeding it.
TEST(CustomerEntry, BalanceAboveTheCreditLimitIsPointedOut) {
  MasterRun run;
  run.command = zan::kCmdCustomers;
  auto with = [](double balance) {
    return [balance](uint8_t* r) {
      zan::StoreAmount(balance, r + zan::party::kBalance);
      zan::StoreAmount(500.0, r + zan::party::kCreditLimit);
    };
  };
  run.seed = [&] {
    AddRecord(DataFile::kCustomer, "C100", with(600.0));
    AddRecord(DataFile::kCustomer, "C200", with(500.0));
  };
  struct Seen {
    std::string balance;
    bool over = false;
  };
  Seen over, at_limit;
  // The returned step runs long after look has returned, so it copies the pointer; capturing the
  // parameter by reference would leave it dangling. The Seen objects themselves outlive
  // RunCommand.
  auto look = [](Seen* seen) {
    return [seen] {
      seen->balance = ui_test::ActiveItemText(ids::kBalance);
      seen->over = IsWindowVisible(ui_test::ActiveItem(ids::kOverLimit));
    };
  };
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "C100");
        // Clicking another field leaves the number, which brings in the customer's record; the
        // next step then looks at the result.
        Click(ids::kName);
      },
      look(&over),
      [] {
        Fill(ids::kNumber, "C200");
        Click(ids::kName);
      },
      look(&at_limit),
      [] { Click(ids::kExit); },
  };
  RunCommand(&run);
  EXPECT_EQ(over.balance, "600.00");
  EXPECT_TRUE(over.over);
  EXPECT_EQ(at_limit.balance, "500.00");
  EXPECT_FALSE(at_limit.over);
}

}  // namespace
