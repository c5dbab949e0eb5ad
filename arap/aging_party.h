// One party's aging as of the date of report, from its journal entries in date order.
//
// Kept entries: posted invoices and payments of the side dated on or before the date of
// report, prepayment checks left out (their open invoice stands for them). Amounts are
// in the owed sign (SideDescription::sign).
//
// An invoice's open amount as of the date is its amount less what the kept payments
// applied to it. The stored amount paid holds every posted payment, also those dated
// after the date of report, so what those later payments applied is taken back out of
// it; without a later payment the open amount is amount - amount paid. (Taking the amount
// paid as it stands made the columns stop adding up to the balance and an invoice paid
// after the date vanish from an aging as of a past date.)
#pragma once
#include <array>
#include <string>
#include <vector>

#include "arap/aging_columns.h"
#include "arap/party_walk.h"

namespace zan::arap {

struct AgingFlags {
  bool show_payments = false;
  bool show_paid = false;
  bool exception = false;
};

// A detail line's figures, in the owed sign.
struct AgedInvoice {
  std::string number, order_number, account;
  Date date{}, due{};
  double amount = 0, paid = 0, open = 0;
  int age = 0;     // days from its aging date to the date of report
  int column = -1;
  bool shown = false;  // open, or paid with "Show Paid Invoices"
};
struct AgedPayment {
  std::string number;
  Date date{};
  double check_amount = 0, other_amount = 0, discounts = 0, party_amount = 0;
};
struct AgedDetail {
  bool invoice = true;
  size_t index = 0;  // into invoices or payments
};

struct PartyAging {
  double balance = 0;
  std::array<double, kAgeColumns> columns{};
  bool include = false;
  std::vector<AgedInvoice> invoices;
  std::vector<AgedPayment> payments;
  std::vector<AgedDetail> detail;  // the kept entries to show, in date order
};

// Ages the party's entries as `entries` reads them (all of them, in key 1 order), keeping
// a few figures per kept entry, never the entries; false when a read failed.
// `credit_limit` is the ledger's rule (CreditLimit).
[[nodiscard]] bool AgeParty(const SideDescription& side, const AgingColumns& columns, Date date_of_report,
                            AgingFlags flags, double credit_limit, PartyEntries& entries, PartyAging* result);

// A column's share of the balance in percent, "66.67%"; empty when the balance is zero
// (an invoice and a prepayment of the same amount), never a division by it.
[[nodiscard]] std::string ShareText(double part, double balance);

}  // namespace zan::arap
