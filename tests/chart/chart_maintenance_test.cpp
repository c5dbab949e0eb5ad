// Chart of accounts maintenance as the user works it: Maintain / Chart of accounts on a
// small company, through the robot.
#include <gtest/gtest.h>

#include "company/chart_records.h"
#include "foundation/amounts.h"
#include "platform/display/display.h"
#include "platform/robot/robot_view.h"
#include "platform/win/message_box.h"
#include "storage/data_access.h"
#include "storage/recmgr_ops.h"
#include "shell/zanmain.h"
#include "tests/chart/chart_shell.h"

namespace {

using namespace chart_test;
using zan::testing::ShellRun;

// Expects a form ready for a new number, as it is on opening and again after the previous Save.
void add_account(const std::string& number, const std::string& description) {
  Enter("Account #", number);
  Enter("Description", description);
  Click("Save");
}

// Account numbers sort as text: "100" comes before "1000", and "99" last although it is the
// smallest number. The accounts are entered in another order, so the listing cannot simply follow
// entry.
TEST(ChartMaintenance, AccountsAddedAreListedInCharacterOrder) {
  ShellRun run;
  std::vector<std::string> lines;
  std::string caption;
  zan::AccountRecord cash{};
  bool cash_stored = false;
  // The steps only collect values, and the checks follow once RunCommand has returned. Cash is
  // read in a step after Exit, so that the stored record is checked and not the window.
  RunCommand(&run, {}, zan::kCmdChartOfAccounts,
             {
                 [&] { caption = Caption(); add_account("1000", "Cash"); },
                 [&] { add_account("4000", "Sales"); },
                 [&] { add_account("3900", "Retained earnings"); },
                 [&] { add_account("99", "Suspense"); },
                 [&] { add_account("100", "Petty cash"); },
                 [&] {
                   lines = Lines("13");
                   Snapshot("chart_maintenance");
                   Click("Exit");
                 },
                 [&] { cash_stored = ReadAccount("1000", &cash); },
             });
  EXPECT_EQ(caption, "Chart of Accounts Maintenance");
  // The number is padded to 12 columns before the description.
  EXPECT_EQ(lines, (std::vector<std::string>{"100         Petty cash", "1000        Cash",
                                            "3900        Retained earnings", "4000        Sales",
                                            "99          Suspense"}));
  ASSERT_TRUE(cash_stored);
  EXPECT_EQ(zan::AccountDescription(cash.data()), "Cash");
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().text;
}

}  // namespace

