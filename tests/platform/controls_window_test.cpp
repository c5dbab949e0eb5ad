// The standard controls as windows: messages, notifications to the parent, input through
// the queue (PostInputEvent + pump), derivation through GetClassInfo/CallWindowProc,
// and a look at what they painted.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "platform/win/standard_controls.h"
#include "platform/win/window.h"
#include "tests/support/message_pump.h"
#include "tests/support/robot_steps.h"

namespace {

// One entry of the log: the sender's id and the code it sent. The defaulted comparison lets a test
// compare a whole log at once, so order, number and content of the entries must all match.
struct Notification {
  int id;
  WORD code;
  bool operator==(const Notification&) const = default;
};
using Log = std::vector<Notification>;
// Scroll messages are logged as notifications of these pseudo ids, the SB_ code as code.
constexpr int kVScroll = -1;
// Both pseudo ids are negative, so they cannot collide with the positive control ids the tests
// hand out.
constexpr int kHScroll = -2;

// The parent records WM_COMMAND notifications in the log its GWL_USERDATA points at.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    // The pointer is zero until the creator of the window stores a log there, and zero again once
    // it is detached. Messages that arrive while the window is being created or destroyed
    // therefore go unrecorded.
    auto* log = reinterpret_cast<Log*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    // The 16-bit packing of WM_COMMAND: wParam holds the control id, the high word of lParam the
    // code and the low word the control's handle.
    if (log != nullptr) log->push_back(Notification{wParam, HIWORD(static_cast<DWORD>(lParam))});
    return 0;
  }
  if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
    auto* log = reinterpret_cast<Log*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (log != nullptr) log->push_back(Notification{msg == WM_VSCROLL ? kVScroll : kHScroll, wParam});
    // Only a vertical line-down moves the position, by one, as a scrolling window would. The other
    // scroll codes, thumb drags included, are just recorded, so a test sees the position stay put
    // after them.
    if (msg == WM_VSCROLL && wParam == SB_LINEDOWN) SetScrollPos(hwnd, SB_VERT, GetScrollPos(hwnd, SB_VERT) + 1, TRUE);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A parent that destroys the control that notifies it, as a dialog ending on a double
// click or a button does: the control must not touch its state afterwards.
LRESULT DestroyingParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const WORD code = HIWORD(static_cast<DWORD>(lParam));
    // Handles fit in 16 bits here, so the low word of lParam is the whole handle of the sender.
    const HWND control = LOWORD(static_cast<DWORD>(lParam));
    // The window goes away while the control is still inside the call that sent the notification.
    // Codes are numbered per class and the class is not checked, so a combo box's CBN_SELCHANGE,
    // which equals LBN_SELCHANGE, would match too.
    if (code == LBN_DBLCLK || code == EN_UPDATE || code == BN_CLICKED || code == LBN_SELCHANGE) DestroyWindow(control);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

WNDPROC g_base_edit = nullptr;  // set once by the derivation test, read by DerivedEditProc

// A derived edit as the system's own classes do it: upper-cases nothing itself, but
// counts characters into its own window extra bytes and passes everything on.
LRESULT DerivedEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) SetWindowWord(hwnd, 0, static_cast<WORD>(GetWindowWord(hwnd, 0) + 1));
  // The base procedure must be known before the first window of the derived class is created,
  // because messages already arrive during creation.
  return CallWindowProc(g_base_edit, hwnd, msg, wParam, lParam);
}

