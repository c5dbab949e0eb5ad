// The amounts of one pay check as a payroll amount set, built from its payroll journal
// entry: the one routine the payroll calculation (a check's current amounts) and posting
// (the check added into the employee's quarter) both use.
//
// Every line adds both of its values (the amount and the second value, such as hours) to
// the amount of its payroll field; a line whose field is outside 1..10 adds nothing. The
// weeks are the entry's; the regular, overtime and special hours are the entry's hours
// each rounded to a whole number (value + 0.5, truncated; negative or huge values stop at
// 0 and 65535).
#pragma once
#include "journal/journal_records.h"
#include "payroll/amount_set.h"

namespace zan {

[[nodiscard]] PayrollAmountSet CheckAmountSet(const JournalEntry& entry);

// The calendar quarter (1..4) of a check dated in `month` (1..12); 0 for another month.
[[nodiscard]] int CheckQuarter(int month);

}  // namespace zan
