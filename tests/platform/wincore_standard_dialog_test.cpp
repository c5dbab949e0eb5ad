// The dialog manager with the standard controls: what a user does in a typical dialog.
#include <deque>
#include <functional>

#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

// Runs one dialog template through the dialog manager twice: as a modal box driven by scripted
// keystrokes, and as a modeless window written to a PNG. form_proc copies the controls' state into
// the static result() just before it ends the dialog, and the modal test reads that copy after
// DialogBoxIndirectParam has returned. The keystrokes come from an idle hook, because the test's
// own thread stays inside the modal loop until the box closes.
class WincoreStandardDialog : public WincoreTest {};

DialogTemplate form_dialog() {
  DialogTemplate t;
  t.caption = "Customer";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.x = 20;
  t.y = 20;
  t.cx = 180;
  t.cy = 100;
  // Order and group bits steer the keyboard. Tab goes from the edit to Salary, and the WS_GROUP on
  // Salary and on Active keeps the arrow keys between ids 20 and 21.
  t.items = {
      {"STATIC", "&Name:", -1, 6, 8, 30, 10, SS_LEFT},
      {"EDIT", "", 10, 40, 6, 120, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
      {"BUTTON", "&Type", -1, 6, 24, 160, 40, BS_GROUPBOX},
      {"BUTTON", "&Salary", 20, 12, 36, 60, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
      {"BUTTON", "&Hourly", 21, 12, 48, 60, 10, BS_AUTORADIOBUTTON},
      {"BUTTON", "&Active", 30, 90, 36, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP},
      {"BUTTON", "OK", IDOK, 80, 78, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
      {"BUTTON", "Cancel", IDCANCEL, 126, 78, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
  };
  return t;
}

struct Result {
  std::string name;
  bool salary = false, hourly = false, active = false;
};

Result& result() {
  static Result r;
  return r;
}

BOOL form_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    CheckRadioButton(dlg, 20, 21, 20);
    return TRUE;
  }
  // The whole wParam is compared, so the notification code in its high word must be 0, as it is
  // for a button click.
  if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    char name[32];
    GetDlgItemText(dlg, 10, name, sizeof name);
    result() = Result{name, IsDlgButtonChecked(dlg, 20) == 1, IsDlgButtonChecked(dlg, 21) == 1,
                      IsDlgButtonChecked(dlg, 30) == 1};
    EndDialog(dlg, wParam);
    return TRUE;
  }
  return FALSE;
}

void type(const char* text) {
  for (const char* p = text; *p; ++p) {
    InputEvent e;
    e.kind = InputEvent::Kind::Char;
    e.character = *p;
    PostInputEvent(e);
  }
}

TEST_F(WincoreStandardDialog, TypeTabArrowsMnemonicAndEnter) {
  HWND main = MakeTopLevel("main");
  Pump();
  const DialogTemplate t = form_dialog();
  std::deque<std::function<void()>> steps = {
      [] { type("Smith"); },
      [] { Key(VK_TAB); },             // to the Salary radio button
      [] { Key(VK_DOWN); },            // Hourly, checked by the arrow
      [] { Key('A', 'a', false, true); },  // Alt+A ticks Active
      [] { Key(VK_RETURN, '\r'); },    // the default button
  };
  // One idle call runs steps until one leaves a message in the queue, then returns so that the
  // dialog handles it before the next step.
  SetIdleHook([&] {
    MSG m;
    while (!steps.empty()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step();
      if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) break;
    }
  });
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main, form_proc, 0), IDOK);
  // The hook refers to the local steps by reference, so it must be gone before this function
  // returns.
  SetIdleHook(nullptr);
  EXPECT_EQ(result().name, "Smith");
  EXPECT_FALSE(result().salary);
  EXPECT_TRUE(result().hourly);
  EXPECT_TRUE(result().active);
}

TEST_F(WincoreStandardDialog, SnapshotOfAModelessDialogShowsItsFrameAndControls) {
  HWND main = MakeTopLevel("main");
  DialogTemplate t = form_dialog();
  // A modeless dialog is not shown on creation unless its style has WS_VISIBLE; the modal box
  // needs no such bit.
  t.style |= WS_VISIBLE;
  HWND dlg = CreateDialogIndirectParam(0, &t, main, form_proc, 0);
  ASSERT_TRUE(dlg);
  Pump();
  const std::string path = std::string(ZAN_BINARY_DIR) + "/wincore_dialog.png";
  EXPECT_TRUE(WriteWindowPng(dlg, path));
  EXPECT_TRUE(WriteWindowPng(0, std::string(ZAN_BINARY_DIR) + "/wincore_desktop.png"));
  DestroyWindow(dlg);
}

}  // namespace
