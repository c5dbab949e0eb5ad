// Modal dialogs, the dialog manager's keyboard interface and the message filter.
#include <deque>
#include <functional>

#include "platform/win/hooks.h"
#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

// Steps run when the dialog loop is idle, as the robot's are: each idle moment runs
// steps until one of them has given the loop something to do.
class Script {
 public:
  explicit Script(std::deque<std::function<void()>> steps) : steps_(std::move(steps)) {
    // The hook captures `this`, so the Script must stay where it is and outlive the dialog loop.
    // The destructor takes the hook out again.
    SetIdleHook([this] {
      MSG pending;
      // A step that only looks at the dialog posts nothing, so the next step runs in the same idle
      // moment. A step that posts a key stops the loop, and the dialog handles that key before a
      // later step looks at the result.
      while (!steps_.empty()) {
        // The step leaves the queue before it runs, so an idle moment reached from within it goes
        // on with the next step and does not repeat this one.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        // PM_NOREMOVE leaves the message in the queue for the dialog loop to fetch.
        if (PeekMessage(&pending, 0, 0, 0, PM_NOREMOVE)) break;
      }
    });
  }
  ~Script() { SetIdleHook(nullptr); }
  bool done() const { return steps_.empty(); }

 private:
  std::deque<std::function<void()>> steps_;
};

// A dialog procedure that ends with the id of any command, and records the commands.
std::vector<std::string>& commands() {
  // Shared by all tests in this program through the function's static, so SetUp clears it, and
  // tests with several dialogs clear it between them.
  static std::vector<std::string> c;
  return c;
}

BOOL ending_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    // lParam packs the control's handle in its low word and the notification code in its high
    // word. Notifications other than a click are answered but not logged, so an edit's own
    // messages do not disturb the expected lists.
    if (HIWORD(static_cast<DWORD>(lParam)) != BN_CLICKED) return TRUE;  // edit notifications
    const HWND control = LOWORD(static_cast<DWORD>(lParam));
    // An entry reads command id, control id, notification: Enter on the OK button gives "1/1/0".
    // The second part is "none" if the command came without a control.
    commands().push_back(std::to_string(static_cast<int16_t>(wParam)) + "/" +
                         (control ? std::to_string(GetDlgCtrlID(control)) : "none") + "/" +
                         std::to_string(HIWORD(static_cast<DWORD>(lParam))));
    // Just OK, Cancel and Help (40) end the dialog. A radio button's click is logged and the
    // dialog stays up.
    if (wParam == IDOK || wParam == IDCANCEL || wParam == 40) EndDialog(dlg, static_cast<int16_t>(wParam));
    return TRUE;
  }
  return FALSE;
}

