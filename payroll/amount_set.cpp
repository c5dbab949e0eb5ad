// The payroll amount set: its stored form and its additions.
#include "payroll/amount_set.h"

#include <algorithm>

#include "foundation/amounts.h"

namespace zan {

namespace {

namespace s = payroll_set;

// The sum is formed in 32 bits, where two 16-bit values cannot overflow, and then capped: 65000
// and 1000 give 66000, which is stored as 65535.
uint16_t add_counter(uint16_t a, uint16_t b) {
  const uint32_t sum = uint32_t{a} + b;
  return static_cast<uint16_t>(std::min<uint32_t>(sum, 0xFFFF));
}

bool valid_quarter(int quarter) { return quarter >= 1 && quarter <= employee_record::kQuarters; }

}  // namespace

double PayrollAmountSet::amount(int field) const {
  if (field < 1 || field > kPayrollFieldCount) return 0;
  return amounts[field - 1];
}

void PayrollAmountSet::set_amount(int field, double value) {
  if (field < 1 || field > kPayrollFieldCount) return;
  amounts[field - 1] = value;
}

// Each value is read at its own offset, so the layout of the struct in memory need not match the
// stored form. No length is checked: the caller must supply the whole stored set.
PayrollAmountSet LoadAmountSet(const uint8_t* bytes) {
  PayrollAmountSet set;
  for (int i = 0; i < kPayrollFieldCount; ++i) set.amounts[i] = LoadAmount(bytes + s::kAmounts + 8 * i);
  set.weeks = GetLe16(bytes + s::kWeeks);
  set.regular_hours = GetLe16(bytes + s::kRegularHours);
  set.overtime_hours = GetLe16(bytes + s::kOvertimeHours);
  set.special_hours = GetLe16(bytes + s::kSpecialHours);
  return set;
}

// Must stay the mirror of LoadAmountSet: AddCheckToQuarter loads a set, adds and stores it again,
// so a value left out here would silently keep its old bytes in the record.
void StoreAmountSet(const PayrollAmountSet& set, uint8_t* bytes) {
  for (int i = 0; i < kPayrollFieldCount; ++i) StoreAmount(set.amounts[i], bytes + s::kAmounts + 8 * i);
  PutLe16(bytes + s::kWeeks, set.weeks);
  PutLe16(bytes + s::kRegularHours, set.regular_hours);
  PutLe16(bytes + s::kOvertimeHours, set.overtime_hours);
  PutLe16(bytes + s::kSpecialHours, set.special_hours);
}

void AddAmountSet(PayrollAmountSet& sum, const PayrollAmountSet& addend) {
  for (int i = 0; i < kPayrollFieldCount; ++i) sum.amounts[i] += addend.amounts[i];
  sum.weeks = add_counter(sum.weeks, addend.weeks);
  sum.regular_hours = add_counter(sum.regular_hours, addend.regular_hours);
  sum.overtime_hours = add_counter(sum.overtime_hours, addend.overtime_hours);
  sum.special_hours = add_counter(sum.special_hours, addend.special_hours);
}

PayrollAmountSet QuarterHistory(const EmployeeRecord& record, int quarter) {
  // Tested before the offset is formed: quarter 0 would point one set below the histories and
  // quarter 5 one set past the fourth.
  if (!valid_quarter(quarter)) return {};
  return LoadAmountSet(record.data() + QuarterHistoryOffset(quarter));
}

void SetQuarterHistory(EmployeeRecord& record, int quarter, const PayrollAmountSet& set) {
  if (!valid_quarter(quarter)) return;
  StoreAmountSet(set, record.data() + QuarterHistoryOffset(quarter));
}

PayrollAmountSet SumQuarters(const EmployeeRecord& record, int quarter) {
  PayrollAmountSet sum;
  // Quarter 7 is cut to 4, while 0 or a negative quarter stays below 1, so the loop does not run
  // and the sum stays empty.
  const int last = std::min(quarter, employee_record::kQuarters);
  for (int q = 1; q <= last; ++q) AddAmountSet(sum, QuarterHistory(record, q));
  return sum;
}

bool AddCheckToQuarter(EmployeeRecord& record, int quarter, const PayrollAmountSet& check) {
  // SetQuarterHistory ignores a bad quarter without a word, so without this test the caller would
  // be told that a check was added when nothing changed. The 0 that CheckQuarter gives for an
  // impossible month ends here.
  if (!valid_quarter(quarter)) return false;
  PayrollAmountSet history = QuarterHistory(record, quarter);
  AddAmountSet(history, check);
  SetQuarterHistory(record, quarter, history);
  return true;
}

}  // namespace zan
