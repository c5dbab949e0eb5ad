/*
 * Checks how dates become text and are read back: the short, long and full styles, the forms a
 * user may type, the settings taken from profile values, and what an edit item shows on entering
 * and leaving. Tables of cases fix single forms under a DateSettings, which carries the separator
 * and the order of the parts; a later test sends each date from 1980 to 2099 through writing and
 * reading. Reading is kept apart from validity: text without a date gives an empty Date, yet
 * February 30 is read as typed.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/date_edit.h"
#include "foundation/date_settings.h"
#include "foundation/date_text.h"
#include "foundation/dates.h"

namespace zan {
namespace {

// Each name gives the order, then the separator. January 5, 1989 in short form is " 1/ 5/89" under
// kMdySlash, " 5. 1.89" under kDmyDot and "89- 1- 5" under kYmdDash.
constexpr DateSettings kMdyDash{'-', DateOrder::kMonthDayYear};
constexpr DateSettings kMdySlash{'/', DateOrder::kMonthDayYear};
constexpr DateSettings kDmyDot{'.', DateOrder::kDayMonthYear};
constexpr DateSettings kDmySlash{'/', DateOrder::kDayMonthYear};
constexpr DateSettings kYmdDash{'-', DateOrder::kYearMonthDay};
constexpr DateSettings kYmdDot{'.', DateOrder::kYearMonthDay};

TEST(MonthNames, ComeFromTheStringTable) {
  EXPECT_EQ(MonthName(1), "January");
  EXPECT_EQ(MonthName(5), "May");
  EXPECT_EQ(MonthName(9), "September");
  EXPECT_EQ(MonthName(12), "December");
  // Months count from 1, so 0 and 13 are the nearest numbers outside the table.
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthName(13), "");
}

// MakeDate takes month, day, year whatever the settings say. The short text pads a one-digit month
// or day with a blank but the year with a zero, which keeps it at 8 characters: February 29, 2000
// is "00. 2.29" year first.
TEST(DateTexts, LongFullAndShortInEachOrder) {
  struct Case {
    Date date;
    DateSettings settings;
    const char* long_text;
    const char* full_text;
    const char* short_text;
  };
  const Case cases[] = {
      {MakeDate(1, 1, 1989), kMdySlash, "Jan 1, 1989", "January 1, 1989", " 1/ 1/89"},
      {MakeDate(1, 5, 1989), kMdySlash, "Jan 5, 1989", "January 5, 1989", " 1/ 5/89"},
      {MakeDate(9, 30, 1989), kMdyDash, "Sep 30, 1989", "September 30, 1989", " 9-30-89"},
      {MakeDate(12, 31, 1999), kMdyDash, "Dec 31, 1999", "December 31, 1999", "12-31-99"},
      {MakeDate(1, 5, 1989), kDmyDot, "5 Jan 1989", "5 January 1989", " 5. 1.89"},
      {MakeDate(11, 23, 2005), kDmySlash, "23 Nov 2005", "23 November 2005", "23/11/05"},
      {MakeDate(1, 5, 1989), kYmdDash, "1989 Jan 5", "1989 January 5", "89- 1- 5"},
      {MakeDate(2, 29, 2000), kYmdDot, "2000 Feb 29", "2000 February 29", "00. 2.29"},
      {MakeDate(5, 7, 2079), kMdySlash, "May 7, 2079", "May 7, 2079", " 5/ 7/79"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LongDateText(c.date, c.settings), c.long_text);
    EXPECT_EQ(FullDateText(c.date, c.settings), c.full_text);
    EXPECT_EQ(ShortDateText(c.date, c.settings), c.short_text);
  }
}

TEST(DateTexts, InvalidDatesShowQuestionMarks) {
  // In turn: an empty date, February 29 in a year without one, the years just before and after the
  // range, and a month past 12.
  for (const Date date : {Date{}, MakeDate(2, 29, 1989), MakeDate(1, 1, 1979),
                          MakeDate(1, 1, 2100), MakeDate(13, 1, 1990)}) {
    EXPECT_EQ(LongDateText(date, kMdySlash), std::string(12, '?'));
    EXPECT_EQ(FullDateText(date, kDmyDot), std::string(18, '?'));
    EXPECT_EQ(ShortDateText(date, kYmdDash), std::string(8, '?'));
  }
}

// "Dec 31, 1999" is 3 + 1 + 3 + 1 + 4 = 12 characters and "September 30, 1999" is 9 + 1 + 3 + 1 +
// 4 = 18. A format change that lengthens a text must change the constants too.
TEST(DateTexts, LongestTextsFitTheirWidths) {
  EXPECT_EQ(LongDateText(MakeDate(12, 31, 1999), kMdySlash).size(), size_t{kLongDateLength});
  EXPECT_EQ(FullDateText(MakeDate(9, 30, 1999), kMdySlash).size(), size_t{kFullDateLength});
}

// Digits without separators are cut into pairs in the order of the settings: "123189" is 12, 31,
// 89 month first, "311289" is 31, 12, 89 day first. A year gets its century by value, not by its
// number of digits, so "079" becomes 2079 just as "79" does.
TEST(ReadShortDate, TypedForms) {
  struct Case {
    const char* typed;
    DateSettings settings;
    Date expected;
  };
  const Case cases[] = {
      {"12/31/89", kMdySlash, MakeDate(12, 31, 1989)},
      {"123189", kMdySlash, MakeDate(12, 31, 1989)},
      {"12 31 89", kMdySlash, MakeDate(12, 31, 1989)},
      {"12-31-89", kMdySlash, MakeDate(12, 31, 1989)},  // any non-digit separates
      {"1/5/05", kMdySlash, MakeDate(1, 5, 2005)},
      {" 1/ 5/89", kMdySlash, MakeDate(1, 5, 1989)},
      {"   1/5/89", kMdySlash, MakeDate(1, 5, 1989)},
      {"010589", kMdyDash, MakeDate(1, 5, 1989)},
      {"10589", kMdyDash, MakeDate(1, 5, 1989)},  // five characters: a 0 in front
      {"1/5/8", kMdyDash, MakeDate(1, 5, 2008)},
      {"12/31/1989", kMdySlash, MakeDate(12, 31, 1989)},  // a full year as written
      {"1/1/2080", kMdySlash, MakeDate(1, 1, 2080)},
      {"31.12.2099", kDmyDot, MakeDate(12, 31, 2099)},
      {"12/31/079", kMdySlash, MakeDate(12, 31, 2079)},
      // The pivot: below 80 is 2000 onward.
      {"1/1/79", kMdySlash, MakeDate(1, 1, 2079)},
      {"1/1/80", kMdySlash, MakeDate(1, 1, 1980)},
      {"1/1/99", kMdySlash, MakeDate(1, 1, 1999)},
      {"1/1/00", kMdySlash, MakeDate(1, 1, 2000)},
      // Day first and year first.
      {"5.1.89", kDmyDot, MakeDate(1, 5, 1989)},
      {" 5. 1.89", kDmyDot, MakeDate(1, 5, 1989)},
      {"311289", kDmyDot, MakeDate(12, 31, 1989)},
      {"89- 1- 5", kYmdDash, MakeDate(1, 5, 1989)},
      {"890105", kYmdDash, MakeDate(1, 5, 1989)},
      {"05.12.31", kYmdDot, MakeDate(12, 31, 2005)},
      {"1989-12-31", kYmdDash, MakeDate(12, 31, 1989)},
      {"2005/1/5", kYmdDash, MakeDate(1, 5, 2005)},
      // Read as typed, validity is the caller's test.
      {"2/30/89", kMdySlash, MakeDate(2, 30, 1989)},
      {"13/01/89", kMdySlash, MakeDate(13, 1, 1989)},
  };
  for (const Case& c : cases) {
    // The quotes make leading blanks and an empty text visible in the message.
    EXPECT_EQ(ReadShortDate(c.typed, c.settings), c.expected) << '"' << c.typed << '"';
  }
}

// Blanks in front are skipped, as the table above shows, but a separator in front is not:
// "/1/5/89" holds no date.
TEST(ReadShortDate, TextsThatHoldNoDate) {
  for (const char* typed : {"", "    ", "1/5", "1/5/", "abcdefgh", "12/31/ab", "/1/5/89"}) {
    EXPECT_EQ(ReadShortDate(typed, kMdySlash), Date{}) << '"' << typed << '"';
  }
  // A year that a date cannot hold is no date, rather than a wrapped-around one.
  EXPECT_EQ(ReadShortDate("1/5/65536", kMdySlash), Date{});
  // 65536 is the first number past 16 bits; this one is past 32 bits as well.
  EXPECT_EQ(ReadShortDate("1/5/99999999999", kMdySlash), Date{});
}

// The month is known by its letters, short or in full, in upper or lower case. Its place follows
// the settings: after the day in "15 Jul 1989", after the year in "1989 Aug 31".
TEST(ReadLongDate, MonthLettersAndOrders) {
  struct Case {
    const char* text;
    DateSettings settings;
    Date expected;
  };
  const Case cases[] = {
      {"Jan 1, 1989", kMdySlash, MakeDate(1, 1, 1989)},
      {"Feb 28, 1989", kMdySlash, MakeDate(2, 28, 1989)},
      {"Mar 3, 1989", kMdySlash, MakeDate(3, 3, 1989)},
      {"Apr 4, 1989", kMdySlash, MakeDate(4, 4, 1989)},
      {"May 5, 1989", kMdySlash, MakeDate(5, 5, 1989)},
      {"Jun 6, 1989", kMdySlash, MakeDate(6, 6, 1989)},
      {"Jul 7, 1989", kMdySlash, MakeDate(7, 7, 1989)},
      {"Aug 8, 1989", kMdySlash, MakeDate(8, 8, 1989)},
      {"Sep 9, 1989", kMdySlash, MakeDate(9, 9, 1989)},
      {"Oct 10, 1989", kMdySlash, MakeDate(10, 10, 1989)},
      {"Nov 11, 1989", kMdySlash, MakeDate(11, 11, 1989)},
      {"Dec 12, 1989", kMdySlash, MakeDate(12, 12, 1989)},
      {"dec 31, 2099", kMdySlash, MakeDate(12, 31, 2099)},
      {"JUN 1, 1990", kMdySlash, MakeDate(6, 1, 1990)},
      {"Jan  1, 1987", kMdySlash, MakeDate(1, 1, 1987)},
      {"September 30, 1989", kMdySlash, MakeDate(9, 30, 1989)},
      {"1 Jan 1989", kDmyDot, MakeDate(1, 1, 1989)},
      {"15 Jul 1989", kDmyDot, MakeDate(7, 15, 1989)},
      {"15 September 1989", kDmyDot, MakeDate(9, 15, 1989)},
      {"1989 Jan 1", kYmdDash, MakeDate(1, 1, 1989)},
      {"1989 Aug 31", kYmdDash, MakeDate(8, 31, 1989)},
      {"2005 November 3", kYmdDash, MakeDate(11, 3, 2005)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLongDate(c.text, c.settings), c.expected) << '"' << c.text << '"';
  }
}

TEST(ReadLongDate, TextsThatHoldNoDate) {
  for (const char* text : {"", "Ja", "Xyz 1, 1989", "Jan", "Jan 1", "????????????"}) {
    EXPECT_EQ(ReadLongDate(text, kMdySlash), Date{}) << '"' << text << '"';
  }
  EXPECT_EQ(ReadLongDate("1 Q 1989", kDmyDot), Date{});
  EXPECT_EQ(ReadLongDate("1989", kYmdDash), Date{});
}

// What the system writes, it reads back: every date of the range, every order and
// separator, short, long and full texts. A short text has a two-digit year, so from 2080
// on it reads as the year a century earlier; those dates are typed with the full year.
TEST(DateTexts, EveryDateReadsBackFromItsTexts) {
  const DateSettings all[] = {kMdyDash, kMdySlash, {'.', DateOrder::kMonthDayYear},
                              kDmyDot,  kDmySlash, {'-', DateOrder::kDayMonthYear},
                              kYmdDash, kYmdDot,   {'/', DateOrder::kYearMonthDay}};
  // Counting day numbers visits each date once: 120 years with 30 leap days are 43,830 dates, or
  // 394,470 rounds over the nine settings.
  const int32_t first = DayNumber(MakeDate(1, 1, 1980));
  const int32_t last = DayNumber(MakeDate(12, 31, 2099));
  for (const DateSettings& settings : all) {
    for (int32_t n = first; n <= last; ++n) {
      const Date date = DateOfDayNumber(n);
      Date short_date = date;
      // 2080 is written as "80", which the pivot reads as 1980. The leap years from 2080 on fall
      // on leap years a century earlier, so February 29 stays a real date.
      if (date.year >= 2080) short_date.year -= 100;
      ASSERT_EQ(ReadShortDate(ShortDateText(date, settings), settings), short_date)
          << ShortDateText(date, settings);
      ASSERT_EQ(ReadLongDate(LongDateText(date, settings), settings), date)
          << LongDateText(date, settings);
      ASSERT_EQ(ReadLongDate(FullDateText(date, settings), settings), date)
          << FullDateText(date, settings);
    }
  }
}

// Order values 0, 1 and 2 put the month, day or year first; 3 and -1 fall back to month first. The
// first character of the text is the separator, so "/." gives '/', while an empty text or a digit
// gives '-'.
TEST(DateSettings, FromProfileValues) {
  EXPECT_EQ(DateSettingsFromProfile("-", 0), (DateSettings{'-', DateOrder::kMonthDayYear}));
  EXPECT_EQ(DateSettingsFromProfile("/", 1), (DateSettings{'/', DateOrder::kDayMonthYear}));
  EXPECT_EQ(DateSettingsFromProfile(".", 2), (DateSettings{'.', DateOrder::kYearMonthDay}));
  EXPECT_EQ(DateSettingsFromProfile("", 3), (DateSettings{'-', DateOrder::kMonthDayYear}));
  EXPECT_EQ(DateSettingsFromProfile("7", -1), (DateSettings{'-', DateOrder::kMonthDayYear}));
  EXPECT_EQ(DateSettingsFromProfile("/.", 1), (DateSettings{'/', DateOrder::kDayMonthYear}));
}

TEST(DateItems, EnteringShowsShortTextLeavingShowsLongText) {
  EXPECT_EQ(DateTextOnEnter("Jan 5, 1989", kMdySlash), " 1/ 5/89");
  // An empty or blank item starts from January 1, 1987. Question marks are kept, cut from the long
  // width of 12 to the short one of 8.
  EXPECT_EQ(DateTextOnEnter("", kMdySlash), " 1/ 1/87");
  EXPECT_EQ(DateTextOnEnter("   ", kDmyDot), " 1. 1.87");
  EXPECT_EQ(DateTextOnEnter("????????????", kMdySlash), "????????");
  EXPECT_EQ(DateTextOnLeave("010589", kMdySlash), "Jan 5, 1989");
  EXPECT_EQ(DateTextOnLeave("5.1.89", kDmyDot), "5 Jan 1989");
  // ReadShortDate returns February 30 as typed, so it is on leaving that the user sees it refused.
  EXPECT_EQ(DateTextOnLeave("2/30/89", kMdySlash), "????????????");
  EXPECT_EQ(DateTextOnLeave("", kMdySlash), "????????????");
  // A long text must survive leaving unchanged, although it is not in the short form.
  EXPECT_EQ(DateTextOnLeave("Jan 5, 1989", kMdySlash), "Jan 5, 1989");
  EXPECT_EQ(DateTextOnLeave("5 Jan 1989", kDmyDot), "5 Jan 1989");
}

}  // namespace
}  // namespace zan