// The fixture gives each test a visible parent window whose procedure writes into log_, plus
// helpers that make children of it and feed input through the queue. The input helpers pump before
// they return, so a test can check the result on its next line. GoogleTest builds a new fixture
// for each test, so the log starts empty.
class ControlsWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterStandardControls());
    WNDCLASS existing;
    // A window class stays registered after a test ends, while SetUp runs before each one, so the
    // class is registered only when it is not found yet.
    if (!GetClassInfo(0, "ControlsTestParent", &existing)) {
      WNDCLASS wc;
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = "ControlsTestParent";
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
      ASSERT_NE(RegisterClass(&wc), 0);
    }
    parent_ = CreateWindow("ControlsTestParent", "Controls", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, 0, 0, 0,
                           nullptr);
    ASSERT_NE(parent_, 0);
    // From here on the parent records. Children are made later, so anything they sent during their
    // creation would show up in the log.
    SetWindowLongPtr(parent_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&log_));
    SetActiveWindow(parent_);
  }
  void TearDown() override {
    if (IsWindow(parent_)) {
      // The log is detached first: children losing the focus or being destroyed could still notify
      // the parent, and log_ dies with the fixture.
      SetWindowLongPtr(parent_, GWL_USERDATA, 0);
      DestroyWindow(parent_);
    }
    // Empties the queue, so that no message or input left by this test reaches the next one.
    Pump();
  }

  // For a child window the menu parameter of CreateWindow carries the control id, which is the id
  // that comes back in the log.
  HWND Child(const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_, static_cast<HMENU>(id), 0,
                        nullptr);
  }

  static void Pump() { ui_test::PumpMessages(); }

  // `ch` is the character that goes with the key; it stays 0 for keys such as VK_DOWN that produce
  // none.
  static void Key(WPARAM vk, char ch = 0, bool shift = false, bool control = false) {
    ui_test::PressKey(static_cast<WORD>(vk), ch, ui_test::KeyModifiers{.shift = shift, .control = control});
    Pump();
  }
  // Posts bare characters without any key going down or up, so it exercises character handling
  // alone; a test that needs the key itself uses Key. The whole text is queued before the one
  // pump.
  static void Type(const std::string& text) {
    for (char c : text) {
      InputEvent ch;
      ch.kind = InputEvent::Kind::Char;
      ch.character = c;
      PostInputEvent(ch);
    }
    Pump();
  }
  // A left click at client point (x, y) of `hwnd`; `time` lets two clicks make a double.
  static void Click(HWND hwnd, int x, int y, DWORD time) {
    POINT p{x, y};
    // Input events carry screen coordinates. The point may lie outside the client area: the scroll
    // bar tests pass x values right of it to hit the bar.
    ClientToScreen(hwnd, &p);
    for (auto kind : {InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
      InputEvent e;
      e.kind = kind;
      e.button = InputEvent::Button::Left;
      e.x = p.x;
      e.y = p.y;
      // Press and release share one time. Tests keep unrelated clicks thousands of milliseconds
      // apart, and use a gap of 100, as in 1000 and 1100, when they want a double click.
      e.time = time;
      PostInputEvent(e);
    }
    Pump();
  }

  // Returns at most 511 characters, since the terminator takes the last place in the buffer;
  // longer text is cut.
  std::string Text(HWND hwnd) {
    char buffer[512] = {};
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
  }

  // Keeps the order of the log and drops the entries of other ids. Tests that compare log_ itself
  // also prove that no other control said anything.
  Log Codes(int id) const {
    Log out;
    for (const Notification& n : log_)
      if (n.id == id) out.push_back(n);
    return out;
  }

  HWND parent_ = 0;
  // The parent window holds the address of this member, so it must stay in place until TearDown
  // has cleared the pointer.
  Log log_;
};

TEST_F(ControlsWindow, ControlsSurviveBeingDestroyedByTheirNotifications) {
  WNDCLASS existing;
  if (!GetClassInfo(0, "ControlsTestDestroyer", &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = DestroyingParentProc;
    wc.lpszClassName = "ControlsTestDestroyer";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  // The controls are children of this inner window, so their notifications go to
  // DestroyingParentProc and log_ plays no part in the test.
  const HWND host = CreateWindow("ControlsTestDestroyer", "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 280, parent_,
                                 static_cast<HMENU>(90), 0, nullptr);
  // Each control is 60 high and the tops are 10, 80, 150 and 220, so they cover 10 to 70, 80 to
  // 140 and so on. None overlaps another, and a click hits the one intended.
  auto child = [host](const char* cls, DWORD style, int y) {
    return CreateWindow(cls, "x", WS_CHILD | WS_VISIBLE | style, 10, y, 150, 60, host, static_cast<HMENU>(91), 0,
                        nullptr);
  };
  const HWND list = child("LISTBOX", LBS_NOTIFY, 10);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  Click(list, 5, 5, 200000);  // the selection change destroys it
  EXPECT_FALSE(IsWindow(list));
  const HWND button = child("BUTTON", BS_AUTOCHECKBOX, 80);
  Click(button, 5, 5, 210000);
  EXPECT_FALSE(IsWindow(button));
  const HWND edit = child("EDIT", 0, 150);
  SetFocus(edit);
  // The character changes the text and EN_UPDATE comes before EN_CHANGE, so the edit is destroyed
  // between the two and has to stop there.
  Type("a");
  EXPECT_FALSE(IsWindow(edit));
  const HWND combo = child("COMBOBOX", CBS_DROPDOWNLIST, 220);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  Click(combo, 5, 5, 220000);  // open
  DestroyWindow(combo);         // with its list open
  // Delivers whatever was still queued for the combo or its list once both are meant to be gone.
  Pump();
  EXPECT_FALSE(IsWindow(combo));
  DestroyWindow(host);
}

TEST_F(ControlsWindow, ClassesAreReadableForDerivation) {
  // The lower-case names check that class lookup ignores case, as programs spell these names
  // either way.
  for (const char* name : {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", "edit", "listbox", "button"}) {
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(0, name, &wc)) << name;
    EXPECT_NE(wc.lpfnWndProc, nullptr) << name;
  }
  WNDCLASS list;
  // The standard classes must also be found when a program asks with its own instance instead of
  // 0.
  ASSERT_TRUE(GetClassInfo(GetProgramInstance(), "listbox", &list));
  // Windows sends double-click messages only to classes with this style; without it a list box
  // could not report LBN_DBLCLK.
  EXPECT_TRUE(list.style & CS_DBLCLKS);
  EXPECT_TRUE(RegisterStandardControls());  // a second call is harmless
}

TEST_F(ControlsWindow, EditTypingNotifiesAndHonoursTheLimit) {
  const HWND edit = Child("EDIT", "", WS_BORDER | WS_TABSTOP, 5, 10, 10, 120, 22);
  ASSERT_NE(edit, 0);
  EXPECT_TRUE(log_.empty());  // creation tells the parent nothing
  SetFocus(edit);
  Type("ab");
  EXPECT_EQ(Text(edit), "ab");
  // One EN_SETFOCUS, then a pair of EN_UPDATE and EN_CHANGE for each of the two characters.
  EXPECT_EQ(Codes(5), (Log{{5, EN_SETFOCUS}, {5, EN_UPDATE}, {5, EN_CHANGE}, {5, EN_UPDATE}, {5, EN_CHANGE}}));
  log_.clear();
  // The text is two characters long at this point. With a limit of 3, 'c' still fits and gives the
  // usual pair, while 'd' is refused and gives only EN_MAXTEXT.
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  Type("cd");
  EXPECT_EQ(Text(edit), "abc");
  EXPECT_EQ(Codes(5), (Log{{5, EN_UPDATE}, {5, EN_CHANGE}, {5, EN_MAXTEXT}}));
  // Select all, then Backspace through the queue.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  // The selection is packed with its start in the low word and its end in the high word. The end
  // 0xFFFF asked for above is trimmed to the text length, which is 3.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 3)));
  // Backspace with a selection deletes the selection, here all three characters, and not just the
  // one before the caret.
  Key(VK_BACK, '\b');
  EXPECT_EQ(Text(edit), "");
  EXPECT_EQ(GetWindowTextLength(edit), 0);
}

TEST_F(ControlsWindow, EditClipboardKeysTypeNothing) {
  const HWND edit = Child("EDIT", "copy me", WS_BORDER, 6, 10, 10, 120, 22);
  const HWND other = Child("EDIT", "", WS_BORDER, 7, 10, 40, 120, 22);
  SetFocus(edit);
  // Characters 0 up to but not including 4, which is "copy".
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 4));
  // Were the letter taken as typing, the 'c' would replace the selected word, and the 'v' below
  // would appear in the other field.
  Key('C', 'c', false, true);  // a display may send the letter with Control held
  SetFocus(other);
  Key('V', 'v', false, true);
  EXPECT_EQ(Text(edit), "copy me");
  EXPECT_EQ(Text(other), "copy");
}

