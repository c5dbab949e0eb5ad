// The Payroll tax report (361): per employee the quarter's gross, taxable gross, excess
// and tax of one percentage calculation (FICA, FUTA, state unemployment), with totals.
#include <cstdio>

#include "company/company.h"
#include "foundation/messages.h"
#include "payroll/prreports_internal.h"

namespace zan::prreports {

namespace {

// Lists one quarter's figures for one calculation, an employee to a line, and closes with a grand
// total. PayrollTaxReport finds the calculation first, since a missing one makes the employee file
// unnecessary, and begins the report only when both are there. Page header, company block and
// column headings are set up in that order, then the walk prints and sums the employees. The
// helpers build lines on shared column positions, so a change to one column has to be made in
// headings, amounts and the rules above the total.
constexpr int kWidth = 117;

std::string company_field(int field) {
  char text[48] = {};
  // A field that cannot be read becomes an empty string, so its place stays blank and the report
  // goes on.
  return ReadCompanyField(field, text, sizeof text) ? std::string(text) : std::string();
}

bool header(ReportHandle report, const ReportQuarter& quarter, const TaxTable& table) {
  const std::string limit = TrimmedAmountDigits(table.limit(), AmountStyle::kSigned);
  const std::string title = TaxTableFullName(table) + " (" + TrimmedAmountDigits(table.gross_percent(), AmountStyle::kSigned) +
                            "% up to $" + limit + ")";
  return StartHeader(report) &&
         AddHeaderText(report, ColumnLine().At(0, "For the Quarter Ended " + QuarterEndText(quarter.end)).Padded(kWidth)) &&
         AddHeaderText(report, ColumnLine().At(0, title).Padded(kWidth)) &&
         AddHeaderText(report, std::string(kWidth, ' '));
}

// Page 1 only: the company's name, address and identification numbers.
bool company_block(ReportHandle report) {
  ColumnLine name;
  // Name and numbers share lines: the text is cut to 39 characters and so ends well before the
  // label at 56.
  name.At(0, company_field(kCompanyName), 39).At(56, "FEIN:").At(64, company_field(kCompanyFederalEin), 11);
  ColumnLine second;
  second.At(0, company_field(kCompanyAddress2), 39).At(56, "SEIN:").At(64, company_field(kCompanyStateEin), 11);
  // Written as body text, not header text, so it appears once. The second address line is printed
  // even when empty because it carries the SEIN; only the third can be dropped.
  bool going = AddBodyText(report, name.Padded(kWidth)) &&
               AddBodyText(report, ColumnLine().At(0, company_field(kCompanyAddress1), 39).Padded(kWidth)) &&
               AddBodyText(report, second.Padded(kWidth));
  const std::string third = company_field(kCompanyAddress3);
  if (going && !third.empty()) going = AddBodyText(report, ColumnLine().At(0, third, 39).Padded(kWidth));
  return going && AddBodyText(report, std::string(kWidth, ' '));
}

// The column headings, repeated at the top of every page.
bool headings(ReportHandle report) {
  ColumnLine first;
  first.At(44, Centred("Social", 12)).RightTo(90, "Taxable").RightTo(103, "Excess");
  ColumnLine second;
  second.At(0, "ID").At(11, "Employee Name", 31).At(44, Centred("Security #", 12)).At(58, "Weeks", 6);
  // The right edges match the amounts: a column of 12 from 66 ends at 77, and the last, from 105,
  // ends at 116, the final position of the line.
  second.RightTo(77, "Gross").RightTo(90, "Gross").RightTo(103, "Gross").RightTo(116, "Tax Amount");
  return CloseGroups(report, 1) && AddGroupText(report, 1, first.Padded(kWidth)) &&
         AddGroupText(report, 1, second.Padded(kWidth));
}

ColumnLine amounts(double gross, double taxable, double excess, double tax) {
  ColumnLine line;
  line.Amount(66, 12, gross, AmountStyle::kSigned).Amount(79, 12, taxable, AmountStyle::kSigned);
  line.Amount(92, 12, excess, AmountStyle::kSigned).Amount(105, 12, tax, AmountStyle::kSigned);
  return line;
}

}  // namespace

ReportOutcome PayrollTaxReport(HWND owner, Destination destination, const TaxChoice& choice) {
  PayrollBooks books;
  if (!ReadPayrollBooks(&books, true)) return ReportOutcome::kCancelled;
  const ReportQuarter quarter = FindReportQuarter(books.ledger);
  const std::string name = CalculationSearchName(choice.family, books.payroll_year);
  const TaxTable* table = FindCalculation(books.tables, name, kFilingSingle, MissingCalculation::kQuiet);
  // Only a calculation of this type is accepted; another type gets the same message as one that
  // was not found.
  if (table == nullptr || table->type() != kTaxTypeOther) {
    ShowMessageText(Msg(3906), name);
    return ReportOutcome::kCancelled;
  }
  FileHandle file = kNoFileHandle;
  Employee e;
  if (!FirstEmployee(&file, &e)) return ReportOutcome::kCancelled;
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(file), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, 8, kPayrollTaxReport, count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  // The headings come after the company block so that on the first page they stand below it,
  // directly above the employees.
  bool going = header(report, quarter, *table) && company_block(report) && headings(report);
  PayrollTaxFigures total;
  for (bool more = true; going && more; more = NextEmployee(file, &e)) {
    const PayrollTaxFigures f = PayrollTaxOfQuarter(books.definitions, *table, e, quarter.quarter);
    const uint16_t weeks = e.history(quarter.quarter).weeks;
    // An employee with no gross, taxable gross, tax or weeks is left out. Weeks alone are enough
    // for a line, and continue still moves on to the next employee.
    if (IsZeroAmount(f.gross) && IsZeroAmount(f.taxable) && IsZeroAmount(f.tax) && weeks == 0) continue;
    ColumnLine line = amounts(f.gross, f.taxable, f.excess, f.tax);
    line.At(0, e.id(), 9).At(11, e.name(), 31).At(44, e.social_security(), 12);
    // Zero weeks are left blank; other counts end at column 62, under the last letter of "Weeks".
    if (weeks != 0) line.RightTo(62, std::to_string(weeks));
    going = AddBodyText(report, line.Padded(kWidth));
    total.gross += f.gross;
    total.taxable += f.taxable;
    total.tax += f.tax;
  }
  // The grand total is printed only after a full walk, as a cancelled one would give partial sums.
  if (going && !ReportCancelled(report)) {
    ColumnLine rules;
    for (int column : {66, 79, 92, 105}) rules.Fill(column, 12, '-');
    // The excess is not summed in the loop but derived here: a gross of 1000 with 700 taxable
    // gives 300.
    ColumnLine line = amounts(total.gross, total.taxable, total.gross - total.taxable, total.tax);
    line.At(11, "     Grand Total");
    (void)(AddBodyText(report, rules.Padded(kWidth)) && AddBodyText(report, line.Padded(kWidth)));
  }
  return EndReport(report);
}

}  // namespace zan::prreports
