// Runs the program's shell in this process on the headless display, with test steps
// acting in the idle loop: each step runs once, when everything before it has been
// handled; the steps end the program themselves (or the fixture closes it after the
// last one). Message boxes are answered by `answers` in order (then by their default).
// A step must not run a modal loop itself (the idle hook does not nest): it hands such
// work to RunFromLoop, which runs it from the message loop.
#pragma once
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/window.h"

namespace zan::testing {

struct ShownBox {
  std::string text;
  UINT style;
  std::string caption;
};

struct ShellRun {
  std::vector<std::function<void()>> steps;
  std::deque<int> answers;
  std::vector<ShownBox> boxes;  // every message box shown, in order
  HINSTANCE previous_instance = 0;
  // WIN.INI settings (section, key, value) made after the first-run set-up.
  std::vector<std::array<std::string, 3>> settings;
  // Runs after the set-up, before the program starts (to remove or damage files).
  std::function<void(const std::string& root)> prepare;
  int exit_code = -1;
};

// Runs the shell to its end; a fresh data root and configuration folder each time.
void RunShell(ShellRun* run);

// Runs `work` from the message loop, as a posted message is handled (inside RunShell).
void RunFromLoop(std::function<void()> work);

// The top-level windows that are visible, top first.
std::vector<HWND> VisibleTopLevelWindows();

}  // namespace zan::testing