TEST_F(ControlsWindow, SetTextNotifiesForSingleLineEditsOnly) {
  const HWND single = Child("EDIT", "", WS_BORDER, 3, 10, 10, 120, 22);
  const HWND multi = Child("EDIT", "", WS_BORDER | ES_MULTILINE, 4, 10, 40, 120, 60);
  SetWindowText(single, "one");
  SetWindowText(multi, "two");
  // The whole log is compared, so this also proves that the multi-line edit stayed silent although
  // its text did change.
  EXPECT_EQ(log_, (Log{{3, EN_UPDATE}, {3, EN_CHANGE}}));
  EXPECT_EQ(Text(multi), "two");
}

TEST_F(ControlsWindow, ZeroSizeHiddenEditStillTakesTheFocusAndKeys) {
  // Created without WS_VISIBLE and with no width or height, the way a program keeps a field only
  // to catch keys.
  const HWND hidden = CreateWindow("EDIT", "", WS_CHILD, 0, 0, 0, 0, parent_, static_cast<HMENU>(1), 0, nullptr);
  ASSERT_NE(hidden, 0);
  SetFocus(hidden);
  Type("42");
  Pump();  // painting a field of no size is harmless
  EXPECT_EQ(Text(hidden), "42");
  ASSERT_FALSE(Codes(1).empty());
  EXPECT_EQ(Codes(1).front(), (Notification{1, EN_SETFOCUS}));
}

TEST_F(ControlsWindow, EditFocusNotificationsFollowTheFocus) {
  const HWND first = Child("EDIT", "one", WS_BORDER, 1, 10, 10, 120, 22);
  const HWND second = Child("EDIT", "two", WS_BORDER, 2, 10, 40, 120, 22);
  SetFocus(first);
  SetFocus(second);
  // The field that loses the focus reports before the one that gains it.
  EXPECT_EQ(log_, (Log{{1, EN_SETFOCUS}, {1, EN_KILLFOCUS}, {2, EN_SETFOCUS}}));
}

