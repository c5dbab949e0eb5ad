/*
 * Prints or displays one journal for the ledger's current period. The menu choice becomes a
 * journal kind, the entries of that kind and period are walked in key order, and each goes through
 * one listing object that lays out its lines and keeps the running debits and credits. Consecutive
 * entries with the same reference can get a subtotal, and the totals close the report. The current
 * period's bit in the journal's mask is cleared at the end, or at once when there is nothing to
 * list.
 */
#include "journal/journal_report.h"

#include <algorithm>
#include <map>
#include <memory>

#include "company/chart_records.h"
#include "company/general_records.h"
#include "company/periods.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"
#include "report/gl_reports.h"
#include "report/report_columns.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace zan {
namespace {

constexpr int kPaperWidth = 116;
// On the screen the account description (22 characters at 31) is left out and every
// column from 53 on moves left to 30.
constexpr int kScreenShift = 23;
// These are paper positions. A column from 53 on has to go through JournalListing::at() before
// use, or it lands 23 places too far right on the screen: debits at 54 on paper stand at 31 there.
// The rightmost field, the group amount, ends at 100 + 14 = 114, inside the paper width of 116.
constexpr int kDateColumn = 0;
constexpr int kReferenceColumn = 10;
constexpr int kAccountColumn = 20;
constexpr int kAccountDescriptionColumn = 31;
constexpr int kAccountDescriptionWidth = 22;
constexpr int kDebitsColumn = 54;
constexpr int kCreditsColumn = 69;
constexpr int kAmountWidth = 14;
constexpr int kDescriptionColumn = 85;
constexpr int kGroupReferenceColumn = 86;
constexpr int kGroupAmountColumn = 100;

bool IsKind(uint8_t k, JournalKind kind) { return k == static_cast<uint8_t>(kind); }

// The table is indexed by the kind's stored number, so its order must follow the enum: cash
// receipts, kind 1, gives 313.
uint16_t TitleMessage(JournalKind kind) {
  constexpr uint16_t kTitles[kJournalKindCount] = {311, 313, 310, 314, 312, 315};
  return kTitles[static_cast<size_t>(kind)];
}

std::string ReferenceHeading(JournalKind kind) {
  switch (kind) {
    case JournalKind::kGeneral: return "Ref";
    case JournalKind::kSales:
    case JournalKind::kPurchase: return "Invoice";
    default: return "Check";
  }
}

// Lets references that differ only in trailing blanks fall into one group.
std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Kinds 1 to 3 keep the amount at 20 within the line, purchases at 11 and payroll at 13. The
// general journal also falls to the default, but it has no lines to read.
int LineAmountOffset(uint8_t kind) {
  switch (static_cast<JournalKind>(kind)) {
    case JournalKind::kPurchase: return journal_line::kPurchaseAmount;
    case JournalKind::kPayroll: return journal_line::kPayrollAmount;
    default: return journal_line::kAmount;
  }
}

// The state of one report run. The report handle, the destination and, for payroll, the field
// descriptions must be set before Entry is called, and Totals must come last because AmountLine
// adds to the sums as lines are built.
struct JournalListing {
  ReportHandle report = 0;
  JournalKind kind = JournalKind::kGeneral;
  bool paper = false;
  FileHandle chart = kNoFileHandle;
  GeneralRecord payroll_fields{};
  std::map<std::string, std::string> descriptions;  // account descriptions read so far
  double debits = 0;
  double credits = 0;

  // 116 columns on paper, 93 on the screen.
  int width() const { return paper ? kPaperWidth : kPaperWidth - kScreenShift; }
  // A paper column as it stands on this destination.
  int at(int column) const { return !paper && column >= 53 ? column - kScreenShift : column; }

  // Each account is looked up at most once per report. One that is not found, or cannot be read
  // because no chart is open, is remembered with an empty description, so the report continues
  // without it.
  std::string AccountDescription(const std::string& number) {
    auto found = descriptions.find(number);
    if (found != descriptions.end()) return found->second;
    AccountRecord record{};
    SetAccountNumber(record.data(), number);
    std::string description;
    if (chart != kNoFileHandle && DbGet(chart, GetOp::kEqual, kNoLock, 0, record)) {
      // The qualifier is needed: inside this struct the plain name means the member function,
      // which takes a string.
      description = zan::AccountDescription(record.data());
    }
    return descriptions.emplace(number, description).first->second;
  }

