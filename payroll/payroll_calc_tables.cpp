// The two kinds of calculation, a percentage up to a yearly limit (type 10) and graduated
// withholding (type 12), and the calculation of one field.
#include <optional>

#include "foundation/amounts.h"
#include "payroll/payroll_calc.h"

namespace zan {

namespace {

// Pay periods in a year by the stored frequency byte; none for a byte outside 0..3 (an
// import or a damaged record), so that nothing is ever divided by an undefined count.
std::optional<int> periods_per_year(uint8_t frequency) {
  switch (frequency) {
    case 0: return 52;
    case 1: return 26;
    case 2: return 24;
    case 3: return 12;
    default: return std::nullopt;
  }
}

// The bracket the yearly wage falls in: start at the highest bracket whose lower bound is
// not 0, then walk down while the wage is below the bound. A first bracket starting at 0
// is reached by the walk. -1 when no bracket remains.
int bracket_of(const TaxTable& table, double wage) {
  int k = tax_table_record::kBrackets - 1;
  while (k >= 0 && table.bracket(k).floor == 0) --k;
  if (k < 0) return -1;
  while (k >= 0 && wage < table.bracket(k).floor) --k;
  return k;
}

}  // namespace

CalculationResult PercentCalculation(const PayrollDefinitions& definitions, const TaxTable& table,
                                     const PayrollAmountSet& current, const PayrollAmountSet& year_to_date) {
  CalculationResult result;
  result.rate = table.gross_percent();
  result.limit = table.limit();
  const uint8_t which = table.which_gross();
  double base = GrossBy(definitions, which, current);
  double year_base = GrossBy(definitions, which, year_to_date);
  for (int field = 2; field <= kPayrollFieldCount; ++field) {
    if (!table.subtract(field)) continue;
    base -= current.amount(field);
    year_base -= year_to_date.amount(field);
  }
  // Only the part of this check's wages that lies under the yearly limit is taxed.
  if (result.limit > 0 && year_base > result.limit) {
    base -= year_base - result.limit;
    if (base < 0) base = 0;
  }
  result.base = base;
  result.amount = -RoundToCents(base * result.rate / 100.0);
  return result;
}

CalculationResult WithholdingCalculation(const PayrollDefinitions& definitions, const TaxTable& table,
                                         const PayrollAmountSet& current, const Employee& employee) {
  CalculationResult result;
  const uint8_t which = table.which_gross();
  result.base = GrossBy(definitions, which, current);
  const std::optional<int> periods = periods_per_year(employee.bytes[employee_record::kPayFrequency]);
  if (!periods) return result;
  double wage = result.base * *periods;
  if (!(wage > table.minimum_taxable())) return result;  // no additional withholding either
  const double allowances = employee.allowances();
  double deductions = allowances * table.allowance_deduction();
  const double standard = table.standard_deduction();
  if (standard > 0) {
    deductions += standard;
    if (employee.filing_status() == FilingStatus::kMarried && employee.allowances() > 1) deductions += standard;
  }
  wage -= deductions;
  double tax = 0;
  const int j = bracket_of(table, wage);
  if (j >= 0) {
    const TaxBracket bracket = table.bracket(j);
    tax = bracket.withhold + (wage - bracket.floor) * bracket.percent / 100.0;
    result.rate = bracket.percent;
  }
  tax -= allowances * table.allowance_credit();
  if (tax < 0) tax = 0;
  tax /= *periods;
  if (which == kFederalGross) tax += employee.additional_withholding();
  result.amount = -RoundToCents(tax);
  return result;
}

bool CalculateField(const PayrollCalculation& calc, const PayrollAmountSet& current,
                    const PayrollAmountSet& year_to_date, int field, const Employee& employee,
                    CalculationResult* result) {
  *result = CalculationResult{};
  const PayrollDefinitions& definitions = *calc.definitions;
  if (!definitions.calculated(field)) {
    if (field == 1) {
      result->amount = result->base = GrossBy(definitions, kFederalGross, current);
    } else {
      result->amount = current.amount(field);
    }
    return true;
  }
  const std::string name = CalculationSearchName(definitions.tax_table(field), calc.payroll_year);
  const uint8_t status = static_cast<uint8_t>(employee.filing_status());
  const TaxTable* table = FindCalculation(*calc.tables, name, status, calc.notice);
  if (table == nullptr) return false;
  if (table->type() == kTaxTypeOther) {
    *result = PercentCalculation(definitions, *table, current, year_to_date);
  } else {
    *result = WithholdingCalculation(definitions, *table, current, employee);
  }
  return true;
}

}  // namespace zan
