// The General Ledger (300, the current period) and the Yearly General Ledger (303, the
// year up to the current period): account by account, the opening balance of each period
// reported, every posted amount of the account in that period, the period's change and
// the closing balance.
//
// The amounts listed for an account are exactly those posting put into its slots: the
// entry's own line, each distribution line naming it (a payroll memo line is not posted)
// and, for cash entries, each non-zero discount posted to the entry's discount account.
// So every account foots: opening balance + debits - credits = closing balance.
//
// Every line is 113 characters long, so that all lines take one font and one set of
// columns.
#include <algorithm>
#include <memory>
#include <vector>

#include "company/chart_records.h"
#include "company/chart_services.h"
#include "company/periods.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"
#include "report/gl_reports_internal.h"
#include "report/report_columns.h"
#include "shell/app_state.h"

namespace zan {
namespace {

constexpr int kLineWidth = 113;
constexpr int kJournalColumn = 0;
constexpr int kDateColumn = 11;
constexpr int kReferenceColumn = 25;
constexpr int kDescriptionColumn = 35;
constexpr int kDebitColumn = 67;
constexpr int kCreditColumn = 83;
constexpr int kBalanceColumn = 99;
constexpr int kAmountWidth = 14;
constexpr int kHeadingNumberColumn = 11;
constexpr int kHeadingDescriptionColumn = 24;
constexpr int kLabelColumn = 24;

// One amount of the account, as the ledger lists it.
struct LedgerAmount {
  int period = 0;
  uint8_t kind = 0;
  Date date{};
  std::string reference;
  std::string description;
  double amount = 0;
};

int LineAmountOffset(uint8_t kind) {
  switch (static_cast<JournalKind>(kind)) {
    case JournalKind::kPurchase: return journal_line::kPurchaseAmount;
    case JournalKind::kPayroll: return journal_line::kPayrollAmount;
    default: return journal_line::kAmount;
  }
}

bool IsMemoLine(const GeneralRecord& payroll_fields, const JournalEntry& e, int line) {
  const uint16_t field = GetLe16(e.bytes.data() + line + journal_line::kPayrollField);
  return field >= 1 && field <= payroll::kFieldCount &&
         payroll_fields[static_cast<size_t>(payroll::Field(field) + payroll::field::kMemo)] != 0;
}

// The amounts `e` posted to `account`, in the order posting posted them.
void CollectAmounts(const JournalEntry& e, const std::string& account, const GeneralRecord& payroll_fields,
                    std::vector<LedgerAmount>* out) {
  auto add = [&](double amount) {
    if (IsZeroAmount(amount)) return;
    out->push_back({e.period(), e.kind(), e.date(), e.text(journal::kReference, journal::kReferenceSize),
                    e.text(journal::kDescription, journal::kDescriptionSize), amount});
  };
  const uint8_t kind = e.kind();
  const bool cash = kind == static_cast<uint8_t>(JournalKind::kCashReceipts) ||
                    kind == static_cast<uint8_t>(JournalKind::kCashDisbursements);
  const int lines = JournalLineSize(kind) == 0 ? 0 : std::min<int>(e.line_count(), kMaxJournalLines);
  if (cash && e.text(journal::kCashDiscountAccount, journal::kAccountSize) == account) {
    for (int i = 1; i <= lines; ++i) add(e.amount_at(JournalLineOffset(kind, i) + journal_line::kCashDiscount));
  }
  if (e.text(journal::kAccount, journal::kAccountSize) == account) add(e.amount_at(journal::kAmount));
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(kind, i);
    if (kind == static_cast<uint8_t>(JournalKind::kPayroll) && IsMemoLine(payroll_fields, e, line)) continue;
    if (e.text(line + journal_line::kAccount, journal::kAccountSize) == account) {
      add(e.amount_at(line + LineAmountOffset(kind)));
    }
  }
}

// The journal's name in the first column: cut to 8 characters, with "." when cut.
std::string JournalColumnText(uint8_t kind) {
  std::string title = JournalTitle(kind);
  if (title.size() <= 8) return title;
  title.resize(8);
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title + ".";
}

// "Balance at: " with the date and the balance, "$" put before the digits. The "$" goes
// only into a blank: a balance whose text fills all 14 characters keeps it whole (a credit
// of ten million loses no "-").
std::string BalanceLine(Date date, double balance) {
  std::string field;
  AmountText(field, balance, kAmountWidth, AmountStyle::kSigned);
  if (!field.empty() && field[0] == ' ') field[0] = '$';
  return ColumnLine().At(kLabelColumn, "Balance at: " + FullDateText(date)).At(kBalanceColumn, field).Padded(kLineWidth);
}

std::string RuleUnderAmounts(bool with_net) {
  ColumnLine line;
  line.Fill(kDebitColumn, kAmountWidth, '-').Fill(kCreditColumn, kAmountWidth, '-');
  if (with_net) line.Fill(kBalanceColumn, kAmountWidth, '-');
  return line.Padded(kLineWidth);
}

struct LedgerRun {
  ReportHandle report = 0;
  const GeneralRecord& ledger;
  const GeneralRecord& payroll_fields;
  int current_slot = 0;  // c, 15..27
  int first_period = 0;  // the first period k reported (slot 14 + k)
  SortHandle sort = 0;
  // The sort record read ahead: its account and entry (read.kEntry while one is held).
  SortRead read = SortRead::kEnd;
  std::string sort_account;
  JournalEntry entry;

