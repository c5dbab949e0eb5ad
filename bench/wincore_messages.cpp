// The cost of the message machinery the modules lean on: a round of 10,000 sent
// messages, a round of 10,000 posted and dispatched messages, and keys through the input
// queue to a focused window.
#include <benchmark/benchmark.h>

#include "platform/display/display.h"
#include "platform/win/window.h"

namespace {

LRESULT counting_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static long counter = 0;
  if (msg == WM_USER) return ++counter;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND bench_window() {
  static HWND hwnd = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = counting_proc;
    wc.lpszClassName = "BenchCounter";
    RegisterClass(&wc);
    return CreateWindow("BenchCounter", "bench", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  }();
  return hwnd;
}

void drain() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void BM_Send10000(benchmark::State& state) {
  HWND hwnd = bench_window();
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(SendMessage(hwnd, WM_USER, 0, 0));
}
BENCHMARK(BM_Send10000);

void BM_PostAndDispatch10000(benchmark::State& state) {
  HWND hwnd = bench_window();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) PostMessage(hwnd, WM_USER, 0, 0);
    drain();
  }
}
BENCHMARK(BM_PostAndDispatch10000);

void BM_Keys1000(benchmark::State& state) {
  HWND hwnd = bench_window();
  SetFocus(hwnd);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      InputEvent e;
      e.kind = InputEvent::Kind::KeyDown;
      e.virtual_key = 'A';
      e.character = 'a';
      PostInputEvent(e);
    }
    drain();
  }
}
BENCHMARK(BM_Keys1000);

}  // namespace

BENCHMARK_MAIN();
