// Input routing: keys to the focus, mouse to the window under the point, disabled and
// modal-owner windows left out, double clicks by time and distance.
#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

class WincoreInput : public WincoreTest {};

// Alt turns a key into its WM_SYS form, F10 takes that form without Alt, and so does a key pressed
// while no window has the focus. WM_SYSKEYUP isn't in the filter, so these rows show no release.
TEST_F(WincoreInput, KeysAsATable) {
  HWND main = MakeTopLevel("main");
  HWND edit = MakeChild(main, "edit", 1);
  struct Case {
    HWND focus;
    WORD vk;
    char ch;
    bool alt;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {edit, 'A', 'a', false, {"edit:WM_KEYDOWN", "edit:WM_CHAR", "edit:WM_KEYUP"}},
      {edit, 'F', 'f', true, {"edit:WM_SYSKEYDOWN", "edit:WM_SYSCHAR"}},
      {edit, VK_F10, 0, false, {"edit:WM_SYSKEYDOWN"}},
      {0, 'A', 'a', false, {"main:WM_SYSKEYDOWN", "main:WM_SYSCHAR"}},  // no focus: the active window
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SetFocus(cases[i].focus);
    // Flushes what window creation and the focus change left, so that the log holds nothing but
    // this row's key.
    Pump();
    Log().clear();
    Key(cases[i].vk, cases[i].ch, false, cases[i].alt);
    Pump();
    EXPECT_EQ(LogLines({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR}), cases[i].expected) << i;
  }
}

LRESULT shift_probe(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
short g_shift_state = 0;

// Shift must read as down while Tab's WM_KEYDOWN is handled, then as up for the next Tab. The
// probe samples inside the handler, because after Pump the state may have moved on.
TEST_F(WincoreInput, KeyStateFollowsTheEventsAsTheyAreRouted) {
  HWND main = MakeTopLevel("main");
  SetWindowLongPtr(main, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&shift_probe));
  SetFocus(main);
  Key(VK_TAB, '\t', true);
  Pump();
  // The high bit of the 16-bit state means that the key is down. A negative short keeps that bit
  // when it widens to int.
  EXPECT_TRUE(g_shift_state & 0x8000);
  Key(VK_TAB, '\t', false);
  Pump();
  EXPECT_FALSE(g_shift_state & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

LRESULT shift_probe(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN) g_shift_state = GetKeyState(VK_SHIFT);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WincoreInput, MouseGoesToTheWindowUnderThePointWithClientCoordinates) {
  HWND main = MakeTopLevel("main");
  HWND child = MakeChild(main, "child", 1);
  HWND off = MakeChild(main, "off", 2, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  Pump();
  Log().clear();
  Click(child, 7, 3);
  Click(off, 3, 3);  // a disabled control leaves the click to its parent
  Pump();
  ASSERT_EQ(LogLines({WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<std::string>{"child:WM_LBUTTONDOWN", "child:WM_LBUTTONUP", "main:WM_LBUTTONDOWN",
                                      "main:WM_LBUTTONUP"}));
  for (const Logged& l : Log()) {
    if (l.message == WM_LBUTTONDOWN && l.hwnd == child) {
      // Coordinates are relative to the child, x in the low word and y in the high word: (7, 3)
      // packs to 0x00030007. MK_LBUTTON is set because the button already counts as down in its
      // own press message.
      EXPECT_EQ(l.lParam, MAKELPARAM(7, 3));
      EXPECT_EQ(l.wParam, MK_LBUTTON);
    }
  }
  // The caption is non-client: screen coordinates and the hit code.
  Log().clear();
  RECT r;
  GetWindowRect(main, &r);
  InputEvent e;
  e.kind = InputEvent::Kind::MouseDown;
  e.button = InputEvent::Button::Left;
  // Picks a point in the caption, 30 from the left edge and 8 below the top; for a window at (10,
  // 10) that is (40, 18).
  e.x = r.left + 30;
  e.y = r.top + 8;
  PostInputEvent(e);
  Pump();
  ASSERT_EQ(LogLines({WM_NCLBUTTONDOWN}).size(), 1u);
  // Reading the last entry also demands that nothing is logged after the press.
  EXPECT_EQ(Log().back().message, WM_NCLBUTTONDOWN);
  EXPECT_EQ(Log().back().wParam, HTCAPTION);
  EXPECT_EQ(Log().back().lParam, MAKELPARAM(static_cast<WORD>(e.x), static_cast<WORD>(e.y)));
}

// Builds the state of a modal dialog: a disabled owner with an enabled popup. The popup starts at
// x 400 and main ends at x 310, so the click really falls on the disabled window and has to
// vanish, while the key follows the focus to the popup.
TEST_F(WincoreInput, DisabledTopLevelWindowGetsNoInputAndAClickActivatesItsPopup) {
  HWND main = MakeTopLevel("main");
  HWND popup = CreateWindow("Recorder", "popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 300, 100, 80, main, 0, 0,
                            nullptr);
  Name(popup, "popup");
  EnableWindow(main, FALSE);
  SetActiveWindow(popup);
  SetFocus(popup);
  Pump();
  Log().clear();
  Click(main, 20, 20);
  Key('A', 'a');
  Pump();
  EXPECT_EQ(LogLines({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR}),
            (std::vector<std::string>{"popup:WM_KEYDOWN", "popup:WM_CHAR"}));
  EXPECT_EQ(GetActiveWindow(), popup);
}

TEST_F(WincoreInput, DoubleClicksByTimeDistanceAndClassStyle) {
  struct Case {
    const char* class_name;
    DWORD second_time;
    int second_dx;
    UINT expected_second;
  };
  // The first click comes at 1000, so the rows try gaps of 300, 500, 501, 200 and 100 against
  // limits of 500 in time and 4 in distance. The last row is quick and close enough, but its class
  // lacks CS_DBLCLKS.
  const std::vector<Case> cases = {
      {"Recorder", 1300, 0, WM_LBUTTONDBLCLK},
      {"Recorder", 1500, 4, WM_LBUTTONDBLCLK},  // the limits themselves still count
      {"Recorder", 1501, 0, WM_LBUTTONDOWN},
      {"Recorder", 1200, 5, WM_LBUTTONDOWN},
      {"RecorderNoDbl", 1100, 0, WM_LBUTTONDOWN},
  };
  // Click treats a time of 0 specially, so base starts well above it. Adding 10000 per row puts at
  // least 9499 between one row's last click and the next row's first, too long for them to pair
  // up.
  DWORD base = 100000;
  for (size_t i = 0; i < cases.size(); ++i) {
    HWND main = MakeTopLevel("main");
    HWND target = MakeChild(main, "t", 1, WS_CHILD | WS_VISIBLE, cases[i].class_name);
    Pump();
    Log().clear();
    Click(target, 10, 5, base + 1000);
    Click(target, 10 + cases[i].second_dx, 5, base + cases[i].second_time);
    Pump();
    std::vector<UINT> downs;
    for (const Logged& l : Log())
      if (l.hwnd == target && (l.message == WM_LBUTTONDOWN || l.message == WM_LBUTTONDBLCLK)) downs.push_back(l.message);
    // The first click must be a plain press in every row, which also shows that nothing carried
    // over from the row before.
    EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, cases[i].expected_second})) << i;
    DestroyWindow(main);
    base += 10000;
  }
}

