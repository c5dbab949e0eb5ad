// The record pickers as the user works them: asking for the list and choosing from it,
// the list shared by the pickers of one kind, Escape, the orders of customers, scrolling
// beyond the first lines, the maintenance gestures and the end of the dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "foundation/memory_table.h"
#include "payroll/prfiler.h"
#include "platform/win/memory.h"
#include "tests/support/robot_steps.h"
#include "tests/pickers/picker_fixture.h"
#include "ui/superlb.h"

namespace picker_test {
namespace {

using zan::SLB_GETCURSEL;

int Selected(HWND list) { return static_cast<int>(SendMessage(list, SLB_GETCURSEL, 0, 0)); }

TEST_F(PickerTest, FillReachesTheTypedKeyAndSelectsIt) {
  MakeChart(40);
  OpenDialog();
  struct Case {
    const char* typed;
    int lines_made;     // lines the list was first filled with
    int selected;       // line selected
  } cases[] = {
      {"", 21, 1},        // an empty picker: 21 lines, the first selected
      {"9999", 40, 1},    // beyond the last record: the whole file, the first selected
      {"1290", 30, 30},   // the 30th account: 21 lines and more, up to it, selected
      {"1295", 31, 31},   // between two accounts: the next one
      {" 1050 ", 21, 6},  // blanks around the key do not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetWindowText(Picker(kFirstAccount), c.typed);
    account_lines_made_ = 0;
    Button(Picker(kFirstAccount), 2);  // the right button asks for the list
    const HWND list = AccountList();
    ASSERT_NE(list, 0);
    EXPECT_EQ(account_lines_made_, c.lines_made);
    EXPECT_EQ(Selected(list), c.selected);
    EXPECT_EQ(GetFocus(), list);
    Key(VK_ESCAPE, '\x1b');
    EXPECT_FALSE(IsWindow(list));
  }
}

TEST_F(PickerTest, ChoosingPutsTheNumberIntoThePickerAndKeepsTheListHidden) {
  MakeChart(40);
  OpenDialog();
  TypeInto(kFirstAccount, "?");
  const HWND list = AccountList();
  ASSERT_NE(list, 0);
  EXPECT_EQ(SelectedLine(list), "1000        Account 0");
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kFirstAccount), "1020");  // the number, not the description
  EXPECT_EQ(GetFocus(), Picker(kFirstAccount));
  EXPECT_TRUE(IsWindow(list));
  EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(PickerTest, PickersOfOneKindShareTheListAndTheChoiceGoesToTheLastToAsk) {
  MakeChart(40);
  OpenDialog();
  TypeInto(kFirstAccount, "1100");
  Type("?");
  const HWND list = AccountList();
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kFirstAccount), "1100");

  account_lines_made_ = 0;
  TypeInto(kSecondAccount, "1200?");
  EXPECT_EQ(AccountList(), list);  // the same list, shown again, not filled again
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(account_lines_made_, 0);
  EXPECT_EQ(SelectedLine(list), "1200        Account 20");
  Key(VK_DOWN);
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kSecondAccount), "1210");
  EXPECT_EQ(Text(kFirstAccount), "1100");

  // A double click on a line chooses it too.
  Button(Picker(kFirstAccount), 2);
  RECT line;
  ASSERT_TRUE(zan::SuperListLineRect(list, Selected(list) + 1, &line));
  ui_test::ClickAt(list, 5, (line.top + line.bottom) / 2, 90000);
  ui_test::ClickAt(list, 5, (line.top + line.bottom) / 2, 90000);
  Pump();
  EXPECT_EQ(Text(kFirstAccount), "1110");
}

TEST_F(PickerTest, EscapeLeavesTheTextAndALaterRequestBuildsANewList) {
  MakeChart(40);
  OpenDialog();
  const int blocks = zan::MemoryTableEntriesInUse();
  TypeInto(kFirstAccount, "1010?");
  const HWND first = AccountList();
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_ESCAPE, '\x1b');
  EXPECT_EQ(Text(kFirstAccount), "1010");
  EXPECT_EQ(GetFocus(), Picker(kFirstAccount));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(AccountList(), 0);
  EXPECT_EQ(zan::MemoryTableEntriesInUse(), blocks);

  account_lines_made_ = 0;
  Type("?");
  ASSERT_NE(AccountList(), 0);
  EXPECT_EQ(account_lines_made_, 21);
  EXPECT_EQ(SelectedLine(AccountList()), "1010        Account 1");
}

