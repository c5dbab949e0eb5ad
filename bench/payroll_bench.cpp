// The payroll calculation and the payroll reports.
//
// CalculatePayrollEntry: one weekly check with 8 calculated fields (FICA EE, FIT, CASIT,
// CASDI, FICA ER, FUTA, CASUI, CASETT), reading the definitions, the employee and the tax
// tables from the company's files on every call as the payroll journal does, against the
// 12 tables of a new company and against 400 (388 more of other families, whose Tax IDs
// sort before those in use, so that every call walks all of them).
//
// The reports: the yearly earnings report and the payroll tax report (FICA EE) printed to
// PDF over 1,000 employees with 52 posted weekly checks each (52,000 checks in JOURNAL.DAT,
// the histories to match). The books are made once, not timed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "company/general_records.h"
#include "company/periods.h"
#include "foundation/amounts.h"
#include "journal/journal_records.h"
#include "payroll/check_amounts.h"
#include "payroll/payroll_calc.h"
#include "payroll/prreports_internal.h"
#include "platform/dos/dos.h"
#include "platform/gdi/printer.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/support/company_files.h"
#include "tests/support/payroll_definitions.h"

namespace {

using namespace zan;
namespace fs = std::filesystem;
namespace jl = journal_line;

// Employee n gets the ID "E" plus five digits, so these run from E00000 to E00999.
constexpr int kEmployees = 1000;
// Checks are a week apart from January 6, 1989, so the last falls 51 * 7 = 357 days later, on
// December 29; a 53rd would land in the next year.
constexpr int kWeeks = 52;

// The company the benchmarks share, built under a temporary folder with the process ID in its
// name, so that runs side by side do not meet. A failed step leaves `ready` false, and the
// benchmarks then skip with an error.
struct Books {
  fs::path folder;
  HWND owner = 0;
  bool ready = false;
  // Tax tables in the file so far. Nothing takes tables out again, so sizes have to be asked for
  // in rising order.
  int tables = 12;

  Books() {
    folder = fs::temp_directory_path() / ("zan_payroll_bench_" + std::to_string(getpid()));
    fs::create_directories(folder / "drive");
    fs::create_directories(folder / "config");
    dos::ResetDrives();
    (void)dos::MapDrive('C', (folder / "drive").string());
    (void)dos::SetCurrentDrive('C');
    // Comes before the printer device is written below, so that the entry lands in this run's own
    // profile and not elsewhere.
    SetProfileFolder((folder / "config").string());
    SetMessageBoxPresenter(StderrMessageBoxPresenter());
    gdi::RegisterBuiltInPrinterDrivers();
    (void)WriteProfileString("windows", "Device", gdi::kDefaultPrinterDevice);
    const LOGFONT none[5] = {};
    (void)InitReports(GetProgramInstance(), "ZAN", none);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetProgramInstance();
    wc.lpszClassName = "PayrollBenchOwner";
    RegisterClass(&wc);
    owner = CreateWindow("PayrollBenchOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, 0, 0,
                         GetProgramInstance(), nullptr);
    DbInitialise();
    LoadDataFileNames();
    App().company_open = true;
    // The order matters: the folder has to exist before the company files are made in it, and
    // define_company changes records those files hold. The first failure stops the chain.
    ready = !dos::Failed(dos::MakeDirectory("C:\\ZAN")) && testing::MakeCompanyFiles("C:\\ZAN\\PAY", "Pay Company") &&
            define_company();
  }
  // Files are closed before the folder that holds them is deleted.
  ~Books() {
    DbCloseAllFiles();
    fs::remove_all(folder);
  }

