// The payroll calculation: a pay check's calculated fields from the tax tables, the
// employee's settings and year-to-date history and the payroll field definitions; the
// same engine gives the payroll reports their taxable bases and the W-2 its box amounts.
//
// Signs: the gross and additions are positive and every amount the calculation produces
// is stored negated (a withholding of 12.34 is -12.34), so that the net pay of a check is
// the sum of its non-memo fields and a deduction added to a gross lowers it.
//
// Rounding to cents (half away from zero) happens in exactly three places: the sum of a
// gross by federal or state rules, a percentage's amount, and a withholding's amount per
// check. The annual wage W and the yearly tax are never rounded.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "company/general_records.h"
#include "journal/journal_records.h"
#include "payroll/amount_set.h"
#include "payroll/employee_access.h"
#include "payroll/taxtable_access.h"

namespace zan {

// The payroll module record of GENERAL.DAT (module 3): the field definitions and which
// fields add to the federal and the state gross. Field numbers are 1..10; anything else
// reads as an unused field.
struct PayrollDefinitions {
  GeneralRecord record{};

  [[nodiscard]] std::string description(int field) const;
  [[nodiscard]] bool defined(int field) const { return !description(field).empty(); }
  [[nodiscard]] bool memo(int field) const;
  [[nodiscard]] std::string account(int field) const;
  [[nodiscard]] bool calculated(int field) const;
  // The "Using tax table" text as stored (blanks and all).
  [[nodiscard]] std::string tax_table(int field) const;
  // Field 2..10 adds to the federal gross (which = 1) or the state gross (which = 0).
  [[nodiscard]] bool adds_to_gross(uint8_t which, int field) const;
  [[nodiscard]] std::string cash_account() const;
  // The payroll journal lets each check choose its cash account.
  [[nodiscard]] bool multiple_cash() const;
};

// Unlocked read of the payroll module record; 5502 shown and false when it cannot be read.
[[nodiscard]] bool ReadPayrollDefinitions(PayrollDefinitions* definitions);

// GrossBy: field 1 plus every field 2..10 flagged for the federal (which = 1) or the
// state (which = 0) gross, rounded to cents.
[[nodiscard]] double GrossBy(const PayrollDefinitions& definitions, uint8_t which, const PayrollAmountSet& amounts);

// The company's tax tables in key order, read once for a run of calculations (a check, a
// report), so that each lookup is a walk in memory rather than through the file.
struct TaxTableSet {
  std::vector<TaxTable> tables;
};
// False when TAXTABLE.DAT cannot be opened or read (the data-access layer has shown why).
[[nodiscard]] bool ReadTaxTableSet(TaxTableSet* set);

// Only the tables the requests need: for each search name and filing status the first
// table in key order that FindCalculation would take (the walk stops once each request
// has its table, so a calculation reads no further than its last table).
struct TableRequest {
  std::string search_name;
  uint8_t filing_status = 0;
};
[[nodiscard]] bool ReadTaxTablesFor(const std::vector<TableRequest>& requests, TaxTableSet* set);

// The Name a field's tax table is looked up by: the family with leading and trailing
// blanks removed, then the payroll year's last two digits right-aligned in three
// characters ("FIT" in 1989: "FIT 89"; in 2005: "FIT  5").
[[nodiscard]] std::string CalculationSearchName(std::string_view family, uint16_t payroll_year);

enum class MissingCalculation : uint8_t { kShowMessage, kQuiet };

// FindCalculation: the first table in key order whose Name is `search_name` and whose type
// is 10, or 12 with `filing_status`. None: message 4500 naming the search name (unless
// kQuiet) and nullptr.
[[nodiscard]] const TaxTable* FindCalculation(const TaxTableSet& set, std::string_view search_name,
                                              uint8_t filing_status, MissingCalculation notice);

// The answer of one calculation; all four are 0 unless the calculation sets them.
struct CalculationResult {
  double amount = 0;  // negated, rounded to cents
  double base = 0;    // the taxable base of this check
  double rate = 0;    // percent
  double limit = 0;
};

// Type 10: a percentage of this check's gross (which-gross of the table, less the flagged
// fields) as far as the year to date, which includes this check, lies under the limit.
[[nodiscard]] CalculationResult PercentCalculation(const PayrollDefinitions& definitions, const TaxTable& table,
                                                   const PayrollAmountSet& current,
                                                   const PayrollAmountSet& year_to_date);

// Type 12: graduated withholding over the annualised wage. An employee whose stored pay
// frequency is none of weekly..monthly has no periods per year: nothing is withheld.
[[nodiscard]] CalculationResult WithholdingCalculation(const PayrollDefinitions& definitions, const TaxTable& table,
                                                       const PayrollAmountSet& current, const Employee& employee);

// What one calculation run works from.
struct PayrollCalculation {
  const PayrollDefinitions* definitions = nullptr;
  const TaxTableSet* tables = nullptr;
  uint16_t payroll_year = 0;
  MissingCalculation notice = MissingCalculation::kShowMessage;
};

// CalculateField for field 1..10: true ("found") unless the field is calculated and its
// table is missing. A field not calculated answers its current amount (field 1: the
// federal gross, which is also its base).
[[nodiscard]] bool CalculateField(const PayrollCalculation& calc, const PayrollAmountSet& current,
                                  const PayrollAmountSet& year_to_date, int field, const Employee& employee,
                                  CalculationResult* result);

// The calculation over already-read data: the current amounts of `entry` (dated in quarter
// q) with the year to date of the employee's histories 1..q, every calculated field
// replaced by its result, and the entry's lines rebuilt, one per defined field. Field 1's
// line keeps its account (a check without one takes the employee's home account).
void CalculateCheck(const PayrollCalculation& calc, const Employee& employee, JournalEntry& entry);

// CalculatePayrollEntry: reads the definitions, the employee and the tax tables, then
// CalculateCheck. When any of them cannot be read the entry is left as it was and the
// answer is false. A stored pay frequency outside 0..3 shows 4501 first.
[[nodiscard]] bool CalculatePayrollEntry(JournalEntry& entry, std::string_view employee_id);

// The gross of a check: hourly, each kind of hours at its rate rounded to cents and
// added; salaried, the salary typed for the check (rounded to cents).
struct CheckPay {
  bool hourly = false;
  double salary = 0;
  double regular_hours = 0, overtime_hours = 0, special_hours = 0;
  double rate = 0, overtime_rate = 0, other_rate = 0;
};
[[nodiscard]] double CheckGross(const CheckPay& pay);

// W2BoxAmount: the amount of the W-2 box in slot 1..9 of the W-2 record (module 5; slots
// 1..8 are boxes 6, 7, 13, 14, 17, 18, 20 and 21, slot 9 box 16), from `amounts` and the
// `limit_amounts` its limit is measured against. Not negated; 0 for an unused box.
[[nodiscard]] double W2BoxAmount(const PayrollDefinitions& definitions, const GeneralRecord& w2,
                                 const PayrollAmountSet& amounts, const PayrollAmountSet& limit_amounts, int slot);

}  // namespace zan
