// The payroll field definitions the payroll tests, scenarios and benchmarks share: Gross,
// FICA (FICA EE), FIT, SIT (CASIT) and SDI (CASDI) on the check, and FICA ER, FUTA and SUI
// (CASUI) as memo fields; fields 9 and 10 unused. No field adds to a gross.
#pragma once
#include <string>

#include "payroll/payroll_calc.h"

namespace zan::testing {

struct FieldDefinition {
  int field;
  std::string description;
  std::string account;
  std::string tax_table;  // empty: not calculated
  bool memo = false;
};

void DefineField(PayrollDefinitions& definitions, const FieldDefinition& definition);
[[nodiscard]] PayrollDefinitions SamplePayrollDefinitions();

// The default tables of a new company in key order (as TAXTABLE.DAT holds them).
[[nodiscard]] TaxTableSet DefaultTaxTableSet();

}  // namespace zan::testing
