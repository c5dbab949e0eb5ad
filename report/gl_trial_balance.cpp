// The Trial Balance (301) and the Working Trial Balance (302): one line (three rows on
// the worksheet) per account of the chart in account order, with the balances through
// the current period and, on the worksheet, through the end of the prior year.
#include <algorithm>

#include "company/chart_records.h"
#include "company/periods.h"
#include "foundation/date_text.h"
#include "report/gl_reports_internal.h"
#include "report/report_columns.h"

namespace zan {
namespace {

// The number starts at 0. The description starts at 13 and is given 30 characters, so it ends at
// 42 at the latest. The amount fills 46 to 60. Check that these ranges stay apart when moving a
// column.
constexpr int kTrialWidth = 61;       // the balance ends at 60
constexpr int kNumberColumn = 0;
constexpr int kDescriptionColumn = 13;
constexpr int kBalanceColumn = 46;
constexpr int kBalanceWidth = 15;
// BalanceThrough takes this slot in place of the current period's, so the prior year-end balance
// comes out of the same account record.
constexpr int kPriorYearEndSlot = 13;

// Caps the count at 32,767, so 40,000 records count as 32,767. Only the figure passed to
// BeginReport is capped: the print loops read on until DbGet finds no further record.
int ChartCount(FileHandle chart) { return static_cast<int>(std::min<uint32_t>(DbRecordCount(chart), 0x7FFF)); }

// The date is the last day of the current period, the same period whose slot selects the balances,
// so heading and figures agree. The width is a parameter because the two reports have different
// line lengths.
std::string AsOfLine(const GeneralRecord& ledger, int width) {
  return ColumnLine().At(0, "As of: " + FullDateText(PeriodLastDate(ledger, CurrentPeriod(ledger)))).Padded(width);
}

// ---- the worksheet ------------------------------------------------------------------------

constexpr int kWorksheetPriorColumn = 42;
// Both worksheet amounts are 15 wide, so they fill 42 to 56 and 60 to 74. The headings are
// right-aligned to 56 and 74 and must move with these columns.
constexpr int kWorksheetCurrentColumn = 60;

// Screen lines end with the separator at 77; printed ones carry two more columns for the
// adjusted balance and end at 128.
struct Worksheet {
  // Decides the width and, through it, which separators row() draws. The adjustment and reference
  // columns of the paper form get headings but no values.
  bool paper = false;
  int width() const { return paper ? 129 : 78; }
  // The order matters: the text is padded, a fill character then overwrites all of it, and the
  // separators go in last so that neither can cover them. A filled row loses its text, so callers
  // pass an empty line with '-'.
  std::string row(ColumnLine line, char fill = ' ') const {
    std::string text = line.Padded(width());
    // Forces the exact width whatever the padding returned. On screen this also cuts off the
    // headings placed beyond column 77.
    text.resize(static_cast<size_t>(width()), ' ');
    if (fill != ' ') {
      for (char& c : text) c = fill;
    }
    // A separator outside the width is skipped: at width 78 only 40, 59 and 77 are drawn, at 129
    // also 94 and 112.
    for (int column : {40, 59, 77, 94, 112}) {
      if (column < width()) text[static_cast<size_t>(column)] = '|';
    }
    return text;
  }
};

}  // namespace

// Everything that can stop the report is checked before BeginReport. Once there is a handle, each
// path runs on to EndReport, which closes the report and supplies the result.
ReportOutcome PrintTrialBalance(HWND owner, Destination destination) {
  FileHandle chart = kNoFileHandle;
  GeneralRecord ledger{};
  // The order counts: posting is offered before the chart is opened and the ledger read, so both
  // are read after whatever that step did. The first failure skips the rest.
  if (!gl_detail::OfferPostingFirst(owner) || !gl_detail::OpenChart(&chart) || !gl_detail::ReadLedger(&ledger)) {
    return ReportOutcome::kCancelled;
  }
  const int count = ChartCount(chart);
  if (count == 0) return ReportOutcome::kCancelled;  // an empty chart gives no report
  const ReportHandle report = BeginReport(owner, destination, 9, kTrialBalance, count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  const int slot = CurrentPeriod(ledger);
  const std::string blank(kTrialWidth, ' ');
  // The && chain stops at the first line the report refuses. The loop below then reads no record
  // and the total is skipped.
  bool going = StartHeader(report) && AddHeaderText(report, AsOfLine(ledger, kTrialWidth)) &&
               AddHeaderText(report, blank) &&
               AddHeaderText(report, ColumnLine()
                                         .At(kNumberColumn, "Account ID")
                                         .At(kDescriptionColumn, "Description")
                                         .RightTo(kBalanceColumn + kBalanceWidth - 1, "Balance")
                                         .Padded(kTrialWidth)) &&
               AddHeaderText(report, blank);
  double total = 0;
  AccountRecord record{};
  for (bool found = going && DbGet(chart, GetOp::kFirst, kNoLock, 0, record); found && going;
       found = DbGet(chart, GetOp::kNext, kNoLock, 0, record)) {
    const double balance = gl_detail::BalanceThrough(record.data(), slot);
    // Balances are added with their signs, so accounts of 500.00 and -500.00 bring the total to 0.
    total += balance;
    going = AddBodyText(report, ColumnLine()
                                    .At(kNumberColumn, AccountNumber(record.data()), kAccountNumberLength)
                                    .At(kDescriptionColumn, AccountDescription(record.data()), 30)
                                    .Amount(kBalanceColumn, kBalanceWidth, balance, AmountStyle::kSigned)
                                    .Padded(kTrialWidth));
  }
  // After an interrupted run the sum covers only some of the accounts, so it is not printed. The
  // result of these last lines is dropped because EndReport follows either way.
  if (going) {
    (void)(AddBodyText(report, ColumnLine().Fill(kBalanceColumn, kBalanceWidth, '-').Padded(kTrialWidth)) &&
           AddBodyText(report, ColumnLine()
                                   .At(kDescriptionColumn, "     Trial Balance:")
                                   .Amount(kBalanceColumn, kBalanceWidth, total, AmountStyle::kSigned)
                                   .Padded(kTrialWidth)));
  }
  return EndReport(report);
}

ReportOutcome PrintWorkingTrialBalance(HWND owner, Destination destination) {
  FileHandle chart = kNoFileHandle;
  GeneralRecord ledger{};
  if (!gl_detail::OfferPostingFirst(owner) || !gl_detail::OpenChart(&chart) || !gl_detail::ReadLedger(&ledger)) {
    return ReportOutcome::kCancelled;
  }
  const int count = ChartCount(chart);
  if (count == 0) return ReportOutcome::kCancelled;
  // Each account takes three rows, so the count is tripled and capped again: 12,000 accounts would
  // give 36,000 and are passed as 32,767.
  const ReportHandle report = BeginReport(owner, destination, 10, kWorkingTrialBalance, std::min(3 * count, 0x7FFF), 0);
  if (report == 0) return ReportOutcome::kCancelled;
  const Worksheet sheet{destination == Destination::kPrinter};
  const int slot = CurrentPeriod(ledger);
  // The last day of the prior year: the day before the current year's first day.
  const Date prior_year_end = AddDays(PeriodFirstDate(ledger, chart::kFirstCurrentPeriodSlot), -1);
  bool going = StartHeader(report) && AddHeaderText(report, AsOfLine(ledger, sheet.width())) &&
               AddHeaderText(report, std::string(static_cast<size_t>(sheet.width()), ' ')) &&
               AddHeaderText(report, sheet.row(ColumnLine()
                                                   .At(0, "Account Number")
                                                   .RightTo(56, "Balance As Of")
                                                   .RightTo(74, "Current")
                                                   .RightTo(110, "Adjusted"))) &&
               AddHeaderText(report, sheet.row(ColumnLine()
                                                   .At(0, "Description")
                                                   .RightTo(56, ShortDateText(prior_year_end))
                                                   .RightTo(74, "Balance")
                                                   .RightTo(92, "Adjustments")
                                                   .RightTo(110, "Balance")
                                                   .At(114, "Reference"))) &&
               AddHeaderText(report, sheet.row(ColumnLine(), '-'));
  double prior_total = 0;
  double current_total = 0;
  AccountRecord record{};
  for (bool found = going && DbGet(chart, GetOp::kFirst, kNoLock, 0, record); found && going;
       found = DbGet(chart, GetOp::kNext, kNoLock, 0, record)) {
    // Both balances are taken from the one record just read, so a single pass over the chart fills
    // both columns.
    const double prior = gl_detail::BalanceThrough(record.data(), kPriorYearEndSlot);
    const double current = gl_detail::BalanceThrough(record.data(), slot);
    prior_total += prior;
    current_total += current;
    // The 3 stands for the three rows added next: number, description with amounts, and rule. It
    // must change with them, as must the factor in the BeginReport call.
    going = KeepLines(report, 3) &&
            AddBodyText(report, sheet.row(ColumnLine().At(0, AccountNumber(record.data()), kAccountNumberLength))) &&
            AddBodyText(report, sheet.row(ColumnLine()
                                              .At(0, AccountDescription(record.data()), 30)
                                              .Amount(kWorksheetPriorColumn, 15, prior, AmountStyle::kSigned)
                                              .Amount(kWorksheetCurrentColumn, 15, current, AmountStyle::kSigned))) &&
            AddBodyText(report, sheet.row(ColumnLine(), '-'));
  }
  if (going) {
    (void)AddBodyText(report, sheet.row(ColumnLine()
                                            .At(0, "     Trial Balance:")
                                            .Amount(kWorksheetPriorColumn, 15, prior_total, AmountStyle::kSigned)
                                            .Amount(kWorksheetCurrentColumn, 15, current_total, AmountStyle::kSigned)));
  }
  return EndReport(report);
}

}  // namespace zan
