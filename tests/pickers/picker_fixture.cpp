/*
 * Builds small chart and customer files, opens a dialog of pickers over them and drives it with
 * queued key and mouse input. SetUp registers the window classes and must run before OpenDialog; a
 * test makes the files it needs before its pickers read them. The two account pickers share one
 * binding, and so one kind and one state, which is why they share a list. The account kind's
 * callbacks record their calls in the fixture, where tests check them. Input helpers pump messages
 * before returning, so results can be read straight after.
 */
#include "tests/pickers/picker_fixture.h"

#include <cstdio>
#include <cstring>

#include "company/chart_records.h"
#include "company/party_records.h"
#include "foundation/messages.h"
#include "platform/display/display.h"
#include "platform/win/dialog.h"
#include "tests/support/message_pump.h"
#include "tests/support/robot_steps.h"
#include "ui/controls.h"
#include "ui/superlb.h"

namespace picker_test {
namespace {

constexpr int kDescriptionOffset = 11;  // the test's own place for an account's text

// The test classes' procedure: the picker logic once the dialog has bound the window.
LRESULT test_picker_proc(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The binding is stored only after the dialog has been created, so messages sent during creation
  // find none and go to the plain edit procedure below.
  if (auto* b = reinterpret_cast<PickerBinding*>(GetWindowLongPtr(picker, GWL_USERDATA))) {
    return zan::PickerWindowProc(*b->kind, *b->state, picker, msg, wParam, lParam);
  }
  WNDCLASS edit;
  GetClassInfo(GetProgramInstance(), "TOV_Edit", &edit);
  return CallWindowProc(edit.lpfnWndProc, picker, msg, wParam, lParam);
}

// TRUE for WM_INITDIALOG lets the system set the first focus. Every other message answers FALSE,
// so neither OK nor Escape closes this dialog; it ends through DestroyWindow.
BOOL quiet_dialog_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

void insert_all(const char* file, const std::vector<std::vector<uint8_t>>& records) {
  zan::FileHandle handle = zan::kNoFileHandle;
  ASSERT_TRUE(zan::DbOpen(&handle, file, zan::OpenMode::kShared));
  for (const auto& r : records) ASSERT_TRUE(zan::DbInsert(handle, r));
  // A handle left open here would keep CHART.DAT in use and defeat the test that later opens it
  // exclusively.
  zan::DbClose(&handle);
}

// Copies no terminating zero and checks no length: the record must be zero-filled beforehand, and
// the text must fit its field with a zero byte left after it.
void put_text(std::vector<uint8_t>& record, size_t offset, const std::string& text) {
  std::memcpy(record.data() + offset, text.data(), text.size());
}

}  // namespace

// Up to i = 899 the numbers have four digits, so their order as text is also their order as
// numbers; i = 900 would give "10000".
std::string AccountNumber(int i) { return std::to_string(1000 + 10 * i); }

std::string CustomerNumber(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "C%02d", i + 1);
  return text;
}

std::string CustomerName(int i) {
  // C16 (i = 15) takes the name of C15: 30 - 14 gives "Party 16" for both, and no customer is
  // called "Party 15".
  if (i == 15) i = 14;
  char text[32];
  std::snprintf(text, sizeof text, "Party %02d", 30 - i);
  return text;
}

std::string TestListLine(const uint8_t* record, size_t width, int text_offset) {
  std::string line(reinterpret_cast<const char*>(record));
  // Pads a short number and cuts a long one, so the text starts in the same column on every line:
  // "1000" with width 12 is followed by eight blanks.
  line.resize(width, ' ');
  return line + reinterpret_cast<const char*>(record + text_offset);
}

void PickerTest::SetUp() {
  DataRootTest::SetUp();
  ASSERT_TRUE(zan::RegisterFrameworkClasses(GetProgramInstance()));
  zan::AppState& app = zan::App();
  for (int i = 0; i < zan::kDataFileNames; ++i) {
    app.data_file_names[i] = zan::LoadText(zan::MessageNumber{static_cast<uint16_t>(zan::kFirstDataFileMessage + i)});
    app.data_file_handles[i] = 0;
  }
  // The callbacks capture the fixture, so they see dialog_ and account_state_ as they are at the
  // time of the call, not as they are here.
  account_kind_ = {"TEST_PickAccount", test_picker_proc, 10, zan::DataFile::kChart, zan::Msg(22000), 171, 161,
                   zan::NameOrder::kNotOffered,
                   [this](const uint8_t* r) {
                     ++account_lines_made_;
                     return TestListLine(r, 12, kDescriptionOffset);
                   },
                   [this](HWND owner, std::string_view key) {
                     // The enabled state and the list's existence are noted during the call, since
                     // the dialog is enabled again by the time the gesture is over. The key is
                     // copied because a string_view does not own its text.
                     maintenance_calls_.push_back(
                         {owner, std::string(key), IsWindowEnabled(dialog_) != 0, account_state_.list_exists});
                   }};
  ASSERT_TRUE(zan::RegisterPickerClass(GetProgramInstance(), account_kind_));
  ASSERT_TRUE(zan::RegisterPickerClasses(GetProgramInstance()));
}

