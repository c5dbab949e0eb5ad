/*
 * Runs the shell's whole program inside the test process, against a temporary root and
 * configuration folder. RunShell installs a presenter that records and answers message boxes, and
 * an idle hook that runs one scripted step per idle call; ZanMain then works through both until
 * the program ends. Both hooks point into the caller's ShellRun, so they are taken out before the
 * normal return.
 */
#include "tests/shell/shell_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "shell/app_state.h"
#include "shell/first_run.h"
#include "shell/zanmain.h"

namespace zan::testing {

namespace {

BOOL collect_visible(HWND hwnd, LPARAM data) {
  if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> VisibleTopLevelWindows() {
  std::vector<HWND> list;
  EnumWindows(collect_visible, reinterpret_cast<LPARAM>(&list));
  return list;
}

void RunShell(ShellRun* run) {
  namespace fs = std::filesystem;
  fs::path base = fs::temp_directory_path() / ("zan-shell-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::path root = base / "root", config = base / "config";
  fs::create_directories(config);
  if (!run->profile.empty()) std::ofstream(config / "WIN.INI") << run->profile;
  std::string error;
  if (!PrepareFirstRun(root.string(), config.string(), &error)) {
    run->exit_code = -2;
    return;
  }
  (void)dos::MapDrive('C', root.string());

  SetMessageBoxPresenter([run](HWND, const std::string& text, const std::string&, UINT style) {
    run->boxes.push_back({text, style});
    // A box beyond the scripted answers gets the default for its style, so it is still recorded
    // for the test to see.
    if (run->answers.empty()) return DefaultMessageBoxAnswer(style);
    int answer = run->answers.front();
    run->answers.pop_front();
    return answer;
  });
  size_t next = 0;
  SetIdleHook([run, &next] {
    if (next < run->steps.size()) {
      // next moves on before the step runs, so a step that enters a modal loop lets the following
      // step run inside it instead of starting itself again.
      run->steps[next++]();
      return;
    }
    // Every step is done and the program still runs: close it as File/Exit would.
    if (App().main_window != 0 && IsWindow(App().main_window)) {
      PostMessage(App().main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
  });
  run->exit_code = ZanMain(GetProgramInstance(), run->previous_instance, "", SW_SHOWNORMAL);
  SetIdleHook(nullptr);
  SetMessageBoxPresenter(nullptr);
  fs::remove_all(base);
}

}  // namespace zan::testing
