// The rows of the period dates dialog: generation, soundness, list lines, and the tables
// of the general-ledger record they are read from and stored into.
#include <cstdio>

#include "company/periods_internal.h"
#include "foundation/date_text.h"

namespace zan::dateops {

bool RowIsSound(const PeriodRow& row) {
  // The comparison is strict, so a period of a single day is not sound. Neighbouring rows are not
  // compared here.
  return IsValidDate(row.first) && IsValidDate(row.last) &&
         DateKey(row.first) < DateKey(row.last);
}

int FirstUnsoundRow(const PeriodRows& rows, int n) {
  for (int i = 0; i < n && i < kMaxPeriodsInYear; ++i) {
    if (!RowIsSound(rows[i])) return i;
  }
  return -1;
}

bool RowsAreInitialTable(const PeriodRows& rows) {
  // Only the first date of row 0 decides; a table starting on 1 January 1987 counts as initial
  // whatever its later rows hold.
  return !IsValidDate(rows[0].first) || rows[0].first == kGenerationStart;
}

void GenerateRows(PeriodRows& rows, int from, int n) {
  if (from < 0 || n < 1 || n > kMaxPeriodsInYear) return;
  // Integer division: 4 periods give 2 further months, 5 give 1, so five two-month rows cover only
  // ten months.
  const int extra_months = n < 12 ? 12 / n - 1 : 0;
  Date first = IsValidDate(rows[from].first) ? rows[from].first : kGenerationStart;
  for (int i = from; i < n; ++i) {
    // Stepping one day on first makes a row that starts on 31 January end with February; otherwise
    // it would end on its own first day and be unsound.
    Date reach = NextDay(first);
    for (int m = 0; m < extra_months; ++m) reach = NextMonth(reach);
    rows[i] = PeriodRow{first, EndOfMonth(reach)};
    first = NextDay(rows[i].last);
  }
}

PeriodRows RowsOfLedger(const GeneralRecord& ledger, int n) {
  PeriodRows rows{};
  for (int j = 1; j <= n && j <= kMaxPeriodsInYear; ++j) {
    rows[j - 1] = PeriodRow{PeriodFirstDate(ledger, kCurrentBroughtForward + j),
                            PeriodLastDate(ledger, kCurrentBroughtForward + j)};
  }
  return rows;
}

void StoreRows(GeneralRecord& ledger, const PeriodRows& rows, int n) {
  for (int j = 1; j <= kMaxPeriodsInYear; ++j) {
    // Periods beyond n are overwritten with zeros, so no dates of a longer table stay in the
    // record.
    const PeriodRow row = j <= n ? rows[j - 1] : PeriodRow{};
    SetPeriodDates(ledger, kCurrentBroughtForward + j, row.first, row.last);
  }
}

std::string PeriodRowText(int number, const PeriodRow& row, bool current) {
  constexpr int kLastDateColumn = 27;
  const char mark = current ? '*' : ' ';
  // One marker, two digits and four blanks take seven characters, and the terminator fills the
  // eighth.
  char head[8];
  std::snprintf(head, sizeof head, "%c%2d    ", mark, number);
  std::string line = head;
  line += mark;
  line += LongDateText(row.first);
  line.resize(kLastDateColumn - 1, ' ');
  line += mark;
  line += LongDateText(row.last);
  return line;
}

namespace {

Date year_earlier(Date date) {
  // An empty date stays empty; a year of 0 less one would wrap to 65535.
  if (IsNoDate(date)) return date;
  Date earlier = date;
  earlier.year = static_cast<uint16_t>(date.year - 1);
  if (earlier.month == 2) {
    // For example, 28 February 1989 becomes 29 February 1988, and 29 February 1988 becomes 28
    // February 1987.
    const bool divisible = earlier.year % 4 == 0;
    if (!divisible && earlier.day == 29) earlier.day = 28;
    else if (divisible && earlier.day == 28) earlier.day = 29;
  }
  return earlier;
}

}  // namespace

void DerivePriorYear(GeneralRecord& ledger, int n) {
  for (int j = 1; j <= kMaxPeriodsInYear; ++j) {
    // The current year is read from the record itself, so new rows must be stored before this
    // runs.
    const int p = kCurrentBroughtForward + j;
    if (j <= n) {
      SetPeriodDates(ledger, j, year_earlier(PeriodFirstDate(ledger, p)),
                     year_earlier(PeriodLastDate(ledger, p)));
    } else {
      SetPeriodDates(ledger, j, Date{}, Date{});
    }
  }
}

}  // namespace zan::dateops
