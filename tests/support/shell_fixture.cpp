/*
 * Runs ZanMain inside the test process and feeds it from the idle hook. RunShell builds a fresh
 * root, applies the run's settings and its prepare function, maps drive C, installs the message
 * box presenter and a runner window, then blocks until the program ends. Work given to RunFromLoop
 * waits in g_work until the runner window gets the WM_USER posted for it. The queue and the window
 * handle are shared by the whole process, so two runs must not overlap.
 */
#include "tests/support/shell_fixture.h"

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

constexpr char kRunnerClass[] = "ZanTestRunner";
std::deque<std::function<void()>> g_work;
HWND g_runner = 0;

LRESULT runner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER && !g_work.empty()) {
    // The entry leaves the queue before it runs: work may start a modal loop, and a WM_USER
    // handled there must find the next entry, not this one again.
    auto work = std::move(g_work.front());
    g_work.pop_front();
    work();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL collect_visible(HWND hwnd, LPARAM data) {
  if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
  // TRUE keeps the enumeration going to the last window.
  return TRUE;
}

}  // namespace

void RunFromLoop(std::function<void()> work) {
  g_work.push_back(std::move(work));
  PostMessage(g_runner, WM_USER, 0, 0);
}

std::vector<HWND> VisibleTopLevelWindows() {
  std::vector<HWND> list;
  EnumWindows(collect_visible, reinterpret_cast<LPARAM>(&list));
  return list;
}

void RunShell(ShellRun* run) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path base = fs::temp_directory_path() / ("zan-shell-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::path root = base / "root", config = base / "config";
  std::string error;
  if (!PrepareFirstRun(root.string(), config.string(), &error)) {
    // -2 tells a failed set-up from -1, the value before any run.
    run->exit_code = -2;
    return;
  }
  for (const auto& [section, key, value] : run->settings) {
    WriteProfileString(section.c_str(), key.c_str(), value.c_str());
  }
  if (run->prepare) run->prepare(root.string());
  dos::ResetDrives();
  (void)dos::MapDrive('C', root.string());

  SetMessageBoxPresenter([run](HWND, const std::string& text, const std::string& caption, UINT style) {
    run->boxes.push_back({text, style, caption});
    if (run->answers.empty()) return DefaultMessageBoxAnswer(style);
    int answer = run->answers.front();
    run->answers.pop_front();
    return answer;
  });
  WNDCLASS wc;
  wc.lpfnWndProc = runner_proc;
  wc.lpszClassName = kRunnerClass;
  RegisterClass(&wc);
  // Created without WS_VISIBLE, so the runner does not show up in VisibleTopLevelWindows.
  g_runner = CreateWindow(kRunnerClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  size_t next = 0;
  // `next` is a local held by reference, so the hook has to be gone before this function returns.
  SetIdleHook([run, &next] {
    if (next < run->steps.size()) {
      run->steps[next++]();
      // The loop waits for input after the idle hook; a posted message wakes it for the
      // next step even when this one gave no input.
      PostMessage(g_runner, WM_NULL, 0, 0);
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
  DestroyWindow(g_runner);
  g_runner = 0;
  fs::remove_all(base);
}

}  // namespace zan::testing
