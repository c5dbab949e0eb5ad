// Robot-style steps for modal dialogs: the idle hook runs one step each time the queue is
// empty, so each step sees the effects of the one before. Steps act only through input
// events (as a user) and read through public calls. When the steps are used up and the
// dialog is still open, the robot presses Escape a few times so that a failing test ends.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/window.h"

namespace ui_test {

// The shift keys held with a key.
struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

// Posts a key down (with `character`) and its key up.
void PressKey(WORD vk, char character, KeyModifiers modifiers);
void PressKey(WORD vk, char character = 0, bool shift = false);
// Posts the key of one character as a US keyboard types it (letters, digits and the
// punctuation of dates, amounts and paths), then every character of `text` in turn.
void TypeCharacter(char c);
void TypeText(const std::string& text);
// Posts a left button down and up at client point (x, y) of `hwnd`, both at `time`, or the
// up at `up_time`.
void ClickAt(HWND hwnd, int x, int y, DWORD time, DWORD up_time);
void ClickAt(HWND hwnd, int x, int y, DWORD time = 0);

class RobotSteps {
 public:
  explicit RobotSteps(std::vector<std::function<void()>> steps);
  ~RobotSteps();
  RobotSteps(const RobotSteps&) = delete;
  RobotSteps& operator=(const RobotSteps&) = delete;
  [[nodiscard]] bool finished() const { return next_ >= steps_.size(); }

 private:
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  int spare_calls_ = 0;
};

// The control with `id` in the active window (the modal dialog showing now).
HWND ActiveItem(int id);
std::string ActiveItemText(int id);
std::vector<std::string> ListLines(HWND list);
// The lines of a super list box, first to last (its lines are numbered from 1).
std::vector<std::string> SuperListLines(HWND list);

}  // namespace ui_test
