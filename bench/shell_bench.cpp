// Start-up time of the program (process start to the main window shown and idle) and
// the cost of the message machinery (10,000 sent and 10,000 posted messages).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/window.h"

namespace {

std::string program_path() {
  const char* dir = std::getenv("ZAN_BINARY_DIR");
  return std::string(dir ? dir : ".") + "/zantrel";
}

// One iteration: start the program with a script that checks the main window is shown,
// which ends the program once the window is up and idle.
void BM_StartToMainWindow(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path base = fs::temp_directory_path() / ("zan-bench-" + std::to_string(getpid()));
  fs::create_directories(base);
  std::ofstream(base / "start.zan") << "expect caption \"Zantrel\"\n";
  std::string program = program_path();
  for (auto _ : state) {
    fs::remove_all(base / "root");
    pid_t pid = fork();
    if (pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      execl(program.c_str(), program.c_str(), "--headless", "--root", (base / "root").c_str(), "--config",
            (base / "config").c_str(), "--script", (base / "start.zan").c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program did not start");
  }
  fs::remove_all(base);
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond);

LRESULT counting_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER) return static_cast<LRESULT>(wParam) + 1;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND bench_window() {
  static HWND hwnd = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = counting_proc;
    wc.lpszClassName = "BenchCounter";
    RegisterClass(&wc);
    return CreateWindow("BenchCounter", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }();
  return hwnd;
}

void BM_TenThousandSentMessages(benchmark::State& state) {
  HWND hwnd = bench_window();
  for (auto _ : state) {
    LRESULT sum = 0;
    for (int i = 0; i < 10000; ++i) sum += SendMessage(hwnd, WM_USER, static_cast<WPARAM>(i & 0xFF), 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TenThousandSentMessages)->Unit(benchmark::kMicrosecond);

void BM_TenThousandPostedMessages(benchmark::State& state) {
  HWND hwnd = bench_window();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i & 0xFF), 0);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
}
BENCHMARK(BM_TenThousandPostedMessages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