  // An amount line: the account, its description on paper, and the amount in its
  // column; `counts` says whether it is money (added to the totals).
  ColumnLine AmountLine(const std::string& account, double amount, bool counts) {
    ColumnLine line;
    line.At(kAccountColumn, account, kAccountNumberLength);
    if (paper) line.At(kAccountDescriptionColumn, AccountDescription(account), kAccountDescriptionWidth);
    // The column tells the sign: zero and positive amounts go to debits, negative ones to credits.
    line.Amount(at(amount >= 0 ? kDebitsColumn : kCreditsColumn), kAmountWidth, amount, AmountStyle::kMagnitude);
    // Credits are summed with their minus sign, which lets Totals get the balance by plain
    // addition.
    if (counts) (amount >= 0 ? debits : credits) += amount;
    return line;
  }

  bool Add(const ColumnLine& line) { return AddBodyText(report, line.Padded(width())); }

  // Writes the header's own amount as the first line, then the distribution lines, then the cash
  // discounts as one extra line. Returns false as soon as the report refuses a line, and nothing
  // more is added after that.
  bool Entry(const JournalEntry& e) {
    ColumnLine first = AmountLine(e.text(journal::kAccount, journal::kAccountSize), e.amount_at(journal::kAmount), true);
    first.At(kDateColumn, ShortDateText(e.date()))
        .At(kReferenceColumn, e.text(journal::kReference, journal::kReferenceSize), 8)
        .At(at(kDescriptionColumn), e.text(journal::kDescription, journal::kDescriptionSize), 30);
    bool going = Add(first);
    const uint8_t k = e.kind();
    const bool cash = IsKind(k, JournalKind::kCashReceipts) || IsKind(k, JournalKind::kCashDisbursements);
    // The limit keeps a stored count above 100 from reading past the buffer: the last sales line
    // starts at 136 + 99 x 36 = 3700 and ends at 3736, the buffer's size.
    const int lines = JournalLineSize(k) == 0 ? 0 : std::min<int>(e.line_count(), kMaxJournalLines);
    double discounts = 0;
    for (int i = 1; i <= lines && going; ++i) {
      const int line = JournalLineOffset(k, i);
      const std::string account = e.text(line + journal_line::kAccount, journal::kAccountSize);
      const double amount = e.amount_at(line + LineAmountOffset(k));
      // Added before the zero-amount test below, so a line that is not printed still contributes
      // its discount.
      if (cash) discounts += e.amount_at(line + journal_line::kCashDiscount);
      std::string description;
      bool money = true;
      double shown = amount;
      if (IsKind(k, JournalKind::kPayroll)) {
        const uint16_t field = GetLe16(e.bytes.data() + line + journal_line::kPayrollField);
        // Field numbers count from 1. A number outside the range leaves the description empty
        // instead of reading outside the field table.
        if (field >= 1 && field <= payroll::kFieldCount) {
          description = "  " + GetGeneralText(payroll_fields, payroll::Field(field) + payroll::field::kDescription,
                                              payroll::field::kDescriptionSize);
        }
        // A line without an amount shows its second value (hours and the like), which
        // is no money and stays out of the totals.
        if (IsZeroAmount(amount)) {
          // For example, a line with amount 0 and second value 40 prints 40 in the debits column
          // and leaves the totals alone; with both values zero the line is skipped.
          shown = e.amount_at(line + journal_line::kPayrollUnits);
          money = false;
          if (IsZeroAmount(shown)) continue;
        }
      } else if (IsZeroAmount(amount)) {
        continue;
      } else if (IsKind(k, JournalKind::kSales)) {
        description = "  Item: " + e.text(line + journal_line::kSalesItem, journal::kReferenceSize);
      } else if (cash) {
        const std::string invoice = e.text(line + journal_line::kCashInvoice, journal::kReferenceSize);
        if (!invoice.empty()) description = "  Invoice: " + invoice;
      }
      going = Add(AmountLine(account, shown, money).At(at(kDescriptionColumn), description));
    }
    // The discounts are needed for the entry to balance. A receipt of 98 that pays an invoice of
    // 100 has a header of +98, a line of -100 and a discount of +2: debits 100, credits -100.
    if (going && cash && !IsZeroAmount(discounts)) {
      going = Add(AmountLine(e.text(journal::kCashDiscountAccount, journal::kAccountSize), discounts, true)
                      .At(at(kDescriptionColumn), "  Total Discounts"));
    }
    // A blank line separates entries that have distribution lines; general journal entries are one
    // line each and follow one another directly.
    if (going && !IsKind(k, JournalKind::kGeneral)) going = Add(ColumnLine());
    return going;
  }

