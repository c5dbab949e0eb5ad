// Every day from 1 January 1980 to 31 December 2099 against the standard library's
// proleptic Gregorian calendar, which agrees with the four-year leap rule in that range.
#include <gtest/gtest.h>

#include <chrono>

#include "foundation/dates.h"

namespace zan {
namespace {

namespace chr = std::chrono;

Date to_date(const chr::year_month_day& ymd) {
  return MakeDate(static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(ymd.year()));
}

// Does not check its input: fields such as month 13 pass through, and ok() on the result tells
// whether the day exists.
chr::year_month_day to_ymd(Date date) {
  return chr::year{date.year} / chr::month{date.month} / chr::day{date.day};
}

chr::year_month_day last_of(chr::year_month_day ymd) {
  return chr::year_month_day{ymd.year() / ymd.month() / chr::last};
}

// Month and year steps as the system defines them, written with the standard calendar.
chr::year_month_day expected_next_month(chr::year_month_day ymd) {
  // Steps from day 1, which every month has. Adding a month to 31 January directly would give 31
  // February.
  chr::year_month_day next = ymd.year() / ymd.month() / chr::day{1} + chr::months{1};
  const chr::year_month_day next_last = last_of(next);
  // The last day of a month leads to the last day of the next, so 28 February 1989 becomes 31
  // March. A day the next month lacks is cut back: 30 January 1989 becomes 28 February.
  if (ymd == last_of(ymd) || ymd.day() > next_last.day()) return next_last;
  return next.year() / next.month() / ymd.day();
}

chr::year_month_day expected_next_year(chr::year_month_day ymd) {
  const chr::year year = ymd.year() + chr::years{1};
  // 28 and 29 February both lead to the end of February: 28 February 1987 becomes 29 February
  // 1988, and that becomes 28 February 1989.
  if (ymd.month() == chr::February && ymd.day() >= chr::day{28}) {
    return last_of(year / chr::February / chr::day{1});
  }
  return year / ymd.month() / ymd.day();
}

TEST(CalendarDifferential, EveryDayFrom1980To2099) {
  // Day number 1 is 1 January 1901, hence the + 1 on the difference below.
  const chr::sys_days epoch = chr::sys_days{chr::year{1901} / chr::January / chr::day{1}};
  const chr::sys_days first = chr::sys_days{chr::year{1980} / chr::January / chr::day{1}};
  const chr::sys_days last = chr::sys_days{chr::year{2099} / chr::December / chr::day{31}};
  int days = 0;
  for (chr::sys_days day = first; day <= last; day += chr::days{1}, ++days) {
    const chr::year_month_day ymd{day};
    const Date date = to_date(ymd);
    const int32_t n = DayNumber(date);
    ASSERT_TRUE(IsValidDate(date)) << static_cast<int>(ymd.year());
    ASSERT_EQ(n, (day - epoch).count() + 1) << static_cast<int>(ymd.year());
    ASSERT_EQ(DateOfDayNumber(n), date) << n;
    // Both sides count weekdays from Sunday as 0.
    ASSERT_EQ(Weekday(n), static_cast<int>(chr::weekday{day}.c_encoding())) << n;
    ASSERT_EQ(NextDay(date), to_date(chr::year_month_day{day + chr::days{1}})) << n;
    ASSERT_EQ(NextMonth(date), to_date(expected_next_month(ymd))) << n;
    ASSERT_EQ(NextYear(date), to_date(expected_next_year(ymd))) << n;
    ASSERT_EQ(EndOfMonth(date), to_date(last_of(ymd))) << n;
    // The first day is left out, as its predecessor lies before the supported range.
    if (day > first) {
      ASSERT_EQ(CompareDates(date, to_date(chr::year_month_day{day - chr::days{1}})), 1);
    }
  }
  // 120 years of 365 days make 43800, and the 30 leap years from 1980 to 2096 add one day each.
  EXPECT_EQ(days, 43830);
}

// Validity agrees with the standard calendar for every day field 0..31 of every month.
TEST(CalendarDifferential, ValidityOfEveryDayField) {
  // Two years on either side of the range are tried, with months 0 and 13 and days 0 and 32 as
  // values just outside the calendar.
  for (int year = 1978; year <= 2101; ++year) {
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 32; ++day) {
        const Date date = MakeDate(month, day, year);
        const bool in_range = year >= 1980 && year <= 2099;
        ASSERT_EQ(IsValidDate(date), in_range && to_ymd(date).ok())
            << month << "/" << day << "/" << year;
      }
    }
  }
}

}  // namespace
}  // namespace zan
