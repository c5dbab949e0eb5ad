// Ledger lines are 77 characters: date 0, reference (8) 10, "*" 19 for a fully paid
// invoice, the purchase order (vendors: "Due: " and the due date) or the line's words
// (13) 22, Debit (13) 36, Credit (13) 50, the running balance (13) 64.
//
// Amounts go to Debit or Credit by their stored sign (a sale or a check in Debit, a
// purchase or a receipt in Credit); the running balance B is kept in the owed sign, so
// that it ends at the party's "Current Balance:" on both sides.
#include "arap/party_ledger.h"

#include "arap/party_walk.h"
#include "arap/report_line.h"
#include "company/party_records.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"

namespace zan::arap {

namespace {

constexpr int kWidth = 77;
constexpr int kReservedLines = 13;
constexpr int kDebit = 36;
constexpr int kCredit = 50;
constexpr int kBalance = 64;
constexpr int kAmountWidth = 13;
constexpr int kText = 22;

class LedgerPrinter {
 public:
  LedgerPrinter(const SideDescription& side, const LedgerParams& params, ReportHandle report)
      : side_(side), params_(params), report_(report) {}

  bool Heading(const uint8_t* r, double limit) {
    auto text = [&](int offset, int size) { return RecordText(r, offset, size); };
    ReportLine l1(kWidth), l2(kWidth), l3(kWidth), l4(kWidth), l6(kWidth);
    l1.Text(0, side_.ledger_party).Text(10, 31, text(party::kName, kPartyNameSize));
    l1.Text(48, "Contact:").Text(57, 21, text(party::kContact, party::kShortTextSize));
    l2.Text(10, 31, text(party::kAddress1, party::kAddressSize)).Text(57, 21, text(party::kPhone, party::kShortTextSize));
    l3.Text(10, 31, text(party::kAddress1 + party::kAddressSize, party::kAddressSize));
    l3.Text(48, "Current Balance:").Amount(kBalance, kAmountWidth, LoadAmount(r + party::kBalance));
    l4.Text(0, 9, text(party::kNumber, kPartyNumberSize));
    l4.Text(10, 31, text(party::kAddress1 + 2 * party::kAddressSize, party::kAddressSize));
    l4.Text(48, "   Credit Limit:").Amount(kBalance, kAmountWidth, limit);
    l6.Text(0, 8, "Date", Align::kCentre).Text(10, "Ref #").Text(19, "Pd");
    l6.Text(kText, 13, side_.ledger_fourth, Align::kCentre);
    l6.Text(kDebit, kAmountWidth, "Debit", Align::kRight).Text(kCredit, kAmountWidth, "Credit", Align::kRight);
    l6.Text(kBalance, kAmountWidth, "Balance", Align::kRight);
    return CloseGroups(report_, 1) && AddGroupText(report_, 1, l1.str()) && AddGroupText(report_, 1, l2.str()) &&
           AddGroupText(report_, 1, l3.str()) && AddGroupText(report_, 1, l4.str()) &&
           AddGroupText(report_, 1, RuleLine(kWidth)) && AddGroupText(report_, 1, l6.str()) &&
           AddGroupText(report_, 1, RuleLine(kWidth));
  }

  // The party's detail; false once the report is cancelled or a read failed.
  bool Detail(PartyEntries& entries) {
    double b = 0;
    bool brought_forward = false;
    bool written = false;
    JournalEntry e;
    bool going = true;
    while (going && entries.Next(e)) {
      if (CompareDates(e.date(), params_.date_of_report) > 0) break;  // key 1 holds them in date order
      const bool invoice = IsInvoice(side_, e);
      if (!IsPosted(e) || !(invoice || (IsPayment(side_, e) && !IsPrepayment(e)))) continue;
      const double stored = invoice ? e.amount_at(journal::kAmount) : e.amount_at(journal::kCashAppliedTotal);
      if (CompareDates(e.date(), params_.earliest) < 0) {
        b += side_.sign * stored;
        brought_forward = true;
        continue;
      }
      if (brought_forward) {
        going = BalanceForward(b, &written);
        brought_forward = false;
      }
      going = going && Entry(e, invoice, stored, &b) && !ReportCancelled(report_);
      written = true;
    }
    if (entries.failed()) return false;
    // Entries that all lie before the earliest date still leave what is owed.
    if (going && brought_forward) going = BalanceForward(b, &written);
    if (going && !written) going = AddTextLine(report_, ReportLine(kWidth).Text(0, "No Activity").str());
    return going;
  }

