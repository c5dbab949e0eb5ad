// The receivables reports over books of 1,000 customers with 10,000 and 100,000 posted
// invoices and receipts (half each; every receipt pays part of an earlier invoice of its
// customer), produced to the screen's report file: the aged receivables with the detail
// of every invoice and payment, and the customer ledgers of the whole year. The report
// window is closed as Escape would close it once the report is complete.
//
// Each run is a child process: it makes the books (written straight into JOURNAL.DAT as
// posted, not timed), then produces one report. Reported: wall_s of the report alone,
// entries_per_second, and the peak RSS before and after it (per-party state only: the
// figure after must not grow with the number of entries).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "arap/aging_report.h"
#include "bench/child_run.h"
#include "arap/party_ledger.h"
#include "company/party_records.h"
#include "platform/dos/dos.h"
#include "platform/gdi/printer.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "report/report_internal.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/support/company_files.h"
#include "tests/support/posting_books.h"

namespace {

using namespace zan;
namespace fs = std::filesystem;

constexpr UINT kCloseReports = WM_USER + 77;
constexpr int kCustomers = 1000;

struct RunFigures {
  double seconds = 0;
  long rss_before_kb = 0;
  long rss_after_kb = 0;
  int ok = 0;
};

// While a report is produced only its own window's messages are handled, so this one is
// reached from the report window's waiting loop, the report complete; reached before
// the report began (a loop of the start-up), it waits for the next loop.
LRESULT owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCloseReports) {
    bool closed = false;
    for (unsigned h = 1; h <= 0xFFFF; ++h) {  // handles are not small numbers
      if (report_detail::Report* r = report_detail::FindReport(static_cast<ReportHandle>(h))) r->cancelled = closed = true;
    }
    if (!closed) PostMessage(hwnd, kCloseReports, 0, 0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool make_books(int entries) {
  if (!testing::MakeCompanyDataFiles("Bench Books") || !testing::SetPeriods1987(26)) return false;
  for (const char* a : {"1000", "1100", "4000"}) {
    if (!testing::AddAccount(a)) return false;
  }
  for (int c = 0; c < kCustomers; ++c) {
    char id[9];
    std::snprintf(id, sizeof id, "C%04d", c);
    if (!testing::AddCustomer(id, std::string("Customer ") + id)) return false;
  }
  FileHandle journal = kNoFileHandle;
  if (!DbOpen(&journal, "JOURNAL.DAT", OpenMode::kShared)) return false;
  std::mt19937 random(1987);
  const int per_customer = entries / kCustomers;  // invoices and receipts, in pairs
  uint16_t sequence[30][6] = {};
  for (int c = 0; c < kCustomers; ++c) {
    char id[9];
    std::snprintf(id, sizeof id, "C%04d", c);
    for (int i = 0; i < per_customer / 2; ++i) {
      const Date date = MakeDate(1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28), 1987);
      const uint16_t period = testing::Period1987(date);
      const double amount = 1 + static_cast<double>(random() % 100000) / 100.0;
      const double paid = amount / 2;
      const std::string number = std::to_string(c * 1000 + i);
      JournalEntry inv = testing::NewEntry(JournalKind::kSales, date, id, number, "1100", amount);
      testing::AddLine(inv, "4000", -amount);
      inv.set_sequence(++sequence[period][3]);
      inv.bytes[journal::kPosted] = 1;
      inv.set_amount_at(journal::kSalesAmountPaid, paid);
      StoreDate(AddDays(date, 30), inv.bytes.data() + journal::kSalesDateDue);
      const Date later = AddDays(date, 10);
      JournalEntry rec = testing::NewEntry(JournalKind::kCashReceipts, later, id, "R" + number, "1000", paid);
      testing::AddLine(rec, "1100", -paid, number);
      rec.set_period(testing::Period1987(later));
      rec.set_sequence(++sequence[rec.period()][1]);
      rec.bytes[journal::kPosted] = 1;
      if (!InsertJournalEntry(journal, inv) || !InsertJournalEntry(journal, rec)) return false;
    }
  }
  DbClose(&journal);
  return true;
}

int make_and_report(const fs::path& folder, int entries, int which, int out) {
  dos::ResetDrives();
  if (dos::Failed(dos::MapDrive('C', folder.string())) || dos::Failed(dos::SetCurrentDrive('C'))) return 2;
  SetProfileFolder(folder.string());
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  DbInitialise();
  gdi::RegisterBuiltInPrinterDrivers();
  const LOGFONT none[5] = {};
  if (!make_books(entries) || !InitReports(GetProgramInstance(), "ZAN", none)) return 3;
  LoadDataFileNames();
  WNDCLASS wc{};
  wc.lpfnWndProc = owner_proc;
  wc.hInstance = GetProgramInstance();
  wc.lpszClassName = "BenchOwner";
  RegisterClass(&wc);
  const HWND owner = CreateWindow("BenchOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, 0, 0,
                                  GetProgramInstance(), nullptr);
  SetFocus(owner);
  RunFigures figures;
  figures.rss_before_kb = bench::PeakRssKb();
  PostMessage(owner, kCloseReports, 0, 0);
  const auto start = std::chrono::steady_clock::now();
  if (which == 0) {
    arap::AgingParams p;
    p.date_of_report = MakeDate(12, 31, 1987);
    p.show_payments = 1;
    p.show_paid = 1;
    arap::SetEndId(p.end, "");
    (void)arap::PrintAging(owner, Destination::kScreen, arap::Receivables(), p);
  } else {
    arap::LedgerParams p;
    p.date_of_report = MakeDate(12, 31, 1987);
    p.earliest = MakeDate(7, 1, 1987);
    arap::SetEndId(p.end, "");
    (void)arap::PrintLedgers(owner, Destination::kScreen, arap::Receivables(), p);
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.rss_after_kb = bench::PeakRssKb();
  figures.ok = 1;
  (void)!::write(out, &figures, sizeof figures);
  return 0;
}

void BM_ReceivablesReport(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const int which = static_cast<int>(state.range(1));
  const fs::path folder = fs::temp_directory_path() / ("zan_arap_bench_" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    RunFigures figures;
    if (!bench::RunInChild<RunFigures>([&](int out) { return make_and_report(folder, entries, which, out); },
                                       &figures) ||
        !figures.ok) {
      state.SkipWithError("the report run failed");
      break;
    }
    state.SetIterationTime(figures.seconds);
    state.counters["entries"] = entries;
    state.counters["wall_s"] = figures.seconds;
    state.counters["entries_per_second"] = entries / figures.seconds;
    state.counters["rss_before_MB"] = figures.rss_before_kb / 1024.0;
    state.counters["peak_rss_MB"] = figures.rss_after_kb / 1024.0;
  }
  fs::remove_all(folder);
}

// report 0: aged receivables with detail; 1: customer ledgers.
BENCHMARK(BM_ReceivablesReport)
    ->ArgNames({"entries", "report"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
