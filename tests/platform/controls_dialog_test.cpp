// The standard controls inside a dialog: what their WM_GETDLGCODE answers make the
// dialog manager do with Tab, Enter, Escape, arrows, Space and mnemonics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "platform/win/standard_controls.h"
#include "platform/win/window.h"
#include "tests/support/message_pump.h"
#include "tests/support/robot_steps.h"

namespace {

using Commands = std::vector<std::pair<int, WORD>>;  // (id, notification)

// The dialog manager hands over the log's address with WM_INITDIALOG, and it is kept in the
// window's user data for later commands. OK and Cancel do not end the dialog here, they just leave
// an entry, so a test can still examine the controls after Enter or Escape.
BOOL RecordingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    auto* log = reinterpret_cast<Commands*>(GetWindowLongPtr(dialog, GWL_USERDATA));
    // The notification code sits in the high word of lParam and the control id is the whole of
    // wParam.
    const WORD code = HIWORD(static_cast<DWORD>(lParam));
    // Only what the dialog acts on: buttons and the list of the edit's own changes.
    if (log != nullptr && (code == BN_CLICKED || code == EN_CHANGE)) log->emplace_back(wParam, code);
    return TRUE;
  }
  return FALSE;
}

// These numbers do not set the Tab order; that follows the order in which SetUp adds the items.
enum Id { kName = 10, kLabel = 11, kMemo = 12, kSalary = 13, kHourly = 14, kStandard = 15, kOther = 16, kPeriod = 17 };

class ControlsDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterStandardControls());
    DialogTemplate t;
    t.caption = "Employee";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 220;
    t.cy = 150;
    // Appends to the template in call order, which decides Tab order, group extent and the control
    // a label's mnemonic leads to.
    auto add = [&t](const char* cls, const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
      t.items.push_back(DialogItemTemplate{cls, text, id, x, y, cx, cy, style});
    };
    // Must stay directly before the name edit: a label cannot take the focus, so Alt+N passes to
    // the control after it.
    add("STATIC", "&Name:", kLabel, 5, 7, 30, 8, SS_LEFT);
    add("EDIT", "", kName, 40, 5, 100, 12, WS_BORDER | WS_TABSTOP);
    add("EDIT", "", kMemo, 40, 20, 100, 30, WS_BORDER | WS_TABSTOP | ES_MULTILINE);
    // WS_GROUP opens the radio group here and the next WS_GROUP, on the check box, closes it.
    // Hourly therefore belongs to the group, and it is reached by arrows because it has no
    // WS_TABSTOP.
    add("BUTTON", "&Salary", kSalary, 5, 55, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    add("BUTTON", "&Hourly", kHourly, 5, 67, 60, 10, BS_AUTORADIOBUTTON);
    add("BUTTON", "Use S&tandard", kStandard, 5, 80, 80, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP);
    add("EDIT", "other", kOther, 100, 80, 60, 12, WS_BORDER | WS_TABSTOP);
    add("BUTTON", "OK", IDOK, 100, 120, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP);
    add("BUTTON", "&Cancel", IDCANCEL, 160, 120, 50, 14, BS_PUSHBUTTON | WS_TABSTOP);
    add("COMBOBOX", "", kPeriod, 150, 5, 60, 60, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP);
    // The dialog keeps a pointer to log_, so it must be destroyed before the fixture is; TearDown
    // sees to that.
    dialog_ = CreateDialogIndirectParam(0, &t, 0, RecordingDialogProc, reinterpret_cast<LPARAM>(&log_));
    ASSERT_NE(dialog_, 0);
    SetActiveWindow(dialog_);
    SetFocus(Item(kName));
    Pump();
    // Drops whatever creation and the first focus change recorded, so that tests can compare the
    // whole log.
    log_.clear();
  }
  void TearDown() override {
    // The handle is still 0 if SetUp failed before creating the dialog.
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    Pump();
  }

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  void Pump() { ui_test::PumpMessages(dialog_); }
  // Pumps after the press, so that focus moves and notifications are finished before the next key
  // or check. Keys that type nothing, such as the arrows, leave ch at 0.
  void Key(WPARAM vk, char ch = 0, bool alt = false) {
    ui_test::PressKey(static_cast<WORD>(vk), ch, ui_test::KeyModifiers{.alt = alt});
    Pump();
  }
  void Type(const std::string& text) {
    // Letters and digits have their uppercase ASCII code as virtual key. The cast is needed
    // because toupper is undefined for negative char values.
    for (char c : text) Key(static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(c))), c);
  }
  std::string Text(int id) const {
    char buffer[256] = {};
    GetWindowText(Item(id), buffer, sizeof buffer);
    return buffer;
  }

  HWND dialog_ = 0;
  Commands log_;
};

TEST_F(ControlsDialog, TabSelectsTheWholeTextOfTheNextEdit) {
  SetWindowText(Item(kOther), "value");
  SetFocus(Item(kStandard));
  Key(VK_TAB, '\t');
  EXPECT_EQ(GetFocus(), Item(kOther));
  // EM_GETSEL answers with the start in the low word and the end in the high word, so 0 and 5 span
  // the whole of "value".
  EXPECT_EQ(SendMessage(Item(kOther), EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 5)));
  Type("x");  // typing replaces the selected text
  EXPECT_EQ(Text(kOther), "x");
}

