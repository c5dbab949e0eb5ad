// The payroll amount set: the shape of one check's amounts, of each quarter of an
// employee's history and of year-to-date sums. The 88-byte stored form is the table
// "Payroll amount set" of payroll/prfiler.h (ten doubles, then four 16-bit counters).
//
// Sign convention: the gross and additions are positive, every calculated deduction is
// stored negated, so that a check's net pay is the sum of its non-memo fields.
#pragma once
#include <array>
#include <cstdint>

#include "payroll/prfiler.h"

namespace zan {

constexpr int kPayrollFieldCount = payroll_set::kFieldCount;  // fields 1..10, 1 the gross

struct PayrollAmountSet {
  std::array<double, kPayrollFieldCount> amounts{};  // amounts[f - 1] is payroll field f
  uint16_t weeks = 0;
  uint16_t regular_hours = 0;
  uint16_t overtime_hours = 0;
  uint16_t special_hours = 0;

  // Payroll field f (1..10); a field outside 1..10 reads 0 and is never written.
  [[nodiscard]] double amount(int field) const;
  void set_amount(int field, double value);

  bool operator==(const PayrollAmountSet&) const = default;
};

// The stored form at `bytes` (88 bytes), and back.
[[nodiscard]] PayrollAmountSet LoadAmountSet(const uint8_t* bytes);
void StoreAmountSet(const PayrollAmountSet& set, uint8_t* bytes);

// Adds `addend` into `sum`: the ten amounts, and the four counters, which stop at 65535
// rather than wrap (a wrapped counter would show a year's hours as a handful).
void AddAmountSet(PayrollAmountSet& sum, const PayrollAmountSet& addend);

// The year to date through quarter q: the sum of the record's quarter histories 1..q
// (below 1 nothing, above 4 all four).
[[nodiscard]] PayrollAmountSet SumQuarters(const EmployeeRecord& record, int quarter);

// Posting one check: adds `check` into the record's history of quarter q (1..4; false,
// and the record unchanged, for any other quarter).
[[nodiscard]] bool AddCheckToQuarter(EmployeeRecord& record, int quarter,
                                     const PayrollAmountSet& check);

// The stored history of quarter q (1..4) of a record (an empty set for any other q),
// and its replacement (no change for any other q).
[[nodiscard]] PayrollAmountSet QuarterHistory(const EmployeeRecord& record, int quarter);
void SetQuarterHistory(EmployeeRecord& record, int quarter, const PayrollAmountSet& set);

// The offset of quarter q's history (1..4) in the employee record.
constexpr int QuarterHistoryOffset(int quarter) {
  return employee_record::kHistory + (quarter - 1) * payroll_set::kSize;
}

}  // namespace zan
