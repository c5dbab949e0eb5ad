// The general ledger reports over large books: 10,000 and 100,000 posted entries of all
// six kinds over one year (330 accounts, two to four amounts an entry). Reported per run:
// the journal sort by account alone (the whole year), the yearly general ledger to the
// screen's report file and to the PDF printer, and the peak RSS before and after the
// reports (the book's making and posting included in the first). Separately, the trial
// balance of a chart of 1,000 accounts, to the screen and to the PDF printer.
//
// Each run is a child process, so that its peak RSS is its own: it makes and posts the
// books (not timed), then times the reports and writes its figures to a pipe.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "journal/account_sort.h"
#include "journal/posting.h"
#include "platform/dos/dos.h"
#include "platform/gdi/printer.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "report/gl_reports_internal.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "tests/support/company_files.h"
#include "tests/support/posting_books.h"
#include "tests/support/posting_generator.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace zan;
namespace fs = std::filesystem;

struct RunFigures {
  double sort_s = 0;
  double ledger_screen_s = 0;
  double ledger_pdf_s = 0;
  double trial_screen_s = 0;
  double trial_pdf_s = 0;
  long rss_before_kb = 0;
  long rss_after_kb = 0;
  int entries = 0;
  int good = 0;
};

long peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double seconds(const std::function<bool()>& work, bool* good) {
  const auto start = std::chrono::steady_clock::now();
  *good = work() && *good;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

HWND make_owner() {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = GetProgramInstance();
  wc.lpszClassName = "BenchOwner";
  RegisterClass(&wc);
  const HWND owner = CreateWindow("BenchOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, 0, 0,
                                  GetProgramInstance(), nullptr);
  SetFocus(owner);
  return owner;
}

// A screen report is browsed until Escape: the robot presses it once the report waits.
bool on_screen(const std::function<ReportOutcome()>& report) {
  ui_test::RobotSteps steps({[] { ui_test::PressKey(VK_ESCAPE); }});
  return report() == ReportOutcome::kCompleted;
}

bool set_up(const fs::path& folder) {
  dos::ResetDrives();
  if (dos::Failed(dos::MapDrive('C', folder.string())) || dos::Failed(dos::SetCurrentDrive('C'))) return false;
  SetProfileFolder(folder.string());
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  DbInitialise();
  gdi::RegisterBuiltInPrinterDrivers();
  const LOGFONT none[5] = {};
  if (!WriteProfileString("windows", "Device", gdi::kDefaultPrinterDevice) ||
      !InitReports(GetProgramInstance(), "ZAN", none)) {
    return false;
  }
  if (dos::MakeDirectory("C:\\ZAN") != dos::DosError::kOk || !testing::MakeCompanyFiles("C:\\ZAN\\BENCH", "Bench Books")) {
    return false;
  }
  LoadDataFileNames();
  App().company_open = true;
  return true;
}

// In the child: the books, then the timed reports; the figures written to `out`.
int ledger_run(const fs::path& folder, int entries, int out) {
  if (!set_up(folder)) return 2;
  testing::BookShape shape;
  shape.accounts = 330;
  shape.customers = 500;
  shape.vendors = 200;
  shape.employees = 50;
  shape.entries = entries;
  shape.periods = 12;
  shape.ledger_text = false;
  testing::GeneratedBooks books;
  if (!testing::SetPeriods1987(26) || !testing::GenerateBooks(shape, &books) ||
      !RunPosting(0, JournalSelection::All())) {
    return 3;
  }
  CloseAllDataFiles();
  const HWND owner = make_owner();
  RunFigures f;
  f.entries = books.entries;
  f.rss_before_kb = peak_rss_kb();
  bool good = true;
  GeneralRecord ledger = testing::LedgerRecord();
  const LedgerDates dates = DatesOfLedger(ledger, LedgerKind::kHistorical);
  f.sort_s = seconds(
      [&] {
        SortHandle sort = 0;
        const bool built = BuildAccountSort(owner, &sort, {"", 0, std::string(10, '~'), 10, ""}, dates.from, dates.to);
        CloseAccountSort(&sort);
        return built;
      },
      &good);
  f.ledger_screen_s = seconds(
      [&] { return on_screen([&] { return PrintGeneralLedger(owner, Destination::kScreen, LedgerKind::kHistorical, {}); }); },
      &good);
  f.ledger_pdf_s = seconds(
      [&] {
        return PrintGeneralLedger(owner, Destination::kPrinter, LedgerKind::kHistorical, {}) == ReportOutcome::kCompleted;
      },
      &good);
  f.rss_after_kb = peak_rss_kb();
  f.good = good ? 1 : 0;
  (void)!::write(out, &f, sizeof f);
  return good ? 0 : 4;
}

int trial_run(const fs::path& folder, int out) {
  if (!set_up(folder) || !testing::SetPeriods1987(26)) return 2;
  for (int i = 0; i < 1000; ++i) {
    if (!testing::AddAccount(std::to_string(10000 + i * 7), "Account number " + std::to_string(i))) return 3;
  }
  CloseAllDataFiles();
  const HWND owner = make_owner();
  RunFigures f;
  bool good = true;
  f.trial_screen_s = seconds([&] { return on_screen([&] { return PrintTrialBalance(owner, Destination::kScreen); }); }, &good);
  f.trial_pdf_s = seconds([&] { return PrintTrialBalance(owner, Destination::kPrinter) == ReportOutcome::kCompleted; }, &good);
  f.good = good ? 1 : 0;
  (void)!::write(out, &f, sizeof f);
  return good ? 0 : 4;
}

bool in_child(const std::function<int(const fs::path&, int)>& run, RunFigures* figures) {
  const fs::path folder = fs::temp_directory_path() / ("zan_gl_bench_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    ::_exit(run(folder, pipe_ends[1]));
  }
  ::close(pipe_ends[1]);
  const bool read = ::read(pipe_ends[0], figures, sizeof *figures) == static_cast<ssize_t>(sizeof *figures);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::remove_all(folder);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0 && figures->good == 1;
}

void BM_GeneralLedger(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  RunFigures f;
  for (auto _ : state) {
    if (!in_child([entries](const fs::path& folder, int out) { return ledger_run(folder, entries, out); }, &f)) {
      state.SkipWithError("the run failed");
      return;
    }
    state.SetIterationTime(f.ledger_pdf_s);
  }
  state.counters["entries"] = f.entries;
  state.counters["sort_s"] = f.sort_s;
  state.counters["ledger_screen_s"] = f.ledger_screen_s;
  state.counters["ledger_pdf_s"] = f.ledger_pdf_s;
  state.counters["rss_before_MiB"] = f.rss_before_kb / 1024.0;
  state.counters["rss_after_MiB"] = f.rss_after_kb / 1024.0;
}
BENCHMARK(BM_GeneralLedger)->Arg(10000)->Arg(100000)->ArgName("entries")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_TrialBalance1000Accounts(benchmark::State& state) {
  RunFigures f;
  for (auto _ : state) {
    if (!in_child(trial_run, &f)) {
      state.SkipWithError("the run failed");
      return;
    }
    state.SetIterationTime(f.trial_screen_s);
  }
  state.counters["screen_s"] = f.trial_screen_s;
  state.counters["pdf_s"] = f.trial_pdf_s;
}
BENCHMARK(BM_TrialBalance1000Accounts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
