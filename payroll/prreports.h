// PRREPORTS: the payroll reports under Display / Print Payroll reports (chooser titles 256
// and 266, items from 359): Exception report (359), Check register (360), Payroll tax
// report (361), Current period, Quarterly and Yearly earnings reports (362..364) and the
// Employee List (365). The choice stored for Multiple reports is the report's number (2
// bytes) followed by what its dialog chose (a tax name, the exception report's fields, or
// the check register's parameters).
#pragma once
#include <cstdint>
#include <string>

#include "company/general_records.h"
#include "foundation/dates.h"
#include "payroll/amount_set.h"
#include "payroll/payroll_calc.h"
#include "report/report_params.h"

namespace zan {

constexpr uint16_t kPayrollReportsDisplayTitle = 256;
constexpr uint16_t kPayrollReportsPrintTitle = 266;
constexpr uint16_t kExceptionReport = 359;
constexpr uint16_t kCheckRegister = 360;
constexpr uint16_t kPayrollTaxReport = 361;
constexpr uint16_t kPeriodEarningsReport = 362;
constexpr uint16_t kQuarterEarningsReport = 363;
constexpr uint16_t kYearEarningsReport = 364;
constexpr uint16_t kEmployeeListReport = 365;

// Commands 57 and 77: each report first offers to post the payroll journal.
void RunPayrollReports(HWND owner, Destination destination, ReportParams* params);

// The report quarter: the current period's last date moved to the last day of its
// calendar quarter; outside the payroll year, 31 December of the payroll year.
struct ReportQuarter {
  Date end;
  int quarter = 4;  // 1..4
};
[[nodiscard]] ReportQuarter FindReportQuarter(const GeneralRecord& ledger);

// One employee's line of the payroll tax report: the quarter's history as the current
// amounts and the histories through the quarter as the year to date, calculated by the
// percentage table.
struct PayrollTaxFigures {
  double gross = 0;
  double taxable = 0;
  double tax = 0;     // positive: the stored deduction with its sign reversed
  double excess = 0;  // gross - taxable
};
[[nodiscard]] PayrollTaxFigures PayrollTaxOfQuarter(const PayrollDefinitions& definitions, const TaxTable& table,
                                                    const Employee& employee, int quarter);

// One quarter of the exception report: what the percentage table gives against what the
// checks withheld in `field`.
struct ExceptionFigures {
  double taxable = 0;
  double withheld = 0;    // as stored (a deduction is negative)
  double calculated = 0;  // as stored
  double over_under = 0;  // calculated - withheld
};
[[nodiscard]] ExceptionFigures ExceptionOfQuarter(const PayrollDefinitions& definitions, const TaxTable& table,
                                                  const Employee& employee, int quarter, int field);

}  // namespace zan

BOOL PRREPORTS_PAYTAXBOXDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PRREPORTS_EXCEPTBOXDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