  // The amounts of `account`: the sort records before it are passed over (an account
  // that is not in the chart, or outside the mask), its own collected.
  SortRead Amounts(const std::string& account, std::vector<LedgerAmount>* out) {
    while (read == SortRead::kEntry && sort_account < account) read = NextSortedEntry(sort, entry, &sort_account);
    while (read == SortRead::kEntry && sort_account == account) {
      CollectAmounts(entry, account, payroll_fields, out);
      read = NextSortedEntry(sort, entry, &sort_account);
    }
    return read == SortRead::kFailed ? SortRead::kFailed : SortRead::kEntry;
  }

  bool Account(const AccountRecord& record, const std::vector<LedgerAmount>& amounts) {
    const int last_period = current_slot - 14;
    bool going = CloseGroups(report, 1) &&
                 AddGroupText(report, 1, ColumnLine()
                                             .At(kHeadingNumberColumn, AccountNumber(record.data()))
                                             .At(kHeadingDescriptionColumn, AccountDescription(record.data()))
                                             .Padded(kLineWidth));
    bool any = false;
    for (int k = first_period; k <= last_period && going; ++k) {
      const int slot = 14 + k;
      if (k > 0) {
        going = AddBodyText(report, BalanceLine(PeriodFirstDate(ledger, slot),
                                                gl_detail::BalanceThrough(record.data(), slot - 1)));
      }
      double debits = 0;
      double credits = 0;
      bool listed = false;
      for (const LedgerAmount& a : amounts) {
        if (a.period != slot || !going) continue;
        listed = true;
        (a.amount >= 0 ? debits : credits) += a.amount;
        going = AddBodyText(report, ColumnLine()
                                        .At(kJournalColumn, JournalColumnText(a.kind))
                                        .At(kDateColumn, LongDateText(a.date))
                                        .At(kReferenceColumn, a.reference, 8)
                                        .At(kDescriptionColumn, a.description, 30)
                                        .Amount(a.amount >= 0 ? kDebitColumn : kCreditColumn, kAmountWidth, a.amount,
                                                AmountStyle::kMagnitude)
                                        .Padded(kLineWidth));
      }
      if (!listed || !going) continue;
      any = true;
      ColumnLine change;
      change.At(kLabelColumn, k == 0 ? "Prior Year Change" : "Current Period Change")
          .Amount(kDebitColumn, kAmountWidth, debits, AmountStyle::kMagnitude)
          .Amount(kCreditColumn, kAmountWidth, credits, AmountStyle::kMagnitude);
      if (k > 0) change.Amount(kBalanceColumn, kAmountWidth, debits + credits, AmountStyle::kSigned);
      going = AddBodyText(report, RuleUnderAmounts(false)) && KeepLines(report, 4) &&
              AddBodyText(report, change.Padded(kLineWidth)) && AddBodyText(report, RuleUnderAmounts(k > 0));
    }
    if (going && any) {
      going = AddBodyText(report, BalanceLine(PeriodLastDate(ledger, current_slot),
                                              gl_detail::BalanceThrough(record.data(), current_slot)));
    }
    return going && AddBodyText(report, ColumnLine().Fill(0, kLineWidth, '-').text());
  }
};

// The printed flags after a ledger printed over the whole range.
void NotePrinted(LedgerKind kind) {
  if (!GeneralLedgerPrinted(LedgerPrinted::kPrinted)) return;
  if (kind == LedgerKind::kHistorical) (void)HistoricalGeneralLedgerPrinted();
}

}  // namespace

ReportOutcome PrintGeneralLedger(HWND owner, Destination destination, LedgerKind kind, const LedgerRange& range) {
  FileHandle chart = kNoFileHandle;
  GeneralRecord ledger{};
  if (!gl_detail::OfferPostingFirst(owner) || !gl_detail::OpenChart(&chart) || !gl_detail::ReadLedger(&ledger)) {
    return ReportOutcome::kCancelled;
  }
  const LedgerDates dates = DatesOfLedger(ledger, kind);
  AccountRecord record{};
  SetAccountNumber(record.data(), range.start);
  if (!DbGet(chart, GetOp::kGreaterOrEqual, kNoLock, 0, record) || AccountNumber(record.data()) > range.end) {
    ShowMessage(Msg(3600));
    return ReportOutcome::kCancelled;
  }
  const AccountSelection selection{range.start, static_cast<int>(range.start.size()), range.end,
                                   static_cast<int>(range.end.size()), range.mask};
  SortHandle sort = 0;
  if (!BuildAccountSort(owner, &sort, selection, dates.from, dates.to)) return ReportOutcome::kCancelled;
  return ProduceGeneralLedger(owner, destination, kind, range, &sort);
}

