// Maintain Employees (Maintain / Employees...), driven through dialog 120.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/amounts.h"
#include "payroll/employee_access.h"
#include "payroll/employee_maintenance.h"
#include "platform/win/window.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"
#include "tests/support/data_root_fixture.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace masters_test;
namespace ids = zan::employee_ids;
using zan::DataFile;
using zan::Employee;

// A record that is not on file, or whose size differs from the Employee buffer, yields a default
// Employee and no failure here, so a save that stored nothing shows up in the caller's field
// comparisons.
Employee stored(const std::string& id) {
  Employee e;
  const std::vector<uint8_t> bytes = Record(DataFile::kEmployee, id);
  if (bytes.size() == e.bytes.size()) std::memcpy(e.bytes.data(), bytes.data(), bytes.size());
  return e;
}

// An employee written straight into EMPLOYEE.DAT.
void add_employee(const std::string& id, const std::function<void(Employee&)>& fill) {
  // AddRecord has already put the number at the start of the buffer, but the memcpy replaces the
  // whole record, so set_id has to supply it again. `fill` runs after the ID and home account are
  // set and can override both; 5000 is one of the accounts make_company creates.
  AddRecord(DataFile::kEmployee, id, [&](uint8_t* r) {
    Employee e;
    e.set_id(id);
    e.set_home_account("5000");
    if (fill) fill(e);
    std::memcpy(r, e.bytes.data(), e.bytes.size());
  });
}

bool visible(int id) { return IsWindowVisible(ui_test::ActiveItem(id)) != 0; }
bool checked(int id) { return IsDlgButtonChecked(GetActiveWindow(), id) == BST_CHECKED; }

// Show `id` as a user does: type it and leave the field.
std::function<void()> open_record(const std::string& id) {
  // The ID is captured by value because the step runs after open_record has returned. Clicking the
  // name takes the focus out of the ID field, which makes the dialog look the record up; the tests
  // check the result in a following step.
  return [id] {
    Fill(ids::kId, id);
    Click(ids::kName);
  };
}

TEST(EmployeeEntry, NewSalariedEmployeeIsSavedAndListedWithTheSsnAtColumn49) {
  MasterRun run;
  run.command = zan::kCmdEmployees;
  // Control states are copied while the dialog is open and compared after RunCommand returns.
  // `fresh` is the form for an ID not on file, `salaried` the same form after the Salary button.
  struct Seen {
    bool hourly, single, weekly, account_name_enabled, overtime_visible;
  } fresh{}, salaried{};
  std::vector<std::string> lines;
  std::string account_name;
  run.shell.steps = {
      open_record("A100"),
      [&] {
        fresh = {checked(ids::kHourly), checked(ids::kSingle), checked(ids::kWeekly),
                 IsWindowEnabled(ui_test::ActiveItem(ids::kAccountName)) != 0, visible(ids::kOvertimeRate)};
        Fill(ids::kName, "Ann Able");
        Fill(ids::kAddress1, "1 Main Street");
        Fill(ids::kSocialSecurity, "123-45-6789");
        Fill(ids::kHomeAccount, "5000");
        Click(ids::kSalary);
      },
      [&] {
        // The false just fills the account_name_enabled slot; that member is checked in `fresh`
        // alone.
        salaried = {checked(ids::kHourly), checked(ids::kSingle), checked(ids::kWeekly), false,
                    visible(ids::kOvertimeRate)};
        account_name = ui_test::ActiveItemText(ids::kAccountName);
        Fill(ids::kAllowances, "1");
        Fill(ids::kRate, "812.50");
        Click(ids::kPension);
        Snapshot("employee_entry");
        Click(ids::kSave);
      },
      [&] {
        lines = ListLines(ids::kList);
        Click(ids::kExit);
      },
  };
  Employee saved;
  // Appended behind the Exit step, so the file is read once the dialog has been left. RunCommand
  // inserts its own step at the front, which does not disturb this order.
  run.shell.steps.push_back([&] { saved = stored("A100"); });
  RunCommand(&run);
  // The streamed text is evaluated only when the check fails, which means boxes has an entry, so
  // front() is not reached on an empty list.
  EXPECT_TRUE(run.shell.boxes.empty()) << run.shell.boxes.front().text;
  EXPECT_TRUE(fresh.hourly && fresh.single && fresh.weekly && fresh.overtime_visible);
  EXPECT_FALSE(fresh.account_name_enabled);
  EXPECT_FALSE(salaried.hourly || salaried.overtime_visible);
  EXPECT_EQ(account_name, "Purchases");
  ASSERT_EQ(lines.size(), 1u);
  // The name starts at column 9 and takes 8 characters, ending at 17; 32 blanks then bring the
  // number to 17 + 32 = 49, the column the next check looks for.
  EXPECT_EQ(lines[0], std::string("A100     Ann Able") + std::string(32, ' ') + "123-45-6789");
  EXPECT_EQ(lines[0].find("123-45-6789"), 49u);
  EXPECT_EQ(saved.name(), "Ann Able");
  EXPECT_EQ(saved.address(1), "1 Main Street");
  EXPECT_EQ(saved.home_account(), "5000");
  EXPECT_EQ(saved.pay_status(), zan::PayStatus::kSalary);
  EXPECT_EQ(saved.pay_frequency(), zan::PayFrequency::kWeekly);
  EXPECT_EQ(saved.filing_status(), zan::FilingStatus::kSingle);
  EXPECT_EQ(saved.allowances(), 1);
  // An exact comparison works because 812.5 has an exact binary form; the other rates compared in
  // these tests do too.
  EXPECT_EQ(saved.rate(), 812.5);
  EXPECT_TRUE(saved.pension());
}

