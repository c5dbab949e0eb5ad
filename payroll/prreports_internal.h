// What the payroll report modules share: their parameter blocks, the employee file walk,
// the standard heading texts and the columns of a centred heading.
#pragma once
#include <string>
#include <string_view>

#include "arap/arap_params.h"
#include "payroll/prreports.h"
#include "report/report_columns.h"
#include "storage/data_access.h"

namespace zan::prreports {

// The Payroll tax report's choice: the tax family chosen in dialog 189 (up to 15).
struct TaxChoice {
  std::string family;
};
// The Exception report's choice of dialog 190.
struct ExceptionChoice {
  int check_field = 0;   // 2..10
  int adjust_field = 0;  // 0 none, else 2..10
  bool correct = false;  // prepare correcting entries
};

// Dialogs 189 and 190: false on Cancel.
[[nodiscard]] bool ChooseTax(HWND owner, const PayrollDefinitions& definitions, uint16_t payroll_year,
                             TaxChoice* choice);
[[nodiscard]] bool ChooseException(HWND owner, const PayrollDefinitions& definitions, uint16_t payroll_year,
                                   ExceptionChoice* choice);

// The check register (360) from the payroll menu: dialog 184 over the parameters last
// used in this run (false on Cancel or a failure shown), and the registers' report over
// payroll checks with the payroll reports' title and messages.
[[nodiscard]] bool ChooseCheckRegister(HWND owner, arap::RegisterParams* params);
ReportOutcome CheckRegister(HWND owner, Destination destination, const arap::RegisterParams& params);

ReportOutcome EmployeeList(HWND owner, Destination destination);
ReportOutcome PayrollTaxReport(HWND owner, Destination destination, const TaxChoice& choice);
ReportOutcome ExceptionReport(HWND owner, Destination destination, const ExceptionChoice& choice);
ReportOutcome EarningsReport(HWND owner, Destination destination, uint16_t kind);

// EMPLOYEE.DAT through its slot, opened shared when closed, and positioned on the first
// employee in `first`. No employee: 3900 and false; a file that cannot be opened or read
// has been reported by the data-access layer.
[[nodiscard]] bool FirstEmployee(FileHandle* file, Employee* first);
[[nodiscard]] bool NextEmployee(FileHandle file, Employee* next);

// Everything a payroll report reads once: the definitions, the general-ledger record, the
// tax tables. False after the failure was shown.
struct PayrollBooks {
  PayrollDefinitions definitions;
  GeneralRecord ledger{};
  TaxTableSet tables;
  uint16_t payroll_year = 0;
};
[[nodiscard]] bool ReadPayrollBooks(PayrollBooks* books, bool with_tables);

// `text` centred in `width` (cut to it), the extra blank on the right.
[[nodiscard]] std::string Centred(std::string_view text, int width);
// The quarter's name: "First" .. "Fourth".
[[nodiscard]] std::string QuarterName(int quarter);
// The long form of a date with the full month name ("March 31, 1989").
[[nodiscard]] std::string QuarterEndText(Date date);

}  // namespace zan::prreports
