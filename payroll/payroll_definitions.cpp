// The payroll field definitions as the calculation reads them, and the gross of a check
// by federal or state rules.
#include <string>

#include "company/general_records.h"
#include "foundation/amounts.h"
#include "payroll/payroll_calc.h"

namespace zan {

namespace {

namespace f = payroll::field;

// Fields are numbered from 1. The accessors test the number before working out an offset, so one
// outside the range answers an empty text or false instead of reading some other place in the
// record.
bool valid_field(int field) { return field >= 1 && field <= payroll::kFieldCount; }

int at(int field, int offset) { return payroll::Field(field) + offset; }

}  // namespace

std::string PayrollDefinitions::description(int field) const {
  return valid_field(field) ? GetGeneralText(record, at(field, f::kDescription), f::kDescriptionSize) : std::string();
}

bool PayrollDefinitions::memo(int field) const { return valid_field(field) && record[at(field, f::kMemo)] == 1; }

std::string PayrollDefinitions::account(int field) const {
  return valid_field(field) ? GetGeneralText(record, at(field, f::kAccount), general::kAccountSize) : std::string();
}

bool PayrollDefinitions::calculated(int field) const {
  return valid_field(field) && record[at(field, f::kCalculated)] == 1;
}

std::string PayrollDefinitions::tax_table(int field) const {
  return valid_field(field) ? GetGeneralText(record, at(field, f::kTaxTable), f::kTaxTableSize) : std::string();
}

bool PayrollDefinitions::adds_to_gross(uint8_t which, int field) const {
  // Field 1 answers false because it is the amount GrossBy starts from, not an addition to it.
  if (field < 2 || field > payroll::kFieldCount) return false;
  // A `which` other than kFederalGross reads the state flag.
  const int offset = which == kFederalGross ? payroll::FederalGross(field) : payroll::StateGross(field);
  return record[offset] != 0;
}

std::string PayrollDefinitions::cash_account() const {
  return GetGeneralText(record, payroll::kCashAccount, general::kAccountSize);
}

bool PayrollDefinitions::multiple_cash() const { return record[payroll::kMultipleCash] != 0; }

bool ReadPayrollDefinitions(PayrollDefinitions* definitions) {
  return ReadModuleDefaults(definitions->record, static_cast<uint16_t>(GeneralModule::kPayroll));
}

// Amounts keep their stored sign, so a flagged deduction lowers the gross: field 1 at 1000.00, a
// flagged field 2 at -50.00 and an unflagged field 3 at 20.00 give 950.00. The sum is rounded
// once, after the last field.
double GrossBy(const PayrollDefinitions& definitions, uint8_t which, const PayrollAmountSet& amounts) {
  double gross = amounts.amount(1);
  for (int field = 2; field <= payroll::kFieldCount; ++field) {
    if (definitions.adds_to_gross(which, field)) gross += amounts.amount(field);
  }
  return RoundToCents(gross);
}

}  // namespace zan