TEST_F(ControlsWindow, EditStylesAndDialogCodes) {
  const HWND single = Child("EDIT", "", ES_UPPERCASE, 1, 10, 10, 120, 22);
  const HWND multi = Child("EDIT", "", ES_MULTILINE, 2, 10, 40, 200, 60);
  const HWND fixed = Child("EDIT", "fixed", ES_READONLY, 3, 10, 110, 120, 22);
  const UINT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  EXPECT_EQ(SendMessage(single, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(base));
  // DLGC_WANTALLKEYS makes a dialog leave keys such as Enter to the multi-line edit; single-line
  // edits do not ask for it.
  EXPECT_EQ(SendMessage(multi, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(base | DLGC_WANTALLKEYS));
  // When the query carries the message in question and it is a Tab, the multi-line edit gives up
  // its claim to all keys, so Tab can still move the focus in a dialog.
  MSG tab{multi, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_EQ(SendMessage(multi, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)), static_cast<LRESULT>(base));

  SetFocus(single);
  Type("abc");
  EXPECT_EQ(Text(single), "ABC");
  SetFocus(multi);
  Type("x");
  Key(VK_RETURN, '\r');
  Type("y");
  // Return is stored as the two characters CR and LF, which count as one line break.
  EXPECT_EQ(Text(multi), "x\r\ny");
  EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 2);
  SetFocus(fixed);
  Type("zz");
  EXPECT_EQ(Text(fixed), "fixed");
  SendMessage(fixed, EM_SETREADONLY, FALSE, 0);
  // The message changes the style bit of the window too, so code that reads the style sees the
  // current state.
  EXPECT_FALSE(GetWindowLong(fixed, GWL_STYLE) & ES_READONLY);
  // Moves the caret behind "fixed", so that the '!' is appended.
  Key(VK_END);
  Type("!");
  EXPECT_EQ(Text(fixed), "fixed!");
}

TEST_F(ControlsWindow, MultiLineEditWrapsWordsUnlessItScrolls) {
  const char* text = "Net thirty days from the invoice date, two percent off within ten days";
  // Without ES_AUTOHSCROLL a multi-line edit breaks lines at its width. The second field has that
  // style and keeps the same text on one line.
  const HWND wraps = Child("EDIT", text, ES_MULTILINE | WS_BORDER, 1, 10, 10, 120, 80);
  const HWND scrolls = Child("EDIT", text, ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER, 2, 10, 100, 120, 80);
  const LRESULT lines = SendMessage(wraps, EM_GETLINECOUNT, 0, 0);
  EXPECT_GE(lines, 3);
  EXPECT_EQ(SendMessage(scrolls, EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(Text(wraps), text);  // wrapping never changes the text
  // Each display line starts with a word.
  for (LRESULT line = 1; line < lines; ++line) {
    const LRESULT index = SendMessage(wraps, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    // Also keeps the next line from reading before the start of the text if the edit answers 0 or
    // an error.
    ASSERT_GT(index, 0);
    // A break leaves the space at the end of the upper line, so the character before each line
    // start is a space.
    EXPECT_EQ(text[index - 1], ' ') << line;
  }
  // A wider field takes fewer lines.
  MoveWindow(wraps, 10, 10, 360, 80, TRUE);
  // The line count follows the new width at once, with no new text being set.
  EXPECT_LT(SendMessage(wraps, EM_GETLINECOUNT, 0, 0), lines);
}

TEST_F(ControlsWindow, DerivedEditPassesMessagesToItsBase) {
  WNDCLASS base;
  ASSERT_TRUE(GetClassInfo(0, "EDIT", &base));
  // Set on every run, ahead of the class and its first window, because DerivedEditProc forwards
  // through it from the first message on.
  g_base_edit = base.lpfnWndProc;
  WNDCLASS derived;
  if (!GetClassInfo(0, "ControlsTestEdit", &derived)) {
    // Starting from the base class keeps its style and other settings; only what makes the derived
    // class different is replaced below.
    derived = base;
    derived.lpfnWndProc = DerivedEditProc;
    // Two more bytes than the base asks for, room for one WORD, the counter.
    derived.cbWndExtra = base.cbWndExtra + 2;
    derived.hInstance = GetProgramInstance();
    derived.lpszClassName = "ControlsTestEdit";
    ASSERT_NE(RegisterClass(&derived), 0);
  }
  const HWND edit = Child("ControlsTestEdit", "x", WS_BORDER, 9, 10, 10, 120, 22);
  ASSERT_NE(edit, 0);
  SetFocus(edit);
  Key(VK_END);
  Type("yz");
  EXPECT_EQ(Text(edit), "xyz");
  // Only 'y' and 'z' came as characters. The End key passed through without being counted.
  EXPECT_EQ(GetWindowWord(edit, base.cbWndExtra), 2);
  EXPECT_EQ(Codes(9).front(), (Notification{9, EN_SETFOCUS}));

  // The derived edit is known as an edit, even hidden and never drawn; a window of a class
  // of its own answers its own name.
  const HWND hidden = CreateWindow("ControlsTestEdit", "", WS_CHILD, 0, 0, 10, 10, parent_, 0, GetProgramInstance(), nullptr);
  char real[16] = {};
  // The answer is the number of characters copied, 4 for "EDIT", although the window's own class
  // is ControlsTestEdit.
  EXPECT_EQ(RealGetWindowClass(hidden, real, sizeof real), 4u);
  EXPECT_STREQ(real, "EDIT");
  // A buffer of 8 holds seven characters and the terminator, so "ControlsTestParent" is cut to
  // "Control".
  EXPECT_EQ(RealGetWindowClass(parent_, real, 8), 7u) << "cut to the buffer";
  EXPECT_STREQ(real, "Control");
  DestroyWindow(hidden);
}

TEST_F(ControlsWindow, ListBoxMessagesAndMouseNotifications) {
  const HWND list = Child("LISTBOX", "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, 7, 10, 10, 200, 100);
  ASSERT_NE(list, 0);
  for (const char* t : {"delta", "Alpha", "charlie", "bravo"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  char line[64] = {};
  // LBS_SORT orders without regard to case: Alpha, bravo, charlie, delta. Index 1 is therefore
  // "bravo", and the result is its length, 5.
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line)), 5);
  EXPECT_STREQ(line, "bravo");
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(line)), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("CH")), 2);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, 0xFFFF, reinterpret_cast<LPARAM>("DELTA")), 3);
  EXPECT_TRUE(Codes(7).empty());  // the program's own selection notifies nobody

  RECT item;
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
  Click(list, 20, (item.top + item.bottom) / 2, 1000);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Codes(7), (Log{{7, LBN_SETFOCUS}, {7, LBN_SELCHANGE}}));
  log_.clear();
  Click(list, 20, (item.top + item.bottom) / 2, 1100);  // a second click soon after: a double click
  // The line was selected already, so the second click reports the double click alone, with no
  // further selection change.
  EXPECT_EQ(Codes(7), (Log{{7, LBN_DBLCLK}}));
  log_.clear();
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(7), (Log{{7, LBN_SELCHANGE}}));
  log_.clear();
  // A typed letter jumps to the line that begins with it, here "Alpha" at index 0.
  Type("a");
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