TEST_F(WincoreInput, CaptureTakesTheMouseWhereverItIs) {
  HWND main = MakeTopLevel("main");
  HWND child = MakeChild(main, "child", 1);
  HWND other = MakeChild(main, "other", 2);
  // With the capture on child, the click aimed at other is delivered to child; without it the hit
  // test would choose other.
  SetCapture(child);
  Pump();
  Log().clear();
  Click(other, 1, 1);
  Pump();
  ReleaseCapture();
  EXPECT_EQ(LogLines({WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<std::string>{"child:WM_LBUTTONDOWN", "child:WM_LBUTTONUP"}));
}

TEST_F(WincoreInput, ClickOnTheCloseBoxClosesTheWindow) {
  HWND main = MakeTopLevel("main");
  Pump();
  RECT r;
  GetWindowRect(main, &r);
  InputEvent e;
  e.kind = InputEvent::Kind::MouseDown;
  e.button = InputEvent::Button::Left;
  // Press and release share this point near the top right corner, 8 in from the right and 10 down.
  // Reusing e with a new kind keeps them on the same spot.
  e.x = r.right - 8;
  e.y = r.top + 10;
  PostInputEvent(e);
  e.kind = InputEvent::Kind::MouseUp;
  PostInputEvent(e);
  Pump();
  EXPECT_FALSE(IsWindow(main));
}

}  // namespace

namespace {

LRESULT transparent_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Answered before the logging, so hit tests leave no trace in the log.
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  Log().push_back(Logged{hwnd, msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WincoreInput, ATransparentWindowPassesThePointToTheWindowBelowIt) {
  WNDCLASS wc;
  wc.lpfnWndProc = transparent_proc;
  wc.lpszClassName = "TransparentFrame";
  RegisterClass(&wc);
  HWND main = MakeTopLevel("main");
  // Created first, so it lies above the button inside it (as a group box in a template).
  HWND frame = CreateWindow("TransparentFrame", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, main, 0, 0, nullptr);
  // Lies wholly within the 200 by 100 frame, at (20, 20) to (70, 40). The later click at (150, 80)
  // therefore hits the frame's area but not this window.
  HWND inside = CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 20, 20, 50, 20, main, static_cast<HMENU>(5), 0, nullptr);
  Name(inside, "inside");
  Pump();
  Log().clear();
  Click(inside, 3, 3);
  Click(frame, 150, 80);  // nothing below the frame there but the parent
  Pump();
  // The frame was given no name, so a press that reached it would appear here under "#" and its
  // handle number.
  EXPECT_EQ(LogLines({WM_LBUTTONDOWN}), (std::vector<std::string>{"inside:WM_LBUTTONDOWN", "main:WM_LBUTTONDOWN"}));
  // WindowFromPoint takes screen coordinates, hence the conversion from the client point (3, 3).
  EXPECT_EQ(WindowFromPoint([&] { POINT p{3, 3}; ClientToScreen(inside, &p); return p; }()), inside);
}

}  // namespace

namespace {

TEST_F(WincoreInput, MaximisedWindowsFollowADesktopResize) {
  // The desktop size outlives the test, so it is saved here and put back at the end. The checks in
  // between are EXPECT, not ASSERT, so a failed one doesn't skip the restore.
  const POINT before = GetDesktopSize();
  HWND main = MakeTopLevel("main");
  ShowWindow(main, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(main));
  InputEvent e;
  e.kind = InputEvent::Kind::Resize;
  // For a resize, x and y carry the new width and height, not a position.
  e.x = 800;
  e.y = 500;
  PostInputEvent(e);
  Pump();
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 500);
  SetDesktopSize(before.x, before.y);
}

}  // namespace