// OK, Cancel and three more controls: an edit, a group of radio buttons, a labelled edit.
DialogTemplate sample_dialog() {
  DialogTemplate t;
  t.caption = "Sample";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.x = 10;
  t.y = 10;
  t.cx = 200;
  t.cy = 120;
  t.class_name = "RecorderDlg";
  // The order of the items is the Tab order, and WS_GROUP starts a new group that runs to the next
  // item with that style. This gives the edit 10, the radio buttons 20 to 23, the label with its
  // edit 31, and the three push buttons. Among the radio buttons only 20 is a tab stop, so Tab
  // enters that group once and the arrows do the rest. Many expected values below depend on this
  // layout.
  t.items = {
      {"TestEdit", "", 10, 5, 5, 80, 12, WS_TABSTOP | WS_GROUP},
      {"TestButton", "&Alpha", 20, 5, 20, 60, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
      {"TestButton", "&Beta", 21, 5, 32, 60, 10, BS_AUTORADIOBUTTON},
      {"TestButton", "&Gamma", 22, 5, 44, 60, 10, BS_AUTORADIOBUTTON | WS_DISABLED},
      {"TestButton", "&Delta", 23, 5, 56, 60, 10, BS_AUTORADIOBUTTON},
      {"TestStatic", "&Name:", 30, 5, 70, 30, 10, WS_GROUP},
      {"TestEdit", "", 31, 40, 70, 80, 12, WS_TABSTOP},
      {"TestButton", "OK", IDOK, 120, 100, 30, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
      {"TestButton", "Cancel", IDCANCEL, 160, 100, 30, 14, BS_PUSHBUTTON | WS_TABSTOP},
      {"TestButton", "&Help", 40, 80, 100, 30, 14, BS_PUSHBUTTON | WS_TABSTOP},
  };
  return t;
}

class WincoreDialog : public WincoreTest {
 protected:
  void SetUp() override {
    WincoreTest::SetUp();
    commands().clear();
    main_ = MakeTopLevel("main");
    // Handles the messages left from creating the owner, so that a script meets only the dialog's
    // own.
    Pump();
  }
  HWND main_ = 0;
};

// While a modal dialog runs it is the active window, so steps can find it without a handle. With
// nested dialogs this is the inner one.
HWND active_dialog() { return GetActiveWindow(); }
int focus_id() { return GetDlgCtrlID(GetFocus()); }

TEST_F(WincoreDialog, TabOrderAndGroupsAsATable) {
  const DialogTemplate t = sample_dialog();
  struct Step {
    WORD key;
    bool shift;
    int expected_focus;
  };
  // Tab passes from 10 through 20, 31, OK, Cancel and 40 and back to 10. Two Shift+Tabs then lead
  // to 40 and Cancel. The arrows stay inside the push-button group: Left goes to OK, and three
  // Rights go to Cancel, 40 and round to OK.
  const std::vector<Step> steps = {
      {VK_TAB, false, 20},       {VK_TAB, false, 31},      {VK_TAB, false, IDOK},
      {VK_TAB, false, IDCANCEL}, {VK_TAB, false, 40},      {VK_TAB, false, 10},
      {VK_TAB, true, 40},        {VK_TAB, true, IDCANCEL}, {VK_LEFT, false, IDOK},
      {VK_RIGHT, false, IDCANCEL}, {VK_RIGHT, false, 40}, {VK_RIGHT, false, IDOK},
  };
  std::vector<int> seen;
  std::deque<std::function<void()>> script;
  script.push_back([&] { seen.push_back(focus_id()); });
  // The key and the reading of the focus are separate steps, since the key is merely posted and
  // the focus moves after the loop has handled it.
  for (const Step& s : steps) {
    script.push_back([s] { Key(s.key, 0, s.shift); });
    script.push_back([&] { seen.push_back(focus_id()); });
  }
  script.push_back([] { Key(VK_ESCAPE, 0x1B); });
  Script run(script);
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDCANCEL);
  // The list starts with 10, the control that has the focus before any key is pressed.
  std::vector<int> expected{10};
  for (const Step& s : steps) expected.push_back(s.expected_focus);
  EXPECT_EQ(seen, expected);
}

TEST_F(WincoreDialog, ArrowsMoveInsideARadioGroupSkippingDisabledAndCheck) {
  const DialogTemplate t = sample_dialog();
  std::vector<std::string> states;
  // Writes the focused id and one mark for each radio button, so "21:-x--" means that the focus is
  // on 21 and only 21 is checked.
  auto record = [&] {
    HWND d = active_dialog();
    std::string s = std::to_string(focus_id()) + ":";
    for (int id : {20, 21, 22, 23}) s += IsDlgButtonChecked(d, id) ? "x" : "-";
    states.push_back(s);
  };
  Script run({
      [] { Key(VK_TAB); },
      record,
      [] { Key(VK_DOWN); },
      record,
      [] { Key(VK_DOWN); },  // Gamma is disabled
      record,
      [] { Key(VK_DOWN); },  // round to the group's first
      record,
      [] { Key(VK_UP); },
      record,
      [] { Key(VK_ESCAPE, 0x1B); },
  });
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDCANCEL);
  // Tab reaches 20 without checking anything. Down moves to 21 and checks it, the next Down passes
  // over the disabled 22 to 23, and a third wraps round to 20. Up from the first button wraps back
  // to 23.
  EXPECT_EQ(states, (std::vector<std::string>{"20:----", "21:-x--", "23:---x", "20:x---", "23:---x"}));
}

TEST_F(WincoreDialog, EnterGoesToTheDefaultButtonOrTheFocusedPushButton) {
  const DialogTemplate t = sample_dialog();
  {
    Script run({[] { Key(VK_RETURN, '\r'); }});
    EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDOK);
  }
  EXPECT_EQ(commands(), (std::vector<std::string>{"1/1/0"}));  // id, control id, BN_CLICKED
  commands().clear();
  {
    // DM_SETDEFID moves the default; a focused push button takes Enter itself.
    std::vector<std::string> looks;
    // Draws the button types of OK, Cancel and Help as three letters, with "D" for the default
    // look. "ppD" means that Help has it.
    auto look = [&] {
      HWND d = active_dialog();
      std::string s;
      for (int id : {IDOK, IDCANCEL, 40})
        s += (GetWindowLong(GetDlgItem(d, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? "D" : "p";
      looks.push_back(s);
    };
    // After SetFocus, Shift+Tab and Tab leave Cancel and come back, so the last arrival is a move
    // by the dialog's keyboard handling. That gives "pDp", and Enter then answers IDCANCEL
    // although DM_SETDEFID had named 40.
    Script run({look, [] { SendMessage(active_dialog(), DM_SETDEFID, 40, 0); }, look,
                [] { SetFocus(GetDlgItem(active_dialog(), IDCANCEL)); Key(VK_TAB, 0, true); Key(VK_TAB); },
                look, [] { Key(VK_RETURN, '\r'); }});
    EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDCANCEL);
    EXPECT_EQ(looks, (std::vector<std::string>{"Dpp", "ppD", "pDp"}));
  }
  commands().clear();
  {
    // Here the focus stays in the edit, which is no push button, so Enter goes to the id set by
    // DM_SETDEFID and the dialog returns 40.
    Script run({[] { SendMessage(active_dialog(), DM_SETDEFID, 40, 0); },
                [] { EXPECT_EQ(SendMessage(active_dialog(), DM_GETDEFID, 0, 0), MAKELONG(40, DC_HASDEFID)); },
                [] { Key(VK_RETURN, '\r'); }});
    EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), 40);
  }
}