TEST_F(PickerTest, ScrollingBeyondTheFirstLinesReadsOnInKeyOrder) {
  MakeChart(450);
  OpenDialog();
  TypeInto(kFirstAccount, "?");
  const HWND list = AccountList();
  Key(VK_END);
  EXPECT_EQ(Selected(list), 450);
  EXPECT_EQ(SelectedLine(list), "5490        Account 449");
  // Memory is short: the list lets go of the lines out of view and asks for them again
  // from the nearest line it knows, wherever the file stands now.
  GlobalCompact(0xFFFFFF);
  const std::vector<std::string> lines = Lines(list);
  ASSERT_EQ(lines.size(), 450u);
  for (int i = 0; i < 450; i += 37) EXPECT_EQ(lines[i], AccountNumber(i) + "        Account " + std::to_string(i));
  Key(VK_HOME);
  Key(VK_NEXT);
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kFirstAccount), AccountNumber(Selected(list) - 1));
}

TEST_F(PickerTest, AListTallerThanTheFirstFillAsksForTheLinesItShows) {
  MakeChart(40);
  account_kind_.list_height = 480;  // more lines to a page than the 21 of the first fill
  OpenDialog();
  TypeInto(kFirstAccount, "?");
  const HWND list = AccountList();
  ASSERT_GT(zan::SuperListLinesPerPage(list), 21);
  EXPECT_EQ(SendMessage(list, zan::SLB_GETCOUNT, 0, 0), 40);
  Key(VK_END);
  EXPECT_EQ(SelectedLine(list), "1390        Account 39");
}

TEST_F(PickerTest, CustomerInNameOrderGivesItsNumber) {
  MakeCustomers(30);
  OpenDialog();
  TypeInto(kCustomer, "C03?");
  const HWND list = CustomerList();
  ASSERT_NE(list, 0);
  EXPECT_EQ(SelectedLine(list).substr(0, 18), "C03       Party 28");

  SendMessage(list, WM_COMMAND, zan::SLN_INDEXDESCRIPT, 0);  // Index / Descript
  Pump();
  const std::vector<std::string> lines = Lines(list);
  ASSERT_EQ(lines.size(), 30u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i - 1].substr(10, 30), lines[i].substr(10, 30));
  EXPECT_EQ(SelectedLine(list).substr(0, 3), "C03");  // the same customer stays selected

  // Both customers of one name are reached when the list asks for them again.
  GlobalCompact(0xFFFFFF);
  int shared_name = 0;
  for (const std::string& line : Lines(list)) shared_name += line.substr(10, 8) == "Party 16";
  EXPECT_EQ(shared_name, 2);

  Key(VK_HOME);
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kCustomer), "C30");  // "Party 01" comes first by name

  // The list kept its order: asked again it finds the typed customer by text.
  TypeInto(kCustomer, "C10?");
  EXPECT_EQ(CustomerList(), list);
  EXPECT_EQ(SelectedLine(list).substr(0, 3), "C10");
  SendMessage(list, WM_COMMAND, zan::SLN_INDEXKEY, 0);  // back to number order
  Pump();
  EXPECT_EQ(Lines(list).front().substr(0, 3), "C01");
  EXPECT_EQ(SelectedLine(list).substr(0, 3), "C10");
}

