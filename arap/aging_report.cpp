// The aging printout: a three-line block per party on 130 columns, the detail of its
// kept entries, the totals and, with multiple receivables (payables) accounts, the
// account summary.
//
// Block (columns from 0): line 1 ID 0, name (30) 10, balance in 14 at 41, the four
// columns in 14 at 56, 71, 86, 101, last payment date 122 ("None"); line 2 contact (20)
// 13, "Limit:" 35, credit limit in 13 at 42, each column's share of the balance, last
// payment amount in 14 at 116; line 3 phone (20) 13, "(Over credit limit)" 42.
#include "arap/aging_report.h"

#include "arap/aging_party.h"
#include "arap/aging_summary.h"
#include "arap/report_line.h"
#include "company/chart_records.h"
#include "company/party_records.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"
#include "journal/posting.h"

namespace zan::arap {

namespace {

constexpr int kWidth = 130;
constexpr int kAmountWidth = 14;
constexpr int kBalanceColumn = 41;
constexpr int kFirstAgeColumn = 56;
constexpr int kAgeColumnStep = 15;
constexpr int kLastPaymentDate = 122;
constexpr int kLastPaymentAmount = 116;
constexpr int kReservedLines = 10;

// Amounts are 14 wide on a step of 15, which leaves one blank position between neighbours.
int age_column(int c) { return kFirstAgeColumn + kAgeColumnStep * c; }

// Running sums over the printed parties only; a party the selection drops adds nothing.
struct Totals {
  double balance = 0;
  std::array<double, kAgeColumns> columns{};
};

// Lays out the report line by line. The calls go Header, Party for each party kept, Totals and
// last Summary; each returns false as soon as a line could not be added, and printing stops there.
// Side, params and columns are held by reference, so they must outlive the printer; PrintAging
// keeps them for the whole run.
class AgingPrinter {
 public:
  AgingPrinter(const SideDescription& side, const AgingParams& params, const AgingColumns& columns,
               ReportHandle report)
      : side_(side), params_(params), columns_(columns), report_(report) {}

  // The column titles are the headings LoadAgingColumns produced, so they follow the day limits in
  // the defaults.
  bool Header() {
    const std::string date = "As of " + FullDateText(params_.date_of_report);
    ReportLine titles(kWidth);
    titles.Text(0, side_.party_word).Text(10, "Name / Contact");
    titles.Text(kBalanceColumn, kAmountWidth, "Balance", Align::kRight);
    for (int c = 0; c < kAgeColumns; ++c) {
      titles.Text(age_column(c), kAmountWidth, columns_.columns[static_cast<size_t>(c)].heading, Align::kRight);
    }
    titles.Text(kLastPaymentAmount, kAmountWidth, "Last Payment", Align::kRight);
    // The chain keeps the order (date, blank line, rule, titles, rule) and stops at the first line
    // refused.
    return StartHeader(report_) && AddHeaderText(report_, ReportLine(kWidth).Text(0, date).str()) &&
           AddHeaderText(report_, RuleLine(kWidth, ' ')) && AddHeaderText(report_, RuleLine(kWidth)) &&
           AddHeaderText(report_, titles.str()) && AddHeaderText(report_, RuleLine(kWidth));
  }

  // Prints one party's block. The balance and columns are as of the date of report, but the last
  // payment is read straight from the party record and is not limited to that date.
  bool Party(const uint8_t* record, const PartyAging& aging, double limit) {
    const bool summary = params_.summary != 0;
    // The summary form prints a single line; the full block has three lines before any detail, so
    // it asks for more room.
    if (!KeepLines(report_, summary ? 1 : 4)) return false;
    ReportLine first(kWidth);
    first.Text(0, 9, RecordText(record, party::kNumber, kPartyNumberSize));
    first.Text(10, 30, RecordText(record, party::kName, kPartyNameSize));
    AmountsInto(first, aging.balance, aging.columns);
    const Date last_date = LoadDate(record + side_.last_payment_date);
    first.Text(kLastPaymentDate, kShortDateLength, IsNoDate(last_date) ? "None" : ShortDateText(last_date));
    if (!AddTextLine(report_, first.str())) return false;
    // A summary ends here: no limit, shares, phone or detail.
    if (summary) return true;
    ReportLine second(kWidth);
    second.Text(13, 20, RecordText(record, party::kContact, party::kShortTextSize));
    second.Text(35, "Limit:").Amount(42, 13, limit);
    SharesInto(second, aging.balance, aging.columns);
    // Left blank without a payment date, since the line above already says "None".
    if (!IsNoDate(last_date)) second.Amount(kLastPaymentAmount, kAmountWidth, LoadAmount(record + side_.last_payment_amount));
    ReportLine third(kWidth);
    third.Text(13, 20, RecordText(record, party::kPhone, party::kShortTextSize));
    // The same tolerance as the exception test in AgeParty, so a rounding remainder does not mark
    // a party that stands exactly at its limit.
    if (aging.balance > limit + kZeroAmountLimit) third.Text(42, "(Over credit limit)");
    if (!AddTextLine(report_, second.str()) || !AddTextLine(report_, third.str())) return false;
    return Detail(aging);
  }

