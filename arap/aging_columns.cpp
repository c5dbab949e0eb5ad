/*
 * Turns one side's aging settings into four day limits, headings and cutoff dates, after which an
 * item finds its column by comparing dates alone. LoadAgingColumns runs once per report; ColumnOf
 * relies on the cutoffs it filled.
 */
#include "arap/aging_columns.h"

#include "foundation/messages.h"

namespace zan::arap {

namespace {

struct DefaultColumn {
  int days;
  const char* heading;  // "###": the days of the column before
};
constexpr DefaultColumn kByInvoiceDate[kAgeColumns] = {
    {30, "Current"}, {60, "Over ### Days"}, {90, "Over ### Days"}, {9999, "Over ### Days"}};
constexpr DefaultColumn kByDueDate[kAgeColumns] = {
    {0, "Current"}, {30, "Overdue"}, {60, "### Days Over"}, {9999, "### Days Over"}};

}  // namespace

AgingColumns LoadAgingColumns(const SideDescription& side, const GeneralRecord& defaults, Date date_of_report) {
  AgingColumns result;
  result.by_due_date = defaults[static_cast<size_t>(side.age_by)] != 0;
  const DefaultColumn* table = result.by_due_date ? kByDueDate : kByInvoiceDate;
  for (int c = 0; c < kAgeColumns; ++c) {
    AgeColumn& column = result.columns[static_cast<size_t>(c)];
    const int offset = general::kAgingColumnStride * c;
    column.days = GetGeneralWord(defaults, side.aging_days_1 + offset);
    if (column.days == 0) {
      column.days = table[c].days;
      column.heading = table[c].heading;
      // Columns fill in ascending order, so the days before are final here, stored or default: 45
      // stored for column 2 and 0 for column 3 give "Over 45 Days".
      PutNumber(column.heading, c == 0 ? 0 : result.columns[static_cast<size_t>(c - 1)].days);
    } else {
      column.heading = GetGeneralText(defaults, side.aging_heading_1 + offset, general::kHeadingSize - 2);
    }
    column.cutoff = AddDays(date_of_report, -column.days);
  }
  return result;
}

int ColumnOf(const AgingColumns& columns, Date aging_date) {
  // With limits 30, 60 and 90, an item 45 days old misses the first cutoff and gets 1; one exactly
  // 30 days old still gets 0.
  for (int c = 0; c < kAgeColumns; ++c) {
    if (CompareDates(columns.columns[static_cast<size_t>(c)].cutoff, aging_date) <= 0) return c;
  }
  return -1;
}

}  // namespace zan::arap
