// DATEOPS: accounting periods — the numbering, the period table of the general-ledger
// record, the period of a date, and the period dates dialog that keeps the table.
//
// Period numbers 0..28 (also the amount slots of accounts, customers and vendors):
// | Number  | Meaning                                                                 |
// |---------|-------------------------------------------------------------------------|
// | 0       | prior year brought forward; also every date before prior period 1       |
// | 1..13   | the prior year's periods                                                |
// | 14      | current year brought forward (no dates)                                 |
// | 15..27  | the current year's periods; shown to the user as number - 14            |
// | 28      | after the last date of the current year's last period (never posted)    |
//
// The table lives in the general-ledger record (module 4 of GENERAL.DAT, layout in
// company/general_records.h): the current period at 8, the number of periods n at 130,
// period p's first and last dates at 124 + 8p and 128 + 8p (all-zero beyond n), the
// payroll year at 424.
#pragma once
#include <cstdint>

#include "company/general_records.h"
#include "foundation/dates.h"
#include "platform/win/win_types.h"

namespace zan {

constexpr int kPriorBroughtForward = 0;
constexpr int kPriorFirstPeriod = 1;
constexpr int kCurrentBroughtForward = 14;
constexpr int kCurrentFirstPeriod = 15;
constexpr int kCurrentLastPeriod = 27;
constexpr int kAfterCurrentYear = 28;
constexpr int kMaxPeriodsInYear = 13;
constexpr int kDefaultPeriodsInYear = 12;
constexpr uint16_t kDefaultPayrollYear = 1987;

// The stored fields, read as they are (no defaults applied).
[[nodiscard]] int StoredPeriodCount(const GeneralRecord& ledger);
[[nodiscard]] int StoredCurrentPeriod(const GeneralRecord& ledger);
// The number of periods n: 12 when the stored count is 0 or above 13.
[[nodiscard]] int PeriodCount(const GeneralRecord& ledger);
// The current period: 15 when the stored one lies outside 15..27.
[[nodiscard]] int CurrentPeriod(const GeneralRecord& ledger);
// The payroll (calendar) year: 1987 when the stored one is 0.
[[nodiscard]] uint16_t PayrollYear(const GeneralRecord& ledger);
// First and last date of period p (1..27; the zero date for 0, 14 and 28 up).
[[nodiscard]] Date PeriodFirstDate(const GeneralRecord& ledger, int p);
[[nodiscard]] Date PeriodLastDate(const GeneralRecord& ledger, int p);
void SetPeriodDates(GeneralRecord& ledger, int p, Date first, Date last);

// Period of a date, in a record already read: 28 after the last date of period 14 + n;
// else the first current-year period holding the date; else, when the prior year has a
// table, the first prior period holding it (the search stops at a period without dates);
// else 0.
[[nodiscard]] int PeriodOfDateIn(const GeneralRecord& ledger, const Date& date);
// The same from the general-ledger record of the open company (an unlocked read; when it
// fails its message has been shown and the answer is 0).
[[nodiscard]] int PeriodOfDate(const Date& date);
// Date in period: for 0, before the first date of period 1 (of period 15 when the prior
// year has no table); for 1..27 within the
// period's dates; for 28 and up, after the last date of period 14 + n.
[[nodiscard]] bool DateInPeriod(const GeneralRecord& ledger, const Date& date, int period);

// The period dates dialog 152. Reads the general-ledger record for change and writes it
// back only when it ends with OK; answers whether it did.
enum class PeriodDatesMode {
  kMaintain = 1,
  kNewCompany = 2,
  kAfterFiscalClose = 3,
  kAfterCalendarClose = 4
};
[[nodiscard]] bool RunPeriodDates(HWND parent, PeriodDatesMode mode);
// The set-up of a new company's periods: the dialog in kNewCompany mode.
[[nodiscard]] bool RunPeriodSetupForNewCompany(HWND parent);

// Checking the journals for unposted entries (progress box 2606 over JOURNAL.DAT of the
// current directory): clears the journal counters of `ledger` (running balances, unposted
// counts, period masks, unposted flags) and counts every unposted entry again:
//   - in its journal's unposted count, and for periods 15..27 in its journal's period
//     mask (bit period - 14);
//   - an entry of the current year before the current period lowers the current period
//     to the earliest such period, and 5105 tells the user (once, with the period the
//     company is now in);
//   - an entry in the (final) current period sets its journal's unposted flag, and a
//     general journal entry adds its amount to that journal's running balance.
// False when JOURNAL.DAT cannot be read (the data-access layer has shown why); the
// record is then left as it was.
[[nodiscard]] bool CheckJournalsForUnpostedEntries(HWND parent, GeneralRecord& ledger);

}  // namespace zan
