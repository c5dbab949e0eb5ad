// Journal entry over a sales journal of 1,000 and of 10,000 unposted invoices of three
// lines, among 20,000 entries of the other journals: opening (the files, the defaults and
// the first page of list 19 through the journal's callback), End in list 19 (the last
// page), a save of a new invoice, a move of an invoice to the next period, and an invoice
// recurring 12 times. Each operation is one unit with the journal counters, as in the
// dialog.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "company/general_records.h"
#include "company/periods.h"
#include "foundation/amounts.h"
#include "journal/journal_entry.h"
#include "journal/journal_entry_unit.h"
#include "platform/dos/dos.h"
#include "platform/win/profile.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace {

using namespace zan;

WORD& slot(DataFile f) { return App().data_file_handles[static_cast<size_t>(f)]; }

Date date_of(int day, int month, int year) {
  return Date{static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)};
}

JournalEntry invoice(uint16_t period, uint16_t sequence, Date date) {
  JournalEntry e;
  e.set_kind(JournalKind::kSales);
  e.set_period(period);
  e.set_sequence(sequence);
  e.bytes[journal::kPartyLetter] = 'R';
  e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, "C" + std::to_string(sequence % 500));
  e.set_date(date);
  e.set_text(journal::kAccount, journal::kAccountSize, "1100");
  e.set_text(journal::kDescription, journal::kDescriptionSize, "Acme Supply");
  e.set_text(journal::kReference, journal::kReferenceSize, std::to_string(sequence));
  e.set_amount_at(journal::kAmount, 199);
  e.set_line_count(3);
  for (int i = 1; i <= 3; ++i) {
    uint8_t* line = LineAt(e, i);
    std::memcpy(line + journal_line::kAccount, "4000", 4);
    StoreAmount(-199.0 / 3, line + journal_line::kAmount);
  }
  return e;
}

// A company directory with the journal files, the general-ledger record (1987 in 12
// months) and `sales` unposted invoices among 20,000 general and purchase
// entries of February to December. Built once per size and kept for the run.
class Company {
 public:
  explicit Company(int sales) {
    folder_ = std::filesystem::temp_directory_path() /
              ("zan_journal_bench_" + std::to_string(::getpid()) + "_" + std::to_string(sales));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "drive");
    std::filesystem::create_directories(folder_ / "config");
    dos::ResetDrives();
    (void)dos::MapDrive('C', (folder_ / "drive").string());
    (void)dos::SetCurrentDrive('C');
    SetProfileFolder((folder_ / "config").string());
    DbInitialise();
    LoadDataFileNames();
    ok_ = CreateGeneralFile() && CreateJournalFile() && CreateSupplementFile();
    GeneralRecord r{};
    ok_ = ok_ && ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kLedger));
    PutGeneralWord(r, ledger::kPeriodCount, 12);
    PutGeneralWord(r, ledger::kCurrentPeriod, 15);
    for (int m = 1; m <= 12; ++m) SetPeriodDates(r, 14 + m, date_of(1, m, 1987), EndOfMonth(date_of(1, m, 1987)));
    PutGeneralWord(r, ledger::UnpostedEntries(3), static_cast<uint16_t>(sales));
    ok_ = WriteModuleDefaultsBack(r, RecordChanged::kChanged) && ok_;
    ledger_ = r;
    FileHandle file = kNoFileHandle;
    ok_ = ok_ && DbOpen(&file, kJournalFileName, OpenMode::kExclusive);
    // At most 5,000 invoices a month (a period holds 9,999 numbers): 10,000 fill January
    // and February.
    for (int i = 0; ok_ && i < sales; ++i) {
      const int month = 1 + i / 5000;
      JournalEntry e = invoice(static_cast<uint16_t>(14 + month), static_cast<uint16_t>(i % 5000 + 1),
                               date_of(1 + i % 28, month, 1987));
      ok_ = InsertJournalEntry(file, e);
    }
    for (int i = 0; ok_ && i < 20000; ++i) {
      const bool general = i % 2 == 0;
      const uint16_t period = static_cast<uint16_t>(16 + (i / 2) % 11);
      JournalEntry e = invoice(period, static_cast<uint16_t>(i / 22 + 1), date_of(10, period - 14, 1987));
      e.set_kind(general ? JournalKind::kGeneral : JournalKind::kPurchase);
      if (general) e.set_line_count(0);
      ok_ = InsertJournalEntry(file, e);
    }
    DbClose(&file);
  }
  ~Company() {
    DbCloseAllFiles();
    std::filesystem::remove_all(folder_);
  }
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const GeneralRecord& ledger() const { return ledger_; }

 private:
  std::filesystem::path folder_;
  GeneralRecord ledger_{};
  bool ok_ = false;
};

Company& company(int sales) {
  static std::unique_ptr<Company> current;
  static int size = -1;
  if (size != sales) {
    current.reset();
    current = std::make_unique<Company>(sales);
    size = sales;
  }
  return *current;
}