TEST_F(ControlsWindow, ListBoxWithoutNotifyTellsOnlyFocus) {
  const HWND list = Child("LISTBOX", "", WS_BORDER, 8, 10, 10, 200, 100);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
  SetFocus(list);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // The selection did move, but without LBS_NOTIFY the parent hears only about the focus.
  EXPECT_EQ(Codes(8), (Log{{8, LBN_SETFOCUS}}));
}

TEST_F(ControlsWindow, AutoRadioButtonsUncheckTheirGroup) {
  // WS_GROUP opens a group that runs until the next control with that style: the first two buttons
  // form one group and the third starts another.
  const HWND a = Child("BUTTON", "&Salary", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 11, 10, 10, 120, 20);
  const HWND b = Child("BUTTON", "&Hourly", BS_AUTORADIOBUTTON, 12, 10, 35, 120, 20);
  const HWND c = Child("BUTTON", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 13, 10, 60, 120, 20);
  // Checking by message leaves the rest of the group alone and notifies nobody, so the log below
  // holds only the click.
  SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
  Click(b, 5, 10, 5000);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  EXPECT_EQ(log_, (Log{{12, BN_CLICKED}}));
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_RADIOBUTTON));
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_FOCUS);
}

TEST_F(ControlsWindow, ClicksPassThroughAGroupBoxToTheButtonsInside) {
  // As in dialog templates: the group box comes first, so it lies above its buttons.
  Child("BUTTON", "&Type", BS_GROUPBOX, 60, 5, 5, 200, 80);
  const HWND inside = Child("BUTTON", "&Hourly", BS_AUTORADIOBUTTON | WS_GROUP, 61, 15, 25, 120, 20);
  // The point is (20, 35) in the parent, which lies inside both the button and the group box. The
  // click must get past the box to check the button.
  Click(inside, 5, 10, 30000);
  EXPECT_EQ(SendMessage(inside, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(log_, (Log{{61, BN_CLICKED}}));
}

TEST_F(ControlsWindow, CheckBoxToggledBySpaceAndMouse) {
  const HWND box = Child("BUTTON", "&Use Standard", BS_AUTOCHECKBOX | WS_TABSTOP, 21, 10, 10, 150, 20);
  const HWND plain = Child("BUTTON", "Plain", BS_CHECKBOX, 22, 10, 40, 150, 20);
  SetFocus(box);
  Key(VK_SPACE, ' ');
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  Click(box, 5, 10, 9000);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, only reports the click and does not change its own mark.
  Click(plain, 5, 10, 12000);
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);  // its owner decides
  EXPECT_EQ(log_, (Log{{21, BN_CLICKED}, {21, BN_CLICKED}, {22, BN_CLICKED}}));
  // A press released outside the button is no click.
  log_.clear();
  POINT inside{5, 10}, outside{300, 200};
  ClientToScreen(box, &inside);
  // (300, 200) from the corner of the box is far outside its 150 by 20 pixels.
  ClientToScreen(box, &outside);
  InputEvent down;
  down.kind = InputEvent::Kind::MouseDown;
  down.button = InputEvent::Button::Left;
  down.x = inside.x;
  down.y = inside.y;
  down.time = 20000;
  PostInputEvent(down);
  InputEvent up = down;
  up.kind = InputEvent::Kind::MouseUp;
  up.x = outside.x;
  up.y = outside.y;
  PostInputEvent(up);
  Pump();
  EXPECT_TRUE(log_.empty());
}

TEST_F(ControlsWindow, DefaultPushButtonStyleSwitches) {
  const HWND ok = Child("BUTTON", "OK", BS_DEFPUSHBUTTON, IDOK, 10, 10, 80, 24);
  EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
  SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
  // The type sits in the low bits of the window style, and the message replaces just those, so the
  // style must show the new type as well.
  EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
  // A push button has no check mark; it ignores the request and goes on answering unchecked.
  SendMessage(ok, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(ok, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ControlsWindow, StaticAnswersAndKeepsItsText) {
  const HWND label = Child("STATIC", "&Name", SS_LEFT, 31, 10, 10, 100, 16);
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
  SetWindowText(label, "Hourly &Rate");
  // The '&' marks the underlined letter only when the label is drawn; reading the text gives it
  // back unchanged.
  EXPECT_EQ(Text(label), "Hourly &Rate");
}

TEST_F(ControlsWindow, IconStaticShowsTheIconNamedByItsText) {
  // With SS_ICON the window text is a resource name, looked up in the instance passed here, not a
  // text to show.
  const HWND icon = CreateWindow("STATIC", "ZAN", WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 32, 32, parent_,
                                 static_cast<HMENU>(32), GetProgramInstance(), nullptr);
  ASSERT_NE(icon, 0);
  const HICON zan = LoadIcon(GetProgramInstance(), "ZAN");
  ASSERT_NE(zan, 0);
  EXPECT_EQ(static_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)), zan);
  const HICON hand = LoadIcon(0, IDI_HAND);
  // Setting an icon returns the one it replaces, as the next line confirms by reading the new one.
  EXPECT_EQ(static_cast<HICON>(SendMessage(icon, STM_SETICON, hand, 0)), zan);
  EXPECT_EQ(static_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)), hand);
}

