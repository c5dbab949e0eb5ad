// The report engine: a 500-page printed report laid out and rendered to PDF (the chart
// listing of 32,000 accounts, and a 113-column grouped report with rules and amounts),
// reported as pages per second and PDF bytes per page; and the report window's page step
// at pages 1, 250 and 500 of a screen report, in line paging and in group paging.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/gdi/printer.h"
#include "platform/win/profile.h"
#include "report/report_internal.h"

namespace {

using namespace zan;

// The surroundings the benchmarks share: a temporary folder holding drive C and the profile, a
// default printer, the report engine and a window to own screen reports. The destructor deletes
// the folder with everything printed into it.
struct Machine {
  std::filesystem::path folder;
  HWND owner = 0;
  Machine() {
    // The process id keeps two runs at the same time from sharing a folder and deleting each
    // other's files.
    folder = std::filesystem::temp_directory_path() / ("zan_report_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "drive");
    std::filesystem::create_directories(folder / "config");
    dos::ResetDrives();
    (void)dos::MapDrive('C', (folder / "drive").string());
    (void)dos::SetCurrentDrive('C');
    // Set before the Device entry is written, so that the entry goes to the profile in the
    // temporary folder.
    SetProfileFolder((folder / "config").string());
    gdi::RegisterBuiltInPrinterDrivers();
    (void)WriteProfileString("windows", "Device", gdi::kDefaultPrinterDevice);
    const LOGFONT none[5] = {};
    (void)InitReports(GetProgramInstance(), "ZAN", none);
    // Only the screen report uses this window; the printed reports pass 0 as their owner.
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetProgramInstance();
    wc.lpszClassName = "BenchOwner";
    RegisterClass(&wc);
    owner = CreateWindow("BenchOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, 0, 0,
                         GetProgramInstance(), nullptr);
    SetFocus(owner);
  }
  ~Machine() { std::filesystem::remove_all(folder); }
  // Counts and deletes, so each call returns only what was printed since the one before. Call it
  // after EndReport; it throws if the PRINT folder does not exist.
  uintmax_t PrintedBytes() {
    uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder / "drive" / "PRINT")) {
      bytes += e.file_size();
      std::filesystem::remove(e.path());
    }
    return bytes;
  }
};

// Built on the first call, inside a benchmark, and kept until the program exits, so later
// benchmarks reuse the same drive and window.
Machine& machine() {
  static Machine m;
  return m;
}

std::string ChartLine(int n) {
  char line[64];
  std::snprintf(line, sizeof line, "%-10d   %-30s", 100000 + n, ("Account number " + std::to_string(n)).c_str());
  return line;
}

// The fields and their blanks take 110 columns, and the resize pads them to 113. Odd n fills the
// first amount column, even n the second.
std::string LedgerLine(int n) {
  char line[128];
  std::snprintf(line, sizeof line, "%-10s %-13s %-9s %-30s %14s %14s %14s", "General", "Jan 31, 2027", "03-0025",
                "Office supplies and postage", n % 2 ? "1,234.56" : "", n % 2 ? "" : "98.70", "12,345.67");
  std::string s = line;
  s.resize(113, ' ');
  return s;
}

// The engine is given the length less one, so a 43-column line passes 42. An empty string would
// pass -1.
void Add(ReportHandle r, const std::string& s) { (void)AddLine(r, static_cast<int>(s.size()) - 1, s.c_str()); }