namespace {

// Items 41 to 53 are the budget rows, one for each of thirteen periods. The last is read even when
// it is hidden.
std::vector<std::string> budget_texts() {
  std::vector<std::string> texts;
  for (int i = 41; i <= 53; ++i) texts.push_back(Text(std::to_string(i)));
  return texts;
}

// Slots 15 to 27 correspond to rows 41 to 53 in the same order. Cents are compared as integers to
// keep binary fractions out of the expectations.
std::vector<int64_t> stored_budgets(const zan::AccountRecord& record) {
  std::vector<int64_t> cents;
  for (int slot = 15; slot <= 27; ++slot) cents.push_back(zan::AmountCents(zan::SlotBudget(record.data(), slot)));
  return cents;
}

TEST(ChartMaintenance, AllocatedBudgetsAddUpToTheTotalAndCancelKeepsThem) {
  ShellRun run;
  Company company;
  zan::AccountRecord cash = Account("1000", "Cash");
  zan::SetSlotBudget(cash.data(), 27, 50.0);  // a thirteenth period left from another year
  company.accounts = {cash};
  std::string caption, number, last_date, total_before, total_edited;
  // Both start at the opposite of the expected value, so a step that never ran cannot pass.
  bool period_12_shown = false, period_13_shown = true;
  std::vector<std::string> allocated;
  std::string total;
  zan::AccountRecord after_cancel{};
  bool stored = false;
  RunCommand(&run, company, zan::kCmdChartOfAccounts,
             {
                 [&] {
                   Enter("Account #", "1000");
                   Click("Description");
                 },
                 [&] { Click("Budgets..."); },
                 [&] {
                   caption = Caption();
                   number = Text("11");
                   last_date = Text("32");
                   period_12_shown = Visible("52");
                   period_13_shown = Visible("53");
                   total_before = Text("35");
                   Snapshot("chart_budgets");
                   // The typed total replaces the 50.00 that came from the hidden period, and the
                   // button then spreads it over the rows.
                   Enter("35", "1000.00");
                   Click("Allocate total");
                 },
                 [&] {
                   allocated = budget_texts();
                   total = Text("35");
                   Click("Ok");
                 },
                 [&] { Click("Save"); },
                 // Budgets again: a change, then Cancel; Exit then has nothing to ask.
                 [&] { Click("Budgets..."); },
                 [&] {
                   Enter("41", "500.00");
                   // TAB leaves the row, and the next step reads the total that results.
                   Key("TAB");
                 },
                 [&] {
                   total_edited = Text("35");
                   Click("Cancel");
                 },
                 [&] { Click("Exit"); },
                 [&] { stored = ReadAccount("1000", &after_cancel); },
             });
  EXPECT_EQ(caption, "Budgets");
  EXPECT_EQ(number, "1000");
  EXPECT_EQ(last_date, "Dec 31, 2026");
  EXPECT_TRUE(period_12_shown);
  EXPECT_FALSE(period_13_shown) << "a twelve-period year shows twelve rows";
  // 1000.00 / 12 is 83.33 rounded, and eleven of those make 916.63. The twelfth row takes the
  // remaining 83.37, so that the rows add up to the total exactly.
  std::vector<std::string> expected(11, "83.33");
  expected.push_back("83.37");
  expected.push_back("");  // the hidden thirteenth row
  EXPECT_EQ(allocated, expected);
  // The visible rows add nothing to this: it is the 50.00 of the thirteenth slot, counted although
  // its row is hidden.
  EXPECT_EQ(total_before, "50.00");
  EXPECT_EQ(total, "1,000.00") << "the hidden period is cleared by the allocation";
  // 1,000.00 - 83.33 + 500.00: the edited row is exchanged in the sum.
  EXPECT_EQ(total_edited, "1,416.67");
  ASSERT_TRUE(stored);
  // The stored record has the allocation made before Save, not the 500.00 that was cancelled. The
  // thirteenth slot went from 50.00 to 0.
  std::vector<int64_t> cents(11, 8333);
  cents.push_back(8337);
  cents.push_back(0);
  EXPECT_EQ(stored_budgets(after_cancel), cents);
  // No box on Exit also shows that Cancel left the record unmodified.
  EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().text;
}

// Leaving a record with unsaved changes asks 21104: a changed description saved on Yes,
// budgets changed with Ok dropped on No.
TEST(ChartMaintenance, UnsavedDescriptionOrBudgetsAreAskedAboutOnExit) {
  struct Case {
    const char* name;
    bool budgets;
    int answer;
    const char* description;
    // In cents, for slot 15, which is row 41 of the budgets window.
    int64_t first_budget;
  };
  // The expected values are those in the file after Exit. In the second case 250.00 was entered
  // and confirmed with Ok, yet 0 must remain.
  const Case cases[] = {{"description, Yes", false, IDYES, "Cash at bank", 0},
                        {"budgets, No", true, IDNO, "Cash", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellRun run;
    Company company;
    company.accounts = {Account("1000", "Cash")};
    run.answers = {c.answer};
    zan::AccountRecord after{};
    bool stored = false;
    // Both cases open the same record and leave by Exit; only the steps in between differ. The
    // lambdas hold references to locals of this loop pass, so RunCommand has to run within it.
    std::vector<std::function<void()>> steps = {[&] {
      Enter("Account #", "1000");
      Click("Description");
    }};
    if (c.budgets) {
      steps.push_back([] { Click("Budgets..."); });
      steps.push_back([] { Enter("41", "250.00"); });
      // Ok passes the budgets to the record being edited, not to the file. That is why No on Exit
      // can still drop them.
      steps.push_back([] { Click("Ok"); });
    } else {
      steps.push_back([] { Enter("Description", "Cash at bank"); });
    }
    steps.push_back([] { Click("Exit"); });
    steps.push_back([&] { stored = ReadAccount("1000", &after); });
    RunCommand(&run, company, zan::kCmdChartOfAccounts, steps);
    // Stops here when the count is wrong, as boxes[0] is read next.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text,
              "You have modified the current record and have not saved it.  Do you want to save this record first?");
    ASSERT_TRUE(stored);
    EXPECT_EQ(zan::AccountDescription(after.data()), c.description);
    EXPECT_EQ(zan::AmountCents(zan::SlotBudget(after.data(), 15)), c.first_budget);
  }
}

// The header amount of 120.00 balances the two lines, -20.00 and -100.00. Accounts stand in two
// places, `receivables` in the header and `line_account` in the second line, so a search for users
// of an account has to look at both.
zan::JournalEntry sales_entry(const std::string& receivables, const std::string& line_account, bool posted) {
  zan::JournalEntry e;
  e.set_sequence(1);
  e.set_period(15);
  e.set_kind(zan::JournalKind::kSales);
  e.bytes[zan::journal::kPartyLetter] = 'R';
  e.set_text(zan::journal::kAccount, zan::journal::kAccountSize, receivables);
  e.set_amount_at(zan::journal::kAmount, 120.0);
  e.bytes[zan::journal::kPosted] = posted ? 1 : 0;
  e.set_line_count(2);
  const int first = zan::JournalLineOffset(3, 1), second = zan::JournalLineOffset(3, 2);
  e.set_text(first, zan::journal::kAccountSize, "2300");
  e.set_amount_at(first + zan::journal_line::kAmount, -20.0);
  e.set_text(second, zan::journal::kAccountSize, line_account);
  e.set_amount_at(second + zan::journal_line::kAmount, -100.0);
  return e;
}

// Names its account in the header alone and sets no lines, which covers the case where only the
// header can reveal the use.
zan::JournalEntry general_entry(const std::string& account) {
  zan::JournalEntry e;
  e.set_sequence(1);
  e.set_period(16);
  e.set_kind(zan::JournalKind::kGeneral);
  e.bytes[zan::journal::kPartyLetter] = 'G';
  e.set_text(zan::journal::kAccount, zan::journal::kAccountSize, account);
  e.set_amount_at(zan::journal::kAmount, 75.0);
  return e;
}

TEST(ChartMaintenance, EraseRefusesAccountsWithHistoryOrJournalUse) {
  ShellRun run;
  Company company;
  zan::AccountRecord old_equipment = Account("1500", "Old equipment");
  // The debit and the net change are set together in slot 3. The account is in no journal entry,
  // so its refusal can come only from this balance.
  zan::SetSlotAmount(old_equipment.data(), 3, zan::chart::kDebits, 250.0);  // prior year only
  zan::SetSlotAmount(old_equipment.data(), 3, zan::chart::kNetChange, 250.0);
  company.accounts = {Account("1100", "Receivables"), Account("1200", "Deposits"), old_equipment,
                      Account("4000", "Sales"), Account("4100", "Service"), Account("99", "Unused")};
  // The sales entry covers 1100 through its header and 4000 through a line, and the general entry
  // covers 1200. 4100 and 99 are used by neither.
  company.entries = {sales_entry("1100", "4000", /*posted=*/true), general_entry("1200")};
  // Each Erase asks 21100 (Yes), a refusal is acknowledged with OK.
  run.answers = {IDYES, IDOK, IDYES, IDOK, IDYES, IDOK, IDYES, IDOK, IDYES};
  std::vector<std::string> lines;
  // The step keeps the pointer and not a copy of the text, so the number must outlive the run, as
  // a literal does.
  auto erase = [](const char* number) {
    return [number] {
      Enter("Account #", number);
      Click("Description");
      Click("Erase");
    };
  };
  bool kept[5] = {}, unused_gone = false;
  RunCommand(&run, company, zan::kCmdChartOfAccounts,
             {erase("1500"), erase("4000"), erase("1100"), erase("1200"), erase("99"),
              [&] {
                lines = Lines("13");
                Click("Exit");
              },
              [&] {
                zan::AccountRecord r{};
                // 4100 is never erased. It is included to show that removing 99 took no other
                // account with it.
                const char* numbers[] = {"1500", "4000", "1100", "1200", "4100"};
                for (int i = 0; i < 5; ++i) kept[i] = ReadAccount(numbers[i], &r);
                unused_gone = !ReadAccount("99", &r);
              }});
  struct Refusal {
    const char* caption;
    const char* text;
  };
  const Refusal refusals[] = {
      {"Cannot Delete Account: 1500", "There is a non-zero balance in a prior period"},
      {"Cannot Delete Account: 4000", "There is a journal entry that uses that account."},  // a line
      {"Cannot Delete Account: 1100", "There is a journal entry that uses that account."},  // the header
      {"Cannot Delete Account: 1200", "There is a journal entry that uses that account."},  // general
  };
  // Guards the indexing below, which goes up to box 7. The ninth box is the question for 99, which
  // no refusal follows.
  ASSERT_EQ(run.boxes.size(), 9u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(refusals[i].caption);
    // Even boxes are the questions and odd ones the refusals: account i has boxes 2i and 2i + 1.
    EXPECT_EQ(run.boxes[2 * i].text, "Are you sure you want to delete this record?");
    EXPECT_EQ(run.boxes[2 * i + 1].caption, refusals[i].caption);
    EXPECT_EQ(run.boxes[2 * i + 1].text, refusals[i].text);
    // The mask leaves only the icon bits, so the buttons do not matter here.
    EXPECT_EQ(run.boxes[2 * i + 1].style & MB_ICONMASK, MB_ICONINFORMATION);
  }
  for (bool k : kept) EXPECT_TRUE(k);
  EXPECT_TRUE(unused_gone);
  EXPECT_EQ(lines, (std::vector<std::string>{"1100        Receivables", "1200        Deposits",
                                            "1500        Old equipment", "4000        Sales",
                                            "4100        Service"}));
}

TEST(ChartMaintenance, RetainedEarningsAccountMustBeInTheChart) {
  ShellRun run;
  Company company;
  company.accounts = {Account("1000", "Cash"), Account("3900", "Retained earnings")};
  std::string caption;
  std::string stored;
  RunCommand(&run, company, zan::kCmdDefaults,
             {
                 [&] {
                   Key("HOME");  // "General Ledger", the chooser's first item
                   Key("ENTER");
                 },
                 [&] {
                   caption = Caption();
                   Snapshot("chart_retained_earnings");
                   // 5555 is not among the accounts above. The refusal must leave the window open,
                   // because the next step types into the same item.
                   Enter("100", "5555");
                   Click("Ok");
                 },
                 [&] {
                   Enter("100", "3900");
                   Click("Ok");
                 },
                 [&] { stored = RetainedEarningsAccount(); },
             });
  EXPECT_EQ(caption, "General Ledger Defaults");
  // A single box means that 3900 was then accepted without a message.
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "[5555] is not a legal general ledger account.");
  EXPECT_EQ(stored, "3900");
}

}  // namespace

