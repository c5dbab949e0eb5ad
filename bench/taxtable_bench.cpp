// Load tax tables at its largest sensible size: a file of 300 new tables read whole,
// checked and merged into a company holding 300, every one a family match (so every
// company table is set aside as "old-" and the new one takes its Tax ID), in one
// transaction. Each iteration starts from the same company file. The whole load should
// stay well under a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "payroll/taxtable_access.h"
#include "payroll/taxtable_file_reader.h"
#include "payroll/taxtable_merge.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/data_access.h"

namespace {

using namespace zan;

constexpr int kTables = 300;

TaxTable table(const char* id_format, int n, int year) {
  TaxTable t;
  char text[32];
  std::snprintf(text, sizeof text, id_format, n);
  t.set_tax_id(text);
  std::snprintf(text, sizeof text, "TAX%03d %02d", n, year);
  t.set_name(text);
  t.set_type(kTaxTypeOther);
  t.set_gross_percent(1.0 + n / 100.0);
  t.set_limit(7000.0 + year);
  return t;
}

bool write_file(const char* name, const char* id_format, int year) {
  if (!DbCreate(name, TaxTableFileSpec())) return false;
  FileHandle file = kNoFileHandle;
  if (!DbOpen(&file, name, OpenMode::kExclusive)) return false;
  bool ok = true;
  for (int n = 0; n < kTables && ok; ++n) ok = DbInsert(file, table(id_format, n, year).bytes);
  DbClose(&file);
  return ok;
}

std::vector<char> bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LoadThreeHundredFamilyMatches(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zan_taxtable_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  dos::ResetDrives();
  if (dos::Failed(dos::MapDrive('C', folder.string())) || dos::Failed(dos::SetCurrentDrive('C'))) std::abort();
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  DbInitialise();
  if (!write_file("C:\\TAXTABLE.DAT", "T%03d", 89) || !write_file("C:\\NEW.DAT", "N%03d", 90)) std::abort();
  const std::vector<char> company_bytes = bytes_of(folder / "TAXTABLE.DAT");
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::ofstream out(folder / "TAXTABLE.DAT", std::ios::binary | std::ios::trunc);
      out.write(company_bytes.data(), static_cast<std::streamsize>(company_bytes.size()));
    }
    state.ResumeTiming();
    const TaxTableFileReading reading = ReadTaxTableFile("C:\\NEW.DAT");
    if (reading.verdict != TaxTableFileVerdict::kReadable || reading.tables.size() != kTables) std::abort();
    FileHandle company = kNoFileHandle;
    if (!DbOpen(&company, "C:\\TAXTABLE.DAT", OpenMode::kExclusive) || !DbBeginTransaction()) std::abort();
    TaxTableMergeCounts counts;
    if (MergeTaxTables(company, reading.tables, nullptr, &counts) != TaxTableMergeResult::kMerged ||
        counts.loaded != kTables || !DbEndTransaction()) {
      std::abort();
    }
    // Every company table was a family match: set aside, its Tax ID taken by the new one.
    TaxTable last_old, updated;
    if (DbRecordCount(company) != 2 * kTables || !GetTaxTable(company, "old-0299", kNoLock, &last_old) ||
        !GetTaxTable(company, "T299", kNoLock, &updated) || updated.name() != "TAX299 90") {
      std::abort();
    }
    DbClose(&company);
  }
  state.counters["tables"] = kTables;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadThreeHundredFamilyMatches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