void BM_PrintChartListing(benchmark::State& state) {
  Machine& m = machine();
  int pages = 0;
  uintmax_t bytes = 0;
  for (auto _ : state) {
    const ReportHandle r = BeginReport(0, Destination::kPrinter, 9, 304, 32000, 0);
    (void)StartHeader(r);
    Add(r, std::string(43, ' '));
    Add(r, "Account ID   Description                  ");
    for (int i = 1; i <= 32000; ++i) Add(r, ChartLine(i));
    pages += report_detail::FindReport(r)->page;
    (void)EndReport(r);
    bytes += m.PrintedBytes();
  }
  // The pages are summed over the iterations, so this gives the pages of one report, while the
  // rate below needs the undivided sum.
  state.counters["pages"] = benchmark::Counter(pages / static_cast<double>(state.iterations()));
  state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  state.counters["pdf_bytes_per_page"] = benchmark::Counter(static_cast<double>(bytes) / std::max(1, pages));
}
BENCHMARK(BM_PrintChartListing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintGroupedLedger(benchmark::State& state) {
  Machine& m = machine();
  int pages = 0;
  uintmax_t bytes = 0;
  for (auto _ : state) {
    const ReportHandle r = BeginReport(0, Destination::kPrinter, 10, 300, 0, 1);
    (void)StartHeader(r);
    (void)SetLineStyle(r, true, false, false, false, false);
    const std::string rule(113, '-');
    Add(r, std::string(113, ' '));
    int lines = 0;
    // The page reached ends the loop, not a number of accounts. It is tested between accounts, so
    // the account that passes page 500 is still written whole.
    for (int account = 1; report_detail::FindReport(r)->page <= 500; ++account) {
      (void)CloseGroups(r, 1);
      std::string heading = "           " + std::to_string(1000 + account) + "  Operating account " + std::to_string(account);
      heading.resize(113, ' ');
      (void)AddGroupLine(r, 1, 112, heading.c_str());
      for (int i = 0; i < 40; ++i) Add(r, LedgerLine(++lines));
      (void)KeepLines(r, 3);
      // This rule, the total and the double rule are the three lines announced to KeepLines;
      // change its count if a line is added.
      Add(r, rule);
      std::string total = "                        Current Period Change";
      total.resize(67, ' ');
      // These match the 40 lines above, 20 of each kind: 20 x 1,234.56 = 24,691.20, 20 x 98.70 =
      // 1,974.00, and the difference is 22,717.20.
      total += "      24,691.20       1,974.00      22,717.20";
      total.resize(113, ' ');
      Add(r, total);
      Add(r, std::string(67, ' ') + "==============  ==============  ==============" + std::string(113 - 67 - 46, ' '));
    }
    pages += report_detail::FindReport(r)->page;
    (void)EndReport(r);
    bytes += m.PrintedBytes();
  }
  state.counters["pages"] = benchmark::Counter(pages / static_cast<double>(state.iterations()));
  state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  state.counters["pdf_bytes_per_page"] = benchmark::Counter(static_cast<double>(bytes) / std::max(1, pages));
}
BENCHMARK(BM_PrintGroupedLedger)->Unit(benchmark::kMillisecond)->Iterations(2);

// One page step (Space, then Page Up back) painted, at page `state.range(0)` of a 500-page
// screen report; range(1) 0 = line paging, 1 = group paging (one account a page).
void BM_WindowPageStep(benchmark::State& state) {
  Machine& m = machine();
  const int level = static_cast<int>(state.range(1));
  const ReportHandle r = BeginReport(m.owner, Destination::kScreen, 9, 304, 0, level);
  report_detail::Report* report = report_detail::FindReport(r);
  (void)StartHeader(r);
  const int per_page = report->lines_per_page - report->reserved_lines + 1;
  // One page more than the highest page measured, so that the step down from page 500 has
  // somewhere to go.
  for (int page = 1; page <= 501; ++page) {
    if (level > 0) {
      (void)CloseGroups(r, 1);
      (void)AddGroupLine(r, 1, 9, ("Account " + std::to_string(page)).c_str());
    }
    for (int i = 0; i < per_page; ++i) Add(r, ChartLine(page * 100 + i));
  }
  // Positions count from 0, in groups or in lines: page 250 is position 249 in group paging and
  // 249 * per_page in line paging.
  const int target = static_cast<int>(state.range(0)) - 1;
  report_detail::ScrollReport(*report, SB_THUMBPOSITION, level > 0 ? target : target * per_page);
  // Paints the jump now, so that the first timed step does not pay for it.
  UpdateWindow(report->window);
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    report_detail::ScrollReport(*report, SB_PAGEDOWN, 0);
    // Forces the paint inside the timed span; without it only the scrolling would be sure to be
    // measured.
    UpdateWindow(report->window);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    // Steps back off the clock, so every sample times the same step from the same page.
    report_detail::ScrollReport(*report, SB_PAGEUP, 0);
    UpdateWindow(report->window);
    state.ResumeTiming();
  }
  std::sort(times.begin(), times.end());
  // With 30 samples this is index 15, the upper of the two middle values.
  state.counters["median_ms"] = times[times.size() / 2];
  report->cancelled = true;  // as Escape: EndReport does not wait for the user
  (void)EndReport(r);
}
// Three pages by two paging modes make six runs, and each builds its own report before timing
// starts.
BENCHMARK(BM_WindowPageStep)
    ->ArgsProduct({{1, 250, 500}, {0, 1}})
    ->ArgNames({"page", "group_paging"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
