// The menu loop driven as a user drives it: keys and clicks posted as input, the open
// menu read at every idle moment (as the robot reads it), the commands the owner gets.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/hooks.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"

namespace {

// Runs the menu loop by feeding it from the idle hook. Helpers build Input steps; Drive posts one
// step at an idle moment and reads the open menu at the next, so its answers line up with the
// steps. Meanwhile OwnerProc writes what the owner window is told into the fixture's log through
// g_log, and the tests compare the menu texts, the log or both. A step with `later` set is worked
// out only when its turn comes, and its `events` are then ignored. The window and menu are new for
// each test, while the window class is registered once.
struct Input {
  std::vector<InputEvent> events;
  std::function<Input()> later;  // input worked out when the step runs (positions of open popups)
};

// Here alt is the state carried by the event, separate from any press of the Alt key itself.
InputEvent Key(InputEvent::Kind kind, WORD vk, bool alt, char ch = 0) {
  InputEvent e;
  e.kind = kind;
  e.virtual_key = vk;
  e.alt = alt;
  e.character = ch;
  return e;
}

// A key pressed and released, with Alt held when `alt`.
Input Press(WORD vk, bool alt = false, char ch = 0) {
  Input in;
  // AltLetter('f') gives Alt down, F down, F up, Alt up. The last event carries alt as false
  // because the key is no longer held by then.
  if (alt) in.events.push_back(Key(InputEvent::Kind::KeyDown, VK_MENU, true));
  in.events.push_back(Key(InputEvent::Kind::KeyDown, vk, alt, ch));
  in.events.push_back(Key(InputEvent::Kind::KeyUp, vk, alt));
  if (alt) in.events.push_back(Key(InputEvent::Kind::KeyUp, VK_MENU, false));
  return in;
}
// No other key comes between down and up, which is what makes this a press of Alt alone: it
// selects the bar, or closes a menu that is open.
Input Alt() {
  Input in;
  in.events.push_back(Key(InputEvent::Kind::KeyDown, VK_MENU, true));
  in.events.push_back(Key(InputEvent::Kind::KeyUp, VK_MENU, false));
  return in;
}
// The key code is the capital letter while the character stays as given. toupper leaves a space
// alone, so AltLetter(' ') is Alt+Space.
Input AltLetter(char letter) { return Press(static_cast<WORD>(std::toupper(letter)), true, letter); }
// Alt+letter as a single key event carrying the Alt state (no separate Alt press).
Input AltChord(char letter) {
  Input in;
  in.events.push_back(Key(InputEvent::Kind::KeyDown, static_cast<WORD>(std::toupper(letter)), true, letter));
  in.events.push_back(Key(InputEvent::Kind::KeyUp, static_cast<WORD>(std::toupper(letter)), true));
  return in;
}
Input Letter(char letter) { return Press(static_cast<WORD>(std::toupper(letter)), false, letter); }
// Takes screen coordinates. The release is a copy of the press, so both fall on the same point
// with the same button.
Input Click(POINT screen) {
  Input in;
  InputEvent down;
  down.kind = InputEvent::Kind::MouseDown;
  down.button = InputEvent::Button::Left;
  down.x = screen.x;
  down.y = screen.y;
  InputEvent up = down;
  up.kind = InputEvent::Kind::MouseUp;
  in.events = {down, up};
  return in;
}

// "E&xit" becomes "Exit". Every '&' is dropped, a doubled one included, so the expected texts in
// the tests are written without any.
std::string Plain(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p)
    if (*p != '&') out += *p;
  return out;
}

// The open menu as the robot reads it: the highlighted item of each level, "/" between
// levels, "-" for a level without a highlighted item; "" when no menu is open.
std::string OpenMenu() {
  OpenMenuLevel levels[8];
  // Level 0 is the bar when the menu was opened from it, so a popup under File with Open
  // highlighted reads "File/Open...", and "File/-" while nothing in it is highlighted. At most 8
  // levels are read.
  const int n = GetOpenMenuLevels(levels, 8);
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += "/";
    char text[100] = "-";
    if (levels[i].highlighted >= 0)
      GetMenuString(levels[i].menu, static_cast<UINT>(levels[i].highlighted), text, sizeof text, MF_BYPOSITION);
    out += Plain(text);
  }
  return out;
}

