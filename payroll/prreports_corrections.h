// The correcting entries of the Exception report: one payroll entry per employee whose
// withholding of the field to check differs from its calculation by more than half a
// cent, booked against the adjust-to field.
//
// The entries are gathered while the report walks the employees and booked after the
// walk, all of them and the journal counters as one unit: a cancel books none, and a
// failure part-way leaves neither entries the counters miss nor counters without their
// entries. While the payroll journal holds unposted entries nothing is booked (the
// corrections of an earlier run would be booked a second time).
#pragma once
#include <string>
#include <vector>

#include "journal/journal_records.h"
#include "payroll/payroll_calc.h"

namespace zan::prreports {

struct Correction {
  std::string employee_id;
  std::string employee_name;
  double over_under = 0;  // the employee's total, rounded to cents
};

// The entry of one correction, in the current period of `ledger` (dated its last day),
// sequence 0 (the insert gives it the next free number).
[[nodiscard]] JournalEntry CorrectionEntry(const PayrollDefinitions& definitions, const GeneralRecord& ledger,
                                           const Correction& correction, int check_field, int adjust_field);

// Books `corrections` as one unit and says what came of it: 3909 (unposted payroll
// entries, none booked), 3910 (none needed), 3911 (the number booked); a failure has been
// shown where it happened and nothing is booked. Answers the number booked.
int BookCorrections(const PayrollDefinitions& definitions, const std::vector<Correction>& corrections,
                    int check_field, int adjust_field);

}  // namespace zan::prreports
