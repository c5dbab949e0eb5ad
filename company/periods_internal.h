// What the period dates dialog's files share: the rows it edits, their generation, the
// list line of a row, and the prior year's table derived from the current one.
#pragma once
#include <array>
#include <string>

#include "company/periods.h"

namespace zan::dateops {

struct PeriodRow {
  Date first;
  Date last;
  friend bool operator==(const PeriodRow&, const PeriodRow&) = default;
};
using PeriodRows = std::array<PeriodRow, kMaxPeriodsInYear>;

// Where generation starts when the first row holds no valid date; also the first date of
// the table a new general-ledger record is made with.
constexpr Date kGenerationStart = MakeDate(1, 1, 1987);

// A new company's proposal: the fiscal year that holds `today`, from 1 January of its year.
[[nodiscard]] constexpr Date ProposedYearStart(Date today) { return MakeDate(1, 1, today.year); }
// Whether the current year's rows are still those a new general-ledger record is made with
// (or hold no usable first date), so that a proposal may replace them; a record holding
// other dates keeps them.
[[nodiscard]] bool RowsAreInitialTable(const PeriodRows& rows);

// A row is sound when both dates are valid and the first is before the last.
[[nodiscard]] bool RowIsSound(const PeriodRow& row);
// The first of rows 0..n-1 that is not sound; -1 when all are.
[[nodiscard]] int FirstUnsoundRow(const PeriodRows& rows, int n);

// Generates rows `from`..n-1 (from 0): row `from` keeps its first date (the generation
// start when it is invalid); each row ends on the last day of the month reached from its
// first date plus one day by 12 / n - 1 further months (none for 12 and 13 periods), and
// each following row starts the day after the previous row's end.
void GenerateRows(PeriodRows& rows, int from, int n);

// The current year's table of the record as rows; rows beyond n are zero.
[[nodiscard]] PeriodRows RowsOfLedger(const GeneralRecord& ledger, int n);
// Stores rows 0..n-1 as periods 15..14+n and zeros for the rest of the current year.
void StoreRows(GeneralRecord& ledger, const PeriodRows& rows, int n);

// The list line of a row: a marker column, the period number in two characters, blanks,
// and the first and last dates each after a marker column (columns 0, 7 and 26 hold "*"
// on the current period's row):
//   "* 3    *Mar 1, 1990       *Mar 31, 1990"
[[nodiscard]] std::string PeriodRowText(int number, const PeriodRow& row, bool current);

// The prior year's table: period j (1..13) gets period 14 + j moved back one year for
// j <= n, zeros beyond. When the earlier year is not divisible by 4 a 29 February becomes
// 28 February; when it is, a 28 February becomes 29 February (so a period ending with
// February still ends with it).
void DerivePriorYear(GeneralRecord& ledger, int n);

}  // namespace zan::dateops