struct Log {
  std::vector<std::string> commands;  // "COMMAND 10 0", "SYSCOMMAND 6"
  std::vector<std::string> notes;     // WM_INITMENU... in order
};
Log* g_log = nullptr;  // the window procedure's sink, set by the fixture for one test

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_log) {
    if (msg == WM_COMMAND)
      g_log->commands.push_back("COMMAND " + std::to_string(wParam) + " " + std::to_string(lParam));
    // System commands from 0xF000 up belong to Windows, such as SC_CLOSE; lower numbers are items
    // a program added to its system menu, and only those are logged.
    if (msg == WM_SYSCOMMAND && wParam < 0xF000) g_log->commands.push_back("SYSCOMMAND " + std::to_string(wParam));
    if (msg == WM_INITMENU) g_log->notes.push_back("INITMENU");
    // The low word is the popup's position in the bar, counted from 0: Maintain gives 1.
    if (msg == WM_INITMENUPOPUP) g_log->notes.push_back("INITMENUPOPUP " + std::to_string(LOWORD(static_cast<DWORD>(lParam))));
    // A low word of 0xFFFF marks the end of the menu session; ordinary changes of highlight are
    // not logged.
    if (msg == WM_MENUSELECT && LOWORD(static_cast<DWORD>(lParam)) == 0xFFFF) g_log->notes.push_back("MENUSELECT end");
  }
  if (msg == WM_SYSCOMMAND && wParam < 0xF000) return 0;  // the program's own system commands
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class MenuLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture object is new for each test but a window class name can be registered only once,
    // so the flag has to outlive the object.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpfnWndProc = OwnerProc;
      wc.hInstance = GetProgramInstance();
      // A class brush may be a system colour index plus one; the one is added so that index 0
      // differs from no brush.
      wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.lpszClassName = "MenuLoopTestOwner";
      registered = RegisterClass(&wc) != 0;
    }
    menu_ = LoadMenu(0, "ZAN2");
    owner_ = CreateWindow("MenuLoopTestOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, 0, menu_,
                          GetProgramInstance(), nullptr);
    ASSERT_NE(owner_, 0);
    ShowWindow(owner_, SW_SHOW);
    SetFocus(owner_);
    // Set last, so the messages of creating, showing and focusing the window do not get into the
    // log.
    g_log = &log_;
  }
  void TearDown() override {
    // Cleared before the window goes, because DestroyWindow still sends messages to OwnerProc and
    // log_ dies with the fixture.
    g_log = nullptr;
    SetIdleHook(nullptr);
    DestroyWindow(owner_);
  }

  // Posts each step's input when the program is idle and reads the open menu at the
  // next idle moment; answers what was read after each step. Every step must post some
  // input: the program waits for it, and the next idle moment comes only after it.
  std::vector<std::string> Drive(const std::vector<Input>& steps) {
    std::vector<std::string> seen;
    size_t next = 0;
    bool quit_posted = false;
    SetIdleHook([&] {
      // `next` counts the steps already posted. With two steps the first idle moment only posts,
      // the second reads step 0 and posts step 1, the third reads step 1 and quits. Comparing with
      // seen.size() keeps extra idle moments from adding answers.
      if (next > 0 && seen.size() < next) seen.push_back(OpenMenu());
      if (next < steps.size()) {
        // Evaluated before anything is posted, so `later` sees the menu as the previous step left
        // it.
        const Input in = steps[next].later ? steps[next].later() : steps[next];
        for (const InputEvent& e : in.events) PostInputEvent(e);
        ++next;
      } else if (!quit_posted) {
        // One quit only: a second would stay in the queue and end the loop of the next Drive at
        // once.
        quit_posted = true;
        PostQuitMessage(0);
      }
    });
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    // The hook refers to the locals of this call, so it must be gone before they are.
    SetIdleHook(nullptr);
    return seen;
  }

  // Answers a screen point inside the item near its left edge, 8 pixels in and 8 above the client
  // area, rather than its exact middle. Widths are estimated from the text: File counts 4 * 7 + 16
  // = 44, so item 1 gives client.x + 52. The estimate's error grows with the index; index 0 needs
  // no width at all.
  POINT BarItemCenter(int index) {
    // The bar sits right under the caption; items are laid out left to right.
    RECT wr, item{};
    GetWindowRect(owner_, &wr);
    POINT client{0, 0};
    ClientToScreen(owner_, &client);
    (void)item;
    char text[64];
    int x = client.x;
    for (int i = 0; i <= index; ++i) {
      GetMenuString(menu_, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      const int w = static_cast<int>(Plain(text).size()) * 7 + 16;  // about the bar's item width
      if (i == index) return POINT{x + 8, client.y - 8};
      x += w;
    }
    return POINT{x, client.y - 8};
  }

  HMENU menu_ = 0;
  HWND owner_ = 0;
  Log log_;
};

