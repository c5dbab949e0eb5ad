// The report quarter, the employee walk and the figures the payroll tax and exception
// reports compute per employee and quarter.
#include <algorithm>

#include "company/party_maintenance.h"
#include "company/periods.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"
#include "payroll/prreports_internal.h"
#include "shell/app_state.h"
#include "storage/recmgr_status.h"

namespace zan {

ReportQuarter FindReportQuarter(const GeneralRecord& ledger) {
  const uint16_t year = PayrollYear(ledger);
  const QuarterEnd end = EndOfQuarter(PeriodLastDate(ledger, CurrentPeriod(ledger)));
  // A period end of 30 April moves to 30 June and gives quarter 2. When the quarter's end is no
  // valid date or falls in another year than the payroll year, quarter 4 is answered, so sums
  // through the quarter then take in all four histories.
  if (!IsValidDate(end.date) || end.date.year != year) return {MakeDate(12, 31, year), 4};
  // The month of a quarter's end divided by 4, plus 1: 3 -> 1, 6 -> 2, 9 -> 3, 12 -> 4.
  return {end.date, end.date.month / 4 + 1};
}

PayrollTaxFigures PayrollTaxOfQuarter(const PayrollDefinitions& definitions, const TaxTable& table,
                                      const Employee& employee, int quarter) {
  const PayrollAmountSet current = employee.history(quarter);
  const PayrollAmountSet year = SumQuarters(employee.bytes, quarter);
  const CalculationResult result = PercentCalculation(definitions, table, current, year);
  PayrollTaxFigures f;
  // The table says whether the federal or the state gross applies, so the excess compares the
  // taxable base with that same gross: 5000.00 less a base of 4200.00 leaves 800.00.
  f.gross = GrossBy(definitions, table.which_gross(), current);
  f.taxable = result.base;
  f.tax = -result.amount;
  f.excess = f.gross - f.taxable;
  return f;
}

ExceptionFigures ExceptionOfQuarter(const PayrollDefinitions& definitions, const TaxTable& table,
                                    const Employee& employee, int quarter, int field) {
  const PayrollAmountSet current = employee.history(quarter);
  const CalculationResult result =
      PercentCalculation(definitions, table, current, SumQuarters(employee.bytes, quarter));
  ExceptionFigures f;
  f.taxable = result.base;
  f.calculated = result.amount;
  f.withheld = current.amount(field);
  // Both sides are stored deductions, so the sign reads backwards at first: withheld -70.00
  // against calculated -75.10 gives -5.10, and a negative result means too little was withheld.
  f.over_under = f.calculated - f.withheld;
  return f;
}

namespace prreports {

bool FirstEmployee(FileHandle* file, Employee* first) {
  // The slot is a reference into the program's table of open files, so a file opened here stays
  // open for later users and is not closed by the walk.
  WORD& slot = DataFileHandle(DataFile::kEmployee);
  if (slot == kNoFileHandle && !DbOpen(&slot, DataFileName(DataFile::kEmployee), OpenMode::kShared)) return false;
  *file = slot;
  if (DbGet(slot, GetOp::kFirst, kNoLock, 0, first->bytes)) return true;
  const uint16_t status = DbLastStatus(slot);
  // Only an empty file gets message 3900; after another failure this just answers false.
  if (status == kStatusEndOfFile || status == kStatusKeyNotFound) ShowMessage(Msg(3900));
  return false;
}

// Continues from the position FirstEmployee left on the same handle. The end of the file and a
// failed read both answer false; DbLastStatus tells them apart.
bool NextEmployee(FileHandle file, Employee* next) { return DbGet(file, GetOp::kNext, kNoLock, 0, next->bytes); }

bool ReadPayrollBooks(PayrollBooks* books, bool with_tables) {
  if (!ReadPayrollDefinitions(&books->definitions)) return false;
  if (!ReadModuleDefaults(books->ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  // The ledger defaults must be read before this, as the payroll year comes from them.
  books->payroll_year = PayrollYear(books->ledger);
  return !with_tables || ReadTaxTableSet(&books->tables);
}

// The result is exactly `width` characters: longer text is cut, and an odd space goes to the
// right, so "Gross" in 10 gets 2 blanks before it and 3 after.
std::string Centred(std::string_view text, int width) {
  if (static_cast<int>(text.size()) > width) text = text.substr(0, static_cast<size_t>(width));
  const int left = (width - static_cast<int>(text.size())) / 2;
  std::string out(static_cast<size_t>(left), ' ');
  out += text;
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string QuarterName(int quarter) {
  static const char* const kNames[] = {"First", "Second", "Third", "Fourth"};
  return quarter >= 1 && quarter <= 4 ? kNames[quarter - 1] : "";
}

std::string QuarterEndText(Date date) { return FullDateText(date); }

}  // namespace prreports
}  // namespace zan