TEST_F(ControlsWindow, ComboBoxDropDownList) {
  const HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP, 41, 10, 10, 150, 120);
  ASSERT_NE(combo, 0);
  RECT rc;
  GetClientRect(combo, &rc);
  // The 120 given at creation includes room for the open list; the closed combo is only as tall as
  // its field.
  EXPECT_LT(rc.bottom, 120);  // the combo keeps its field's height
  for (const char* t : {"Monthly", "Weekly", "Daily"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
  // Adding strings chooses nothing by itself.
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
  char text[32] = {};
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 6);
  EXPECT_STREQ(text, "Weekly");
  EXPECT_EQ(Text(combo), "Weekly");
  SetFocus(combo);
  log_.clear();
  // With the list closed, Down moves the choice directly, from 1 to 2, and tells the parent.
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(log_, (Log{{41, CBN_SELCHANGE}}));
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("mon")), 0);
}

TEST_F(ControlsWindow, WindowScrollBarArrowAndThumb) {
  // The view uses the recording class itself, so it gets its own scroll messages and needs a log
  // of its own.
  const HWND view = CreateWindow("ControlsTestParent", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 10, 10,
                                 200, 150, parent_, static_cast<HMENU>(70), 0, nullptr);
  ASSERT_NE(view, 0);
  Log view_log;
  SetWindowLongPtr(view, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&view_log));
  SetScrollRange(view, SB_VERT, 0, 10, TRUE);
  RECT client, window;
  GetClientRect(view, &client);
  GetWindowRect(view, &window);
  // The down arrow: bottom of the bar right of the client area (client coordinates).
  Click(view, client.right + 8, client.bottom - 4, 40000);
  // The press sends the line-down and the release ends the scroll. ParentProc answers the first by
  // moving the position from 0 to 1, which the next line checks.
  EXPECT_EQ(view_log, (Log{{kVScroll, SB_LINEDOWN}, {kVScroll, SB_ENDSCROLL}}));
  EXPECT_EQ(GetScrollPos(view, SB_VERT), 1);
  // Drag the thumb to the bottom: thumb tracks, then its final position.
  view_log.clear();
  // The division is an integer one, so y is 17 + 8 + 8 = 33.
  POINT thumb{client.right + 8, 17 + 17 / 2 + 8};  // inside the thumb near the top (pos 1)
  POINT bottom{client.right + 8, client.bottom + 40};
  ClientToScreen(view, &thumb);
  ClientToScreen(view, &bottom);
  // Press, one move and release are queued together, and the single move gives a single
  // SB_THUMBTRACK. The release then sends the final position and the end of the scroll.
  for (auto [kind, p] : {std::pair{InputEvent::Kind::MouseDown, thumb}, std::pair{InputEvent::Kind::MouseMove, bottom},
                         std::pair{InputEvent::Kind::MouseUp, bottom}}) {
    InputEvent e;
    e.kind = kind;
    e.button = InputEvent::Button::Left;
    e.x = p.x;
    e.y = p.y;
    e.time = 50000;
    PostInputEvent(e);
  }
  Pump();
  EXPECT_EQ(view_log, (Log{{kVScroll, SB_THUMBTRACK}, {kVScroll, SB_THUMBPOSITION}, {kVScroll, SB_ENDSCROLL}}));
  // view_log is a local, while the view lives on until TearDown destroys its parent, so the
  // pointer must be cleared first.
  SetWindowLongPtr(view, GWL_USERDATA, 0);
}

TEST_F(ControlsWindow, ListBoxScrollsByItsBar) {
  const HWND list = Child("LISTBOX", "", WS_VSCROLL | WS_BORDER, 71, 10, 10, 200, 80);
  RECT few;
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("only"));
  GetClientRect(list, &few);
  // 200 wide less one pixel of border on each side.
  EXPECT_EQ(few.right, 198);  // lines that all fit: no bar
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < 30; ++i) {
    const std::string line = "line " + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  int min = 0, max = 0;
  GetScrollRange(list, SB_VERT, &min, &max);
  // The range counts top lines, not all lines: its end is the top index at which the last of the
  // 30 lines is in view. More than 20 means that fewer than ten lines fit.
  EXPECT_GT(max, 20);
  RECT client;
  GetClientRect(list, &client);
  EXPECT_LT(client.right, 198);  // the bar took its room
  Click(list, client.right + 8, client.bottom - 4, 60000);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
  SendMessage(list, LB_SETCURSEL, 29, 0);  // selecting shows the line
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), max);
}

