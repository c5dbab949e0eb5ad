// The period of a date and date-in-period over small period tables.
#include <gtest/gtest.h>

#include "company/periods.h"

namespace zan {
namespace {

// A table of `n` calendar months from 1 January `year` for the current year, and the
// same a year earlier for the prior year unless `with_prior` is false.
GeneralRecord MonthlyTable(int year, int n, bool with_prior = true) {
  GeneralRecord ledger = InitialGeneralRecord(GeneralModule::kLedger);
  for (int p = 1; p <= ledger::kLastPeriod; ++p) SetPeriodDates(ledger, p, Date{}, Date{});
  PutGeneralWord(ledger, ledger::kPeriodCount, static_cast<uint16_t>(n));
  for (int j = 1; j <= n; ++j) {
    const int month = (j - 1) % 12 + 1;
    const int y = year + (j - 1) / 12;
    const Date first = MakeDate(month, 1, y);
    SetPeriodDates(ledger, kCurrentBroughtForward + j, first, EndOfMonth(first));
    if (with_prior) {
      const Date prior = MakeDate(month, 1, y - 1);
      SetPeriodDates(ledger, j, prior, EndOfMonth(prior));
    }
  }
  return ledger;
}

TEST(PeriodOfDate, DatesFallIntoTheirPeriods) {
  const GeneralRecord twelve = MonthlyTable(1990, 12);
  const GeneralRecord thirteen = MonthlyTable(1990, 13);
  const GeneralRecord no_prior = MonthlyTable(1990, 12, false);
  struct Case {
    const char* what;
    const GeneralRecord* ledger;
    Date date;
    int period;
  };
  const Case cases[] = {
      {"first day of the year", &twelve, MakeDate(1, 1, 1990), 15},
      {"mid January", &twelve, MakeDate(1, 15, 1990), 15},
      {"last day of a period", &twelve, MakeDate(2, 28, 1990), 16},
      {"late December", &twelve, MakeDate(12, 26, 1990), 26},
      {"the next January", &twelve, MakeDate(1, 15, 1991), 28},
      {"prior year", &twelve, MakeDate(3, 15, 1989), 3},
      {"prior year's last day", &twelve, MakeDate(12, 31, 1989), 12},
      {"before the prior year", &twelve, MakeDate(12, 31, 1988), 0},
      {"13th period", &thirteen, MakeDate(1, 20, 1991), 27},
      {"after the 13th period", &thirteen, MakeDate(2, 1, 1991), 28},
      {"no prior table", &no_prior, MakeDate(3, 15, 1989), 0},
      {"no prior table, current year", &no_prior, MakeDate(3, 15, 1990), 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PeriodOfDateIn(*c.ledger, c.date), c.period);
    EXPECT_TRUE(DateInPeriod(*c.ledger, c.date, c.period));
  }
}

TEST(PeriodOfDate, PriorSearchStopsAtThePeriodWithoutDates) {
  // A prior table of three periods, then a gap, then a stray period 5: the search stops
  // at period 4, so the stray period is never reached.
  GeneralRecord ledger = MonthlyTable(1990, 12, false);
  for (int j = 1; j <= 3; ++j) {
    const Date first = MakeDate(j, 1, 1989);
    SetPeriodDates(ledger, j, first, EndOfMonth(first));
  }
  SetPeriodDates(ledger, 5, MakeDate(5, 1, 1989), MakeDate(5, 31, 1989));
  EXPECT_EQ(PeriodOfDateIn(ledger, MakeDate(2, 10, 1989)), 2);
  EXPECT_EQ(PeriodOfDateIn(ledger, MakeDate(5, 10, 1989)), 0);
}

TEST(PeriodOfDate, DateInPeriodBoundaries) {
  const GeneralRecord ledger = MonthlyTable(1990, 12);
  EXPECT_TRUE(DateInPeriod(ledger, MakeDate(12, 31, 1988), 0));
  EXPECT_FALSE(DateInPeriod(ledger, MakeDate(1, 1, 1989), 0));
  EXPECT_FALSE(DateInPeriod(ledger, MakeDate(1, 31, 1990), 16));
  EXPECT_TRUE(DateInPeriod(ledger, MakeDate(2, 1, 1990), 16));
  EXPECT_FALSE(DateInPeriod(ledger, MakeDate(12, 31, 1990), 28));
  EXPECT_TRUE(DateInPeriod(ledger, MakeDate(1, 1, 1991), 28));
  EXPECT_FALSE(DateInPeriod(ledger, MakeDate(1, 1, 1990), 14));
}

}  // namespace
}  // namespace zan

#include "company/periods_internal.h"

namespace zan {
namespace {

TEST(PriorYearTable, MovesEachPeriodBackAYearKeepingFebruaryWhole) {
  struct Case {
    Date first, last;            // current period 1
    Date prior_first, prior_last;
  };
  const Case cases[] = {
      {MakeDate(1, 1, 1990), MakeDate(1, 31, 1990), MakeDate(1, 1, 1989), MakeDate(1, 31, 1989)},
      // Into a leap year: February ends on the 29th.
      {MakeDate(2, 1, 1989), MakeDate(2, 28, 1989), MakeDate(2, 1, 1988), MakeDate(2, 29, 1988)},
      // Out of a leap year: the 29th is no date in the year before.
      {MakeDate(2, 1, 1992), MakeDate(2, 29, 1992), MakeDate(2, 1, 1991), MakeDate(2, 28, 1991)},
      {MakeDate(2, 1, 1991), MakeDate(2, 28, 1991), MakeDate(2, 1, 1990), MakeDate(2, 28, 1990)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last.year);
    GeneralRecord ledger = InitialGeneralRecord(GeneralModule::kLedger);
    SetPeriodDates(ledger, 15, c.first, c.last);
    dateops::DerivePriorYear(ledger, 1);
    EXPECT_EQ(PeriodFirstDate(ledger, 1), c.prior_first);
    EXPECT_EQ(PeriodLastDate(ledger, 1), c.prior_last);
    for (int p = 2; p <= 13; ++p) EXPECT_EQ(PeriodFirstDate(ledger, p), Date{}) << p;
  }
}

}  // namespace
}  // namespace zan