  // Two rounds of read for change and write back, first the ledger defaults, then the payroll
  // ones.
  bool define_company() {
    GeneralRecord r{};
    if (!ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
    PutGeneralWord(r, ledger::kPeriodCount, 12);
    PutGeneralWord(r, ledger::kCurrentPeriod, 26);  // December
    PutGeneralWord(r, ledger::kPayrollYear, 1989);
    // Month m is period 14 + m, so January is 15 and December 26, the current period set above.
    // make_year files its checks by the same offset.
    for (int m = 1; m <= 12; ++m) SetPeriodDates(r, 14 + m, MakeDate(m, 1, 1989), EndOfMonth(MakeDate(m, 1, 1989)));
    if (!WriteModuleDefaultsBack(r, RecordChanged::kChanged)) return false;
    PayrollDefinitions d = testing::SamplePayrollDefinitions();
    testing::DefineField(d, {9, "ETT", "6300", "CASETT", true});
    // What this reads into `r` is not used further: the record written back is the one built in
    // `d`, as a whole.
    if (!ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kPayroll))) return false;
    return WriteModuleDefaultsBack(d.record, RecordChanged::kChanged);
  }

  // More tables of other families, up to `count` in all.
  bool grow_tables(int count) {
    FileHandle f = kNoFileHandle;
    if (!DbOpen(&f, DataFileName(DataFile::kTaxTable), OpenMode::kShared)) return false;
    bool ok = true;
    // Starts from the tables already there: 12 adds nothing, 400 adds A12 to A399, and a repeated
    // call with 400 adds none, so the benchmark function can be entered more than once.
    for (; ok && tables < count; ++tables) {
      TaxTable t;
      t.set_tax_id("A" + std::to_string(tables));  // before every table in use: the whole walk
      t.set_name("LOCAL" + std::to_string(tables) + " 89");
      t.set_type(kTaxTypeOther);
      t.set_gross_percent(1);
      ok = DbInsert(f, t.bytes);
    }
    DbClose(&f);
    return ok;
  }

  // 1,000 employees, each with 52 posted weekly checks of 500.00 calculated in full and
  // the quarter histories they add up to.
  bool make_year() {
    PayrollDefinitions defs;
    TaxTableSet set;
    GeneralRecord ledger{};
    if (!ReadPayrollDefinitions(&defs) || !ReadTaxTableSet(&set) ||
        !ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) {
      return false;
    }
    // Definitions and tables are read once and reached through these pointers for all the checks,
    // so `defs` and `set` have to outlive the loops.
    const PayrollCalculation calc{&defs, &set, 1989, MissingCalculation::kQuiet};
    FileHandle employees = kNoFileHandle, journal = kNoFileHandle;
    if (!DbOpen(&employees, DataFileName(DataFile::kEmployee), OpenMode::kShared) ||
        !DbOpen(&journal, DataFileName(DataFile::kJournal), OpenMode::kShared)) {
      return false;
    }
    // Last sequence number given out per period, indexed by the period itself (15 to 26).
    // Numbering runs on across employees: with four January checks each, period 15 ends at 4,000.
    std::array<uint16_t, 28> sequence{};
    bool ok = true;
    for (int n = 0; ok && n < kEmployees; ++n) {
      Employee e;
      char id[16];
      std::snprintf(id, sizeof id, "E%05d", n);
      e.set_id(id);
      e.set_name(std::string("Employee ") + id);
      e.set_social_security("123-45-6789");
      e.set_home_account("6200");
      // Allowances 0 to 3 and three filing statuses combine into 12 cases that repeat every 12
      // employees.
      e.set_allowances(static_cast<uint16_t>(n % 4));
      e.set_filing_status(static_cast<FilingStatus>(n % 3));
      for (int w = 0; ok && w < kWeeks; ++w) {
        const Date date = AddDays(MakeDate(1, 6, 1989), 7 * w);
        JournalEntry check;
        check.set_kind(JournalKind::kPayroll);
        check.bytes[journal::kPartyLetter] = 'Y';
        check.set_text(journal::kPartyNumber, journal::kPartyNumberSize, id);
        check.set_date(date);
        check.set_text(journal::kReference, journal::kReferenceSize, std::to_string(1000 + w));
        PutLe16(check.bytes.data() + journal::kPayrollWeeks, 1);
        check.set_line_count(1);
        uint8_t* line = check.bytes.data() + JournalLineOffset(check.kind(), 1);
        PutLe16(line + jl::kPayrollField, 1);
        // The remainder is taken first, so the amount depends on the employee: 500 for n = 0,
        // 1,100 for n = 6, and 700 for n = 9.
        StoreAmount(500.0 + n % 7 * 100, line + jl::kPayrollAmount);
        // Weeks go in date order, so `e` already carries the earlier checks in its histories when
        // this one is calculated.
        CalculateCheck(calc, e, check);
        const uint16_t period = static_cast<uint16_t>(14 + date.month);
        check.set_period(period);
        check.set_sequence(++sequence[period]);
        // The check is marked posted directly, without a posting run, so its amounts have to be
        // added to the quarter history here.
        check.bytes[journal::kPosted] = 1;
        ok = InsertJournalEntry(journal, check) && AddCheckToQuarter(e.bytes, CheckQuarter(date.month), CheckAmountSet(check));
      }
      // Inserted after the last week, so the record goes in once with its histories complete.
      ok = ok && DbInsert(employees, e.bytes);
    }
    DbClose(&employees);
    DbClose(&journal);
    return ok;
  }