TEST_F(ControlsWindow, ListBoxHeightIsWholeLinesUnlessAskedNot) {
  const HWND fitted = Child("LISTBOX", "", WS_BORDER, 74, 10, 10, 200, 83);
  const HWND exact = Child("LISTBOX", "", WS_BORDER | LBS_NOINTEGRALHEIGHT, 75, 10, 110, 200, 83);
  SendMessage(fitted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
  RECT item, client;
  ASSERT_EQ(SendMessage(fitted, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
  GetClientRect(fitted, &client);
  const int line = item.bottom - item.top;
  ASSERT_GT(line, 0);
  EXPECT_EQ(client.bottom % line, 0);
  // 83 less the two border pixels leaves 81, which is rounded down to whole lines, so less than
  // one line is lost. With lines of 16 pixels, for example, the client area would be 80 high.
  EXPECT_GT(client.bottom, 81 - line);
  GetClientRect(exact, &client);
  EXPECT_EQ(client.bottom, 81);
}

TEST_F(ControlsWindow, ScrollBarControlNotifiesItsParent) {
  const HWND bar = Child("SCROLLBAR", "", SBS_HORZ, 72, 10, 10, 200, 17);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetScrollPos(bar, SB_CTL, 50, TRUE);
  // The parent only records horizontal scrolling, so the thumb stays at 50, in the middle, and x =
  // 30 is still left of it for the second click.
  Click(bar, 195, 8, 70000);   // the right arrow
  Click(bar, 30, 8, 80000);    // the track left of the thumb
  // Horizontal bars use the same code values as vertical ones: SB_LINEDOWN stands for a line right
  // and SB_PAGEUP for a page left.
  EXPECT_EQ(log_, (Log{{kHScroll, SB_LINEDOWN}, {kHScroll, SB_ENDSCROLL}, {kHScroll, SB_PAGEUP}, {kHScroll, SB_ENDSCROLL}}));
}

TEST_F(ControlsWindow, EditMousePlacesTheCaretAndSelects) {
  const HWND edit = Child("EDIT", "alpha beta", WS_BORDER, 73, 10, 10, 200, 22);
  Click(edit, 190, 8, 90000);  // right of the text: the end
  // A caret without a selection is reported as equal start and end, here 10, the length of the
  // text.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(10, 10)));
  Click(edit, 1, 8, 95000);  // the start
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 0)));
  Click(edit, 1, 8, 95100);  // a double click selects the word
  // Characters 0 to 5 are "alpha"; the space after the word is not included.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 5)));
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(ControlsWindow, ComboBoxListDropsDownAndAClickChooses) {
  const HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_TABSTOP, 42, 10, 10, 150, 120);
  for (const char* t : {"Monthly", "Weekly", "Daily"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  Click(combo, 140, 5, 100000);
  // The open list is a popup window below the combo.
  RECT combo_rect;
  GetWindowRect(combo, &combo_rect);
  // The combo does not hand out the handle of its list, so it is looked up by a screen point just
  // below the field. With the list closed that point belongs to the parent, which is what the
  // checks on the parent rely on.
  const HWND popup = WindowFromPoint(POINT{combo_rect.left + 5, combo_rect.bottom + 5});
  ASSERT_NE(popup, 0);
  ASSERT_NE(popup, parent_);
  // The popup answers list box messages, so its lines can be counted and located like those of any
  // list.
  EXPECT_EQ(SendMessage(popup, LB_GETCOUNT, 0, 0), 3);
  RECT item;
  SendMessage(popup, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  log_.clear();
  Click(popup, 10, (item.top + item.bottom) / 2, 110000);
  EXPECT_FALSE(IsWindow(popup));  // chosen: the list closes
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(42), (Log{{42, CBN_SELCHANGE}}));
  // The focus stayed with the combo while its list was open and clicked, so the keys below reach
  // the combo.
  EXPECT_EQ(GetFocus(), combo);
  // F4 opens it from the keyboard, Escape closes it.
  Key(VK_F4);
  EXPECT_NE(WindowFromPoint(POINT{combo_rect.left + 5, combo_rect.bottom + 5}), parent_);
  Key(VK_ESCAPE, '\x1b');
  EXPECT_EQ(WindowFromPoint(POINT{combo_rect.left + 5, combo_rect.bottom + 5}), parent_);
}

// The pixel at client point (x, y) of `hwnd` in its top-level frame, as 0x00RRGGBB.
uint32_t FramePixel(HWND top, HWND hwnd, int x, int y) {
  cairo_surface_t* frame = GetWindowFrame(top);
  // Cannot be mistaken for a pixel, because real results have their top byte cleared.
  if (frame == nullptr) return 0xFFFFFFFF;
  // Cairo requires a flush before the pixel data of a surface is read directly, or drawing still
  // pending could be missed.
  cairo_surface_flush(frame);
  POINT p{x, y};
  MapWindowPoints(hwnd, 0, &p, 1);
  RECT wr;
  GetWindowRect(top, &wr);
  // The frame begins at the top left corner of the top-level window, so that corner is subtracted
  // from the screen point. The result must lie inside the frame.
  const int fx = p.x - wr.left, fy = p.y - wr.top;
  const unsigned char* data = cairo_image_surface_get_data(frame);
  const int stride = cairo_image_surface_get_stride(frame);
  uint32_t argb = 0;
  // Each pixel takes four bytes, and a row takes `stride` bytes, which may be more than the width
  // needs. Copying the bytes avoids reading them through a pointer of another type.
  std::memcpy(&argb, data + fy * stride + fx * 4, 4);
  return argb & 0x00FFFFFF;
}

// A COLORREF keeps red in its lowest byte, the frame keeps blue there. RGB(255, 128, 0), stored as
// 0x000080FF, becomes 0x00FF8000.
uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST_F(ControlsWindow, PaintsTheSelectedLineHighlightedAndFieldsWhite) {
  const HWND list = Child("LISTBOX", "", WS_BORDER, 51, 10, 10, 200, 100);
  const HWND edit = Child("EDIT", "", WS_BORDER, 52, 10, 150, 200, 24);
  for (const char* t : {"one", "two", "three"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  Pump();  // paints
  RECT item;
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // x = 190 is right of the short text, so the pixel shows the background and proves that the
  // highlight runs across the line.
  EXPECT_EQ(FramePixel(parent_, list, 190, item.top + 1), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  // Two pixels below the selected line lies the next one, which must have the plain window colour.
  EXPECT_EQ(FramePixel(parent_, list, 190, item.bottom + 2), Rgb(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(FramePixel(parent_, edit, 190, 12), Rgb(GetSysColor(COLOR_WINDOW)));
}

TEST_F(ControlsWindow, AScrollBarWhoseRangeShrinksToNothingLosesItsThumbOnScreen) {
  const HWND view = CreateWindow("ControlsTestParent", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 10, 10,
                                 200, 150, parent_, static_cast<HMENU>(71), 0, nullptr);
  ASSERT_NE(view, 0);
  SetScrollRange(view, SB_VERT, 0, 10, FALSE);
  SetScrollPos(view, SB_VERT, 0, TRUE);
  Pump();
  RECT client;
  GetClientRect(view, &client);
  const int bar_x = client.right + 8, thumb_y = 17 + 8;  // inside the thumb just under the up arrow
  EXPECT_EQ(FramePixel(parent_, view, bar_x, thumb_y), Rgb(GetSysColor(COLOR_BTNFACE)));
  // As a list does when its lines come to fit: the range goes first, then the same position.
  SetScrollRange(view, SB_VERT, 0, 0, FALSE);
  SetScrollPos(view, SB_VERT, 0, TRUE);
  Pump();
  EXPECT_EQ(FramePixel(parent_, view, bar_x, thumb_y), Rgb(GetSysColor(COLOR_SCROLLBAR)));
  DestroyWindow(view);
}

}  // namespace

namespace {

// Every control in one window, written as a PNG next to the build for a look by eye.
TEST_F(ControlsWindow, GalleryPicture) {
  Child("BUTTON", "&Type", BS_GROUPBOX, 100, 10, 10, 180, 90);
  const HWND salary = Child("BUTTON", "&Salary", BS_AUTORADIOBUTTON | WS_GROUP, 101, 20, 30, 150, 18);
  Child("BUTTON", "&Hourly", BS_AUTORADIOBUTTON, 102, 20, 52, 150, 18);
  // WS_GROUP here also ends the group of the two radio buttons above.
  const HWND check = Child("BUTTON", "Use &Standard", BS_AUTOCHECKBOX | WS_GROUP, 103, 20, 74, 150, 18);
  SendMessage(salary, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  Child("STATIC", "&Name:", SS_LEFT, 104, 200, 14, 60, 16);
  const HWND edit = Child("EDIT", "Hello, world", WS_BORDER, 105, 260, 10, 130, 22);
  Child("EDIT", "first line\r\nsecond line", WS_BORDER | ES_MULTILINE | WS_VSCROLL, 106, 200, 40, 190, 60);
  const HWND list = Child("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 107, 10, 110, 180, 80);
  for (const char* t : {"1000      Cash", "1100      Receivables", "2000      Payables", "3000      Equity",
                        "4000      Sales", "5000      Purchases"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  const HWND combo = Child("COMBOBOX", "", CBS_DROPDOWNLIST, 108, 200, 110, 190, 100);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Monthly"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  Child("SCROLLBAR", "", SBS_HORZ, 109, 200, 150, 190, 16);
  Child("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP, IDOK, 200, 260, 80, 24);
  Child("BUTTON", "&Cancel", BS_PUSHBUTTON, IDCANCEL, 300, 260, 80, 24);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  // The controls paint while messages are pumped, so this has to come before the picture is
  // written.
  Pump();
  const std::string path = std::string(ZAN_BINARY_DIR) + "/controls_gallery.png";
  // Checks only that the file could be written; what the picture shows is left to the eye.
  EXPECT_TRUE(WriteWindowPng(parent_, path));
}

}  // namespace