TEST_F(WincoreDialog, MultiLineEditTakesEnterItself) {
  DialogTemplate t = sample_dialog();
  // Item 0 is the edit with id 10, which has the focus when the dialog opens. The change is made
  // to this test's own copy of the template.
  t.items[0].style |= ES_MULTILINE;
  std::string text;
  Script run({[] { Key(VK_RETURN, '\r'); },
              [&] {
                char buffer[16];
                GetDlgItemText(active_dialog(), 10, buffer, sizeof buffer);
                text = buffer;
              },
              [] { Key(VK_ESCAPE, 0x1B); }});
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDCANCEL);
  EXPECT_EQ(text, "\r");
  // Enter left no command behind; the single entry is the Cancel that ended the dialog.
  EXPECT_EQ(commands(), (std::vector<std::string>{"2/2/0"}));
}

TEST_F(WincoreDialog, MnemonicsWithAltAndPlain) {
  const DialogTemplate t = sample_dialog();
  std::vector<int> focus;
  auto record = [&] { focus.push_back(focus_id()); };
  // The label 30 cannot take the focus, so Alt+N lands on 31. Alt+B moves to 21 and clicks it, and
  // Alt+G leaves the focus there. The plain "h" at the end works because the focus is on a radio
  // button; in an edit it would be typed as text.
  Script run({
      [] { Key('N', 'n', false, true); },  // Alt+N: the label names the edit after it
      record,
      [] { Key('B', 'b', false, true); },  // Alt+B: the radio button is checked
      record,
      [] { Key('G', 'g', false, true); },  // a disabled control has no mnemonic
      record,
      [] { Key('H', 'h'); },              // plain letter: a button has focus, so it counts
  });
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), 40);
  EXPECT_EQ(focus, (std::vector<int>{31, 21, 21}));
  // Alt+N moves the focus without a command, so only Beta and Help appear.
  EXPECT_EQ(commands(), (std::vector<std::string>{"21/21/0", "40/40/0"}));
}

TEST_F(WincoreDialog, EscapeCancelsAndTheCloseBoxToo) {
  const DialogTemplate t = sample_dialog();
  {
    Script run({[] { Key(VK_ESCAPE, 0x1B); }});
    EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDCANCEL);
  }
  {
    Script run({[] { SendMessage(active_dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }});
    EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDCANCEL);
  }
  // Both ways arrive as the same command from the Cancel button, control id included, so a dialog
  // procedure cannot tell them apart.
  EXPECT_EQ(commands(), (std::vector<std::string>{"2/2/0", "2/2/0"}));
}

// Nested modal dialogs: each disables its owner, returns its own result, and gives the
// activation back to its owner.
BOOL nesting_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && wParam == 40) {
    // Static, so the template is built once and remains valid for as long as the inner dialog uses
    // it.
    static const DialogTemplate inner = sample_dialog();
    int result = DialogBoxIndirectParam(0, &inner, dlg, ending_proc, 0);
    // Runs only after the inner dialog has ended. The added 100 separates the two results: IDOK
    // inside gives 101 outside, so neither value can be mistaken for the other.
    EndDialog(dlg, 100 + result);
    return TRUE;
  }
  return ending_proc(dlg, msg, wParam, lParam);
}