TEST_F(PickerTest, MaintenanceGesturesOpenTheDialogOnTheTypedKey) {
  MakeChart(40);
  OpenDialog();
  struct Gesture {
    const char* name;
    std::function<void(PickerTest*)> act;
  };
  const Gesture gestures[] = {
      {"plus typed", [](PickerTest* t) { t->TypeInto(kFirstAccount, "+"); }},
      {"middle button", [](PickerTest* t) { t->Button(t->Picker(kFirstAccount), 3); }},
      {"right double click", [](PickerTest* t) { t->Button(t->Picker(kFirstAccount), 2, true); }},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    maintenance_calls_.clear();
    SetWindowText(Picker(kFirstAccount), " 1015 ");
    SetFocus(Picker(kSecondAccount));
    Type("?");  // a list exists: the maintenance dialog ends it first
    const HWND list = AccountList();
    ASSERT_NE(list, 0);
    g.act(this);
    ASSERT_EQ(maintenance_calls_.size(), 1u);
    EXPECT_EQ(maintenance_calls_[0].key, "1015");
    EXPECT_EQ(maintenance_calls_[0].owner, dialog_);
    EXPECT_FALSE(maintenance_calls_[0].parent_enabled);
    EXPECT_FALSE(maintenance_calls_[0].list_existed);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_TRUE(IsWindowEnabled(dialog_));
    EXPECT_EQ(GetFocus(), Picker(kFirstAccount));
    EXPECT_EQ(Text(kFirstAccount), " 1015 ");
  }
}

TEST_F(PickerTest, ClosingTheDialogReleasesTheListAndItsFile) {
  MakeChart(40);
  OpenDialog();
  const int blocks = zan::MemoryTableEntriesInUse();
  TypeInto(kFirstAccount, "?");
  Key(VK_RETURN, '\r');  // hidden, still there, CHART.DAT open for it
  const HWND list = AccountList();
  ASSERT_TRUE(IsWindow(list));
  zan::FileHandle exclusive = zan::kNoFileHandle;
  answers_.push_back(IDCANCEL);  // the file is in use: no retry
  EXPECT_FALSE(zan::DbOpen(&exclusive, "CHART.DAT", zan::OpenMode::kExclusive));
  texts_.clear();

  DestroyWindow(dialog_);
  Pump();
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(AccountList(), 0);
  EXPECT_EQ(zan::MemoryTableEntriesInUse(), blocks);
  EXPECT_TRUE(zan::DbOpen(&exclusive, "CHART.DAT", zan::OpenMode::kExclusive));
  zan::DbClose(&exclusive);
}

TEST_F(PickerTest, AListReadsThroughTheOpenHandleAndFollowsItWhenClosed) {
  MakeChart(40);
  zan::FileHandle& chart = zan::App().data_file_handles[static_cast<int>(zan::DataFile::kChart)];
  ASSERT_TRUE(zan::DbOpen(&chart, "CHART.DAT", zan::OpenMode::kShared));
  OpenDialog();
  TypeInto(kFirstAccount, "?");
  Key(VK_RETURN, '\r');
  zan::DbClose(&chart);  // the dialog closes its file while the hidden list remains
  TypeInto(kFirstAccount, "?");
  Key(VK_END);
  EXPECT_EQ(SelectedLine(AccountList()), "1390        Account 39");
  EXPECT_TRUE(texts_.empty());  // no failure was shown
}

TEST_F(PickerTest, AMissingFileIsReportedAndTheListStaysEmpty) {
  OpenDialog();
  TypeInto(kFirstAccount, "1000?");
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_NE(texts_[0].find("CHART.DAT"), std::string::npos);
  const HWND list = AccountList();
  ASSERT_NE(list, 0);
  EXPECT_EQ(SendMessage(list, zan::SLB_GETCOUNT, 0, 0), 0);
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kFirstAccount), "1000");  // nothing chosen, nothing lost
}

}  // namespace
}  // namespace picker_test

namespace picker_test {
namespace {

TEST_F(PickerTest, EmployeePickerListsIdNameAndSocialSecurityNumber) {
  namespace r = zan::employee_record;
  ASSERT_TRUE(zan::CreateEmployeeFile());
  zan::FileHandle file = zan::kNoFileHandle;
  ASSERT_TRUE(zan::DbOpen(&file, "EMPLOYEE.DAT", zan::OpenMode::kShared));
  for (const auto& [id, name, ssn] : {std::tuple{"E7", "Jane Doe", "123-45-6789"},
                                      std::tuple{"E12345678", "A name of thirty-nine characters, full.", "987-65-4321"}}) {
    zan::EmployeeRecord record{};
    std::memcpy(record.data() + r::kId, id, std::min<size_t>(std::strlen(id), r::kIdSize - 1));
    std::memcpy(record.data() + r::kName, name, std::strlen(name));
    std::memcpy(record.data() + r::kSocialSecurity, ssn, std::strlen(ssn));
    ASSERT_TRUE(zan::DbInsert(file, record));
  }
  zan::DbClose(&file);
  OpenDialog();
  TypeInto(kEmployee, "E7?");
  const HWND list = zan::PickerList(zan::PickerStateOf(zan::PickerKindId::kEmployee));
  ASSERT_NE(list, 0);
  char caption[64] = {};
  GetWindowText(list, caption, sizeof caption);
  EXPECT_STREQ(caption, "Select Employee");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{
                             "E1234567 A name of thirty-nine characters, full. 987-65-4321",
                             "E7       Jane Doe                                123-45-6789"}));
  EXPECT_EQ(SelectedLine(list).substr(0, 2), "E7");
  Key(VK_UP);
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kEmployee), "E1234567");
  EXPECT_TRUE(texts_.empty());
}