// D400 hourly at 12.50 and 18.75 overtime: saved as salaried, then as hourly again, keeps
// the overtime and other rates it had; the history and reserved bytes go back as read.
TEST(EmployeeEntry, SalaryAndBackKeepsTheOtherRatesAndASaveKeepsTheHistory) {
  MasterRun run;
  run.command = zan::kCmdEmployees;
  Employee before;
  run.seed = [&] {
    add_employee("D400", [&](Employee& e) {
      e.set_name("Dan Dow");
      e.set_pay_status(zan::PayStatus::kHourly);
      e.set_rate(12.5);
      e.set_overtime_rate(18.75);
      e.set_other_rate(25.0);
      zan::PayrollAmountSet q2;
      q2.set_amount(1, 5200.0);
      q2.set_amount(3, -397.8);
      q2.weeks = 13;
      q2.regular_hours = 520;
      e.set_history(2, q2);
      e.bytes[zan::employee_record::kReserved3 + 4] = 0x5A;  // a byte some later version uses
      // Copied after the last setter, with the ID and home account set before `fill` ran, so
      // `before` is the full record as it goes to the file.
      before = e;
    });
  };
  std::string rate_label_salary, rate_label_hourly, overtime_again;
  Employee as_salaried;
  run.shell.steps = {
      open_record("D400"),
      [&] { Click(ids::kSalary); },
      [&] {
        rate_label_salary = ui_test::ActiveItemText(ids::kRateLabel);
        // The overtime field is hidden for a salaried employee, so nothing is typed for it, yet
        // the save must leave 18.75 in the record.
        Fill(ids::kRate, "2000.00");
        Click(ids::kSave);
      },
      [&] { as_salaried = stored("D400"); },
      open_record("D400"),
      [&] { Click(ids::kHourly); },
      [&] {
        rate_label_hourly = ui_test::ActiveItemText(ids::kRateLabel);
        // Read after the Hourly button but before any save, so the 18.75 has to come from the
        // record stored as salaried.
        overtime_again = ui_test::ActiveItemText(ids::kOvertimeRate);
        Fill(ids::kRate, "13.00");
        Click(ids::kSave);
      },
      [] { Click(ids::kExit); },
  };
  Employee after;
  run.shell.steps.push_back([&] { after = stored("D400"); });
  RunCommand(&run);
  EXPECT_TRUE(run.shell.boxes.empty());
  // The ampersand marks the mnemonic letter: R in both labels, so Alt+R stays the key for the
  // rate.
  EXPECT_EQ(rate_label_salary, "Sala&ry");
  EXPECT_EQ(rate_label_hourly, "Hourly &Rate");
  EXPECT_EQ(as_salaried.pay_status(), zan::PayStatus::kSalary);
  EXPECT_EQ(as_salaried.rate(), 2000.0);
  EXPECT_EQ(as_salaried.overtime_rate(), 18.75);
  EXPECT_EQ(as_salaried.other_rate(), 25.0);
  EXPECT_EQ(overtime_again, "18.75");
  EXPECT_EQ(after.pay_status(), zan::PayStatus::kHourly);
  EXPECT_EQ(after.rate(), 13.0);
  EXPECT_EQ(after.overtime_rate(), 18.75);
  // Every byte but the rate and pay status is as it was seeded.
  Employee expected = before;
  // The pay status went from hourly to salary and back, so it needs no setter. The rate went 12.5,
  // 2000, 13 and is the one field to bring up to date before the byte comparison, which also
  // covers history set 2 and the 0x5A byte.
  expected.set_rate(13.0);
  EXPECT_EQ(zan::testing::Hex(after.bytes.data(), after.bytes.size()),
            zan::testing::Hex(expected.bytes.data(), expected.bytes.size()));
}