  bool GroupTotal(const std::string& reference, double total) {
    return Add(ColumnLine()
                   .At(at(kGroupReferenceColumn), "Total " + reference, 13)
                   .Amount(at(kGroupAmountColumn), kAmountWidth, total, AmountStyle::kBracketed));
  }

  // With debits 150 and credits -120 the balance is 30 and stands under debits; a negative balance
  // stands under credits.
  bool Totals() {
    const double balance = debits + credits;
    return Add(ColumnLine().Fill(0, width(), '-')) &&
           Add(ColumnLine()
                   .At(0, "Totals")
                   .Amount(at(kDebitsColumn), kAmountWidth, debits, AmountStyle::kMagnitude)
                   .Amount(at(kCreditsColumn), kAmountWidth, credits, AmountStyle::kMagnitude)) &&
           Add(ColumnLine().At(0, "Balance").Amount(at(balance >= 0 ? kDebitsColumn : kCreditsColumn), kAmountWidth,
                                                     balance, AmountStyle::kMagnitude));
  }
};

// Entries of `kind` and `period` in key-0 order: the first at or after sequence 0.
bool ReadEntry(FileHandle journal, JournalKind kind, uint16_t period, bool first, JournalEntry& e) {
  // Kind is the most significant part of key 0, then period, then sequence, so a key with sequence
  // 0 lies before the first entry wanted. Later calls continue from the position the previous read
  // left on this handle, so no other read may move it in between.
  if (first) {
    e.bytes.fill(0);
    e.set_period(period);
    e.set_kind(kind);
  }
  if (!DbGet(journal, first ? GetOp::kGreaterOrEqual : GetOp::kNext, kNoLock, 0, e.bytes)) return false;
  // The next record in the file may belong to a later period or kind, which ends the walk.
  return e.kind() == static_cast<uint8_t>(kind) && e.period() == period;
}

// The prepayment flag excludes an entry only for sales and purchases. On a cash entry the same
// flag marks the prepayment itself, which is listed.
bool Listed(const JournalEntry& e) {
  const bool open_invoice_of_prepayment =
      (IsKind(e.kind(), JournalKind::kSales) || IsKind(e.kind(), JournalKind::kPurchase)) &&
      e.bytes[journal::kPrepayment] != 0;
  return !open_invoice_of_prepayment;
}

// Clears the journal's bit of the current period in its period mask.
void MarkPrinted(JournalKind kind) {
  // The defaults are read again for the change, not taken from the caller's copy, and both ways
  // out write the record back, marked changed or unchanged.
  GeneralRecord ledger{};
  const auto module = static_cast<uint16_t>(GeneralModule::kLedger);
  if (!ReadModuleDefaultsForChange(ledger, module)) {
    (void)WriteModuleDefaultsBack(ledger, RecordChanged::kUnchanged);
    return;
  }
  const int offset = ledger::PeriodMask(static_cast<int>(kind));
  const uint16_t mask = GetGeneralWord(ledger, offset);
  // Only the one bit is cleared; the bits of other periods in the mask are kept.
  PutGeneralWord(ledger, offset, static_cast<uint16_t>(mask & ~ledger::PeriodBit(CurrentPeriod(ledger))));
  (void)WriteModuleDefaultsBack(ledger, RecordChanged::kChanged);
}

}  // namespace

// The menu order differs from the kind numbers, so the table translates: the first item is cash
// disbursements (2), the second the general journal (0). For an item outside the six, the result
// is false and *kind is left as it was.
bool JournalOfItem(uint32_t item, JournalKind* kind) {
  constexpr JournalKind kKinds[kJournalKindCount] = {JournalKind::kCashDisbursements, JournalKind::kGeneral,
                                                    JournalKind::kPurchase,          JournalKind::kCashReceipts,
                                                    JournalKind::kSales,             JournalKind::kPayroll};
  if (item < kFirstJournalItem || item >= kFirstJournalItem + kJournalKindCount) return false;
  *kind = kKinds[item - kFirstJournalItem];
  return true;
}

