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

PartyAging AgeEntries(const SideDescription& side, const AgingColumns& columns, Date date_of_report,
                      AgingFlags flags, double credit_limit, const std::vector<JournalEntry>& entries) {
  PartyAging r;
  Applications later;  // applied by posted payments dated after the date of report
  std::vector<const JournalEntry*> kept;
  for (const JournalEntry& e : entries) {
    if (!IsPosted(e)) continue;
    const bool invoice = IsInvoice(side, e);
    const bool payment = IsPayment(side, e) && !IsPrepayment(e);
    if (!invoice && !payment) continue;
    if (CompareDates(e.date(), date_of_report) > 0) {
      if (payment) add_applications(e, later);
      continue;
    }
    kept.push_back(&e);
  }
  for (const JournalEntry* e : kept) {
    if (IsInvoice(side, *e)) {
      AgedInvoice inv;
      inv.number = e->text(journal::kReference, journal::kReferenceSize);
      inv.order_number = side.side == Side::kReceivables ? e->text(journal::kSalesOrderNumber, 9) : "";
      inv.account = e->text(journal::kAccount, journal::kAccountSize);
      inv.date = e->date();
      inv.due = LoadDate(e->bytes.data() + side.date_due);
      // Posting's amount paid is minus the sum of the payment lines; the first invoice of
      // a number (the earliest) is the one posting applied them to.
      double paid = e->amount_at(side.amount_paid);
      if (auto it = later.find(inv.number); it != later.end()) {
        paid += it->second;
        later.erase(it);
      }
      const double amount = e->amount_at(journal::kAmount);
      inv.amount = side.sign * amount;
      inv.paid = side.sign * paid;
      inv.open = RoundToCents(inv.amount - inv.paid);
      const Date aging_date = columns.by_due_date ? inv.due : inv.date;
      inv.age = DayNumber(date_of_report) - DayNumber(aging_date);
      r.balance += inv.amount;
      if (!IsZeroAmount(inv.open)) {
        inv.shown = true;
        r.include = true;
        inv.column = ColumnOf(columns, aging_date);
        if (inv.column >= 0) r.columns[static_cast<size_t>(inv.column)] += inv.open;
      } else if (flags.show_paid) {
        inv.shown = true;
        r.include = true;
      }
      if (inv.shown) r.detail.push_back({true, r.invoices.size()});
      r.invoices.push_back(std::move(inv));
    } else {
      AgedPayment p = payment_figures(side, *e);
      r.balance += p.party_amount;
      if (flags.show_payments) {
        r.include = true;
        r.detail.push_back({false, r.payments.size()});
      }
      r.payments.push_back(std::move(p));
    }
  }
  r.balance = RoundToCents(r.balance);
  for (double& c : r.columns) c = RoundToCents(c);
  if (flags.exception) {
    r.include = r.include && (r.balance > credit_limit + kZeroAmountLimit || r.columns[3] > kZeroAmountLimit);
  }
  return r;
}

bool AgeParty(const SideDescription& side, const AgingColumns& columns, Date date_of_report, AgingFlags flags,
              double credit_limit, PartyEntries& entries, PartyAging* result) {
  std::vector<JournalEntry> all;
  JournalEntry e;
  while (entries.Next(e)) all.push_back(e);
  if (entries.failed()) return false;
  *result = AgeEntries(side, columns, date_of_report, flags, credit_limit, all);
  return true;
}

std::string ShareText(double part, double balance) {
  if (IsZeroAmount(balance)) return "";
  return TrimmedAmountDigits(RoundToCents(part * 100.0 / balance), AmountStyle::kSigned) + "%";
}

}  // namespace zan::arap
