#include "arap/aging_party.h"

#include <map>

#include "foundation/amounts.h"

namespace zan::arap {

namespace {

// The party's payments' lines that name invoices, summed by invoice number (stored sign).
using Applications = std::map<std::string, double>;

void add_applications(const JournalEntry& payment, Applications& applied) {
  const int lines = std::min<int>(payment.line_count(), kMaxJournalLines);
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(payment.kind(), i);
    const std::string number = payment.text(line + journal_line::kCashInvoice, journal::kReferenceSize);
    if (!number.empty()) applied[number] += payment.amount_at(line + journal_line::kAmount);
  }
}

AgedPayment payment_figures(const SideDescription& side, const JournalEntry& e) {
  AgedPayment p;
  p.number = e.text(journal::kReference, journal::kReferenceSize);
  p.date = e.date();
  const int lines = std::min<int>(e.line_count(), kMaxJournalLines);
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(e.kind(), i);
    if (e.text(line + journal_line::kCashInvoice, journal::kReferenceSize).empty()) {
      p.other_amount += e.amount_at(line + journal_line::kAmount);
    }
    p.discounts -= e.amount_at(line + journal_line::kCashDiscount);
  }
  // In the owed sign a payment lowers what is owed: the check amount reversed.
  p.check_amount = -side.sign * e.amount_at(journal::kAmount);
  p.other_amount *= side.sign;
  p.discounts *= side.sign;
  p.party_amount = side.sign * e.amount_at(journal::kCashAppliedTotal);
  return p;
}

}  // namespace

namespace {

// The aging of one party from its entries in date order, one entry at a time: what it
// keeps is a few figures per kept entry, never the entries themselves.
class PartyAger {
 public:
  PartyAger(const SideDescription& side, const AgingColumns& columns, Date date_of_report, AgingFlags flags)
      : side_(side), columns_(columns), date_(date_of_report), flags_(flags) {}

  void Add(const JournalEntry& e) {
    if (!IsPosted(e)) return;
    const bool invoice = IsInvoice(side_, e);
    const bool payment = IsPayment(side_, e) && !IsPrepayment(e);
    if (!invoice && !payment) return;
    if (CompareDates(e.date(), date_) > 0) {
      if (payment) add_applications(e, later_);
      return;
    }
    if (invoice) {
      AgedInvoice inv;
      inv.number = e.text(journal::kReference, journal::kReferenceSize);
      inv.order_number = side_.side == Side::kReceivables ? e.text(journal::kSalesOrderNumber, 9) : "";
      inv.account = e.text(journal::kAccount, journal::kAccountSize);
      inv.date = e.date();
      inv.due = LoadDate(e.bytes.data() + side_.date_due);
      inv.amount = side_.sign * e.amount_at(journal::kAmount);
      inv.paid = side_.sign * e.amount_at(side_.amount_paid);  // as posting left it
      r_.balance += inv.amount;
      r_.detail.push_back({true, r_.invoices.size()});
      r_.invoices.push_back(std::move(inv));
      return;
    }
    AgedPayment p = payment_figures(side_, e);
    r_.balance += p.party_amount;
    if (flags_.show_payments) {
      r_.include = true;
      r_.detail.push_back({false, r_.payments.size()});
    }
    r_.payments.push_back(std::move(p));
  }

  PartyAging Finish(double credit_limit) {
    for (AgedInvoice& inv : r_.invoices) {
      // Posting's amount paid is minus the sum of the payment lines, later ones included;
      // the first invoice of a number (the earliest) is the one posting applied them to.
      if (auto it = later_.find(inv.number); it != later_.end()) {
        inv.paid += side_.sign * it->second;
        later_.erase(it);
      }
      inv.open = RoundToCents(inv.amount - inv.paid);
      const Date aging_date = columns_.by_due_date ? inv.due : inv.date;
      inv.age = DayNumber(date_) - DayNumber(aging_date);
      if (!IsZeroAmount(inv.open)) {
        inv.shown = true;
        inv.column = ColumnOf(columns_, aging_date);
        if (inv.column >= 0) r_.columns[static_cast<size_t>(inv.column)] += inv.open;
      } else {
        inv.shown = flags_.show_paid;
      }
      r_.include = r_.include || inv.shown;
    }
    std::erase_if(r_.detail, [&](const AgedDetail& d) { return d.invoice && !r_.invoices[d.index].shown; });
    r_.balance = RoundToCents(r_.balance);
    for (double& c : r_.columns) c = RoundToCents(c);
    if (flags_.exception) {
      r_.include = r_.include && (r_.balance > credit_limit + kZeroAmountLimit || r_.columns[3] > kZeroAmountLimit);
    }
    return std::move(r_);
  }

 private:
  const SideDescription& side_;
  const AgingColumns& columns_;
  Date date_;
  AgingFlags flags_;
  Applications later_;  // applied by posted payments dated after the date of report
  PartyAging r_;
};

}  // namespace

bool AgeParty(const SideDescription& side, const AgingColumns& columns, Date date_of_report, AgingFlags flags,
              double credit_limit, PartyEntries& entries, PartyAging* result) {
  PartyAger ager(side, columns, date_of_report, flags);
  JournalEntry e;
  while (entries.Next(e)) ager.Add(e);
  if (entries.failed()) return false;
  *result = ager.Finish(credit_limit);
  return true;
}

std::string ShareText(double part, double balance) {
  if (IsZeroAmount(balance)) return "";
  return TrimmedAmountDigits(RoundToCents(part * 100.0 / balance), AmountStyle::kSigned) + "%";
}

}  // namespace zan::arap