ReportOutcome PrintJournal(HWND owner, Destination destination, JournalKind kind) {
  // A reference to the application's shared slot, so a file opened here remains open for later
  // use; this function does not close it.
  FileHandle& journal = App().data_file_handles[static_cast<size_t>(DataFile::kJournal)];
  if (journal == kNoFileHandle && !DbOpen(&journal, DataFileName(DataFile::kJournal), OpenMode::kShared)) {
    return ReportOutcome::kCancelled;
  }
  GeneralRecord ledger{};
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return ReportOutcome::kCancelled;
  auto listing = std::make_unique<JournalListing>();
  listing->kind = kind;
  listing->paper = destination == Destination::kPrinter;
  if (kind == JournalKind::kPayroll &&
      !ReadModuleDefaults(listing->payroll_fields, static_cast<uint16_t>(GeneralModule::kPayroll))) {
    return ReportOutcome::kCancelled;
  }
  const auto period = static_cast<uint16_t>(CurrentPeriod(ledger));
  auto entry = std::make_unique<JournalEntry>();
  bool more = ReadEntry(journal, kind, period, true, *entry);
  while (more && !Listed(*entry)) more = ReadEntry(journal, kind, period, false, *entry);
  // Also reached when the period holds nothing but open invoices of prepayments, and for the
  // screen as well as the printer.
  if (!more) {
    // Nothing to print: the journal counts as printed for the period.
    MarkPrinted(kind);
    ShowMessage(Msg(3200));
    return ReportOutcome::kCancelled;
  }
  WORD& chart = App().data_file_handles[static_cast<size_t>(DataFile::kChart)];
  // A failed open is ignored, since the chart supplies only the descriptions, which appear on
  // paper alone.
  if (listing->paper && chart == 0) (void)DbOpen(&chart, DataFileName(DataFile::kChart), OpenMode::kShared);
  listing->chart = chart;

  const ReportHandle report = BeginReport(owner, destination, 10, TitleMessage(kind), 400, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  listing->report = report;
  JournalListing& l = *listing;
  const std::string rule(static_cast<size_t>(l.width()), '-');
  bool going =
      StartHeader(report) &&
      AddHeaderText(report,
                    ColumnLine().At(0, "For the period ending " + FullDateText(PeriodLastDate(ledger, period))).Padded(l.width())) &&
      AddHeaderText(report, ColumnLine().Padded(l.width())) && AddHeaderText(report, rule) &&
      AddHeaderText(report, ColumnLine()
                                .At(kDateColumn, " Date")
                                .At(kReferenceColumn, ReferenceHeading(kind))
                                .At(kAccountColumn, "Account #")
                                .RightTo(l.at(kDebitsColumn) + kAmountWidth - 1, "Debits")
                                .RightTo(l.at(kCreditsColumn) + kAmountWidth - 1, "Credits")
                                .At(l.at(kDescriptionColumn), "   Description")
                                .Padded(l.width())) &&
      AddHeaderText(report, rule);

  // The group of consecutive entries with one reference (trailing blanks ignored).
  std::string group_reference;
  int group_entries = 0;
  double group_total = 0;
  // A group of one entry gets no total, as it would repeat the entry's amount; the general journal
  // gets none at all.
  auto close_group = [&] {
    const bool shown = group_entries > 1 && kind != JournalKind::kGeneral;
    return !shown || l.GroupTotal(group_reference, group_total);
  };
  while (more && going) {
    if (Listed(*entry)) {
      const std::string reference = TrimmedRight(entry->text(journal::kReference, journal::kReferenceSize));
      // The old group is closed before the new entry is counted. References 101, 101, 102 with
      // amounts 50, 25, 10 give "Total 101" with 75 before the third entry, and no total for 102.
      // A reference that returns later starts a new group.
      if (group_entries > 0 && reference != group_reference) {
        going = close_group();
        group_entries = 0;
        group_total = 0;
      }
      group_reference = reference;
      ++group_entries;
      // Only the header amount counts here; the distribution lines do not enter the group total.
      group_total += entry->amount_at(journal::kAmount);
      going = going && l.Entry(*entry);
    }
    more = going && ReadEntry(journal, kind, period, false, *entry);
  }
  // The last group has no following entry to close it, so it is closed here, ahead of the totals.
  if (going) going = close_group() && l.Totals();
  // Called even after a failed line, so a report that was begun is also ended.
  const ReportOutcome outcome = EndReport(report);
  // Showing the journal on the screen, or a print run that did not complete, leaves the period's
  // bit set.
  if (outcome == ReportOutcome::kCompleted && listing->paper) MarkPrinted(kind);
  return outcome;
}

void RunJournalReports(HWND owner, Destination destination, ReportParams* params) {
  const uint16_t title = destination == Destination::kScreen ? kJournalsDisplayTitle : kJournalsPrintTitle;
  JournalKind kind{};
  // A choice that is not one of the six journal items prints nothing.
  if (JournalOfItem(ReportChoice(owner, params, title, kFirstJournalItem), &kind)) {
    (void)PrintJournal(owner, destination, kind);
  }
}

}  // namespace zan
