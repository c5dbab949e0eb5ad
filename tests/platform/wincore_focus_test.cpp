// Focus and activation order, as a table of focus moves and the messages they give.
#include "tests/platform/wincore_fixture.h"


using namespace wincore_test;

namespace {

// The tests read the log straight after SetFocus without pumping the queue, so they expect focus
// and activation messages to be sent during the call, not posted.
class WincoreFocus : public WincoreTest {};

// The rows form one chain: each starts from the focus the row before it left, beginning at edit1,
// so reordering or inserting a row changes the expected messages of those after it.
TEST_F(WincoreFocus, FocusMovesAsATable) {
  HWND main = MakeTopLevel("main");
  HWND edit1 = MakeChild(main, "e1", 1);
  HWND edit2 = MakeChild(main, "e2", 2);
  HWND other = MakeTopLevel("other");
  HWND edit3 = MakeChild(other, "e3", 3);
  SetFocus(edit1);
  struct Case {
    HWND target;
    std::vector<std::string> expected;
  };
  // The second row repeats edit2 and expects silence, as the focus does not change. The edit3 row
  // crosses to another top-level window, so both WM_ACTIVATE messages must come before the focus
  // pair.
  const std::vector<Case> cases = {
      {edit2, {"e1:WM_KILLFOCUS(e2)", "e2:WM_SETFOCUS(e1)"}},
      {edit2, {}},
      {main, {"e2:WM_KILLFOCUS(main)", "main:WM_SETFOCUS(e2)"}},
      {edit3,
       {"main:WM_ACTIVATE(inactive)", "other:WM_ACTIVATE(active)", "main:WM_KILLFOCUS(e3)",
        "e3:WM_SETFOCUS(main)"}},
      {0, {"e3:WM_KILLFOCUS(0)"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Log().clear();
    SetFocus(cases[i].target);
    EXPECT_EQ(LogLines({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE}), cases[i].expected) << "case " << i;
    EXPECT_EQ(GetFocus(), cases[i].target) << "case " << i;
  }
}

LRESULT focus_probe(HWND, UINT msg, WPARAM, LPARAM);
// Starts at 0, so the test also fails if WM_KILLFOCUS never reaches the probe.
HWND g_seen_focus = 0;

TEST_F(WincoreFocus, GetFocusAnswersTheGainingWindowDuringKillFocus) {
  HWND main = MakeTopLevel("main");
  HWND a = MakeChild(main, "a", 1);
  HWND b = MakeChild(main, "b", 2);
  SetFocus(a);
  SetWindowLongPtr(a, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&focus_probe));
  SetFocus(b);
  EXPECT_EQ(g_seen_focus, b);
}

LRESULT focus_probe(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) g_seen_focus = GetFocus();
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A handler of WM_KILLFOCUS that takes the focus away and gives it back (a message box
// shown on leaving a field): the gaining window hears WM_SETFOCUS once, from the return.
LRESULT away_and_back(HWND, UINT msg, WPARAM, LPARAM);
// A window procedure takes no extra argument, so the test passes the detour window here and must
// set it before the focus leaves a.
HWND g_away = 0;

TEST_F(WincoreFocus, FocusTakenAwayAndBackDuringKillFocusIsSetOnce) {
  HWND main = MakeTopLevel("main");
  HWND a = MakeChild(main, "a", 1);
  HWND b = MakeChild(main, "b", 2);
  g_away = MakeChild(main, "c", 3);
  SetFocus(a);
  // From here a's messages bypass the recording class, which is why the expected list has no line
  // for a losing the focus.
  SetWindowLongPtr(a, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&away_and_back));
  Log().clear();
  SetFocus(b);
  // SetFocus(b) first tells a, whose handler moves the focus b to c and then c to b, giving these
  // four lines. The outer call must then notice that b has already been told and not add
  // "b:WM_SETFOCUS(a)".
  EXPECT_EQ(LogLines({WM_SETFOCUS, WM_KILLFOCUS}),
            (std::vector<std::string>{"b:WM_KILLFOCUS(c)", "c:WM_SETFOCUS(b)", "c:WM_KILLFOCUS(b)",
                                      "b:WM_SETFOCUS(c)"}));
  EXPECT_EQ(GetFocus(), b);
}

LRESULT away_and_back(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) {
    // This relies on GetFocus already answering the gaining window, here b. The nested SetFocus
    // calls therefore take the focus from b and c, and do not re-enter this handler.
    const HWND gaining = GetFocus();
    SetFocus(g_away);
    SetFocus(gaining);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WincoreFocus, DialogHearsKillFocusWhenTheFocusLeavesItAltogether) {
  HWND main = MakeTopLevel("main");
  HWND outside = MakeChild(main, "outside", 9);
  DialogTemplate t;
  t.class_name = "RecorderDlg";
  t.style = WS_CHILD | WS_VISIBLE;
  t.y = 80;
  t.cx = 60;
  t.cy = 30;
  t.items.push_back(DialogItemTemplate{"Recorder", "in1", 11, 2, 2, 20, 10, WS_TABSTOP});
  t.items.push_back(DialogItemTemplate{"Recorder", "in2", 12, 2, 14, 20, 10, WS_TABSTOP});
  HWND dlg = CreateDialogIndirectParam(0, &t, main, nullptr, 0);
  ASSERT_TRUE(dlg);
  Name(dlg, "dlg");
  Name(GetDlgItem(dlg, 11), "in1");
  Name(GetDlgItem(dlg, 12), "in2");
  SetFocus(GetDlgItem(dlg, 11));
  Log().clear();
  SetFocus(GetDlgItem(dlg, 12));
  SetFocus(outside);
  SetFocus(dlg);  // the dialog hands the focus on to its first tab stop
  // Moving from in1 to in2 stays inside the dialog, so dlg hears nothing. Leaving for outside
  // tells in2 first and then dlg, both naming outside. On the return dlg gains the focus briefly
  // before in1 gets it, although in2 held it last.
  EXPECT_EQ(LogLines({WM_SETFOCUS, WM_KILLFOCUS}),
            (std::vector<std::string>{"in1:WM_KILLFOCUS(in2)", "in2:WM_SETFOCUS(in1)",
                                      "in2:WM_KILLFOCUS(outside)", "dlg:WM_KILLFOCUS(outside)",
                                      "outside:WM_SETFOCUS(in2)", "outside:WM_KILLFOCUS(dlg)",
                                      "dlg:WM_SETFOCUS(outside)", "dlg:WM_KILLFOCUS(in1)",
                                      "in1:WM_SETFOCUS(dlg)"}));
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 11));
}

TEST_F(WincoreFocus, HidingOrDisablingTheFocusWindowMovesTheFocus) {
  HWND main = MakeTopLevel("main");
  HWND a = MakeChild(main, "a", 1);
  SetFocus(a);
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(GetFocus(), main);
  ShowWindow(a, SW_SHOW);
  SetFocus(a);  // a hidden window may take the focus too; here it is visible again
  // Unlike hiding or destroying, which pass the focus to the parent, disabling leaves no window
  // with it.
  EnableWindow(a, FALSE);
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_TRUE(EnableWindow(a, TRUE));  // it was disabled
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), main);
}

TEST_F(WincoreFocus, DestroyingTheActiveWindowActivatesItsOwner) {
  HWND main = MakeTopLevel("main");
  HWND popup = MakeTopLevel("popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, main);
  EXPECT_EQ(GetActiveWindow(), popup);
  // For an owned popup GetParent answers the owner, though popup is not a child of main.
  EXPECT_EQ(GetParent(popup), main);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);
}

}  // namespace
