// The four age columns of the aging reports: days and headings from the receivables or
// payables defaults, defaults for a column whose days are 0 there, and the cutoff dates.
//
// | Column | Age by invoice date           | Age by due date              |
// |--------|-------------------------------|------------------------------|
// | 1      | 30 days, "Current"            | 0 days, "Current"            |
// | 2      | 60 days, "Over ### Days"      | 30 days, "Overdue"           |
// | 3      | 90 days, "Over ### Days"      | 60 days, "### Days Over"     |
// | 4      | 9999 days, "Over ### Days"    | 9999 days, "### Days Over"   |
// A generated heading has "###" filled with the days of the column before it.
#pragma once
#include <array>
#include <string>

#include "arap/arap_side.h"

namespace zan::arap {

constexpr int kAgeColumns = 4;

struct AgeColumn {
  int days = 0;
  std::string heading;
  Date cutoff{};  // date of report minus the days
};

struct AgingColumns {
  bool by_due_date = false;
  std::array<AgeColumn, kAgeColumns> columns;
};

[[nodiscard]] AgingColumns LoadAgingColumns(const SideDescription& side, const GeneralRecord& defaults,
                                            Date date_of_report);

// The column (0..3) of an item aged from `aging_date`: the first whose cutoff is not
// after it. -1 for an item older than every cutoff (counted in the balance only).
[[nodiscard]] int ColumnOf(const AgingColumns& columns, Date aging_date);

}  // namespace zan::arap