  bool Totals(const Totals& t) {
    ReportLine line(kWidth);
    line.Text(10, "Totals");
    AmountsInto(line, t.balance, t.columns);
    ReportLine shares(kWidth);
    // Shares are worked out from the summed amounts, not averaged over the parties: 50 of 100 and
    // 300 of 300 in one column give 350 of 400, or 87.5 percent.
    SharesInto(shares, t.balance, t.columns);
    return AddTextLine(report_, RuleLine(kWidth)) && AddTextLine(report_, line.str()) &&
           AddTextLine(report_, shares.str());
  }

  // Lists the open invoice amounts by receivables or payables account, with a total that is summed
  // from the lines as they print, the "Others" line included.
  bool Summary(const AccountSummary& summary, FileHandle chart) {
    constexpr int kSummaryWidth = 60;
    // Room for the blank line, title, headings and rule plus the first account, so that the
    // headings do not stand alone.
    if (!KeepLines(report_, 5) || !AddTextLine(report_, RuleLine(kWidth, ' ')) ||
        !AddTextLine(report_, ReportLine(kSummaryWidth).Text(0, side_.summary_title).str()) ||
        !AddTextLine(report_, ReportLine(kSummaryWidth)
                                  .Text(0, "Account")
                                  .Text(13, "Description")
                                  .Text(45, 15, "Amount", Align::kRight)
                                  .str()) ||
        !AddTextLine(report_, RuleLine(kSummaryWidth))) {
      return false;
    }
    double total = 0;
    const auto& accounts = summary.accounts();
    for (size_t i = 0; i < accounts.size(); ++i) {
      // Only the last pair can be the collected one. With exactly 25 accounts has_others() is
      // still false and the 25th prints under its own number.
      const bool others = summary.has_others() && i + 1 == accounts.size();
      ReportLine line(kSummaryWidth);
      if (others) {
        line.Text(0, "Others");
      } else {
        line.Text(0, 12, accounts[i].first).Text(13, 31, Description(chart, accounts[i].first));
      }
      line.Amount(45, 15, accounts[i].second);
      total += accounts[i].second;
      if (!AddTextLine(report_, line.str())) return false;
    }
    return AddTextLine(report_, RuleLine(kSummaryWidth)) &&
           AddTextLine(report_, ReportLine(kSummaryWidth).Text(0, side_.summary_total).Amount(45, 15, total).str());
  }

 private:
  static void AmountsInto(ReportLine& line, double balance, const std::array<double, kAgeColumns>& columns) {
    line.Amount(kBalanceColumn, kAmountWidth, balance);
    for (int c = 0; c < kAgeColumns; ++c) line.Amount(age_column(c), kAmountWidth, columns[static_cast<size_t>(c)]);
  }
  // ShareText gives an empty text for a zero balance, so the share positions then stay blank.
  static void SharesInto(ReportLine& line, double balance, const std::array<double, kAgeColumns>& columns) {
    for (int c = 0; c < kAgeColumns; ++c) {
      line.Text(age_column(c), kAmountWidth, ShareText(columns[static_cast<size_t>(c)], balance), Align::kRight);
    }
  }

  // Looks the account up in the chart. A chart that is not open or an account that is not found
  // gives an empty description, and the amount still prints.
  static std::string Description(FileHandle chart, const std::string& account) {
    if (chart == kNoFileHandle) return "";
    AccountRecord record{};
    // The record carries the account number into the lookup and holds the found account
    // afterwards.
    SetAccountNumber(record.data(), account);
    if (!DbGet(chart, GetOp::kEqual, kNoLock, 0, record)) return "";
    return AccountDescription(record.data());
  }

