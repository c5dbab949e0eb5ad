// The earnings reports: current period (362), quarterly (363) and yearly (364). Per
// employee the posted checks of the range, one line each with the ten field amounts, and
// the totals from the quarter histories; then a summary over all employees.
#include <array>

#include "company/party_maintenance.h"
#include "company/periods.h"
#include "foundation/date_text.h"
#include "payroll/check_amounts.h"
#include "payroll/prreports_internal.h"

namespace zan::prreports {

namespace {

// Prints three reports with one walk: the kind sets the date range and which total lines appear,
// while the layout and the check loop are shared. EarningsReport gathers the books, the employee
// file and the journal before it begins a report, then takes each employee through heading, checks
// and closing lines. Check lines come from the journal, but quarter and year totals come from the
// employee's histories. The helpers pass a false result up, which ends the walk. Each employee's
// totals go into the company's, which feed the summary.
constexpr int kWidth = 129;

// The column of field k: gross (1) at 19 in 11, fields 2..10 at 9 + 11k in 10.
int column_of(int field) { return field == 1 ? 19 : 9 + 11 * field; }
int width_of(int field) { return field == 1 ? 11 : 10; }

struct Range {
  Date first, last;
  std::string heading;
};

class EarningsLayout {
 public:
  // Keeps only a reference, so the definitions must outlive the layout; in EarningsReport both are
  // locals and the books are declared first.
  explicit EarningsLayout(const PayrollDefinitions& d) : d_(d) {}

  // The line with the columns of fields 10 down to 4 that have no description removed, the
  // rest moved left; fields 2 and 3 always keep theirs.
  std::string Squeezed(const ColumnLine& line) const {
    std::string text = line.Padded(kWidth);
    // Runs from right to left because an erase shifts only what stands to its right, so column_of
    // stays true for the fields still to come. Each erase takes the column and the blank after it:
    // with only field 5 undefined, 11 characters go from 64 and field 6 moves from 75 to 64.
    for (int f = kPayrollFieldCount; f >= 4; --f) {
      if (!d_.defined(f)) text.erase(static_cast<size_t>(column_of(f)), static_cast<size_t>(width_of(f) + 1));
    }
    return text;
  }
  std::string Amounts(const std::string& label, const PayrollAmountSet& set, const std::string& reference = "") const {
    ColumnLine line;
    // Gross starts at 19, so a label alone may fill 0 to 18. With a reference the label gets 0 to
    // 8 and the reference 10 to 18.
    line.At(0, label, reference.empty() ? 19 : 9);
    if (!reference.empty()) line.At(10, reference, 9);
    for (int f = 1; f <= kPayrollFieldCount; ++f) {
      // Gross is printed even without a description. An undefined field 2 or 3 is left blank here,
      // since Squeezed does not remove its column.
      if (f == 1 || d_.defined(f)) line.Amount(column_of(f), width_of(f), set.amount(f), AmountStyle::kSigned);
    }
    return Squeezed(line);
  }
  std::string Headings() const {
    ColumnLine line;
    line.At(0, Centred("Date", 9)).At(10, Centred("Ref", 9));
    for (int f = 1; f <= kPayrollFieldCount; ++f) {
      const std::string name = f == 1 ? d_.description(1).empty() ? "Gross" : d_.description(1) : d_.description(f);
      // Right-aligned on the last column of the amounts below: 19 + 11 - 1 = 29 for gross, 31 + 10
      // - 1 = 40 for field 2.
      if (!name.empty()) line.RightTo(column_of(f) + width_of(f) - 1, name);
    }
    return Squeezed(line);
  }
  // The rule goes through Squeezed as well, so it shrinks with the amount lines; Blank takes its
  // length from it.
  std::string Rule() const { return Squeezed(ColumnLine().Fill(0, kWidth, '-')); }
  std::string Blank() const { return std::string(Rule().size(), ' '); }

