/*
 * Turns test actions into posted InputEvents and reads windows back through window calls and
 * messages. TypeText goes through TypeCharacter to PressKey, so a string ends up as pairs of key
 * down and key up in the queue, for the program's own loop to handle. RobotSteps holds the idle
 * hook while it lives, so it has to be constructed before the modal call it drives and outlive
 * that call.
 */
#include "tests/support/robot_steps.h"

#include <cctype>

#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "ui/superlb.h"

namespace ui_test {

void PressKey(WORD vk, char character, KeyModifiers modifiers) {
  InputEvent down;
  down.kind = InputEvent::Kind::KeyDown;
  down.virtual_key = vk;
  down.character = character;
  down.shift = modifiers.shift;
  down.control = modifiers.control;
  down.alt = modifiers.alt;
  PostInputEvent(down);
  InputEvent up = down;
  up.kind = InputEvent::Kind::KeyUp;
  // The release copies the modifiers of the press but carries no character, so one PressKey gives
  // its character once.
  up.character = 0;
  PostInputEvent(up);
}

void PressKey(WORD vk, char character, bool shift) {
  PressKey(vk, character, KeyModifiers{.shift = shift});
}

void TypeCharacter(char c) {
  // toupper and isupper are undefined for negative char values, hence the unsigned copy. 'a' and
  // 'A' both give key 0x41; 'A' also holds shift.
  const unsigned char u = static_cast<unsigned char>(c);
  WORD vk = static_cast<WORD>(std::toupper(u));
  if (c == '.') vk = 0xBE;
  if (c == '-') vk = 0xBD;
  if (c == '/') vk = 0xBF;
  if (c == '*') vk = 0x6A;
  if (c == '\\') vk = 0xDC;
  PressKey(vk, c, std::isupper(u) != 0 || c == '*');
}

void TypeText(const std::string& text) {
  for (char c : text) TypeCharacter(c);
}

void ClickAt(HWND hwnd, int x, int y, DWORD time) { ClickAt(hwnd, x, y, time, time); }

void ClickAt(HWND hwnd, int x, int y, DWORD time, DWORD up_time) {
  POINT p{x, y};
  // The event takes screen coordinates, so the client point is converted in place first.
  ClientToScreen(hwnd, &p);
  InputEvent e;
  e.kind = InputEvent::Kind::MouseDown;
  e.button = InputEvent::Button::Left;
  e.x = p.x;
  e.y = p.y;
  e.time = time;
  PostInputEvent(e);
  e.kind = InputEvent::Kind::MouseUp;
  e.time = up_time;
  PostInputEvent(e);
}

RobotSteps::RobotSteps(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
  SetIdleHook([this] {
    if (next_ < steps_.size()) {
      // The index moves on before the step runs, so finished() is already true inside the last
      // step.
      steps_[next_++]();
      return;
    }
    // Calls 1 to 5 after the last step press Escape; the sixth takes the hook away.
    if (spare_calls_++ < 5) {
      PressKey(VK_ESCAPE, '\x1b');
      return;
    }
    SetIdleHook(nullptr);
  });
}

// The hook captured `this`, so it must not outlive the object.
RobotSteps::~RobotSteps() { SetIdleHook(nullptr); }

HWND ActiveItem(int id) { return GetDlgItem(GetActiveWindow(), id); }

std::string ActiveItemText(int id) {
  char buffer[256] = {};
  GetWindowText(ActiveItem(id), buffer, sizeof buffer);
  return buffer;
}

std::vector<std::string> ListLines(HWND list) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buffer[256] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    out.emplace_back(buffer);
  }
  return out;
}

std::vector<std::string> SuperListLines(HWND list) {
  std::vector<std::string> out;
  const int last = static_cast<int>(SendMessage(list, zan::SLB_GETCOUNT, 0, 0));
  for (int n = 1; n <= last; ++n) {
    char buffer[256] = {};
    SendMessage(list, zan::SLB_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buffer));
    out.emplace_back(buffer);
  }
  return out;
}

}  // namespace ui_test