// The chart holds 4000 and 5000, so 5999 is unknown. The refusal is checked by the box text, by
// the focus being back on the account field, and by both the list and the file staying empty.
TEST(EmployeeEntry, AnUnknownHomeAccountIsRefusedAndNothingIsSaved) {
  MasterRun run;
  run.command = zan::kCmdEmployees;
  std::vector<std::string> lines;
  HWND focus_after = 0, account_item = 0;
  run.shell.answers = {IDOK};
  run.shell.steps = {
      open_record("B200"),
      [] {
        Fill(ids::kName, "Bea Bell");
        Fill(ids::kHomeAccount, "5999");
        Click(ids::kSave);
      },
      [&] {
        // Focus and control handles are taken before Exit, while the employee dialog is still the
        // active window that ActiveItem searches.
        focus_after = GetFocus();
        account_item = ui_test::ActiveItem(ids::kHomeAccount);
        lines = ListLines(ids::kList);
        Click(ids::kExit);
      },
  };
  std::vector<std::string> numbers;
  run.shell.steps.push_back([&] { numbers = Numbers(DataFile::kEmployee); });
  run.shell.answers.push_back(IDNO);  // nothing to keep on Exit, should it ask
  RunCommand(&run);
  ASSERT_FALSE(run.shell.boxes.empty());
  EXPECT_EQ(run.shell.boxes[0].text, "[5999] is not a legal general ledger account.");
  EXPECT_EQ(focus_after, account_item);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(numbers.empty());
}

TEST(EmployeeEntry, FilingStatusOtherChecksNoButtonAndIsSavedAsHeadOfHousehold) {
  MasterRun run;
  run.command = zan::kCmdEmployees;
  run.seed = [] { add_employee("E500", [](Employee& e) { e.set_filing_status(zan::FilingStatus::kOther); }); };
  // Starts true so that the test fails if the step that reads the buttons does not run.
  bool any_checked = true;
  run.shell.steps = {
      open_record("E500"),
      [&] {
        any_checked = checked(ids::kSingle) || checked(ids::kMarried) || checked(ids::kHeadOfHousehold);
        // Save is pressed with nothing edited, so opening and saving is enough to turn kOther into
        // head of household.
        Click(ids::kSave);
      },
      [] { Click(ids::kExit); },
  };
  Employee saved;
  run.shell.steps.push_back([&] { saved = stored("E500"); });
  RunCommand(&run);
  EXPECT_TRUE(run.shell.boxes.empty());
  EXPECT_FALSE(any_checked);
  EXPECT_EQ(saved.filing_status(), zan::FilingStatus::kHeadOfHousehold);
}