 private:
  const PayrollDefinitions& d_;
};

// The sums one employee, and all of them, come to.
struct EarningsTotals {
  std::array<PayrollAmountSet, 5> quarters{};  // 1..4
  PayrollAmountSet before;                     // histories before the report quarter
  PayrollAmountSet listed;                     // the checks listed
  PayrollAmountSet year;                       // through the report quarter
  void add(const EarningsTotals& o) {
    // Starts at 1 because the array is indexed by quarter number and element 0 is unused.
    for (int q = 1; q <= 4; ++q) AddAmountSet(quarters[q], o.quarters[q]);
    AddAmountSet(before, o.before);
    AddAmountSet(listed, o.listed);
    AddAmountSet(year, o.year);
  }
};

struct Walk {
  ReportHandle report;
  const EarningsLayout& layout;
  uint16_t kind;
  int quarter;
};

bool add(const Walk& w, const std::string& line) { return AddBodyText(w.report, line); }

// The total comes from the history passed in, not from the checks listed above it, so the two need
// not be the same sum.
bool close_quarter(const Walk& w, int q, const PayrollAmountSet& history) {
  return add(w, w.layout.Blank()) && add(w, w.layout.Amounts("Total " + QuarterName(q) + " Qtr", history)) &&
         add(w, w.layout.Rule());
}

// The closing lines of an employee or of the summary.
bool closing_lines(const Walk& w, const EarningsTotals& t) {
  bool going = add(w, w.layout.Blank());
  if (w.kind == kQuarterEarningsReport) {
    // The quarter's total is read from the histories, whereas the period's is the sum of the
    // listed checks, because the histories are held by quarter.
    going = going && add(w, w.layout.Amounts("Total for Quarter", t.quarters[w.quarter])) && add(w, w.layout.Blank());
  } else if (w.kind == kPeriodEarningsReport) {
    going = going && add(w, w.layout.Amounts("Total for Period", t.listed));
  }
  if (w.kind != kPeriodEarningsReport) going = going && add(w, w.layout.Amounts("Total Year to Date", t.year));
  return going && add(w, w.layout.Rule()) && add(w, w.layout.Blank()) && add(w, w.layout.Blank());
}

bool employee_heading(const Walk& w, const Employee& e) {
  ColumnLine line;
  line.At(2, "Employee:").At(12, e.id(), 9).At(23, e.social_security(), 12).At(37, e.name(), 40);
  // The employee line is padded but not squeezed: the name may run from 37 to 76, across the
  // columns of fields 4 to 6, and removing one of those would cut letters out of it.
  return CloseGroups(w.report, 1) && AddGroupText(w.report, 1, line.Padded(kWidth)) &&
         AddGroupText(w.report, 1, w.layout.Blank()) && AddGroupText(w.report, 1, w.layout.Headings()) &&
         AddGroupText(w.report, 1, w.layout.Rule());
}

// The employee's posted checks of the range, by key 1 ("Y" and the ID, then the date).
bool employee_checks(const Walk& w, FileHandle journal, const Employee& e, const Range& range, EarningsTotals* t) {
  JournalEntry probe;
  probe.bytes[journal::kPartyLetter] = 'Y';
  probe.set_text(journal::kPartyNumber, journal::kPartyNumberSize, e.id());
  // Letter, ID and first date make up the search key, so the first read lands on the employee's
  // earliest entry in the range or on whatever follows it. The same buffer then receives each
  // record, which is why the ID is kept separately.
  probe.set_date(range.first);
  const std::string id = e.id();
  int open_quarter = 0;
  bool going = true;
  for (bool found = DbGet(journal, GetOp::kGreaterOrEqual, kNoLock, 1, probe.bytes); going && found;
       found = DbGet(journal, GetOp::kNext, kNoLock, 1, probe.bytes)) {
    // Entries come in key order, so another party or a date after the range ends the loop for
    // good. Unposted entries and other kinds lie among the wanted ones and are only skipped.
    if (probe.bytes[journal::kPartyLetter] != 'Y' || probe.text(journal::kPartyNumber, journal::kPartyNumberSize) != id) break;
    if (CompareDates(probe.date(), range.last) > 0) break;
    if (probe.bytes[journal::kPosted] != 1 || probe.kind() != static_cast<uint8_t>(JournalKind::kPayroll)) continue;
    const int q = CheckQuarter(probe.date().month);
    // A quarter is closed when a check of another quarter turns up, before that check is printed.
    // Checks in the first and third quarters give totals for those two and none for the second.
    if (w.kind == kYearEarningsReport && open_quarter != 0 && q != open_quarter) {
      going = close_quarter(w, open_quarter, t->quarters[open_quarter]);
    }
    open_quarter = q;
    const PayrollAmountSet check = CheckAmountSet(probe);
    AddAmountSet(t->listed, check);
    going = going && add(w, w.layout.Amounts(ShortDateText(probe.date()), check,
                                             probe.text(journal::kReference, journal::kReferenceSize)));
  }
  // The last quarter has no following check to close it, so it is closed here; an employee without
  // checks has open_quarter 0 and gets no quarter total.
  if (going && w.kind == kYearEarningsReport && open_quarter != 0) {
    going = close_quarter(w, open_quarter, t->quarters[open_quarter]);
  }
  return going;
}

Range range_of(uint16_t kind, const GeneralRecord& ledger, const ReportQuarter& quarter) {
  const int period = CurrentPeriod(ledger);
  switch (kind) {
    case kPeriodEarningsReport:
      return {PeriodFirstDate(ledger, period), PeriodLastDate(ledger, period),
              "For the Current Period Ended " + QuarterEndText(PeriodLastDate(ledger, period))};
    case kQuarterEarningsReport:
      // The first month is 3q - 2: quarter 3 gives 7, so the range starts on July 1.
      return {MakeDate(3 * quarter.quarter - 2, 1, quarter.end.year), quarter.end,
              "For the Quarter Ended " + QuarterEndText(quarter.end)};
    default:
      return {MakeDate(1, 1, quarter.end.year), quarter.end,
              "For the Calendar Year Through " + QuarterEndText(quarter.end)};
  }
}

}  // namespace

ReportOutcome EarningsReport(HWND owner, Destination destination, uint16_t kind) {
  PayrollBooks books;
  if (!ReadPayrollBooks(&books, false)) return ReportOutcome::kCancelled;
  const ReportQuarter quarter = FindReportQuarter(books.ledger);
  const Range range = range_of(kind, books.ledger, quarter);
  FileHandle file = kNoFileHandle;
  Employee e;
  if (!FirstEmployee(&file, &e)) return ReportOutcome::kCancelled;
  // A reference to the shared slot, so a handle opened here stays there and a journal already open
  // is used as it is.
  WORD& journal = DataFileHandle(DataFile::kJournal);
  if (journal == kNoFileHandle && !DbOpen(&journal, DataFileName(DataFile::kJournal), OpenMode::kShared)) {
    return ReportOutcome::kCancelled;
  }
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(file), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, 12, kind, count, 1);
  if (report == 0) return ReportOutcome::kCancelled;
  const EarningsLayout layout(books.definitions);
  const Walk w{report, layout, kind, quarter.quarter};
  bool going = StartHeader(report) && AddHeaderText(report, ColumnLine().At(0, range.heading).Padded(kWidth)) &&
               AddHeaderText(report, layout.Blank());
  EarningsTotals company;
  // FirstEmployee has already read a record, so the body runs before the first NextEmployee.
  for (bool more = true; going && more; more = NextEmployee(file, &e)) {
    EarningsTotals t;
    // These sums must be filled before employee_checks, which prints the quarter totals from them
    // and itself adds only to listed.
    for (int q = 1; q <= 4; ++q) t.quarters[q] = e.history(q);
    t.before = SumQuarters(e.bytes, quarter.quarter - 1);
    t.year = SumQuarters(e.bytes, quarter.quarter);
    going = employee_heading(w, e);
    if (going && kind == kQuarterEarningsReport && quarter.quarter > 1) {
      going = add(w, layout.Amounts("Bal - Beg of Qtr", t.before));
    }
    going = going && employee_checks(w, journal, e, range, &t) && closing_lines(w, t);
    company.add(t);
  }
  if (going && !ReportCancelled(report)) {
    // Closing the group ends the last employee's heading before the summary lines are added.
    going = KeepLines(report, 100) && CloseGroups(report, 1) && add(w, layout.Rule()) &&
            add(w, layout.Squeezed(ColumnLine().At(0, Centred("Summary", 19)))) && add(w, layout.Rule());
    if (going && kind == kYearEarningsReport) {
      // Unlike the employee part, this prints every quarter through the report quarter, whether or
      // not checks were listed in it.
      for (int q = 1; going && q <= quarter.quarter; ++q) going = close_quarter(w, q, company.quarters[q]);
    }
    if (going && kind == kQuarterEarningsReport && quarter.quarter > 1) {
      going = add(w, layout.Amounts("Bal - Beg of Qtr", company.before));
    }
    going = going && closing_lines(w, company);
  }
  // Reached after a stopped walk too: once BeginReport has given a handle, each path ends in
  // EndReport, which supplies the outcome.
  return EndReport(report);
}

}  // namespace zan::prreports
