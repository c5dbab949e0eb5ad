/*
 * Does calendar arithmetic on plain Date values in two ways. DayNumber and DateOfDayNumber map
 * between dates and a running count of days, and AddDays goes through both. The Next and End
 * functions work on the fields instead, with DaysInMonth giving the lengths; they test the month
 * but not the year, so a step past 2099 yields a date that IsValidDate refuses.
 */
#include "foundation/dates.h"

namespace zan {

namespace {

constexpr int kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysPerFourYears = 1461;

bool month_in_range(int month) { return month >= 1 && month <= 12; }

// The day number of a calendar date, without the range checks.
int32_t count_days(int day, int month, int year) {
  const int32_t y = year - kFirstCalendarYear;
  // The month must be 1..12, as it indexes the table. y / 4 counts the leap years already over,
  // and the next line adds this year's leap day: 1 March 1904 has y = 3 and gives 1 + 59 + 1095 +
  // 0, plus 1, so 1156.
  int32_t n = day + kDaysBeforeMonth[month - 1] + 365 * y + y / 4;
  if (month > 2 && IsLeapYear(year)) ++n;
  return n;
}

const int32_t kLastDayNumber = count_days(31, 12, kLastValidYear);

}  // namespace

void StoreDate(Date date, uint8_t* bytes) {
  // Written byte by byte, so the stored layout does not depend on the machine's byte order.
  bytes[0] = date.day;
  bytes[1] = date.month;
  bytes[2] = static_cast<uint8_t>(date.year & 0xFF);
  bytes[3] = static_cast<uint8_t>(date.year >> 8);
}

Date LoadDate(const uint8_t* bytes) {
  return Date{bytes[0], bytes[1], static_cast<uint16_t>(bytes[2] | (bytes[3] << 8))};
}

// Within the valid years this is the four-year rule that the day numbers count with; the
// century rule only keeps the month lengths of later years right.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int month, int year) {
  if (!month_in_range(month)) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDaysPerMonth[month - 1];
}

bool IsValidDate(Date date) {
  return month_in_range(date.month) && date.day >= 1 &&
         date.day <= DaysInMonth(date.month, date.year) && date.year >= kFirstValidYear &&
         date.year <= kLastValidYear;
}

int CompareDates(Date a, Date b) {
  const uint32_t ka = DateKey(a);
  const uint32_t kb = DateKey(b);
  return ka > kb ? 1 : (ka < kb ? -1 : 0);
}

int32_t DayNumber(Date date) {
  if (!month_in_range(date.month) || date.day < 1 ||
      date.day > DaysInMonth(date.month, date.year) || date.year < kFirstCalendarYear ||
      date.year > kLastValidYear) {
    return 0;
  }
  return count_days(date.day, date.month, date.year);
}

Date DateOfDayNumber(int32_t n) {
  if (n <= 0) return MakeDate(1, 1, kFirstCalendarYear);
  if (n > kLastDayNumber) return Date{};
  // c whole years have passed since 1 January 1901; day d is the last day of year 1900 + c.
  const int32_t c = (4 * n) / kDaysPerFourYears;
  const int32_t d = 365 * c + c / 4;
  // 31 December of a leap year already divides into the next c: n = 1461 gives c = 4 and d = 1461,
  // so e would be 0 below.
  if (n == d) return MakeDate(12, 31, 1900 + c);
  const int year = kFirstCalendarYear + c;
  int32_t e = n - d;
  int month = 1;
  while (month < 12 && e > DaysInMonth(month, year)) {
    e -= DaysInMonth(month, year);
    ++month;
  }
  return MakeDate(month, e, year);
}

// The second remainder keeps the result in 0..6 when the day number is negative.
int Weekday(int32_t day_number) { return ((day_number + 1) % 7 + 7) % 7; }

// A date outside the calendar counts as 0 here, so adding 5 gives 5 January 1901.
Date AddDays(Date date, int32_t days) { return DateOfDayNumber(DayNumber(date) + days); }

Date NextDay(Date date) {
  if (!month_in_range(date.month)) return date;
  if (date.day >= DaysInMonth(date.month, date.year)) {
    if (date.month == 12) return MakeDate(1, 1, date.year + 1);
    return MakeDate(date.month + 1, 1, date.year);
  }
  return MakeDate(date.month, date.day + 1, date.year);
}

Date NextMonth(Date date) {
  if (!month_in_range(date.month)) return date;
  // Noted before the month changes: 28 February 1989 goes to 31 March, not to 28 March.
  const bool last_day = date.day >= DaysInMonth(date.month, date.year);
  const int month = date.month == 12 ? 1 : date.month + 1;
  const int year = date.month == 12 ? date.year + 1 : date.year;
  const int length = DaysInMonth(month, year);
  const int day = last_day || date.day > length ? length : date.day;
  return MakeDate(month, day, year);
}

Date NextYear(Date date) {
  if (!month_in_range(date.month)) return date;
  const int year = date.year + 1;
  // 28 February 1987 gives 29 February 1988.
  if (date.month == 2 && date.day >= 28) return MakeDate(2, DaysInMonth(2, year), year);
  return MakeDate(date.month, date.day, year);
}

Date EndOfMonth(Date date) {
  if (!month_in_range(date.month)) return date;
  return MakeDate(date.month, DaysInMonth(date.month, date.year), date.year);
}

QuarterEnd EndOfQuarter(Date date) {
  if (!month_in_range(date.month)) return QuarterEnd{date, 0};
  const int quarter = (date.month - 1) / 3 + 1;
  const int month = quarter * 3;
  return QuarterEnd{MakeDate(month, DaysInMonth(month, date.year), date.year), quarter};
}

}  // namespace zan