// `open` needs exactly one entry per step, as Drive answers once per step, while `commands` is the
// complete list for the whole case.
struct KeyCase {
  const char* name;
  std::vector<Input> steps;
  std::vector<std::string> open;  // the open menu after each step
  std::vector<std::string> commands;
};

// The cases share one window, so each must end with the menu closed, hence the final "" in every
// list. In the first, Down opens File, the next Down moves to New, Right opens the neighbouring
// popup on its first item, and the two Escapes close first the popup and then the bar.
TEST_F(MenuLoopTest, KeyboardUseAsATable) {
  const KeyCase cases[] = {
      {"Alt selects the first bar item; arrows and Escape",
       {Alt(), Press(VK_DOWN), Press(VK_DOWN), Press(VK_RIGHT), Press(VK_LEFT), Press(VK_ESCAPE), Press(VK_ESCAPE)},
       {"File", "File/Open...", "File/New...", "Maintain/Chart of accounts...", "File/Open...", "File", ""},
       {}},
      {"F10, Right on the bar, Enter opens, Enter chooses",
       {Press(VK_F10), Press(VK_RIGHT), Press(VK_RETURN), Press(VK_RETURN)},
       {"File", "Maintain", "Maintain/Chart of accounts...", ""},
       {"COMMAND 10 0"}},
      {"Alt+letter opens that popup; the item's letter chooses",
       {AltLetter('j'), Letter('g')},
       {"Journals/Cash disbursements...", ""},
       {"COMMAND 31 0"}},
      {"Up wraps to the last item; Left from the first popup goes to the last bar item",
       {AltLetter('f'), Press(VK_UP), Press(VK_LEFT), Press(VK_ESCAPE), Press(VK_ESCAPE)},
       {"File/Open...", "File/About...", "System/Back up data...", "System", ""},
       {}},
      {"Alt+letter with no such menu opens nothing",
       {AltLetter('q'), Press(VK_DOWN)},
       {"", ""},
       {}},
      {"Alt closes an open menu; F10 too",
       {AltLetter('p'), Alt(), Press(VK_F10), Press(VK_F10)},
       {"Print/Financial statements...", "", "File", ""},
       {}},
      {"Alt+letter given as one key event",
       {AltChord('d'), Press(VK_ESCAPE), Press(VK_ESCAPE)},
       {"Display/Financial statements...", "Display", ""},
       {}},
      {"Alt+letter in an open popup without that letter goes to the bar; a plain letter beeps",
       {AltLetter('f'), AltLetter('j'), Letter('q'), Press(VK_ESCAPE), Press(VK_ESCAPE)},
       {"File/Open...", "Journals/Cash disbursements...", "Journals/Cash disbursements...", "Journals", ""},
       {}},
      {"File/Exit by its letter",
       {AltLetter('f'), Letter('x')},
       {"File/Open...", ""},
       {"COMMAND 5 0"}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, so g_log still points at the right object.
    log_ = Log{};
    EXPECT_EQ(Drive(c.steps), c.open);
    EXPECT_EQ(log_.commands, c.commands);
  }
}

TEST_F(MenuLoopTest, OwnerIsToldBeforeEachMenuOpensAndWhenItCloses) {
  Drive({AltLetter('m'), Press(VK_RIGHT), Press(VK_ESCAPE), Press(VK_ESCAPE)});
  // Moving from Maintain to Journals stays within one session: INITMENU comes once, each popup is
  // announced as it opens, and the end is told once.
  EXPECT_EQ(log_.notes, (std::vector<std::string>{"INITMENU", "INITMENUPOPUP 1", "INITMENUPOPUP 2", "MENUSELECT end"}));
}

TEST_F(MenuLoopTest, ClicksOpenAPopupChooseAnItemAndAClickOutsideClosesAll) {
  const POINT file = BarItemCenter(0);
  // The popup opens with nothing highlighted; a click on its second item chooses New.
  Input click_new;
  click_new.later = [] {
    OpenMenuLevel levels[4];
    if (GetOpenMenuLevels(levels, 4) < 2) return Input{};
    RECT popup;
    GetWindowRect(levels[1].window, &popup);
    // Treats all items as equally high. With 7 items in 140 pixels item_h is 20, and the click
    // lands 30 below the top, in the middle of the second item.
    const int item_h = (popup.bottom - popup.top) / GetMenuItemCount(levels[1].menu);
    return Click(POINT{popup.left + 30, popup.top + item_h + item_h / 2});
  };
  EXPECT_EQ(Drive({Click(file), click_new}), (std::vector<std::string>{"File/-", ""}));
  EXPECT_EQ(log_.commands, (std::vector<std::string>{"COMMAND 2 0"}));
  // Emptied so that the last check speaks only of the click outside.
  log_ = Log{};
  RECT client;
  GetClientRect(owner_, &client);
  POINT outside{client.right / 2, client.bottom / 2};
  ClientToScreen(owner_, &outside);
  EXPECT_EQ(Drive({Click(file), Click(outside)}), (std::vector<std::string>{"File/-", ""}));
  EXPECT_TRUE(log_.commands.empty());
}

TEST_F(MenuLoopTest, TheLoopShowsItsMessagesToTheFilterAsMenuMessages) {
  // A hook is a plain function pointer, so the lambda can capture nothing and reaches its data
  // through statics.
  static std::vector<int>* codes = nullptr;
  static HOOKPROC next = nullptr;
  std::vector<int> seen;
  codes = &seen;
  HOOKPROC filter = [](int code, WPARAM wParam, MSG* msg) -> LRESULT {
    codes->push_back(code);
    // Hands the message on to the filter installed before this one and returns its answer.
    return DefHookProc(code, wParam, msg, &next);
  };
  next = SetWindowsHook(WH_MSGFILTER, filter);
  Drive({AltLetter('f'), Press(VK_F1), Press(VK_ESCAPE), Press(VK_ESCAPE)});
  // Must happen before the test returns, since `codes` points at a local vector.
  UnhookWindowsHook(WH_MSGFILTER, filter);
  // The loop below would pass on an empty list, so this makes sure the filter was called.
  ASSERT_FALSE(seen.empty());
  for (int code : seen) EXPECT_EQ(code, MSGF_MENU);
}

TEST_F(MenuLoopTest, SystemMenuHasTheWindowsCommandsAndAppendedItemsSendSysCommand) {
  HMENU system = GetSystemMenu(owner_, FALSE);
  ASSERT_NE(system, 0);
  EXPECT_EQ(GetSystemMenu(owner_, FALSE), system);  // one copy per window
  ASSERT_TRUE(ChangeMenu(system, 0, nullptr, 999, MF_APPEND | MF_SEPARATOR));
  ASSERT_TRUE(ChangeMenu(system, 0, "&About...", 6, MF_APPEND | MF_STRING));
  std::vector<std::string> texts;
  for (int i = 0; i < GetMenuItemCount(system); ++i) {
    char text[64];
    GetMenuString(system, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    texts.push_back(Plain(text));
  }
  // Seven standard entries, then the two appended; separators read as "", and Close sits at
  // position 6.
  EXPECT_EQ(texts, (std::vector<std::string>{"Restore", "Move", "Size", "Minimize", "Maximize", "", "Close\tAlt+F4",
                                              "", "About..."}));
  EXPECT_EQ(GetMenuItemID(system, 6), SC_CLOSE);
  // The system menu opened this way has no bar level, so the text is "Restore" alone. The letter
  // picks About, whose id 6 is below 0xF000 and therefore logged.
  EXPECT_EQ(Drive({AltLetter(' '), Letter('a')}), (std::vector<std::string>{"Restore", ""}));
  EXPECT_EQ(log_.commands, (std::vector<std::string>{"SYSCOMMAND 6"}));
}

TEST_F(MenuLoopTest, SetMenuSwitchesTheBarAndTheClientAreaFollows) {
  RECT with_bar;
  GetClientRect(owner_, &with_bar);
  HMENU other = LoadMenu(0, "ZAN");
  ASSERT_TRUE(SetMenu(owner_, other));
  EXPECT_EQ(GetMenu(owner_), other);
  // This menu has a single popup, so Right wraps from File to File. No popup was opened, so one
  // Escape is enough.
  EXPECT_EQ(Drive({Alt(), Press(VK_RIGHT), Press(VK_ESCAPE)}), (std::vector<std::string>{"File", "File", ""}));
  ASSERT_TRUE(SetMenu(owner_, 0));
  RECT without;
  GetClientRect(owner_, &without);
  // The window keeps its size, so the row given up by the bar goes to the client area.
  EXPECT_GT(without.bottom, with_bar.bottom);
  DestroyMenu(other);
  SetMenu(owner_, menu_);
}

}  // namespace

namespace {

TEST_F(MenuLoopTest, AWindowWithoutABarOpensOnlyItsSystemMenuWithAltSpace) {
  HWND plain = CreateWindow("MenuLoopTestOwner", "Plain", WS_POPUP | WS_CAPTION | WS_SYSMENU, 50, 50, 300, 200, 0, 0,
                            GetProgramInstance(), nullptr);
  ASSERT_NE(plain, 0);
  ShowWindow(plain, SW_SHOW);
  // The fixture's owner window had the focus; without these calls the keys would go there.
  SetActiveWindow(plain);
  SetFocus(plain);
  HMENU system = GetSystemMenu(plain, FALSE);
  ASSERT_NE(system, 0);
  EXPECT_EQ(GetMenuItemCount(system), 3);  // Move, a separator, Close: no sizing or min/max here
  EXPECT_EQ(GetMenuItemID(system, 0), SC_MOVE);
  // Alt alone has no bar to select. Down from Move skips the separator and lands on Close.
  EXPECT_EQ(Drive({Alt(), AltLetter(' '), Press(VK_DOWN), Press(VK_ESCAPE)}),
            (std::vector<std::string>{"", "Move", "Close\tAlt+F4", ""}));
  DestroyWindow(plain);
}

}  // namespace

namespace {

TEST_F(MenuLoopTest, GrayedItemsAreVisitedButNeverChosen) {
  ASSERT_EQ(EnableMenuItem(menu_, 2, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  // The letter moves the highlight to the grayed New without choosing it, and Enter there leaves
  // the menu open. Down and Enter then choose Delete, so command 3 is the only one logged.
  EXPECT_EQ(Drive({AltLetter('f'), Letter('n'), Press(VK_RETURN), Press(VK_DOWN), Press(VK_RETURN)}),
            (std::vector<std::string>{"File/Open...", "File/New...", "File/New...", "File/Delete...", ""}));
  EXPECT_EQ(log_.commands, (std::vector<std::string>{"COMMAND 3 0"}));
  EnableMenuItem(menu_, 2, MF_BYCOMMAND | MF_ENABLED);
}

TEST_F(MenuLoopTest, TrackPopupMenuPostsTheChosenCommandToItsOwner) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 21, "&Edit");
  AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenu(popup, MF_STRING, 22, "&Add");
  std::vector<std::string> seen;
  int step = 0;
  // TrackPopupMenu runs its own loop and returns only when the menu closes, so Drive cannot be
  // used. The first idle moment posts both keys together: Down highlights Edit, Enter chooses it.
  SetIdleHook([&] {
    seen.push_back(OpenMenu());
    if (step++ == 0) {
      for (const InputEvent& e : Press(VK_DOWN).events) PostInputEvent(e);
      for (const InputEvent& e : Press(VK_RETURN).events) PostInputEvent(e);
    }
  });
  EXPECT_TRUE(TrackPopupMenu(popup, 0, 100, 100, 0, owner_, nullptr));
  SetIdleHook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"-"}));  // opened with nothing highlighted
  // The command was posted, not sent, so it is still in the queue and reaches the log only when
  // dispatched here.
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(log_.commands, (std::vector<std::string>{"COMMAND 21 0"}));
  DestroyMenu(popup);
}

}  // namespace

