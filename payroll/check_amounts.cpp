// The amount set of a pay check (see check_amounts.h).
#include "payroll/check_amounts.h"

#include <algorithm>

namespace zan {

namespace {

uint16_t whole_hours(double hours) {
  const double rounded = hours + 0.5;
  // Written as a negated comparison so that a NaN also gives 0, since converting it to an integer
  // is undefined. 7.5 becomes 8.0 and gives 8, 7.25 becomes 7.75 and gives 7.
  if (!(rounded > 0)) return 0;
  return static_cast<uint16_t>(std::min(rounded, 65535.0));
}

}  // namespace

PayrollAmountSet CheckAmountSet(const JournalEntry& entry) {
  PayrollAmountSet set;
  // The count comes from the record, so it is capped at the most lines an entry can have.
  const int lines = std::min<int>(entry.line_count(), kMaxJournalLines);
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(entry.kind(), i);
    if (line == 0) break;
    const int field = GetLe16(entry.bytes.data() + line + journal_line::kPayrollField);
    if (field < 1 || field > kPayrollFieldCount) continue;
    // Several lines may name the same field, so each adds to what is there: lines of 300 and 50
    // for field 1 leave 350.
    set.set_amount(field, set.amount(field) + entry.amount_at(line + journal_line::kPayrollAmount) +
                              entry.amount_at(line + journal_line::kPayrollUnits));
  }
  set.weeks = GetLe16(entry.bytes.data() + journal::kPayrollWeeks);
  set.regular_hours = whole_hours(entry.amount_at(journal::kPayrollRegularHours));
  set.overtime_hours = whole_hours(entry.amount_at(journal::kPayrollOvertimeHours));
  set.special_hours = whole_hours(entry.amount_at(journal::kPayrollSpecialHours));
  return set;
}

// Integer division groups the months by three: month 3 gives 2 / 3 + 1 = 1, month 4 gives 3 / 3 +
// 1 = 2 and month 12 gives 11 / 3 + 1 = 4.
int CheckQuarter(int month) { return month >= 1 && month <= 12 ? (month - 1) / 3 + 1 : 0; }

}  // namespace zan
