// Period arithmetic over the period table of the general-ledger record.
#include "company/periods.h"

namespace zan {

namespace {

bool on_or_before(Date a, Date b) { return DateKey(a) <= DateKey(b); }

// Both ends count, so a one-day period contains its day.
bool within(const GeneralRecord& ledger, Date date, int p) {
  return on_or_before(PeriodFirstDate(ledger, p), date) &&
         on_or_before(date, PeriodLastDate(ledger, p));
}

// The first date alone decides whether a period is in use; the last date is not looked at.
bool has_dates(const GeneralRecord& ledger, int p) {
  return !IsNoDate(PeriodFirstDate(ledger, p));
}

}  // namespace

// The word as stored, unchecked; PeriodCount puts it into range for calculations.
int StoredPeriodCount(const GeneralRecord& ledger) {
  return GetGeneralWord(ledger, ledger::kPeriodCount);
}

int StoredCurrentPeriod(const GeneralRecord& ledger) {
  return GetGeneralWord(ledger, ledger::kCurrentPeriod);
}

int PeriodCount(const GeneralRecord& ledger) {
  const int n = StoredPeriodCount(ledger);
  // Zero and counts above the maximum both become the default, so the value added to
  // kCurrentBroughtForward below stays bounded.
  return n == 0 || n > kMaxPeriodsInYear ? kDefaultPeriodsInYear : n;
}

int CurrentPeriod(const GeneralRecord& ledger) {
  const int p = StoredCurrentPeriod(ledger);
  return p < kCurrentFirstPeriod || p > kCurrentLastPeriod ? kCurrentFirstPeriod : p;
}

uint16_t PayrollYear(const GeneralRecord& ledger) {
  const uint16_t year = GetGeneralWord(ledger, ledger::kPayrollYear);
  return year == 0 ? kDefaultPayrollYear : year;
}

Date PeriodFirstDate(const GeneralRecord& ledger, int p) {
  // The brought-forward slot lies within the numeric range but has no dates of its own, so it gets
  // an empty date just like an index outside the table.
  if (p < 1 || p > ledger::kLastPeriod || p == kCurrentBroughtForward) return Date{};
  return GetGeneralDate(ledger, ledger::PeriodStart(p));
}

Date PeriodLastDate(const GeneralRecord& ledger, int p) {
  if (p < 1 || p > ledger::kLastPeriod || p == kCurrentBroughtForward) return Date{};
  return GetGeneralDate(ledger, ledger::PeriodEnd(p));
}

void SetPeriodDates(GeneralRecord& ledger, int p, Date first, Date last) {
  // A period without dates of its own is skipped silently; the caller gets no sign that nothing
  // was stored.
  if (p < 1 || p > ledger::kLastPeriod || p == kCurrentBroughtForward) return;
  PutGeneralDate(ledger, ledger::PeriodStart(p), first);
  PutGeneralDate(ledger, ledger::PeriodEnd(p), last);
}

// Later dates are ruled out first, then the current periods are searched, then the prior ones.
// With 12 periods, last_current is kCurrentBroughtForward + 12, and a date after its end answers
// kAfterCurrentYear. A date that no searched period contains ends as kPriorBroughtForward.
int PeriodOfDateIn(const GeneralRecord& ledger, const Date& date) {
  const int n = PeriodCount(ledger);
  const int last_current = kCurrentBroughtForward + n;
  if (!on_or_before(date, PeriodLastDate(ledger, last_current))) return kAfterCurrentYear;
  for (int p = kCurrentFirstPeriod; p <= last_current; ++p) {
    if (within(ledger, date, p)) return p;
  }
  // The prior table has no count of its own: the first period without a start date ends it, so
  // later entries are not searched.
  for (int p = kPriorFirstPeriod; p <= kMaxPeriodsInYear && has_dates(ledger, p); ++p) {
    if (within(ledger, date, p)) return p;
  }
  return kPriorBroughtForward;
}

int PeriodOfDate(const Date& date) {
  GeneralRecord ledger{};
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) {
    // A failed read gives the same answer as a date older than the tables, so callers cannot tell
    // the two apart.
    return kPriorBroughtForward;
  }
  return PeriodOfDateIn(ledger, date);
}

// The two outer cases are open-ended and take any period number at or beyond their limit; the
// periods between are tested against their own dates.
bool DateInPeriod(const GeneralRecord& ledger, const Date& date, int period) {
  if (period <= kPriorBroughtForward) {
    // Without a prior table every date before the current year is brought forward (as
    // PeriodOfDateIn answers), not none of them.
    const int first = has_dates(ledger, kPriorFirstPeriod) ? kPriorFirstPeriod : kCurrentFirstPeriod;
    return DateKey(date) < DateKey(PeriodFirstDate(ledger, first));
  }
  if (period >= kAfterCurrentYear) {
    const int last_current = kCurrentBroughtForward + PeriodCount(ledger);
    return DateKey(date) > DateKey(PeriodLastDate(ledger, last_current));
  }
  if (period == kCurrentBroughtForward) return false;
  return within(ledger, date, period);
}

}  // namespace zan