namespace {

// The record in hand stays locked against other copies while the list fetches more lines
// (the list reads must not drop the lock of the record being edited).
TEST(ChartMaintenance, RecordInHandStaysLockedWhileTheListScrolls) {
  ShellRun run;
  Company company;
  // Accounts 1000 to 1059, more than the list fetches at first, so that scrolling has to read
  // further records.
  for (int i = 0; i < 60; ++i) company.accounts.push_back(Account(std::to_string(1000 + i), "Account"));
  run.answers = {IDCANCEL};  // the other copy's read: record in use, Cancel
  size_t lines_known = 0;
  // Starts true, so that the check fails if the locking read never takes place.
  bool other_copy_read = true;
  uint16_t other_status = 0;
  RunCommand(&run, company, zan::kCmdChartOfAccounts,
             {
                 [&] {
                   Enter("Account #", "1000");
                   Click("Description");
                 },
                 [&] {
                   InputEvent wheel;
                   wheel.kind = InputEvent::Kind::Wheel;
                   // The wheel event carries a position, and the centre of the list is used so
                   // that it reaches the list.
                   const POINT centre = zan::robot::CentreOf(zan::robot::FindControl(zan::robot::UserWindow(), "13"));
                   wheel.x = centre.x;
                   wheel.y = centre.y;
                   // One notch is 120 and a negative delta scrolls down: twenty notches towards
                   // the end.
                   wheel.wheel_delta = -120 * 20;
                   PostInputEvent(wheel);
                 },
                 [&] {
                   lines_known = Lines("13").size();
                   // Another program copy (another open of the file) tries to lock 1000.
                   zan::FileHandle other = zan::kNoFileHandle;
                   ASSERT_TRUE(zan::DbOpen(&other, "CHART.DAT", zan::OpenMode::kShared));
                   zan::AccountRecord r = Account("1000", "");
                   // The lock bias makes this a locking read. A plain read would not show whether
                   // the first copy still holds the record.
                   other_copy_read = zan::DbGet(other, zan::GetOp::kEqual, zan::kLockBias, 0, r);
                   // Taken before the close, while the handle still refers to the open file.
                   other_status = zan::DbLastStatus(other);
                   zan::DbClose(&other);
                   Click("Exit");
                 },
             });
  // Without this the lock check would prove little: if no further lines were read, nothing could
  // have dropped the lock.
  EXPECT_GT(lines_known, 20u) << "the list fetched lines beyond the first twenty";
  EXPECT_FALSE(other_copy_read);
  // Status 84 says that the record is locked by another user, which sets this refusal apart from a
  // failed search or read.
  EXPECT_EQ(other_status, 84);
}

}  // namespace
