// The account picker over a chart of 5,000 accounts: asking for the list with an empty
// picker (the first 21 lines), with the last account typed (the fill reads the whole
// chart up to it), and scrolling a fresh list to its end with End (every line after the
// first fill is asked for and answered from the key of the line before it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "company/chart_records.h"
#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "shell/app_state.h"
#include "shell/pickers.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/superlb.h"

namespace {

constexpr int kAccounts = 5000;

std::string account(int i) { return std::to_string(100000 + i); }

struct Chart {
  std::filesystem::path folder;
  HWND owner = 0;
  HWND picker = 0;

  Chart() {
    folder = std::filesystem::temp_directory_path() / ("zan_bench_pickers_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    zan::dos::ResetDrives();
    if (zan::dos::Failed(zan::dos::MapDrive('C', folder.string())) || zan::dos::Failed(zan::dos::SetCurrentDrive('C'))) {
      std::abort();
    }
    SetMessageBoxPresenter(StderrMessageBoxPresenter());
    zan::DbInitialise();
    zan::AppState& app = zan::App();
    for (int i = 0; i < zan::kDataFileNames; ++i) {
      app.data_file_names[i] = zan::LoadText(zan::MessageNumber{static_cast<uint16_t>(zan::kFirstDataFileMessage + i)});
    }
    if (!zan::CreateChartFile()) std::abort();
    zan::FileHandle file = zan::kNoFileHandle;
    if (!zan::DbOpen(&file, "CHART.DAT", zan::OpenMode::kShared)) std::abort();
    std::vector<uint8_t> record(zan::kChartRecordSize, 0);
    for (int i = 0; i < kAccounts; ++i) {
      const std::string number = account(i);
      std::fill(record.begin(), record.end(), 0);
      std::copy(number.begin(), number.end(), record.begin());
      if (!zan::DbInsert(file, record)) std::abort();
    }
    zan::DbClose(&file);
    if (!zan::RegisterFrameworkClasses(GetProgramInstance()) || !zan::RegisterPickerClasses(GetProgramInstance())) {
      std::abort();
    }
    owner = CreateWindow("STATIC", "owner", WS_POPUP | WS_VISIBLE, 400, 300, 200, 60, 0, 0, GetProgramInstance(),
                         nullptr);
    picker = CreateWindow("ZAN_EditAcnt", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, owner, 0,
                          GetProgramInstance(), nullptr);
  }
  ~Chart() {
    DestroyWindow(owner);
    zan::DbCloseAllFiles();
    std::filesystem::remove_all(folder);
  }

  HWND Ask(const std::string& typed) const {
    SetWindowText(picker, typed.c_str());
    SendMessage(picker, WM_CHAR, '?', 0);
    return zan::PickerList(zan::PickerStateOf(zan::PickerKindId::kAccount));
  }
  // Escape in the list: the list is released and destroyed.
  void Escape(HWND list) const { SendMessage(picker, WM_COMMAND, 0, MAKELPARAM(list, zan::SLN_EXIT)); }
};

Chart& chart() {
  static Chart c;
  return c;
}

void BM_AskWithEmptyPicker(benchmark::State& state) {
  Chart& c = chart();
  for (auto _ : state) c.Escape(c.Ask(""));
}
BENCHMARK(BM_AskWithEmptyPicker)->Unit(benchmark::kMicrosecond);

void BM_AskWithTheLastAccountTyped(benchmark::State& state) {
  Chart& c = chart();
  for (auto _ : state) c.Escape(c.Ask(account(kAccounts - 1)));
}
BENCHMARK(BM_AskWithTheLastAccountTyped)->Unit(benchmark::kMillisecond);

void BM_ScrollAFreshListToItsEnd(benchmark::State& state) {
  Chart& c = chart();
  for (auto _ : state) {
    const HWND list = c.Ask("");
    SendMessage(list, WM_KEYDOWN, VK_END, 0);
    if (SendMessage(list, zan::SLB_GETCURSEL, 0, 0) != kAccounts) state.SkipWithError("the end was not reached");
    c.Escape(list);
  }
}
BENCHMARK(BM_ScrollAFreshListToItsEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
