// The super list box over an on-demand list of 100,000 records: opening it (the first 20
// lines and the total, as the dialog driver fills it), paging to the end with Page Down,
// jumping to the end and searching for the last record. The owner answers each request
// from the key it names, as a file-backed owner positions on a key; the counter
// max_chunks shows that the list never holds more than its 12 chunks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/window.h"
#include "ui/controls.h"
#include "ui/superlb.h"

namespace {

// Drives a super list box by messages against an owner window that makes up its records in memory,
// so no file access enters the times. Each benchmark creates a Lists, and its Open gives the list
// twenty lines and the full total. For lines it lacks, the list notifies owner_proc, which fetches
// the request and writes the answer into it. The request count and the peak chunk count travel
// through globals, since the window procedure cannot see the benchmark state.
constexpr int kRecords = 100000;
// Covers the R and seven digits that record() writes, as in R0000042, so the two must change
// together.
constexpr int kKeyWidth = 8;

std::string record(int n) {
  char line[64];
  std::snprintf(line, sizeof line, "R%07d Customer number %d", n, n);
  return line;
}

// A key without the R, such as an empty one, counts as 0, so the next record after it is 1.
int number_of(const char* key) { return key[0] == 'R' ? std::atoi(key + 1) : 0; }

int g_max_chunks = 0;
long g_requests = 0;

LRESULT owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const WORD code = HIWORD(static_cast<DWORD>(lParam));
    const HWND list = LOWORD(static_cast<DWORD>(lParam));
    // The range test relies on the request codes lying together, from SLN_NEEDNEXT up to
    // SLN_NEEDSTART.
    if (code >= zan::SLN_NEEDNEXT && code <= zan::SLN_NEEDSTART) {
      auto* r = reinterpret_cast<zan::LineRequest*>(SendMessage(list, zan::SLB_GETREQUEST, 0, 0));
      const int key = number_of(r->key);
      int n = 0;
      if (code == zan::SLN_NEEDNEXT) n = key + 1;
      if (code == zan::SLN_NEEDPREVIOUS) n = key - 1;
      if (code == zan::SLN_NEEDSTART) n = key + static_cast<int>(r->wanted - r->key_line);
      ++g_requests;
      // Beyond either end the answer is left untouched, as when the record after 100,000 is asked
      // for.
      if (n >= 1 && n <= kRecords) std::strcpy(r->answer, record(n).c_str());
      g_max_chunks = std::max(g_max_chunks, zan::SuperListChunksInUse(list));
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct Lists {
  HWND owner = 0;
  Lists() {
    // Each benchmark run makes its own Lists, but the window classes are registered once per
    // process.
    static bool registered = false;
    if (!registered) {
      (void)zan::RegisterFrameworkClasses(GetProgramInstance());
      WNDCLASS wc;
      wc.lpfnWndProc = owner_proc;
      wc.hInstance = GetProgramInstance();
      wc.lpszClassName = "SlbBenchOwner";
      RegisterClass(&wc);
      registered = true;
    }
    owner = CreateWindow("SlbBenchOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                         GetProgramInstance(), nullptr);
  }
  ~Lists() { DestroyWindow(owner); }

  HWND Open() const {
    const HWND list = CreateWindow("SuperListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | zan::kSuperListOnDemand,
                                   0, 0, 380, 280, owner, 7, GetProgramInstance(), nullptr);
    SendMessage(list, zan::SLB_SETKEYCOLUMNS, 0, kKeyWidth);
    // The text is a temporary that dies when the statement ends, so the list must not keep the
    // pointer.
    for (int i = 1; i <= 20; ++i) SendMessage(list, zan::SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record(i).c_str()));
    SendMessage(list, zan::SLB_SETTOTAL, 0, kRecords);
    return list;
  }
};

// Runs the queue until it is empty, so that painting and posted work left by the sent messages is
// done before the list is destroyed.
void drain() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void BM_OpenOnDemandList(benchmark::State& state) {
  Lists lists;
  for (auto _ : state) {
    const HWND list = lists.Open();
    drain();
    DestroyWindow(list);
  }
}
BENCHMARK(BM_OpenOnDemandList)->Unit(benchmark::kMicrosecond);

void BM_PageDownToTheEnd(benchmark::State& state) {
  Lists lists;
  // The peak is shared by the benchmarks, so each clears it first and then reports the highest
  // over its own iterations.
  g_max_chunks = 0;
  for (auto _ : state) {
    const HWND list = lists.Open();
    // Cleared once the list is open, so the count covers the paging and the drain. The counter
    // reported is that of the last iteration.
    g_requests = 0;
    while (SendMessage(list, zan::SLB_GETCURSEL, 0, 0) < kRecords) SendMessage(list, WM_KEYDOWN, VK_NEXT, 0);
    drain();
    state.counters["requests"] = static_cast<double>(g_requests);
    DestroyWindow(list);
  }
  state.counters["max_chunks"] = g_max_chunks;
}
BENCHMARK(BM_PageDownToTheEnd)->Unit(benchmark::kMillisecond);

void BM_EndThenHome(benchmark::State& state) {
  Lists lists;
  g_max_chunks = 0;
  for (auto _ : state) {
    const HWND list = lists.Open();
    SendMessage(list, WM_KEYDOWN, VK_END, 0);
    SendMessage(list, WM_KEYDOWN, VK_HOME, 0);
    drain();
    DestroyWindow(list);
  }
  state.counters["max_chunks"] = g_max_chunks;
}
BENCHMARK(BM_EndThenHome)->Unit(benchmark::kMillisecond);

void BM_SearchForTheLastRecord(benchmark::State& state) {
  Lists lists;
  g_max_chunks = 0;
  // Only the last record contains this text: record 10,000 ends in "number 10000", one digit
  // short.
  const std::string wanted = "number " + std::to_string(kRecords);
  for (auto _ : state) {
    const HWND list = lists.Open();
    const LRESULT found = SendMessage(list, zan::SLB_SEARCH, 1, reinterpret_cast<LPARAM>(wanted.c_str()));
    // Lines count from 1, so the line found for the last record equals the number of records.
    if (found != kRecords) state.SkipWithError("last record not found");
    DestroyWindow(list);
  }
  state.counters["max_chunks"] = g_max_chunks;
}
BENCHMARK(BM_SearchForTheLastRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