  // Errors are ignored: if the folder does not exist, the loop has nothing to visit.
  void clear_print_folder() {
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder / "drive" / "PRINT", ignored)) fs::remove(e.path(), ignored);
  }
};

// Built on the first call and kept until the process exits, so the cost falls outside the timed
// loops.
Books& books() {
  static Books b;
  return b;
}

void BM_CalculatePayrollEntry(benchmark::State& state) {
  Books& b = books();
  if (!b.ready || !b.grow_tables(static_cast<int>(state.range(0)))) {
    state.SkipWithError("books not made");
    return;
  }
  Employee e;
  e.set_id("BENCH");
  e.set_home_account("6200");
  e.set_allowances(1);
  FileHandle f = kNoFileHandle;
  if (!DbOpen(&f, DataFileName(DataFile::kEmployee), OpenMode::kShared) || !DbInsert(f, e.bytes)) {
    (void)DbGet(f, GetOp::kEqual, kNoLock, 0, e.bytes);  // already there from the first size
  }
  DbClose(&f);
  JournalEntry check;
  check.set_kind(JournalKind::kPayroll);
  check.set_date(MakeDate(1, 6, 1989));
  check.set_line_count(1);
  PutLe16(check.bytes.data() + JournalLineOffset(check.kind(), 1) + jl::kPayrollField, 1);
  StoreAmount(500.0, check.bytes.data() + JournalLineOffset(check.kind(), 1) + jl::kPayrollAmount);
  for (auto _ : state) {
    // A fresh copy each time, so that no calculation starts from the results of the one before.
    JournalEntry entry = check;
    if (!CalculatePayrollEntry(entry, "BENCH")) state.SkipWithError("not calculated");
    benchmark::DoNotOptimize(entry);
  }
  state.counters["tables"] = b.tables;
}
// 12 has to come before 400, since the tables stay in the file. In a full run the reports that
// follow also work on books with 400.
BENCHMARK(BM_CalculatePayrollEntry)->Arg(12)->Arg(400)->Unit(benchmark::kMicrosecond);

// Makes the year on the first call and remembers the outcome, so both reports read the same checks
// and a failure is not retried.
void report_run(benchmark::State& state, const std::function<ReportOutcome()>& run) {
  static bool made = books().ready && books().make_year();
  if (!made) {
    state.SkipWithError("year not made");
    return;
  }
  for (auto _ : state) {
    if (run() != ReportOutcome::kCompleted) state.SkipWithError("report did not complete");
    // This clean-up is inside the timed loop and counts towards the figure. The handles kept by
    // the application are zeroed because the files behind them have just been closed.
    DbCloseAllFiles();
    App().data_file_handles.fill(0);
    books().clear_print_folder();
  }
  state.counters["checks"] = kEmployees * kWeeks;
}

void BM_YearlyEarningsReport(benchmark::State& state) {
  report_run(state, [] {
    return prreports::EarningsReport(books().owner, Destination::kPrinter, kYearEarningsReport);
  });
}
BENCHMARK(BM_YearlyEarningsReport)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PayrollTaxReport(benchmark::State& state) {
  report_run(state, [] {
    return prreports::PayrollTaxReport(books().owner, Destination::kPrinter, prreports::TaxChoice{"FICA EE"});
  });
}
BENCHMARK(BM_PayrollTaxReport)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