TEST_F(PickerTest, PlusInAnEmployeePickerOpensMaintainEmployeesOnTheTypedId) {
  ASSERT_TRUE(zan::CreateEmployeeFile());
  MakeChart(3);
  OpenDialog();
  SetWindowText(Picker(kEmployee), "E9");
  SetFocus(Picker(kEmployee));
  Pump();
  std::string caption, id;
  zan::FileHandle chart_in_dialog = zan::kNoFileHandle;
  ui_test::RobotSteps steps({
      [&] {
        char text[64] = {};
        GetWindowText(GetActiveWindow(), text, sizeof text);
        caption = text;
        id = ui_test::ActiveItemText(10);
        chart_in_dialog = zan::App().data_file_handles[static_cast<int>(zan::DataFile::kChart)];
        ui_test::PressKey(VK_ESCAPE, '\x1b');
      },
  });
  Type("+");
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(caption, "Maintain Employees");
  EXPECT_EQ(id, "E9");
  EXPECT_NE(chart_in_dialog, zan::kNoFileHandle);
  // CHART.DAT and EMPLOYEE.DAT were closed before, and are again.
  EXPECT_EQ(zan::App().data_file_handles[static_cast<int>(zan::DataFile::kChart)], zan::kNoFileHandle);
  EXPECT_EQ(zan::App().data_file_handles[static_cast<int>(zan::DataFile::kEmployee)], zan::kNoFileHandle);
  EXPECT_EQ(GetFocus(), Picker(kEmployee));
  EXPECT_EQ(Text(kEmployee), "E9");
  EXPECT_TRUE(texts_.empty());
}

}  // namespace
}  // namespace picker_test

namespace picker_test {
namespace {

TEST_F(PickerTest, PlusInACustomerPickerOpensCustomerEntryOnTheTypedNumber) {
  MakeCustomers(5);
  MakeChart(3);
  OpenDialog();
  SetWindowText(Picker(kCustomer), "C09");
  SetFocus(Picker(kCustomer));
  Pump();
  std::string caption, number;
  zan::FileHandle customers_in_dialog = zan::kNoFileHandle;
  ui_test::RobotSteps steps({
      [&] {
        char text[64] = {};
        GetWindowText(GetActiveWindow(), text, sizeof text);
        caption = text;
        number = ui_test::ActiveItemText(10);
        customers_in_dialog = zan::App().data_file_handles[static_cast<int>(zan::DataFile::kCustomer)];
        ui_test::PressKey(VK_ESCAPE, '\x1b');
      },
  });
  Type("+");
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(caption, "Customer Entry");
  EXPECT_EQ(number, "C09");  // ready to add the missing customer
  EXPECT_NE(customers_in_dialog, zan::kNoFileHandle);
  // The files the dialog needed are closed again; the picker has the focus and its text.
  EXPECT_EQ(zan::App().data_file_handles[static_cast<int>(zan::DataFile::kCustomer)], zan::kNoFileHandle);
  EXPECT_EQ(zan::App().data_file_handles[static_cast<int>(zan::DataFile::kChart)], zan::kNoFileHandle);
  EXPECT_EQ(GetFocus(), Picker(kCustomer));
  EXPECT_EQ(Text(kCustomer), "C09");
  EXPECT_TRUE(texts_.empty());
}

}  // namespace
}  // namespace picker_test