LedgerDates DatesOfLedger(const GeneralRecord& ledger, LedgerKind kind) {
  // The yearly ledger takes every entry up to the current period's end (entries of the
  // prior year are left out by their period); the current one its period's dates.
  const int current_slot = CurrentPeriod(ledger);
  return {kind == LedgerKind::kCurrent ? PeriodFirstDate(ledger, current_slot) : Date{},
          PeriodLastDate(ledger, current_slot)};
}

ReportOutcome ProduceGeneralLedger(HWND owner, Destination destination, LedgerKind kind, const LedgerRange& range,
                                   SortHandle* sort) {
  FileHandle chart = kNoFileHandle;
  GeneralRecord ledger{};
  GeneralRecord payroll_fields{};
  AccountRecord record{};
  SetAccountNumber(record.data(), range.start);
  if (!gl_detail::OpenChart(&chart) || !gl_detail::ReadLedger(&ledger) ||
      !ReadModuleDefaults(payroll_fields, static_cast<uint16_t>(GeneralModule::kPayroll)) ||
      !DbGet(chart, GetOp::kGreaterOrEqual, kNoLock, 0, record)) {
    CloseAccountSort(sort);
    return ReportOutcome::kCancelled;
  }
  const int current_slot = CurrentPeriod(ledger);
  const int first_period = kind == LedgerKind::kCurrent ? current_slot - 14 : 0;
  auto run = std::make_unique<LedgerRun>(LedgerRun{0, ledger, payroll_fields, current_slot, first_period, *sort});
  *sort = 0;  // the run owns it now and closes it below

  const int expected = range.complete() ? static_cast<int>(std::min<uint32_t>(DbRecordCount(chart), 0x7FFF)) : 25;
  const uint16_t title = kind == LedgerKind::kCurrent ? kGeneralLedger : kYearlyGeneralLedger;
  run->report = BeginReport(owner, destination, 10, title, expected, 1);
  if (run->report == 0) {
    CloseAccountSort(&run->sort);
    return ReportOutcome::kCancelled;
  }
  const ReportHandle report = run->report;
  bool going = StartHeader(report);
  if (going && destination == Destination::kPrinter && !range.complete()) {
    going = AddHeaderText(report, ColumnLine().At(0, "(Partial)").Padded(kLineWidth));
  }
  going = going && AddHeaderText(report, ColumnLine().At(0, FullDateText(PeriodLastDate(ledger, current_slot))).Padded(kLineWidth)) &&
          AddHeaderText(report, std::string(kLineWidth, ' ')) &&
          AddHeaderText(report, ColumnLine()
                                    .At(kJournalColumn, "Journal")
                                    .At(kDateColumn, "Date")
                                    .At(kReferenceColumn, "Ref")
                                    .At(kDescriptionColumn, "Description")
                                    .RightTo(kDebitColumn + kAmountWidth - 1, "Debit")
                                    .RightTo(kCreditColumn + kAmountWidth - 1, "Credit")
                                    .RightTo(kBalanceColumn + kAmountWidth - 1, "Balance")
                                    .Padded(kLineWidth)) &&
          AddHeaderText(report, std::string(kLineWidth, '-'));

  run->read = going ? FirstSortedEntry(run->sort, run->entry, &run->sort_account) : SortRead::kEnd;
  bool failed = run->read == SortRead::kFailed;
  for (bool found = going && !failed; found && going && !failed;
       found = DbGet(chart, GetOp::kNext, kNoLock, 0, record)) {
    const std::string number = AccountNumber(record.data());
    if (number > range.end) break;
    if (DepartmentMaskMatch(number, range.mask) != 0) continue;
    std::vector<LedgerAmount> amounts;
    if (run->Amounts(number, &amounts) == SortRead::kFailed) {
      failed = true;
      break;
    }
    going = run->Account(record, amounts);
  }
  // A sort that could not be read to its end gives no ledger: the report is cancelled,
  // so that a short ledger never counts as printed.
  if (failed) CancelReport(report);
  CloseAccountSort(&run->sort);
  const ReportOutcome outcome = EndReport(report);
  if (outcome == ReportOutcome::kCompleted && destination == Destination::kPrinter && range.complete()) {
    NotePrinted(kind);
  }
  return outcome;
}

}  // namespace zan