void PickerTest::TearDown() {
  // A test may have destroyed the dialog itself, which leaves dialog_ non-zero but no longer a
  // window.
  if (dialog_ != 0 && IsWindow(dialog_)) DestroyWindow(dialog_);
  Pump();
  zan::App().data_file_handles.fill(0);
  DataRootTest::TearDown();
}

// Numbers run upwards from 1000, so 40 accounts end at 1390. With 0 accounts the file exists but
// is empty, unlike a test that never calls this and has no CHART.DAT.
void PickerTest::MakeChart(int accounts) {
  ASSERT_TRUE(zan::CreateChartFile());
  std::vector<std::vector<uint8_t>> records;
  for (int i = 0; i < accounts; ++i) {
    std::vector<uint8_t> r(zan::kChartRecordSize, 0);
    put_text(r, 0, AccountNumber(i));
    put_text(r, kDescriptionOffset, "Account " + std::to_string(i));
    records.push_back(std::move(r));
  }
  insert_all("CHART.DAT", records);
}

void PickerTest::MakeCustomers(int customers) {
  ASSERT_TRUE(zan::CreateCustomerFile());
  std::vector<std::vector<uint8_t>> records;
  for (int i = 0; i < customers; ++i) {
    std::vector<uint8_t> r(zan::kCustomerRecordSize, 0);
    put_text(r, 0, CustomerNumber(i));
    put_text(r, zan::kPartyNameOffset, CustomerName(i));
    records.push_back(std::move(r));
  }
  insert_all("CUSTOMER.DAT", records);
}

void PickerTest::OpenDialog() {
  DialogTemplate t;
  t.caption = "Pickers";
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
  t.x = 240;  // clear of the lists, which open at the top left of the screen
  t.y = 40;
  t.cx = 160;
  t.cy = 100;
  t.items = {
      {"TEST_PickAccount", "", kFirstAccount, 10, 10, 60, 12, WS_TABSTOP | WS_BORDER},
      {"TEST_PickAccount", "", kSecondAccount, 10, 28, 60, 12, WS_TABSTOP | WS_BORDER},
      {"ZAN_EditCust", "", kCustomer, 10, 46, 60, 12, WS_TABSTOP | WS_BORDER},
      {"ZAN_EditPayroll", "", kEmployee, 10, 64, 60, 12, WS_TABSTOP | WS_BORDER},
      {"BUTTON", "OK", IDOK, 100, 80, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
  };
  // Modeless, so control returns to the test, which pumps the messages itself.
  dialog_ = CreateDialogIndirectParam(GetProgramInstance(), &t, 0, quiet_dialog_proc, 0);
  ASSERT_NE(dialog_, 0);
  // A member and not a local, because both windows keep its address for as long as they live. It
  // is set before the focus moves, so the picker logic sees the focus messages.
  binding_ = {&account_kind_, &account_state_};
  SetWindowLongPtr(Picker(kFirstAccount), GWL_USERDATA, reinterpret_cast<LONG_PTR>(&binding_));
  SetWindowLongPtr(Picker(kSecondAccount), GWL_USERDATA, reinterpret_cast<LONG_PTR>(&binding_));
  SetActiveWindow(dialog_);
  SetFocus(Picker(kFirstAccount));
  Pump();
}

std::string PickerTest::Text(int id) const {
  char text[256] = {};
  GetWindowText(Picker(id), text, sizeof text);
  return text;
}

void PickerTest::Pump() { ui_test::PumpMessages(dialog_); }

void PickerTest::Key(WORD vk, char character) {
  ui_test::PressKey(vk, character);
  Pump();
}

void PickerTest::Type(const std::string& text) {
  for (char c : text) {
    // '?' and '+' are sent with their own key codes and the extra argument, as they are shifted
    // characters on a US keyboard.
    if (c == '?') {
      ui_test::PressKey(0xBF, '?', true);
    } else if (c == '+') {
      ui_test::PressKey(0xBB, '+', true);
    } else {
      ui_test::TypeText(std::string(1, c));
    }
  }
  Pump();
}

void PickerTest::TypeInto(int id, const std::string& text) {
  SetFocus(Picker(id));
  // Lets the picker handle the focus change before the first key arrives.
  Pump();
  Type(text);
}

void PickerTest::Button(HWND hwnd, int which_button, bool double_click) {
  RECT r;
  GetClientRect(hwnd, &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(hwnd, &p);
  InputEvent e;
  e.button = which_button == 1   ? InputEvent::Button::Left
             : which_button == 2 ? InputEvent::Button::Right
                                 : InputEvent::Button::Middle;
  e.x = p.x;
  e.y = p.y;
  click_time_ += 1000;  // apart from the gesture before, so never a double click with it
  e.time = click_time_;
  // Both clicks carry the same time and position, so the second one counts as a double click.
  for (int click = 0; click < (double_click ? 2 : 1); ++click) {
    e.kind = InputEvent::Kind::MouseDown;
    PostInputEvent(e);
    e.kind = InputEvent::Kind::MouseUp;
    PostInputEvent(e);
  }
  Pump();
}

std::vector<std::string> PickerTest::Lines(HWND list) const { return ui_test::SuperListLines(list); }

std::string PickerTest::SelectedLine(HWND list) const {
  char text[256] = {};
  // A result below 1 covers both an error and an empty text; either gives an empty string.
  if (SendMessage(list, zan::SLB_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text)) < 1) return {};
  return text;
}

}  // namespace picker_test
