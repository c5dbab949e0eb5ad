// The Exception report (359): per employee and quarter through the report quarter, the
// taxable gross, what the checks withheld in the field to check, what its percentage
// calculation gives and the difference; optionally the correcting entries.
#include <array>
#include <cmath>

#include "foundation/messages.h"
#include "payroll/prreports_corrections.h"
#include "payroll/prreports_internal.h"

namespace zan::prreports {

namespace {

// Compares, quarter by quarter, what was withheld with what one calculation gives, and can turn
// the differences into correcting entries. ExceptionReport checks the books, the employee file and
// the tax table before it begins the report. Each quarter's figures are then printed and added to
// the employee's totals and to the company's, and the company's totals make up the summary.
// Corrections are only collected during the walk and are booked after the report has ended.
constexpr int kWidth = 102;

struct Totals {
  double taxable = 0, withheld = 0, calculated = 0, over_under = 0;
  void add(const ExceptionFigures& f) {
    taxable += f.taxable;
    withheld += f.withheld;
    calculated += f.calculated;
    over_under += f.over_under;
  }
};

std::string amounts_line(const std::string& qtr, const Totals& t) {
  ColumnLine line;
  line.At(42, Centred(qtr, 7));
  // Each amount is 12 wide with a blank between; the last runs from 90 to 101 and ends exactly at
  // the width of 102.
  line.Amount(51, 12, t.taxable, AmountStyle::kSigned).Amount(64, 12, t.withheld, AmountStyle::kSigned);
  line.Amount(77, 12, t.calculated, AmountStyle::kSigned).Amount(90, 12, t.over_under, AmountStyle::kSigned);
  return line.Padded(kWidth);
}

bool group_heading(ReportHandle report, const std::string& id, const std::string& ssn, const std::string& name) {
  ColumnLine first;
  first.At(0, id, 9).At(11, ssn, 12).At(51, Centred("Taxable", 13)).At(64, Centred("Amount", 13));
  first.At(77, Centred("Calculated", 13)).At(90, Centred("Over (Under)", 12));
  ColumnLine second;
  second.At(0, name, 40).At(42, Centred("Qtr", 7)).At(51, Centred("Gross", 13)).At(64, Centred("Withheld", 13));
  second.At(77, Centred("Amount", 13)).At(90, Centred("Withheld", 12));
  // The previous group is closed first, so its heading gives way to this one. The summary uses the
  // same heading with empty ID and number and "Summary" as the name.
  return CloseGroups(report, 1) && AddGroupText(report, 1, first.Padded(kWidth)) &&
         AddGroupText(report, 1, second.Padded(kWidth)) && AddGroupText(report, 1, std::string(kWidth, '-'));
}

bool header(ReportHandle report, const ReportQuarter& quarter, const std::string& description) {
  return StartHeader(report) &&
         AddHeaderText(report, ColumnLine().At(0, "Through the Quarter Ended " + QuarterEndText(quarter.end)).Padded(kWidth)) &&
         AddHeaderText(report, ColumnLine().At(0, description).Padded(kWidth)) &&
         AddHeaderText(report, std::string(kWidth, ' '));
}

}  // namespace

ReportOutcome ExceptionReport(HWND owner, Destination destination, const ExceptionChoice& choice) {
  PayrollBooks books;
  if (!ReadPayrollBooks(&books, true)) return ReportOutcome::kCancelled;
  const ReportQuarter quarter = FindReportQuarter(books.ledger);
  FileHandle file = kNoFileHandle;
  Employee e;
  if (!FirstEmployee(&file, &e)) return ReportOutcome::kCancelled;
  const PayrollDefinitions& defs = books.definitions;
  const std::string name = CalculationSearchName(defs.tax_table(choice.check_field), books.payroll_year);
  // The search is quiet because the message is shown here, naming the calculation; a table that is
  // found but has another type is refused in the same way.
  const TaxTable* table = FindCalculation(books.tables, name, kFilingSingle, MissingCalculation::kQuiet);
  if (table == nullptr || table->type() != kTaxTypeOther) {
    ShowMessageText(Msg(3906), name);
    return ReportOutcome::kCancelled;
  }
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(file), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, 12 + quarter.quarter, kExceptionReport, count, 1);
  if (report == 0) return ReportOutcome::kCancelled;
  bool going = header(report, quarter, defs.description(choice.check_field));
  std::array<Totals, 5> company{};  // quarters 1..4, 0 the year
  std::vector<Correction> corrections;
  const std::string blank(kWidth, ' ');
  for (bool more = true; going && more; more = NextEmployee(file, &e)) {
    going = group_heading(report, e.id(), e.social_security(), e.name());
    Totals employee;
    for (int q = 1; going && q <= quarter.quarter; ++q) {
      const ExceptionFigures f = ExceptionOfQuarter(defs, *table, e, q, choice.check_field);
      // A fresh Totals holds just this quarter, so quarter lines and total lines share
      // amounts_line.
      Totals line;
      line.add(f);
      going = AddBodyText(report, amounts_line(QuarterName(q), line));
      employee.add(f);
      company[q].add(f);
      // Element 0 collects all quarters while company[q] keeps each one, so the summary needs no
      // second pass.
      company[0].add(f);
    }
    going = going && AddBodyText(report, blank) && AddBodyText(report, amounts_line("Total", employee)) &&
            AddBodyText(report, blank) && AddBodyText(report, blank);
    // The test uses the net of the quarters: 5.00 over in one and 5.00 under in the next cancel
    // out and give no correction. The absolute value lets differences of either sign through, and
    // rounding is done once, on the net sum.
    if (choice.correct && std::fabs(employee.over_under) > kZeroAmountLimit) {
      corrections.push_back({e.id(), e.name(), RoundToCents(employee.over_under)});
    }
  }
  // Taken before the summary is written, so it tells whether the employee walk ran to its end; the
  // outcome of EndReport is tested as well before booking.
  const bool completed = going && !ReportCancelled(report);
  if (completed) {
    going = KeepLines(report, 100) && group_heading(report, "", "", "Summary");
    for (int q = 1; going && q <= quarter.quarter; ++q) going = AddBodyText(report, amounts_line(QuarterName(q), company[q]));
    going = going && AddBodyText(report, blank) && AddBodyText(report, amounts_line("Total", company[0]));
  }
  const ReportOutcome outcome = EndReport(report);
  // Booked only after a walk that reached every employee: a cancel books nothing.
  if (choice.correct && completed && outcome == ReportOutcome::kCompleted) {
    (void)BookCorrections(defs, corrections, choice.check_field, choice.adjust_field);
  }
  // The caller gets the report's own outcome; the result of the booking does not alter it.
  return outcome;
}

}  // namespace zan::prreports