// Another copy holds D400: the dialog says so (Cancel the retry), shows nothing of it and
// keeps no ID; once released, the record opens.
TEST(EmployeeEntry, ARecordAnotherCopyHoldsIsNotOpenedUntilReleased) {
  MasterRun run;
  run.command = zan::kCmdEmployees;
  run.seed = [] { add_employee("D400", [](Employee& e) { e.set_name("Dan Dow"); }); };
  run.shell.answers = {IDCANCEL};
  zan::FileHandle other = zan::kNoFileHandle;
  bool locked = false;
  std::string id_while_held, name_while_held, name_after;
  run.shell.steps = {
      [&] {
        // A failed ASSERT inside a lambda leaves that lambda only, and the test body goes on.
        // `locked` then stays false, and ASSERT_TRUE(locked) after RunCommand ends the test.
        ASSERT_TRUE(zan::DbOpen(&other, "EMPLOYEE.DAT", zan::OpenMode::kShared));
        // A second handle in the same process plays the other copy. kLockBias asks for the record
        // with a lock, which lasts until `other` is closed two steps later.
        locked = zan::GetEmployee(other, "D400", zan::kLockBias, nullptr);
      },
      open_record("D400"),
      [&] {
        id_while_held = ui_test::ActiveItemText(ids::kId);
        name_while_held = ui_test::ActiveItemText(ids::kName);
        zan::DbClose(&other);  // the other copy lets go
      },
      open_record("D400"),
      [&] {
        name_after = ui_test::ActiveItemText(ids::kName);
        Click(ids::kExit);
      },
  };
  RunCommand(&run);
  ASSERT_TRUE(locked);
  // Exactly one box: the first attempt is refused and cancelled, and the second open_record must
  // bring up none.
  ASSERT_EQ(run.shell.boxes.size(), 1u);
  EXPECT_NE(run.shell.boxes[0].text.find("is currently in use"), std::string::npos) << run.shell.boxes[0].text;
  EXPECT_EQ(id_while_held, "");
  EXPECT_NE(name_while_held, "Dan Dow");
  EXPECT_EQ(name_after, "Dan Dow");
}

TEST(EmployeeEntry, AHistoryAmountOrAPayrollJournalEntryKeepsTheEmployee) {
  MasterRun run;
  run.command = zan::kCmdEmployees;
  run.seed = [] {
    add_employee("H1", [](Employee& e) {
      zan::PayrollAmountSet q4;
      // One cent below zero in a single field: a check for positive amounts, or one that rounds to
      // whole dollars, would let this employee be erased.
      q4.set_amount(9, -0.01);
      e.set_history(4, q4);
    });
    add_employee("J1", nullptr);
    add_employee("K1", [](Employee& e) {
      zan::PayrollAmountSet hours_only;  // counters alone are no money
      hours_only.regular_hours = 8;
      e.set_history(1, hours_only);
    });
    add_employee("P1", nullptr);
    AddJournalEntry(zan::JournalKind::kPayroll, 'Y', "J1");
    AddJournalEntry(zan::JournalKind::kPurchase, 'P', "P1");  // a vendor of the same number
  };
  // One answer per box, in order: H1 and J1 each take a Yes to the erase question and an OK to the
  // refusal, K1 and P1 just the Yes. Reordering the erase steps means reordering these.
  run.shell.answers = {IDYES, IDOK, IDYES, IDOK, IDYES, IDYES};
  auto erase = [](const std::string& id) {
    return [id] {
      Fill(ids::kId, id);
      Click(ids::kName);
      Click(ids::kErase);
    };
  };
  run.shell.steps = {erase("H1"), erase("J1"), erase("K1"), erase("P1"), [] { Click(ids::kExit); }};
  std::vector<std::string> left;
  run.shell.steps.push_back([&] { left = Numbers(DataFile::kEmployee); });
  RunCommand(&run);
  // K1 goes because hours are no money, P1 because its journal entry is a purchase with letter P
  // and not a payroll entry. Numbers walks the file in key order, so the expected order is fixed.
  EXPECT_EQ(left, (std::vector<std::string>{"H1", "J1"}));
  std::vector<std::pair<std::string, std::string>> refusals;
  for (const auto& box : run.shell.boxes) {
    // rfind from position 0 is a prefix test; it keeps the erase questions out of the refusals.
    if (box.caption.rfind("Cannot Delete", 0) == 0) {
      refusals.emplace_back(box.caption, box.text);
      // MB_ICONMASK strips the button bits from the style so that the icon alone is compared.
      EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
  }
  EXPECT_EQ(refusals, (std::vector<std::pair<std::string, std::string>>{
                          {"Cannot Delete Employee: H1.", "There is a non-zero balance in one of the fields."},
                          {"Cannot Delete Employee: J1.", "There is an entry in the Employee's Earnings History."}}));
}

}  // namespace