  // Prints the entries AgeParty kept for showing, in date order. A party without any gets neither
  // headings nor the closing blank line.
  bool Detail(const PartyAging& aging) {
    if (aging.detail.empty()) return true;
    const bool payments = params_.show_payments != 0;
    ReportLine invoice_heading(kWidth);
    invoice_heading.Text(13, "Invoice#").Text(23, "Date").Text(33, "Due Date").Text(43, "P.O.#");
    invoice_heading.Text(52, kAmountWidth, "Amount", Align::kRight)
        .Text(67, kAmountWidth, "Paid", Align::kRight)
        .Text(82, kAmountWidth, "Balance", Align::kRight)
        .Text(97, 4, "Age", Align::kRight);
    if (!AddTextLine(report_, invoice_heading.str())) return false;
    if (payments) {
      // Check columns share the positions 52, 67 and 82 with the invoice columns, so both kinds of
      // line read under one another.
      ReportLine check_heading(kWidth);
      check_heading.Text(13, "Check#").Text(23, "Date");
      check_heading.Text(33, kAmountWidth, "Check Amount", Align::kRight)
          .Text(52, kAmountWidth, side_.other_amount, Align::kRight)
          .Text(67, kAmountWidth, "Discounts", Align::kRight)
          .Text(82, kAmountWidth, side_.party_amount, Align::kRight);
      if (!AddTextLine(report_, check_heading.str())) return false;
    }
    for (const AgedDetail& d : aging.detail) {
      ReportLine line(kWidth);
      if (d.invoice) {
        // The index stays valid because PartyAger::Finish removes only detail entries, not the
        // invoices they point to.
        const AgedInvoice& inv = aging.invoices[d.index];
        // The letter tells invoices from checks; without payments shown, each line is an invoice
        // and needs none.
        if (payments) line.Text(10, "I");
        line.Text(13, 9, inv.number).ShortDate(23, inv.date).ShortDate(33, inv.due).Text(43, 9, inv.order_number);
        line.Amount(52, kAmountWidth, inv.amount).Amount(67, kAmountWidth, inv.paid);
        line.Amount(82, kAmountWidth, inv.open);
        line.Text(97, 4, std::to_string(inv.age), Align::kRight);
      } else {
        const AgedPayment& p = aging.payments[d.index];
        line.Text(10, "C").Text(13, 9, p.number).ShortDate(23, p.date);
        line.Amount(33, kAmountWidth, p.check_amount).Amount(52, kAmountWidth, p.other_amount);
        line.Amount(67, kAmountWidth, p.discounts).Amount(82, kAmountWidth, p.party_amount);
      }
      if (!AddTextLine(report_, line.str())) return false;
    }
    return AddTextLine(report_, RuleLine(kWidth, ' '));
  }

  const SideDescription& side_;
  const AgingParams& params_;
  const AgingColumns& columns_;
  ReportHandle report_;
};

}  // namespace

// Runs the whole report: reads the defaults, opens the files, then walks the parties in the chosen
// order and range, aging and printing one at a time so that no more than one party's figures are
// held. Failures before the report begins return kCancelled; once it has begun, the way out leads
// through EndReport.
ReportOutcome PrintAging(HWND owner, Destination destination, const SideDescription& side,
                         const AgingParams& params) {
  GeneralRecord defaults{};
  if (!ReadModuleDefaults(defaults, static_cast<uint16_t>(side.defaults))) return ReportOutcome::kCancelled;
  const AgingColumns columns = LoadAgingColumns(side, defaults, params.date_of_report);
  const bool multiple = defaults[static_cast<size_t>(side.multiple_accounts)] != 0;
  ReportFile parties, journal, chart;
  if (!parties.Open(DataFileName(side.party_file)) || !journal.Open(DataFileName(DataFile::kJournal))) {
    return ReportOutcome::kCancelled;
  }
  if (multiple) (void)chart.Open(DataFileName(DataFile::kChart));  // no description without it
  // Capped at 32767: a file of 40000 parties is announced as 32767. This is the size of the whole
  // file, not of the range asked for.
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(parties.handle()), 0x7FFF));
  const ReportHandle report = BeginReportTitled(owner, destination, kReservedLines,
                                                ReportTitle(destination, side.aging_title), count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  AgingPrinter printer(side, params, columns, report);
  // A failed header skips the loop and the totals but still reaches EndReport.
  bool going = printer.Header();
  const AgingFlags flags{params.show_payments != 0, params.show_paid != 0, params.exception != 0};
  PartyWalk walk(side, parties.handle(), params.order, IdText(params.start), IdText(params.end));
  Totals totals;
  AccountSummary summary;
  int printed = 0;
  while (going && walk.Next()) {
    const uint8_t* record = walk.record().data();
    // Needed before the aging, because the exception selection compares the balance with it.
    const double limit = CreditLimit(side, defaults, record);
    PartyEntries entries(journal.handle(), side.ledger_letter, walk.number());
    PartyAging aging;
    if (!AgeParty(side, columns, params.date_of_report, flags, limit, entries, &aging)) break;
    // Skipped before any adding up, so the totals match the blocks on paper.
    if (!aging.include) continue;
    ++printed;
    going = printer.Party(record, aging, limit);
    // These figures were already rounded to cents by Finish, so the totals agree with the printed
    // amounts.
    totals.balance += aging.balance;
    for (int c = 0; c < kAgeColumns; ++c) totals.columns[static_cast<size_t>(c)] += aging.columns[static_cast<size_t>(c)];
    // Only invoices feed the account summary; payments add nothing, so its total is the sum of
    // open invoices and not of party balances.
    for (const AgedInvoice& inv : aging.invoices) {
      if (!IsZeroAmount(inv.open)) summary.Add(inv.account, inv.open);
    }
    going = going && !ReportCancelled(report);
  }
  if (going && printed > 0) going = printer.Totals(totals);
  // The result is dropped because nothing is printed after the summary.
  if (going && printed > 0 && multiple) (void)printer.Summary(summary, chart.handle());
  const ReportOutcome outcome = EndReport(report);
  if (printed == 0) ShowMessage(Msg(side.empty_range));
  return outcome;
}

}  // namespace zan::arap
