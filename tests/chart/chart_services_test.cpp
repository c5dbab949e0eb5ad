// The account services other modules call: department masks, balances, validation and
// the description shown beside an account field.
#include <gtest/gtest.h>

#include "company/chart_records.h"
#include "company/chart_services.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/app_state.h"
#include "tests/chart/chart_shell.h"

namespace {

using namespace chart_test;

// A star stands for exactly one character of the account, so "12" fails against "***", and lengths
// must agree: "123105" fails against "***10" though its first five characters fit. An empty mask
// accepts any account, as "4000" shows.
TEST(DepartmentMask, StarsTakeTheAccountsCharactersAndTheRestMustEqual) {
  struct Case {
    const char* account;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"12310", "***10", true},  {"99910", "***10", true},   {"12311", "***10", false},
      {"123105", "***10", false}, {"1231", "***10", false},  {"12", "***10", false},
      {"123", "***", true},      {"12", "***", false},       {"4000", "", true},
      {"", "", true},            {"4010", "40*0", true},     {"4001", "40*0", false},
      {"400", "4000", false},    {"40000", "4000", false},   {"4000", "4000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " / " + c.mask);
    EXPECT_EQ(zan::DepartmentMaskMatch(c.account, c.mask) == 0, c.matches);
  }
  // Not a match: the sign of the comparison, as text order would give it.
  EXPECT_LT(zan::DepartmentMaskMatch("4100", "40**"), 0);
  // The sign is that of the mask compared with the account: here the mask's '4' is above the
  // account's '3', so the result is positive, while "4100" has '1' above the mask's '0' and gives
  // a negative one.
  EXPECT_GT(zan::DepartmentMaskMatch("3900", "40**"), 0);
}

// The balance is a running total of the slots up to and including the period: 100.00 until slot 14
// makes it -30.50, then slot 20 makes it -20.25. Later periods, even 40, repeat the last total.
// The text is right-aligned to the width of 10 passed in.
TEST(AccountBalance, SumsTheNetChangesThroughThePeriod) {
  zan::AccountRecord r = Account("1000", "Cash");
  zan::SetSlotAmount(r.data(), 0, zan::chart::kNetChange, 100.0);
  zan::SetSlotAmount(r.data(), 14, zan::chart::kNetChange, -130.5);
  zan::SetSlotAmount(r.data(), 20, zan::chart::kNetChange, 10.25);
  zan::SetSlotAmount(r.data(), 20, zan::chart::kDebits, 999.0);  // only net changes count
  const std::pair<int, const char*> cases[] = {
      {0, "    100.00"}, {13, "    100.00"}, {14, "    -30.50"}, {27, "    -20.25"}, {40, "    -20.25"}};
  for (const auto& [period, text] : cases) {
    SCOPED_TRACE(period);
    EXPECT_EQ(zan::BalanceThroughPeriod(r.data(), period, 10), text);
  }
}

TEST(AccountServices, ValidationAndDescriptionLookUpTheChart) {
  zan::testing::ShellRun run;
  Company company;
  company.accounts = {Account("1000", "Cash"), Account("100", "Petty cash")};
  // Each flag starts at the value its check rejects, so a step that never ran cannot pass the
  // test.
  bool valid = false, invalid = true, left_open = false;
  std::vector<std::pair<std::string, bool>> shown;
  // Command 0 sends no menu command, so the step calls the services directly with the company
  // current.
  RunCommand(&run, company, 0, {[&] {
               valid = zan::ValidateAccount("1000");
               left_open = zan::App().data_file_handles[static_cast<int>(zan::DataFile::kChart)] != 0;
               invalid = zan::ValidateAccount("9999");
               // The description beside an account field, for what the user typed.
               const HWND parent = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 200, 40, 0, 0, GetProgramInstance(), nullptr);
               CreateWindow("EDIT", "", WS_CHILD, 0, 0, 80, 12, parent, 1, GetProgramInstance(), nullptr);
               CreateWindow("STATIC", "", WS_CHILD, 0, 20, 120, 12, parent, 2, GetProgramInstance(), nullptr);
               // Trailing blanks are ignored, so "100  " finds account 100, but "10" finds nothing
               // although both accounts begin with it: the lookup wants the whole number.
               for (const char* typed : {"1000", "100  ", "", "9999", "10"}) {
                 SetDlgItemText(parent, 1, typed);
                 const bool found = zan::ShowAccountDescription(parent, 1, 2);
                 char text[64] = {};
                 GetDlgItemText(parent, 2, text, sizeof text);
                 shown.emplace_back(text, found);
               }
               DestroyWindow(parent);
             }});
  EXPECT_TRUE(valid);
  EXPECT_TRUE(left_open) << "validation leaves CHART.DAT open for the command";
  EXPECT_FALSE(invalid);
  // The single box comes from validating 9999. The three description lookups that fail only show
  // "<Undefined>" and raise no box.
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "[9999] is not a legal general ledger account.");
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{
                       {"Cash", true}, {"Petty cash", true}, {"<Undefined>", false}, {"<Undefined>", false},
                       {"<Undefined>", false}}));
}

}  // namespace
