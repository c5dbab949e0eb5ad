/*
 * Pins down the date value itself: its stored bytes, order, validity, day number and the steps
 * from one date to another. Two ranges are at work: day numbers count from 1901, while IsValidDate
 * accepts 1980 to 2099. An impossible date is answered with 0, an empty date or the unchanged
 * argument, and the tests fix which answer belongs to which function. The last test reads the
 * system clock; the others depend on their arguments alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "foundation/dates.h"
#include "foundation/today.h"
#include "platform/dos/dos.h"

namespace zan {
namespace {

TEST(DateValue, StoredBytesAreDayMonthYearLittleEndian) {
  std::array<uint8_t, kDateSize> bytes{};
  StoreDate(MakeDate(12, 31, 1989), bytes.data());
  // 31 is 0x1F, 12 is 0x0C and 1989 is 0x07C5, stored low byte first. DateKey is these four bytes
  // read as one little-endian number, with the year on top, so comparing keys orders dates by the
  // calendar.
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x1F, 0x0C, 0xC5, 0x07}));
  EXPECT_EQ(LoadDate(bytes.data()), MakeDate(12, 31, 1989));
  EXPECT_EQ(DateKey(MakeDate(12, 31, 1989)), 0x07C50C1Fu);
}

TEST(DateValue, CompareFollowsTheCalendar) {
  struct Case {
    Date a, b;
    int expected;
  };
  // 1 February against 31 January shows that the month outweighs the day. The result is exactly
  // -1, 0 or 1, and the empty date comes before a real one.
  const Case cases[] = {
      {MakeDate(1, 1, 1990), MakeDate(12, 31, 1989), 1},
      {MakeDate(12, 31, 1989), MakeDate(1, 1, 1990), -1},
      {MakeDate(2, 1, 1989), MakeDate(1, 31, 1989), 1},
      {MakeDate(3, 15, 2001), MakeDate(3, 15, 2001), 0},
      {Date{}, MakeDate(1, 1, 1980), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareDates(c.a, c.b), c.expected)
        << int(c.a.month) << "/" << int(c.a.day) << "/" << c.a.year;
  }
}

TEST(DateValue, Validity) {
  struct Case {
    Date date;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it. The range is tested on both sides of its ends, as
  // with 31 December 1979 and 1 January 1980.
  const Case cases[] = {
      {MakeDate(2, 29, 1988), true},   {MakeDate(2, 29, 1989), false},
      {MakeDate(2, 29, 2000), true},   {MakeDate(2, 28, 1989), true},
      {MakeDate(12, 31, 1979), false}, {MakeDate(1, 1, 1979), false},
      {MakeDate(1, 1, 1980), true},    {MakeDate(12, 31, 2099), true},
      {MakeDate(1, 1, 2100), false},   {MakeDate(2, 29, 2096), true},
      {MakeDate(4, 30, 1990), true},   {MakeDate(4, 31, 1990), false},
      {MakeDate(1, 32, 1990), false},  {MakeDate(1, 0, 1990), false},
      {MakeDate(0, 1, 1990), false},   {MakeDate(13, 1, 1990), false},
      {Date{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDate(c.date), c.valid)
        << int(c.date.month) << "/" << int(c.date.day) << "/" << c.date.year;
  }
}

TEST(DayNumbers, CountFromFirstJanuary1901) {
  EXPECT_EQ(DayNumber(MakeDate(1, 1, 1901)), 1);
  EXPECT_EQ(Weekday(1), 2);  // a Tuesday
  EXPECT_EQ(DayNumber(MakeDate(12, 31, 1901)), 365);
  // 1904 is a leap year: 1 March comes two days after 28 February.
  EXPECT_EQ(DayNumber(MakeDate(3, 1, 1904)) - DayNumber(MakeDate(2, 28, 1904)), 2);
  // Three common years, January, a leap February and one day: 1095 + 31 + 29 + 1 = 1156.
  EXPECT_EQ(DayNumber(MakeDate(3, 1, 1904)), 3 * 365 + 31 + 29 + 1);
  EXPECT_EQ(DateOfDayNumber(DayNumber(MakeDate(2, 29, 1904))), MakeDate(2, 29, 1904));
  EXPECT_EQ(DateOfDayNumber(DayNumber(MakeDate(12, 31, 1904))), MakeDate(12, 31, 1904));
}

TEST(DayNumbers, OutsideTheCalendar) {
  EXPECT_EQ(DayNumber(Date{}), 0);
  EXPECT_EQ(DayNumber(MakeDate(2, 30, 1990)), 0);
  EXPECT_EQ(DayNumber(MakeDate(13, 1, 1990)), 0);
  EXPECT_EQ(DayNumber(MakeDate(12, 31, 1900)), 0);
  EXPECT_EQ(DayNumber(MakeDate(1, 1, 2100)), 0);
  // The way back is not symmetrical: 0 and below give the first day of the calendar, numbers past
  // the end give the empty date. An invalid date sent through both functions therefore comes out
  // as 1 January 1901.
  EXPECT_EQ(DateOfDayNumber(0), MakeDate(1, 1, 1901));
  EXPECT_EQ(DateOfDayNumber(-5), MakeDate(1, 1, 1901));
  // The last number is 199 * 365 + 49 = 72684, too large for sixteen bits.
  const int32_t last = DayNumber(MakeDate(12, 31, 2099));
  EXPECT_EQ(DateOfDayNumber(last), MakeDate(12, 31, 2099));
  EXPECT_EQ(DateOfDayNumber(last + 1), Date{});
  EXPECT_EQ(DateOfDayNumber(INT32_MAX), Date{});
}

TEST(DateStepping, NextDayMonthYear) {
  struct Case {
    Date (*step)(Date);
    const char* name;
    Date from, to;
  };
  // The last day of a month steps to a last day: 28 February 1989 gives 31 March, but in the leap
  // year 1988 the 28th is not the last and gives 28 March. Other days keep their number, cut to
  // the length of the target month, so 30 January 1988 gives 29 February.
  const Case cases[] = {
      {NextDay, "day", MakeDate(1, 31, 1989), MakeDate(2, 1, 1989)},
      {NextDay, "day", MakeDate(2, 28, 1989), MakeDate(3, 1, 1989)},
      {NextDay, "day", MakeDate(2, 28, 1988), MakeDate(2, 29, 1988)},
      {NextDay, "day", MakeDate(12, 31, 1989), MakeDate(1, 1, 1990)},
      {NextDay, "day", MakeDate(6, 14, 1990), MakeDate(6, 15, 1990)},
      {NextMonth, "month", MakeDate(1, 31, 1989), MakeDate(2, 28, 1989)},
      {NextMonth, "month", MakeDate(1, 15, 1989), MakeDate(2, 15, 1989)},
      {NextMonth, "month", MakeDate(2, 28, 1989), MakeDate(3, 31, 1989)},
      {NextMonth, "month", MakeDate(2, 28, 1988), MakeDate(3, 28, 1988)},
      {NextMonth, "month", MakeDate(1, 30, 1988), MakeDate(2, 29, 1988)},  // kept in February
      {NextMonth, "month", MakeDate(4, 30, 1990), MakeDate(5, 31, 1990)},
      {NextMonth, "month", MakeDate(12, 31, 1989), MakeDate(1, 31, 1990)},
      {NextMonth, "month", MakeDate(12, 1, 1989), MakeDate(1, 1, 1990)},
      {NextYear, "year", MakeDate(2, 28, 1987), MakeDate(2, 29, 1988)},
      {NextYear, "year", MakeDate(2, 29, 1988), MakeDate(2, 28, 1989)},
      {NextYear, "year", MakeDate(2, 27, 1988), MakeDate(2, 27, 1989)},
      {NextYear, "year", MakeDate(12, 31, 1989), MakeDate(12, 31, 1990)},
      {EndOfMonth, "end of month", MakeDate(2, 3, 1988), MakeDate(2, 29, 1988)},
      {EndOfMonth, "end of month", MakeDate(2, 3, 1989), MakeDate(2, 28, 1989)},
      {EndOfMonth, "end of month", MakeDate(9, 30, 1989), MakeDate(9, 30, 1989)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.step(c.from), c.to) << c.name << " of " << int(c.from.month) << "/"
                                    << int(c.from.day) << "/" << c.from.year;
  }
}

TEST(DateStepping, EndOfQuarterAnswersTheQuarter) {
  struct Case {
    Date from, end;
    int quarter;
  };
  // The expected quarter is (month - 1) / 3 + 1 in whole numbers: May gives 4 / 3 + 1 = 2, which
  // ends in month 2 * 3 = 6.
  const Case cases[] = {
      {MakeDate(1, 1, 1989), MakeDate(3, 31, 1989), 1},
      {MakeDate(3, 31, 1989), MakeDate(3, 31, 1989), 1},
      {MakeDate(4, 1, 1989), MakeDate(6, 30, 1989), 2},
      {MakeDate(5, 15, 1989), MakeDate(6, 30, 1989), 2},
      {MakeDate(9, 2, 1989), MakeDate(9, 30, 1989), 3},
      {MakeDate(10, 1, 1989), MakeDate(12, 31, 1989), 4},
      {MakeDate(12, 31, 1989), MakeDate(12, 31, 1989), 4},
  };
  for (const Case& c : cases) {
    const QuarterEnd q = EndOfQuarter(c.from);
    EXPECT_EQ(q.date, c.end) << int(c.from.month) << "/" << int(c.from.day);
    EXPECT_EQ(q.quarter, c.quarter) << int(c.from.month) << "/" << int(c.from.day);
  }
}

TEST(DateStepping, DatesWithoutAMonthAreLeftAsTheyAre) {
  // Month 0 or 13 has no length to work with, so the steps return the date as given; quarter 0
  // tells a caller that there was none.
  const Date broken = MakeDate(0, 5, 1990);
  EXPECT_EQ(NextDay(broken), broken);
  EXPECT_EQ(NextMonth(broken), broken);
  EXPECT_EQ(NextYear(broken), broken);
  EXPECT_EQ(EndOfMonth(MakeDate(13, 5, 1990)), MakeDate(13, 5, 1990));
  EXPECT_EQ(EndOfQuarter(broken).quarter, 0);
}

TEST(DateStepping, AddDaysCountsBackAndForth) {
  EXPECT_EQ(AddDays(MakeDate(3, 1, 1988), -1), MakeDate(2, 29, 1988));
  EXPECT_EQ(AddDays(MakeDate(12, 31, 1989), 30), MakeDate(1, 30, 1990));
  EXPECT_EQ(AddDays(MakeDate(5, 15, 1990), 0), MakeDate(5, 15, 1990));
}

TEST(Today, IsTheSystemDate) {
  const dos::DosDate before = dos::GetDate();
  const Date today = Today();
  const dos::DosDate after = dos::GetDate();
  EXPECT_TRUE(IsValidDate(today));
  // Around midnight the clock may move on between the calls.
  EXPECT_TRUE(today == MakeDate(before.month, before.day, before.year) ||
              today == MakeDate(after.month, after.day, after.year));
}

}  // namespace
}  // namespace zan