namespace {

COLORREF FramePixel(HWND top_level, int x, int y) {
  _cairo_surface* frame = GetWindowFrame(top_level);
  // RGB leaves the top byte zero, so this value can equal no real pixel and a missing frame fails
  // the comparison.
  if (!frame) return 0xFFFFFFFF;
  // Cairo requires a flush before the pixels are read directly.
  cairo_surface_flush(frame);
  const unsigned char* data = cairo_image_surface_get_data(frame);
  // Rows are stride bytes apart, which may be more than the width times 4. The point must lie
  // inside the frame, as nothing here checks it.
  const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(frame) + x * 4);
  // Cairo keeps red above blue and COLORREF the reverse: 0xFF000080 becomes 0x00800000.
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

TEST_F(MenuLoopTest, TheHighlightedItemsArePaintedInTheSelectionColour) {
  COLORREF popup_pixel = 0, bar_pixel = 0, bar_after = 0;
  Input look;
  look.later = [&] {
    OpenMenuLevel levels[4];
    if (GetOpenMenuLevels(levels, 4) == 2) {
      RECT popup;
      GetWindowRect(levels[1].window, &popup);
      const int item_h = (popup.bottom - popup.top) / GetMenuItemCount(levels[1].menu);
      // Measured from the popup's own corner, since a popup has its own frame; the bar below is
      // measured from the owner window's corner.
      popup_pixel = FramePixel(levels[1].window, 4, item_h / 2 + 2);  // inside the first item
      RECT owner;
      GetWindowRect(owner_, &owner);
      const POINT file = BarItemCenter(0);
      // BarItemCenter answers 8 pixels into the item, so taking 6 away samples 2 pixels from its
      // left edge.
      bar_pixel = FramePixel(owner_, file.x - owner.left - 6, file.y - owner.top);
    }
    return Press(VK_ESCAPE);
  };
  Input after;
  after.later = [&] {
    RECT owner;
    GetWindowRect(owner_, &owner);
    const POINT file = BarItemCenter(0);
    bar_after = FramePixel(owner_, file.x - owner.left - 6, file.y - owner.top);
    return Press(VK_SHIFT);  // some input, so that the program goes idle once more
  };
  // `look` samples while the popup is open and then posts the first Escape. The second leaves the
  // bar, and only then does `after` sample it.
  Drive({AltLetter('f'), look, Press(VK_ESCAPE), after});
  EXPECT_EQ(popup_pixel, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(bar_pixel, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(bar_after, GetSysColor(COLOR_MENU));  // the bar is repainted plain once closed
}

}  // namespace
