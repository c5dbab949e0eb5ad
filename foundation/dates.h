// Dates: the stored value, its order, validity, day numbers and calendar stepping.
//
// A date is stored in records as 4 bytes:
//
//   offset  size  meaning
//   ------  ----  ------------------------------------------
//        0     1  day of month, 1..31
//        1     1  month, 1..12
//        2     2  year, full (e.g. 1989), unsigned, little-endian
//
// Read as one little-endian 32-bit number the bytes sort chronologically; the all-zero
// value means "no date". A date is valid when its month is 1..12, its day lies within that
// month and its year is 1980..2099. Day numbers count every fourth year as a leap year;
// that is right from 1901 to 2099, so dates from 2100 on are refused rather than counted
// wrong.
//
// Day numbers count days with 1 January 1901 = 1; they exist for every calendar date from
// 1 January 1901 to 31 December 2099 (also before 1980, so that old dates can be counted).
#pragma once
#include <cstdint>

namespace zan {

struct Date {
  uint8_t day = 0;
  uint8_t month = 0;
  uint16_t year = 0;

  friend bool operator==(const Date&, const Date&) = default;
};

constexpr int kDateSize = 4;
static_assert(sizeof(Date) == kDateSize);

constexpr uint16_t kFirstValidYear = 1980;
constexpr uint16_t kLastValidYear = 2099;
constexpr uint16_t kFirstCalendarYear = 1901;

// Make date (month, day, year).
constexpr Date MakeDate(int month, int day, int year) {
  return Date{static_cast<uint8_t>(day), static_cast<uint8_t>(month),
              static_cast<uint16_t>(year)};
}

// The stored 4 bytes, and the date they hold.
void StoreDate(Date date, uint8_t* bytes);
[[nodiscard]] Date LoadDate(const uint8_t* bytes);

// The stored bytes as one little-endian number: its order is the order of the dates.
constexpr uint32_t DateKey(Date date) {
  return static_cast<uint32_t>(date.day) | (static_cast<uint32_t>(date.month) << 8) |
         (static_cast<uint32_t>(date.year) << 16);
}

constexpr bool IsNoDate(Date date) { return DateKey(date) == 0; }

[[nodiscard]] bool IsLeapYear(int year);
// Days in `month` of `year`; 0 for a month outside 1..12.
[[nodiscard]] int DaysInMonth(int month, int year);

// Is valid: month 1..12, day within the month, year 1980..2099.
[[nodiscard]] bool IsValidDate(Date date);

// Compare: 1 when a is later, -1 when earlier, 0 when equal.
[[nodiscard]] int CompareDates(Date a, Date b);

// Day number: 1 January 1901 = 1; 0 for a date outside the calendar (a month or day out of
// range, a year before 1901 or after 2099).
[[nodiscard]] int32_t DayNumber(Date date);
// Date of day number: n <= 0 gives 1 January 1901; beyond 31 December 2099 the zero value.
[[nodiscard]] Date DateOfDayNumber(int32_t n);
// Weekday of a day number: 0 Sunday .. 6 Saturday (1 January 1901 was a Tuesday).
[[nodiscard]] int Weekday(int32_t day_number);
// The date `days` days later (earlier for a negative count), by day numbers.
[[nodiscard]] Date AddDays(Date date, int32_t days);

// Stepping. A date whose month is outside 1..12 is answered unchanged.
// Next day: the last day of a month steps into the next month (December into January).
[[nodiscard]] Date NextDay(Date date);
// Next month: the last day of a month goes to the last day of the next month; any other
// day is kept, but never beyond the next month's end (30 January -> 28 February).
[[nodiscard]] Date NextMonth(Date date);
// Next year: 28 and 29 February go to the last day of February of the next year.
[[nodiscard]] Date NextYear(Date date);

// End of month: the last day of the date's month.
[[nodiscard]] Date EndOfMonth(Date date);

// End of quarter: the last day of the quarter's last month (March, June, September,
// December), with the quarter 1..4.
struct QuarterEnd {
  Date date;
  int quarter = 0;
};
[[nodiscard]] QuarterEnd EndOfQuarter(Date date);

}  // namespace zan