TEST_F(WincoreDialog, NestedModalDialogsDisableOwnersAndReturnTheirResults) {
  const DialogTemplate t = sample_dialog();
  HWND outer = 0, inner = 0;
  std::vector<bool> enabled;
  // One script serves both loops. Its first step makes the outer dialog open the inner one, whose
  // loop then runs the remaining steps while the outer command is still being handled.
  Script run({
      [&] { outer = active_dialog(); Key('H', 'h', false, true); },
      [&] {
        inner = active_dialog();
        // Taken while both dialogs are up: the main window and the outer dialog are disabled, and
        // only the inner one accepts input.
        enabled = {IsWindowEnabled(main_) != 0, IsWindowEnabled(outer) != 0, IsWindowEnabled(inner) != 0};
        Click(main_);  // the disabled owner gets no input
      },
      [&] {
        EXPECT_EQ(active_dialog(), inner);
        Key(VK_RETURN, '\r');
      },
  });
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, nesting_proc, 0), 100 + IDOK);
  EXPECT_NE(outer, inner);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(GetActiveWindow(), main_);
  EXPECT_FALSE(IsWindow(outer));
  EXPECT_FALSE(IsWindow(inner));
  // The click is looked for in the log as well, because an unchanged active window alone would not
  // prove that the owner missed it.
  for (const Logged& l : Log()) EXPECT_FALSE(l.hwnd == main_ && l.message == WM_LBUTTONDOWN);
}

TEST_F(WincoreDialog, UncreatableDialogAnswersMinusOneAndLeavesTheOwnerEnabled) {
  DialogTemplate t = sample_dialog();
  // A single item of an unknown class makes the whole dialog fail. Neither failure may leave the
  // owner disabled, since no loop would run to enable it again.
  t.items.push_back({"NoSuchClass", "", 99, 0, 0, 10, 10, 0});
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), -1);
  EXPECT_EQ(DialogBoxIndirectParam(0, nullptr, main_, ending_proc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(GetWindow(main_, GW_HWNDNEXT), 0);  // nothing left behind
}

// The message filter sees every dialog message with MSGF_DIALOGBOX; answering non-zero
// takes the message away from the dialog.
HOOKPROC g_next_filter = nullptr;
// Holds the hook code of each key press the filter sees, in order of arrival.
std::vector<int>& filter_codes() {
  static std::vector<int> c;
  return c;
}

LRESULT f1_filter(int code, WPARAM wParam, MSG* msg) {
  if (msg->message == WM_KEYDOWN) filter_codes().push_back(code);
  // Escape stops here, so neither the dialog nor the hooks further down the chain get it. Other
  // messages go on through DefHookProc.
  if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return 1;
  return DefHookProc(code, wParam, msg, &g_next_filter);
}

TEST_F(WincoreDialog, MessageFilterSeesDialogMessagesAndCanSwallowThem) {
  // Keeps the earlier hook, which f1_filter passes to DefHookProc. It must be stored before
  // messages arrive.
  g_next_filter = SetWindowsHook(WH_MSGFILTER, f1_filter);
  filter_codes().clear();
  const DialogTemplate t = sample_dialog();
  Script run({[] { Key(VK_ESCAPE, 0x1B); }, [] { Key(VK_RETURN, '\r'); }});
  // Escape would have answered IDCANCEL. IDOK shows that it was swallowed and that the dialog
  // stayed up for Enter, and the two recorded codes show that the filter saw both presses.
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ending_proc, 0), IDOK);
  EXPECT_EQ(filter_codes(), (std::vector<int>{MSGF_DIALOGBOX, MSGF_DIALOGBOX}));
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, f1_filter));
  // With the filter removed, the same kind of message finds nobody to take it, so CallMsgFilter
  // answers FALSE.
  MSG m;
  m.message = WM_KEYDOWN;
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_DIALOGBOX));
}

