// The message box as a user meets it: the buttons of each style in order, the default
// button with the focus, the answers to Enter, Escape, clicks and letters, and the
// filter code its loop gives the WH_MSGFILTER chain.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/dialog.h"
#include "platform/win/hooks.h"
#include "platform/win/message_box.h"
#include "platform/win/message_box_dialog.h"
#include "platform/win/window.h"

namespace {

// Removes every "&", so "&Yes" compares equal to "Yes". A doubled "&&" goes too, so the labels and
// messages compared here must not hold a literal ampersand.
std::string Plain(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

// Text longer than 255 characters comes back cut to fit the buffer. The long-text test shows 1360
// characters and so checks the box's size, not its text.
std::string TextOf(HWND hwnd) {
  char buf[256];
  GetWindowText(hwnd, buf, sizeof buf);
  return buf;
}

std::string ClassOf(HWND hwnd) {
  char buf[64];
  GetClassName(hwnd, buf, sizeof buf);
  return buf;
}

// What the box shows, read as the robot reads it.
struct Shown {
  HWND box = 0;
  std::string caption;
  std::string text;
  std::vector<std::string> buttons;  // in child order, without "&"
  std::string default_button;
  std::string focus;
  bool has_icon = false;
  RECT rect{};
};

// Takes a snapshot of the box that is up now. With no box, or one with another caption, it returns
// an empty Shown, so callers need to test just `box` before they use the rest.
Shown Read(const std::string& caption) {
  Shown s;
  s.box = GetShownMessageBox();
  if (!s.box || TextOf(s.box) != caption) return Shown{};
  s.caption = TextOf(s.box);
  GetWindowRect(s.box, &s.rect);
  // The walk follows the sibling order of the child windows, and that order is what the tests
  // compare as the order of the buttons.
  for (HWND child = GetWindow(s.box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string cls = ClassOf(child);
    // The comparison is case-sensitive, hence the three spellings. A child that is neither a
    // button nor the icon is taken as the message text only if its control id says so.
    if (cls == "Button" || cls == "BUTTON" || cls == "button") {
      s.buttons.push_back(Plain(TextOf(child)));
      // The button type is a number in the low style bits, not a set of flags, so the bits are
      // masked out and compared whole. `default_button` stays empty if no button has the default
      // type.
      if ((GetWindowLong(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) s.default_button = Plain(TextOf(child));
      if (GetFocus() == child) s.focus = Plain(TextOf(child));
    } else if (cls == kMessageBoxIconClass) {
      s.has_icon = true;
    } else if (GetDlgCtrlID(child) == kMessageBoxTextId) {
      s.text = TextOf(child);
    }
  }
  return s;
}

InputEvent KeyEvent(InputEvent::Kind kind, WORD vk, char ch = 0) {
  InputEvent e;
  e.kind = kind;
  e.virtual_key = vk;
  e.character = ch;
  return e;
}
// Posts the press and the release but handles neither: the box's own loop does that after the idle
// hook returns. The character travels with the press alone.
void PressKey(WORD vk, char ch = 0) {
  PostInputEvent(KeyEvent(InputEvent::Kind::KeyDown, vk, ch));
  PostInputEvent(KeyEvent(InputEvent::Kind::KeyUp, vk));
}
// Posts a press and a release at the centre of the child whose text without "&" is `label`. The
// point is in screen coordinates, as GetWindowRect gives them: a button from x 100 to 160 is
// clicked at 130. If no child matches, nothing is posted and the box gets no answer from this
// call.
void ClickButton(HWND box, const std::string& label) {
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (Plain(TextOf(child)) != label) continue;
    RECT r;
    GetWindowRect(child, &r);
    InputEvent e;
    e.kind = InputEvent::Kind::MouseDown;
    e.button = InputEvent::Button::Left;
    e.x = (r.left + r.right) / 2;
    e.y = (r.top + r.bottom) / 2;
    PostInputEvent(e);
    // The event is reused with its button and position, so the release lands on the same button as
    // the press and the two make a click.
    e.kind = InputEvent::Kind::MouseUp;
    PostInputEvent(e);
  }
}

// Shows a box and runs `act` at each idle moment while it is up (with the count of
// earlier calls); answers the box's answer and what it showed at the first moment.
int Show(UINT style, const std::function<void(const Shown&, int)>& act, Shown* first, HWND owner = 0,
         const std::string& text = "Something happened.") {
  int calls = 0;
  // ShowMessageBoxDialog does not return until the box is answered, so the test can act only from
  // inside its loop, through this hook.
  SetIdleHook([&] {
    Shown s = Read("Zantrel");
    // Idle moments at which the box is not up are not counted, so call 0 is the first one that
    // finds it.
    if (!s.box) return;
    if (calls == 0 && first) *first = s;
    // `act` gets the count before the increment: 0 the first time, 1 the second. An `act` that
    // posts nothing leaves the box waiting for the next idle moment.
    act(s, calls++);
  });
  const int answer = ShowMessageBoxDialog(owner, text, "Zantrel", style);
  // The hook holds references to this function's locals and arguments, so it has to be taken out
  // before they go away.
  SetIdleHook(nullptr);
  EXPECT_EQ(GetShownMessageBox(), 0);
  return answer;
}

struct StyleCase {
  UINT style;
  std::vector<std::string> buttons;
  std::string default_button;
  int enter;   // the answer to Enter
  int escape;  // the answer to Escape; 0: Escape does nothing (Enter then answers)
};

TEST(MessageBoxDialog, EachStyleShowsItsButtonsDefaultAndAnswers) {
  // Each row is run twice, once for Enter and once for Escape. Style 0x123 shows Yes, No and
  // Cancel with No as the default, so Enter answers IDNO while Escape answers IDCANCEL. A box with
  // OK alone answers IDOK to both keys, and one without Cancel or a lone OK ignores Escape.
  const StyleCase cases[] = {
      {0x10, {"OK"}, "OK", IDOK, IDOK},
      {0x31, {"OK", "Cancel"}, "OK", IDOK, IDCANCEL},
      {0x40, {"OK"}, "OK", IDOK, IDOK},
      {0x123, {"Yes", "No", "Cancel"}, "No", IDNO, IDCANCEL},
      {0x35, {"Retry", "Cancel"}, "Retry", IDRETRY, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {"Yes", "No"}, "Yes", IDYES, 0},
      {MB_YESNO | MB_DEFBUTTON2, {"Yes", "No"}, "No", IDNO, 0},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {"Abort", "Retry", "Ignore"}, "Ignore", IDIGNORE, 0},
      {MB_YESNO | MB_DEFBUTTON3, {"Yes", "No"}, "Yes", IDYES, 0},  // no third button: the first
  };
  for (const StyleCase& c : cases) {
    // Adds the style in hexadecimal to any failure below, which would otherwise not tell which row
    // it came from.
    SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
    Shown shown;
    EXPECT_EQ(Show(c.style, [](const Shown&, int) { PressKey(VK_RETURN, '\r'); }, &shown), c.enter);
    EXPECT_EQ(shown.buttons, c.buttons);
    EXPECT_EQ(shown.default_button, c.default_button);
    EXPECT_EQ(shown.focus, c.default_button);
    EXPECT_EQ(shown.text, "Something happened.");
    EXPECT_EQ(shown.has_icon, (c.style & MB_ICONMASK) != 0);

    // Holds the number of idle moments the box lived through. If Escape answers, the box is gone
    // before a second one and this stays 1. If Escape does nothing, the second moment presses
    // Enter and this becomes 2, with the Enter answer.
    int escape_calls = 0;
    const int escape_answer = Show(c.style, [&](const Shown&, int call) {
      escape_calls = call + 1;
      if (call == 0) PressKey(VK_ESCAPE, 27);
      else PressKey(VK_RETURN, '\r');  // Escape left the box up
    }, nullptr);
    if (c.escape) {
      EXPECT_EQ(escape_answer, c.escape);
      EXPECT_EQ(escape_calls, 1);
    } else {
      EXPECT_EQ(escape_answer, c.enter);
      EXPECT_EQ(escape_calls, 2);
    }
  }
}

TEST(MessageBoxDialog, ClicksAndLettersChooseTheirButton) {
  struct Case {
    UINT style;
    std::function<void(const Shown&)> act;
    int answer;
  };
  // The letters are sent without Alt. The first rows click buttons other than the default, so an
  // answer that merely came from the default button would not pass.
  const Case cases[] = {
      {0x123, [](const Shown& s) { ClickButton(s.box, "Yes"); }, IDYES},
      {0x123, [](const Shown& s) { ClickButton(s.box, "Cancel"); }, IDCANCEL},
      {0x35, [](const Shown& s) { ClickButton(s.box, "Cancel"); }, IDCANCEL},
      {0x31, [](const Shown& s) { ClickButton(s.box, "Cancel"); }, IDCANCEL},
      {0x123, [](const Shown&) { PressKey('Y', 'y'); }, IDYES},
      {MB_ABORTRETRYIGNORE, [](const Shown&) { PressKey('A', 'a'); }, IDABORT},
      {MB_ABORTRETRYIGNORE, [](const Shown&) { PressKey('I', 'i'); }, IDIGNORE},
  };
  for (const Case& c : cases) {
    // The action is posted once, at the first idle moment. There is no fallback key, so a click or
    // letter that the box ignores leaves it open instead of giving a wrong answer.
    EXPECT_EQ(Show(c.style, [&](const Shown& s, int call) {
                if (call == 0) c.act(s);
              }, nullptr),
              c.answer);
  }
}

TEST(MessageBoxDialog, LongTextWrapsAndTheBoxIsCentredOverItsOwner) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = GetProgramInstance();
  wc.lpszClassName = "MessageBoxTestOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindow("MessageBoxTestOwner", "Owner", WS_OVERLAPPEDWINDOW, 100, 80, 600, 400, 0, 0,
                            GetProgramInstance(), nullptr);
  ShowWindow(owner, SW_SHOW);
  std::string long_text;
  // 40 copies of a 34-character phrase make one line of 1360 characters without a line break, so
  // any wrapping is the box's own work.
  for (int i = 0; i < 40; ++i) long_text += "Several words of the message text ";
  Shown shown;
  bool owner_disabled = false;
  Show(0x10, [&](const Shown&, int) {
    // This has to be read while the box is up, because the owner is enabled again by the time Show
    // returns.
    owner_disabled = !IsWindowEnabled(owner);
    PressKey(VK_RETURN, '\r');
  }, &shown, owner, long_text);
  EXPECT_TRUE(owner_disabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_LT(shown.rect.right - shown.rect.left, 600);  // wrapped, not one long line
  EXPECT_GT(shown.rect.bottom - shown.rect.top, 120);
  const int box_cx = (shown.rect.left + shown.rect.right) / 2, box_cy = (shown.rect.top + shown.rect.bottom) / 2;
  // The owner starts at (100, 80) and measures 600 by 400, so its centre is (400, 280). The
  // tolerance of 2 allows for halves lost when odd sizes are divided.
  EXPECT_NEAR(box_cx, 100 + 300, 2);
  EXPECT_NEAR(box_cy, 80 + 200, 2);
  DestroyWindow(owner);
}

TEST(MessageBoxDialog, TheLoopGivesTheFilterMessageBoxCodesNotDialogCodes) {
  // A lambda can become a plain HOOKPROC only if it captures nothing, so the filter reaches the
  // test's data through these statics. `codes` points at a local vector and is valid only until
  // the test returns.
  static std::vector<int>* codes = nullptr;
  static HOOKPROC next = nullptr;
  std::vector<int> seen;
  codes = &seen;
  HOOKPROC filter = [](int code, WPARAM wParam, MSG* msg) -> LRESULT {
    // Other messages pass through the filter as well. Only key presses and releases are recorded,
    // as the test knows that it caused those.
    if (msg && msg->message >= WM_KEYDOWN && msg->message <= WM_KEYUP) codes->push_back(code);
    return DefHookProc(code, wParam, msg, &next);
  };
  // The hook that was there before is kept in `next`, which the filter hands to DefHookProc to
  // pass the message along the chain.
  next = SetWindowsHook(WH_MSGFILTER, filter);
  EXPECT_EQ(Show(0x31, [](const Shown&, int call) {
              if (call == 0) {
                // F1 does not answer this box, so it is a key message the filter sees with the box
                // still up. Enter then ends it.
                PressKey(VK_F1);
                PressKey(VK_RETURN, '\r');
              }
            }, nullptr),
            IDOK);
  UnhookWindowsHook(WH_MSGFILTER, filter);
  // Without this check the loop below would pass on an empty list, even if the filter had never
  // been called.
  ASSERT_FALSE(seen.empty());
  for (int code : seen) EXPECT_EQ(code, MSGF_MESSAGEBOX);
}

TEST(MessageBoxDialog, MessageBoxWithoutAPresenterShowsTheDialog) {
  int calls = 0;
  SetIdleHook([&] {
    Shown s = Read("Caption");
    // The counter moves only when the box is up, so the click is posted once however many idle
    // moments follow.
    if (s.box && calls++ == 0) ClickButton(s.box, "No");
  });
  EXPECT_EQ(MessageBox(0, "Really?", "Caption", MB_YESNOCANCEL), IDNO);
  SetIdleHook(nullptr);
}

}  // namespace
