// Post/All over books of 330 accounts, 500 customers, 200 vendors and 50 employees, with
// 10,000 and 100,000 entries of all six kinds (two to four amounts each, at most 9,999
// per journal and period: spread over the periods up to the current one), once with
// commits visible to other copies only and once with every commit forced to the disk.
//
// Each run is a child process: it makes the books (not timed), then posts them in one
// transaction. Reported per run: entries_per_second, wall_s (the posting alone), peak
// RSS before and after the posting (the books' making included in the first), and the
// largest size DONOTUSE.TRN reached, watched by the parent while the child posts.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/child_run.h"
#include "journal/posting.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "storage/data_access.h"
#include "storage/shared_access.h"
#include "tests/support/company_files.h"
#include "tests/support/posting_books.h"
#include "tests/support/posting_generator.h"

namespace {

using namespace zan;
namespace fs = std::filesystem;

struct RunFigures {
  double seconds = 0;
  long rss_before_kb = 0;
  long rss_after_kb = 0;
  int entries = 0;
  int posted = 0;  // 1 when the run succeeded
};

// In the child: the books in `folder`, then the run. Written to `out` when done.
int make_and_post(const fs::path& folder, int entries, CommitDurability durability, int out) {
  dos::ResetDrives();
  if (dos::Failed(dos::MapDrive('C', folder.string())) || dos::Failed(dos::SetCurrentDrive('C'))) return 2;
  SetProfileFolder(folder.string());
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  DbInitialise();
  testing::BookShape shape;
  shape.accounts = 330;
  shape.customers = 500;
  shape.vendors = 200;
  shape.employees = 50;
  shape.entries = entries;
  // Six kinds share the entries about evenly; a journal's period holds at most 9,999.
  shape.periods = std::max(1, (entries + 6 * 5000 - 1) / (6 * 5000));
  shape.ledger_text = false;
  testing::GeneratedBooks books;
  if (!testing::MakeCompanyDataFiles("Bench Books") ||
      !testing::SetPeriods1987(static_cast<uint16_t>(14 + shape.periods)) ||
      !testing::GenerateBooks(shape, &books))
    return 3;
  SetCommitDurability(durability);
  RunFigures figures;
  figures.entries = books.entries;
  figures.rss_before_kb = bench::PeakRssKb();
  const auto start = std::chrono::steady_clock::now();
  figures.posted = RunPosting(0, JournalSelection::All()) ? 1 : 0;
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.rss_after_kb = bench::PeakRssKb();
  (void)!::write(out, &figures, sizeof figures);
  return figures.posted ? 0 : 4;
}

void BM_PostAll(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const auto durability = state.range(1) ? CommitDurability::kOnDisk : CommitDurability::kVisible;
  const fs::path folder = fs::temp_directory_path() / ("zan_posting_bench_" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The largest size of the control file while the child runs.
    uintmax_t largest = 0;
    const fs::path control = folder / "DONOTUSE.TRN";
    RunFigures figures;
    const bool ran = bench::RunInChild<RunFigures>(
        [&](int out) { return make_and_post(folder, entries, durability, out); }, &figures, [&] {
          std::error_code ec;
          const uintmax_t size = fs::file_size(control, ec);
          if (!ec) largest = std::max(largest, size);
        });
    if (!ran || !figures.posted) {
      state.SkipWithError("the posting run failed");
      break;
    }
    state.SetIterationTime(figures.seconds);
    state.counters["entries"] = figures.entries;
    state.counters["entries_per_second"] = figures.entries / figures.seconds;
    state.counters["wall_s"] = figures.seconds;
    state.counters["rss_before_MB"] = figures.rss_before_kb / 1024.0;
    state.counters["peak_rss_MB"] = figures.rss_after_kb / 1024.0;
    state.counters["largest_trn_MB"] = static_cast<double>(largest) / (1024.0 * 1024.0);
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_PostAll)
    ->ArgNames({"entries", "commit_to_disk"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
