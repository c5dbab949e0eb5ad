// Repair and the data version update over one company of ZAN_BENCH_RECORDS (default
// 5,000) chart accounts, customers and journal entries (sales entries with three lines
// and a comment on every tenth). One iteration is one whole pass; items_per_second counts
// the records the pass read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "company/chart_records.h"
#include "company/company.h"
#include "company/company_repair.h"
#include "company/general_records.h"
#include "company/party_records.h"
#include "company/version_update.h"
#include "journal/journal_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "statements/glrptgen.h"
#include "storage/data_access.h"
#include "company/line_item_records.h"

namespace {

using namespace zan;

// Builds a throwaway company in a temporary folder, then times two passes over it: a rebuild of
// its files and an update of its data version. Both benchmarks share one Company, which creates
// and fills the files when first asked for and removes them at exit. set_version rewrites the
// ledger defaults, once during setup and again before each timed update. A failure during setup
// aborts the process, while a failed pass is reported through the benchmark state.
int record_count() {
  const char* env = std::getenv("ZAN_BENCH_RECORDS");
  // Text that is not a number reads as 0 and is raised to 1, so the company always has a record.
  return env ? std::max(1, std::atoi(env)) : 5000;
}

void insert_all(const char* file, int n, size_t size, const char* format) {
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, file, OpenMode::kShared)) std::abort();
  std::string record(size, '\0');
  for (int i = 0; i < n; ++i) {
    // One buffer serves all records: only the text at its start changes and the rest stays zero.
    // With " %07d", i = 42 gives " 0000042".
    std::snprintf(record.data(), 11, format, i);
    if (!DbInsert(handle, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(record.data()), size)))
      std::abort();
  }
  DbClose(&handle);
}

void set_version(const char* version) {
  GeneralRecord record{};
  // The record is read, patched and written back, so the ledger fields not set here keep their
  // values.
  if (!ReadModuleDefaultsForChange(record, static_cast<uint16_t>(GeneralModule::kLedger))) std::abort();
  PutGeneralText(record, ledger::kVersion, ledger::kVersionSize, version);
  PutGeneralWord(record, ledger::kPeriodCount, 12);
  for (int m = 1; m <= 12; ++m) {
    // Slots 15 to 26 take January to December 1990. The journal entries made in Company start at
    // period 15 to match.
    PutGeneralDate(record, ledger::PeriodStart(14 + m), MakeDate(m, 1, 1990));
    PutGeneralDate(record, ledger::PeriodEnd(14 + m), EndOfMonth(MakeDate(m, 1, 1990)));
  }
  if (!WriteModuleDefaultsBack(record, RecordChanged::kChanged)) std::abort();
}

struct Company {
  std::filesystem::path folder;
  int n = record_count();

  Company() {
    folder = std::filesystem::temp_directory_path() / ("zan_repair_bench_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise bring its old files
    // into this run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dos::ResetDrives();
    if (dos::Failed(dos::MapDrive('C', folder.string()))) std::abort();
    SetMessageBoxPresenter(StderrMessageBoxPresenter());
    DbInitialise();
    if (!CreateGeneralFile() || !CreateChartFile() || !CreateCustomerFile() || !CreateVendorFile() ||
        !CreateLineItemFile() || !CreateReportFile() || !CreateEmployeeFile() ||
        !CreateDefaultTaxTables() || !CreateSupplementFile() || !CreateJournalFile() ||
        !DbCreate("COMPANY.DAT", CompanyFileSpec()))
      std::abort();
    // The empty format writes only a terminator over a zero byte, so the single company record
    // goes in as all zeros.
    insert_all("COMPANY.DAT", 1, company_record::kSize, "");
    insert_all("CHART.DAT", n, kChartRecordSize, " %07d");
    insert_all("CUSTOMER.DAT", n, kCustomerRecordSize, "%08d");
    set_version("02.00");
    FileHandle journal_file = kNoFileHandle, supplement_file = kNoFileHandle;
    if (!DbOpen(&journal_file, kJournalFileName, OpenMode::kShared) ||
        !DbOpen(&supplement_file, kSupplementFileName, OpenMode::kShared))
      std::abort();
    for (int i = 0; i < n; ++i) {
      JournalEntry entry;
      entry.set_kind(JournalKind::kSales);
      // Sequence and period together stay unique: i = 9998 gives 9999 in period 15, and i = 9999
      // starts again at 1 in period 16.
      entry.set_sequence(static_cast<uint16_t>(1 + i % 9999));
      entry.set_period(static_cast<uint16_t>(15 + i / 9999));
      entry.bytes[journal::kPartyLetter] = 'R';
      entry.set_text(journal::kPartyNumber, journal::kPartyNumberSize, std::to_string(i % 500));
      // Days run from 1 to 28, so the date exists in every month.
      entry.set_date(MakeDate(1 + i % 12, 1 + i % 28, 1990));
      entry.set_text(journal::kReference, journal::kReferenceSize, std::to_string(i % 700));
      entry.set_line_count(3);
      if (!InsertJournalEntry(journal_file, entry)) std::abort();
      if (i % 10 == 0) {
        JournalSupplement comment;
        comment.set_key(entry);
        comment.set_comment("Thank you");
        if (!DbInsert(supplement_file, comment.bytes)) std::abort();
      }
    }
    DbClose(&supplement_file);
    DbClose(&journal_file);
  }
  // The files are closed and the drive mapping is dropped before the folder beneath them is
  // deleted.
  ~Company() {
    DbCloseAllFiles();
    dos::ResetDrives();
    std::filesystem::remove_all(folder);
  }
};

// The static is built on the first call, which both benchmarks make before their timing loop, so
// setup is not measured or repeated.
Company& company() {
  static Company c;
  return c;
}

void BM_RebuildCompanyFiles(benchmark::State& state) {
  Company& c = company();
  for (auto _ : state) {
    if (RebuildCompanyFiles(0) != RepairResult::kRebuilt) state.SkipWithError("repair failed");
  }
  // With 5,000 records this is 15,500 per pass: accounts, customers and entries, plus 500
  // comments.
  state.SetItemsProcessed(state.iterations() * (3 * c.n + c.n / 10));
}
BENCHMARK(BM_RebuildCompanyFiles)->Unit(benchmark::kMillisecond);

void BM_UpdateDataVersionConvertsTheJournal(benchmark::State& state) {
  Company& c = company();
  for (auto _ : state) {
    state.PauseTiming();
    // The version goes back to 01.00 with the clock stopped, so each pass has an update to make.
    // Only the ledger record is reset; the journal stays as the previous pass left it.
    set_version("01.00");
    state.ResumeTiming();
    if (!UpdateDataVersion(0)) state.SkipWithError("update failed");
  }
  state.SetItemsProcessed(state.iterations() * c.n);
}
BENCHMARK(BM_UpdateDataVersionConvertsTheJournal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
