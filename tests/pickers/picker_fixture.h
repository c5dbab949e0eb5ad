// A dialog of record pickers over small files made by the test: two account pickers (ids
// kFirstAccount, kSecondAccount) over CHART.DAT of a kind whose list lines and maintenance
// the test supplies, and the program's own customer (kCustomer) and employee (kEmployee)
// pickers. The user's
// keys and mouse go through the display's input queue, as the robot's do.
#pragma once
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "shell/pickers.h"
#include "tests/support/data_root_fixture.h"

namespace picker_test {

constexpr int kFirstAccount = 101;
constexpr int kSecondAccount = 102;
constexpr int kCustomer = 103;  // "ZAN_EditCust"
constexpr int kEmployee = 104;  // the program's own employee picker, "ZAN_EditPayroll"

// The number of the i-th account (from 0): 1000, 1010, ...
std::string AccountNumber(int i);
// The number and name of the i-th customer (from 0): C01 "Party 30", C02 "Party 29", ...
// so that name order is the reverse of number order; C16 has C15's name too.
std::string CustomerNumber(int i);
std::string CustomerName(int i);

// A test list line: the number padded to `width`, then the text at `text_offset`.
std::string TestListLine(const uint8_t* record, size_t width, int text_offset);

// What a test picker window is bound to (its GWL_USERDATA).
struct PickerBinding {
  const zan::PickerKind* kind;
  zan::PickerState* state;
};

struct MaintenanceCall {
  HWND owner;
  std::string key;
  bool parent_enabled;
  bool list_existed;
};

class PickerTest : public zan::testing::DataRootTest {
 public:
  void SetUp() override;
  void TearDown() override;

  void MakeChart(int accounts);
  void MakeCustomers(int customers);
  // Opens the dialog of the three pickers; the focus is in the first.
  void OpenDialog();

  HWND Picker(int id) const { return GetDlgItem(dialog_, id); }
  std::string Text(int id) const;
  void Pump();
  void Key(WORD vk, char character = 0);
  void Type(const std::string& text);
  void Button(HWND hwnd, int which_button, bool double_click = false);  // 1 left, 2 right, 3 middle
  // Gives the picker the focus and types into it (its text selected first, so replaced).
  void TypeInto(int id, const std::string& text);

  HWND AccountList() const { return zan::PickerList(account_state_); }
  HWND CustomerList() const { return zan::PickerList(zan::PickerStateOf(zan::PickerKindId::kCustomer)); }
  // The lines of a list as it shows them (lines it does not hold are asked for).
  std::vector<std::string> Lines(HWND list) const;
  std::string SelectedLine(HWND list) const;

  zan::PickerKind account_kind_;
  zan::PickerState account_state_;
  int account_lines_made_ = 0;  // calls of the account kind's list-line function
  std::vector<MaintenanceCall> maintenance_calls_;
  PickerBinding binding_ = {};
  HWND dialog_ = 0;
  DWORD click_time_ = 5000;
};

}  // namespace picker_test