 private:
  bool BalanceForward(double b, bool* written) {
    if (IsZeroAmount(b)) return true;
    *written = true;
    ReportLine line(kWidth);
    line.ShortDate(0, params_.earliest).Text(kText, "Balance Fwd").Amount(kBalance, kAmountWidth, b);
    return AddTextLine(report_, line.str());
  }

  static void Money(ReportLine& line, double stored, AmountStyle style = AmountStyle::kSigned) {
    if (stored < 0) {
      line.Amount(kCredit, kAmountWidth, -stored, style);
    } else {
      line.Amount(kDebit, kAmountWidth, stored, style);
    }
  }

  bool Entry(const JournalEntry& e, bool invoice, double stored, double* b) {
    ReportLine line(kWidth);
    line.ShortDate(0, e.date()).Text(10, 8, e.text(journal::kReference, journal::kReferenceSize));
    if (invoice) {
      if (side_.side == Side::kReceivables) {
        line.Text(kText, 13, e.text(journal::kSalesOrderNumber, 9));
      } else {
        line.Text(kText, 13, "Due: " + ShortDateText(LoadDate(e.bytes.data() + side_.date_due)));
      }
      if (IsZeroAmount(stored - e.amount_at(side_.amount_paid))) line.Text(19, "*");
      Money(line, stored);
      *b += side_.sign * stored;
      return AddTextLine(report_, line.Amount(kBalance, kAmountWidth, *b).str());
    }
    const double unapplied = NonInvoiceTotal(e);
    if (!IsZeroAmount(stored)) {
      line.Text(kText, "Payment");
      Money(line, stored);
      *b += side_.sign * stored;
    }
    if (!IsZeroAmount(unapplied)) {
      // The part that pays no invoice goes on a line of its own under the same date and
      // reference; it leaves the balance as it is.
      if (!IsZeroAmount(stored)) {
        if (!AddTextLine(report_, line.Amount(kBalance, kAmountWidth, *b).str())) return false;
        line.Clear(kText, kWidth - kText);
      }
      line.Text(kText, side_.unapplied_text);
      line.Amount(kDebit, kAmountWidth, unapplied, AmountStyle::kMagnitude);
      line.Amount(kCredit, kAmountWidth, unapplied, AmountStyle::kMagnitude);
    }
    return AddTextLine(report_, line.Amount(kBalance, kAmountWidth, *b).str());
  }

  const SideDescription& side_;
  const LedgerParams& params_;
  ReportHandle report_;
};

}  // namespace

ReportOutcome PrintLedgers(HWND owner, Destination destination, const SideDescription& side,
                           const LedgerParams& params) {
  GeneralRecord defaults{};
  if (!ReadModuleDefaults(defaults, static_cast<uint16_t>(side.defaults))) return ReportOutcome::kCancelled;
  ReportFile parties, journal;
  if (!parties.Open(DataFileName(side.party_file)) || !journal.Open(DataFileName(DataFile::kJournal))) {
    return ReportOutcome::kCancelled;
  }
  PartyWalk walk(side, parties.handle(), params.order, IdText(params.start), IdText(params.end));
  if (!walk.Next()) {
    if (!walk.failed()) ShowMessage(Msg(side.empty_range));
    return ReportOutcome::kCancelled;
  }
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(parties.handle()), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, kReservedLines, side.ledger_message, count, 1);
  if (report == 0) return ReportOutcome::kCancelled;
  LedgerPrinter printer(side, params, report);
  bool going = StartHeader(report) &&
               AddHeaderText(report, ReportLine(kWidth).Text(0, FullDateText(params.date_of_report)).str()) &&
               AddHeaderText(report, RuleLine(kWidth, ' '));
  bool first = true;
  do {
    // On paper every party starts on a new page.
    if (!first) going = going && KeepLines(report, 100);
    first = false;
    const uint8_t* record = walk.record().data();
    going = going && printer.Heading(record, CreditLimit(side, defaults, record));
    PartyEntries entries(journal.handle(), side.ledger_letter, walk.number());
    going = going && printer.Detail(entries);
    if (going && destination == Destination::kScreen) {
      going = AddTextLine(report, RuleLine(kWidth)) && AddTextLine(report, RuleLine(kWidth, ' ')) &&
              AddTextLine(report, RuleLine(kWidth, ' '));
    }
  } while (going && walk.Next());
  return EndReport(report);
}

}  // namespace zan::arap