TEST_F(WincoreDialog, ItemFunctions) {
  DialogTemplate t = sample_dialog();
  t.style |= WS_VISIBLE;
  // A modeless dialog returns at once, so the functions can be called directly without a script.
  // The test has to destroy it itself.
  HWND d = CreateDialogIndirectParam(0, &t, main_, ending_proc, 0);
  ASSERT_TRUE(d);
  struct IntCase {
    const char* text;
    BOOL is_signed;
    UINT value;
    BOOL translated;
  };
  // Blanks around a number are accepted, but trailing letters, an empty text, a minus sign in an
  // unsigned read and 65536, one more than 16 bits hold, are not. A failure gives 0, the same as
  // the text "0", so only the flag tells them apart.
  for (const IntCase& c : std::vector<IntCase>{{"42", FALSE, 42, TRUE},   {" 7 ", FALSE, 7, TRUE},
                                               {"", FALSE, 0, FALSE},     {"12a", FALSE, 0, FALSE},
                                               {"-5", TRUE, static_cast<UINT>(-5), TRUE},
                                               {"-5", FALSE, 0, FALSE},   {"65536", FALSE, 0, FALSE},
                                               {"0", FALSE, 0, TRUE}}) {
    SetDlgItemText(d, 10, c.text);
    // Starts as neither TRUE nor FALSE, so the check below fails if the call does not write it.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(d, 10, &ok, c.is_signed), c.value) << c.text;
    EXPECT_EQ(ok, c.translated) << c.text;
  }
  SetDlgItemInt(d, 10, static_cast<UINT>(-12), TRUE);
  char buffer[8];
  // Three bytes hold two characters and the terminator, so "-12" is cut to "-1" and the count is
  // 2.
  EXPECT_EQ(GetDlgItemText(d, 10, buffer, 3), 2);
  EXPECT_STREQ(buffer, "-1");
  CheckRadioButton(d, 20, 23, 22);
  EXPECT_EQ(IsDlgButtonChecked(d, 22), 1u);
  EXPECT_EQ(IsDlgButtonChecked(d, 20), 0u);
  EXPECT_EQ(GetDlgItem(d, 999), 0);
  // The buffer still holds "-1" from above. A missing control must empty it and not leave the old
  // text to be taken for an answer.
  EXPECT_EQ(GetDlgItemText(d, 999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  // A dialog unit is a quarter of the base width and an eighth of the base height, so a rectangle
  // 4 wide and 8 high maps to exactly one base unit each way.
  RECT r{4, 8, 8, 16};
  ASSERT_TRUE(MapDialogRect(d, &r));
  LONG units = GetDialogBaseUnits();
  EXPECT_EQ(r.right - r.left, LOWORD(static_cast<DWORD>(units)));
  EXPECT_EQ(r.bottom - r.top, HIWORD(static_cast<DWORD>(units)));
  DestroyWindow(d);
}

}  // namespace

namespace {

BOOL ends_at_once(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    // Called during WM_INITDIALOG, before the loop has fetched anything. The result has to be
    // kept, or the 55 would be lost and the dialog would wait for input.
    EndDialog(dlg, 55);
    return TRUE;
  }
  return FALSE;
}

BOOL destroys_itself(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  // The window goes away without EndDialog, so no result was set and the caller gets 0. The loop
  // must notice that its window is gone, and the owner is enabled and active again as after a
  // normal end.
  if (msg == WM_COMMAND && wParam == IDOK) DestroyWindow(dlg);
  return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

TEST_F(WincoreDialog, EndingEarlyOrBeingDestroyedStillGivesTheOwnerBack) {
  const DialogTemplate t = sample_dialog();
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, ends_at_once, 0), 55);
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(GetActiveWindow(), main_);
  {
    Script run({[] { Key(VK_RETURN, '\r'); }});
    EXPECT_EQ(DialogBoxIndirectParam(0, &t, main_, destroys_itself, 0), 0);
  }
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(GetActiveWindow(), main_);
}

TEST_F(WincoreDialog, QuitInsideTheLoopEndsTheDialogAndReachesTheOuterLoop) {
  const DialogTemplate t = sample_dialog();
  Script run({[] { PostQuitMessage(3); }});
  // The result is left unchecked; what counts is that the call returns, with the owner enabled.
  DialogBoxIndirectParam(0, &t, main_, ending_proc, 0);
  EXPECT_TRUE(IsWindowEnabled(main_));
  MSG msg;
  // FALSE means that the quit message is still there for the outer loop, with its exit code 3,
  // although the dialog's loop met it first.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, 3);
}

}  // namespace

namespace {

TEST_F(WincoreDialog, ADialogPastTheDesktopEdgeIsMovedOntoIt) {
  DialogTemplate t = sample_dialog();
  // The position is in dialog units and far beyond the corner, so the dialog is moved back until
  // its right and bottom edges touch those of the desktop.
  t.x = 2000;
  t.y = 2000;
  HWND d = CreateDialogIndirectParam(0, &t, main_, ending_proc, 0);
  ASSERT_TRUE(d);
  RECT r;
  GetWindowRect(d, &r);
  const POINT desktop = GetDesktopSize();
  EXPECT_EQ(r.right, desktop.x);
  EXPECT_EQ(r.bottom, desktop.y);
  RECT client;
  GetClientRect(d, &client);
  // The template's 200 by 120 units are converted to pixels and compared with the client area. The
  // caption and frame come on top of that size, so comparing the window rectangle would fail.
  RECT units{0, 0, t.cx, t.cy};
  MapDialogRect(d, &units);
  EXPECT_EQ(client.right, units.right);  // the client area has the template's size
  EXPECT_EQ(client.bottom, units.bottom);
  DestroyWindow(d);
}

}  // namespace