bool open_files() {
  return DbOpen(&slot(DataFile::kJournal), kJournalFileName, OpenMode::kShared) &&
         DbOpen(&slot(DataFile::kSuppJournal), kSupplementFileName, OpenMode::kShared);
}
void close_files() {
  DbClose(&slot(DataFile::kJournal));
  DbClose(&slot(DataFile::kSuppJournal));
}

struct Callback {
  JournalContext ctx;
  MaintenanceBlock block{};
  Callback() {
    ctx.setup = &KindSetup(JournalKind::kSales);
    ctx.account = "1100";
    JournalContext* address = &ctx;
    std::memcpy(block.module_data, &address, sizeof address);
  }
  bool step(MaintenanceStep s, char* line = nullptr) {
    return JOURNAL_JRNLCALLBACKPROC(s, &block, 0, 0, reinterpret_cast<LPARAM>(line));
  }
};

// The files, the defaults and list 19's first 20 lines, as a journal opens.
void BM_OpenUntilListShows(benchmark::State& state) {
  Company& c = company(static_cast<int>(state.range(0)));
  if (!c.ok()) state.SkipWithError("the company could not be made");
  for (auto _ : state) {
    if (!open_files()) state.SkipWithError("open");
    Callback cb;
    cb.ctx.ledger = c.ledger();
    cb.step(MaintenanceStep::kCount);
    char line[256];
    for (int i = 0; i < kOnDemandFirstLines && cb.step(MaintenanceStep::kNextLine, line); ++i) benchmark::DoNotOptimize(line);
    close_files();
  }
}
BENCHMARK(BM_OpenUntilListShows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// End in list 19: the last entry, then the 19 before it.
void BM_EndInList(benchmark::State& state) {
  Company& c = company(static_cast<int>(state.range(0)));
  if (!c.ok() || !open_files()) state.SkipWithError("open");
  for (auto _ : state) {
    Callback cb;
    cb.ctx.ledger = c.ledger();
    char line[256];
    for (int i = 0; i < kOnDemandFirstLines && cb.step(MaintenanceStep::kPreviousLine, line); ++i) benchmark::DoNotOptimize(line);
  }
  close_files();
}
BENCHMARK(BM_EndInList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

JournalContext sales_context(const Company& c) {
  JournalContext ctx;
  ctx.setup = &KindSetup(JournalKind::kSales);
  ctx.account = "1100";
  ctx.ledger = c.ledger();
  ctx.party.terms.net_days = 30;
  return ctx;
}

void BM_SaveNewInvoice(benchmark::State& state) {
  Company& c = company(static_cast<int>(state.range(0)));
  if (!c.ok() || !open_files()) state.SkipWithError("open");
  JournalContext ctx = sales_context(c);
  for (auto _ : state) {
    ctx.entry = invoice(0, 0, date_of(20, 1, 1987));
    ctx.stored = JournalEntry{};
    JournalUnit unit;
    if (!unit.Begin() || !StoreEntryInHand(ctx, unit, 0) || !unit.Commit()) state.SkipWithError("save");
  }
  close_files();
}
// A fixed number of saves: the journal grows by one invoice each, and must stay far from
// the 9,999 numbers of a period.
BENCHMARK(BM_SaveNewInvoice)->Arg(1000)->Arg(10000)->Iterations(300)->Unit(benchmark::kMillisecond);

// One invoice moved from January to February and back: two moves an iteration.
void BM_PeriodMove(benchmark::State& state) {
  Company& c = company(static_cast<int>(state.range(0)));
  if (!c.ok() || !open_files()) state.SkipWithError("open");
  JournalContext ctx = sales_context(c);
  ctx.entry = invoice(0, 0, date_of(21, 1, 1987));
  ctx.stored = JournalEntry{};
  {
    JournalUnit unit;
    if (!unit.Begin() || !StoreEntryInHand(ctx, unit, 0) || !unit.Commit()) state.SkipWithError("save");
    ctx.stored = ctx.entry;
  }
  int month = 1;
  for (auto _ : state) {
    month = month == 1 ? 2 : 1;
    ctx.entry.set_date(date_of(21, month, 1987));
    JournalUnit unit;
    if (!unit.Begin() || !StoreEntryInHand(ctx, unit, 0) || !unit.Commit()) state.SkipWithError("move");
    ctx.stored = ctx.entry;
  }
  close_files();
}
BENCHMARK(BM_PeriodMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// An invoice of January recurring 12 times by month: 11 copies and the invoice itself.
void BM_TwelveCopies(benchmark::State& state) {
  Company& c = company(static_cast<int>(state.range(0)));
  if (!c.ok() || !open_files()) state.SkipWithError("open");
  JournalContext ctx = sales_context(c);
  for (auto _ : state) {
    ctx.entry = invoice(0, 0, date_of(5, 1, 1987));
    ctx.stored = JournalEntry{};
    JournalUnit unit;
    if (!unit.Begin() || !MakeRecurringCopies(ctx, unit, 12, RecurInterval::kMonth) ||
        !StoreEntryInHand(ctx, unit, 0) || !unit.Commit()) {
      state.SkipWithError("recur");
    }
  }
  close_files();
}
BENCHMARK(BM_TwelveCopies)->Arg(1000)->Arg(10000)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
