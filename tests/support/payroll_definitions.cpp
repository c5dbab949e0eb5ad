/*
 * Builds payroll definitions and tax tables in memory, without touching data files. Each
 * definition is written into one shared general record at the offset of its field number, so
 * defining a field again replaces it.
 */
#include "tests/support/payroll_definitions.h"

#include <algorithm>

namespace zan::testing {

void DefineField(PayrollDefinitions& definitions, const FieldDefinition& d) {
  GeneralRecord& r = definitions.record;
  PutGeneralWord(r, general::kModule, static_cast<uint16_t>(GeneralModule::kPayroll));
  const int at = payroll::Field(d.field);
  PutGeneralText(r, at + payroll::field::kDescription, payroll::field::kDescriptionSize, d.description);
  PutGeneralText(r, at + payroll::field::kAccount, general::kAccountSize, d.account);
  PutGeneralText(r, at + payroll::field::kTaxTable, payroll::field::kTaxTableSize, d.tax_table);
  r[at + payroll::field::kMemo] = d.memo ? 1 : 0;
  // The calculated flag follows from the tax table name: Gross with an empty name gets 0, FICA
  // with "FICA EE" gets 1.
  r[at + payroll::field::kCalculated] = d.tax_table.empty() ? 0 : 1;
}

PayrollDefinitions SamplePayrollDefinitions() {
  PayrollDefinitions d;
  DefineField(d, {1, "Gross", "", ""});
  DefineField(d, {2, "FICA", "2310", "FICA EE"});
  DefineField(d, {3, "FIT", "2320", "FIT"});
  DefineField(d, {4, "SIT", "2330", "CASIT"});
  DefineField(d, {5, "SDI", "2340", "CASDI"});
  DefineField(d, {6, "FICA ER", "2350", "FICA ER", true});
  DefineField(d, {7, "FUTA", "2360", "FUTA", true});
  DefineField(d, {8, "SUI", "2370", "CASUI", true});
  return d;
}

TaxTableSet DefaultTaxTableSet() {
  TaxTableSet set;
  for (const TaxTableRecord& record : DefaultTaxTables()) set.tables.push_back(TaxTable{record});
  // The defaults are sorted by tax id here so that the set does not depend on the order in which
  // DefaultTaxTables lists them.
  std::sort(set.tables.begin(), set.tables.end(),
            [](const TaxTable& a, const TaxTable& b) { return a.tax_id() < b.tax_id(); });
  return set;
}

}  // namespace zan::testing