TEST_F(ControlsDialog, EnterInASingleLineEditIsTheDefaultButtons) {
  Type("Ann");
  Key(VK_RETURN, '\r');
  EXPECT_EQ(Text(kName), "Ann");
  ASSERT_FALSE(log_.empty());
  // Typing logged EN_CHANGE entries first, so just the last entry is compared.
  EXPECT_EQ(log_.back(), (std::pair<int, WORD>{IDOK, BN_CLICKED}));
}

// The memo claims Enter for a line break, so the default button must not fire. Tab and Escape stay
// with the dialog: Tab moves on without entering a character, and Escape acts as Cancel.
TEST_F(ControlsDialog, MultiLineEditTakesEnterButLeavesTabAndEscape) {
  Key(VK_TAB, '\t');
  ASSERT_EQ(GetFocus(), Item(kMemo));
  Type("a");
  Key(VK_RETURN, '\r');
  Type("b");
  EXPECT_EQ(Text(kMemo), "a\r\nb");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), std::pair<int, WORD>{IDOK, BN_CLICKED}), 0);
  Key(VK_TAB, '\t');
  EXPECT_EQ(GetFocus(), Item(kSalary));
  EXPECT_EQ(Text(kMemo), "a\r\nb");
  SetFocus(Item(kMemo));
  // Removes the EN_CHANGE entries from typing, so that Escape's command can be compared alone.
  log_.clear();
  Key(VK_ESCAPE, '\x1b');
  EXPECT_EQ(log_, (Commands{{IDCANCEL, BN_CLICKED}}));
}

TEST_F(ControlsDialog, ArrowsMoveAndCheckWithinTheRadioGroup) {
  SendMessage(Item(kSalary), BM_SETCHECK, BST_CHECKED, 0);
  SetFocus(Item(kSalary));
  Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), Item(kHourly));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kHourly), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kSalary), static_cast<UINT>(BST_UNCHECKED));
  // The arrow counts as one click on the newly checked button. Neither the BM_SETCHECK above nor
  // the unchecking of Salary adds an entry.
  EXPECT_EQ(log_, (Commands{{kHourly, BN_CLICKED}}));
}

TEST_F(ControlsDialog, SpaceTogglesTheFocusedCheckBox) {
  SetFocus(Item(kStandard));
  Key(VK_SPACE, ' ');
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kStandard), static_cast<UINT>(BST_CHECKED));
  Key(VK_SPACE, ' ');
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kStandard), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(log_, (Commands{{kStandard, BN_CLICKED}, {kStandard, BN_CLICKED}}));
}

TEST_F(ControlsDialog, MnemonicsReachTheControls) {
  SetFocus(Item(kOther));
  Key('N', 'n', true);  // the label's mnemonic: the edit after it
  EXPECT_EQ(GetFocus(), Item(kName));
  Key('T', 't', true);  // the check box's own
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kStandard), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(log_, (Commands{{kStandard, BN_CLICKED}}));
}

TEST_F(ControlsDialog, FocusOnAPushButtonMakesItTheDefault) {
  SetFocus(Item(kOther));
  Key(VK_TAB, '\t');
  // The first Tab lands on OK and the second on Cancel, which follows it in the template.
  Key(VK_TAB, '\t');
  ASSERT_EQ(GetFocus(), Item(IDCANCEL));
  // The mask isolates the button type from the other style bits. The default mark has moved, so OK
  // must have lost it.
  EXPECT_EQ(GetWindowLong(Item(IDCANCEL), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(GetWindowLong(Item(IDOK), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
  Key(VK_RETURN, '\r');
  EXPECT_EQ(log_, (Commands{{IDCANCEL, BN_CLICKED}}));
}

TEST_F(ControlsDialog, OpenComboListTakesEnterAndEscapeButNotTab) {
  const HWND combo = Item(kPeriod);
  for (const char* t : {"Monthly", "Weekly"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  RECT r;
  GetWindowRect(combo, &r);
  // A point just under the closed combo box belongs to the dialog itself, so finding another
  // window there means the list is dropped down.
  const POINT below{r.left + 5, r.bottom + 5};
  SetFocus(combo);
  Key(VK_F4);
  EXPECT_NE(WindowFromPoint(below), dialog_);  // the list is open
  Key(VK_DOWN);
  Key(VK_RETURN, '\r');
  EXPECT_EQ(WindowFromPoint(below), dialog_);  // Enter closed it ...
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), std::pair<int, WORD>{IDOK, BN_CLICKED}), 0);  // ... and ended nothing
  Key(VK_F4);
  // With the list open, Escape just closes it; the count below proves that no Cancel command was
  // sent.
  Key(VK_ESCAPE, '\x1b');
  EXPECT_EQ(WindowFromPoint(below), dialog_);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), std::pair<int, WORD>{IDCANCEL, BN_CLICKED}), 0);
  Key(VK_F4);
  // Tab does two things here: it closes the list and still moves the focus on.
  Key(VK_TAB, '\t');
  EXPECT_NE(GetFocus(), combo);
  EXPECT_EQ(WindowFromPoint(below), dialog_);
}

}  // namespace
