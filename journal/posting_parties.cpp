// The customer and vendor steps of posting: balances, period sales and purchases, the
// last invoice and payment, and the run's 1099 mask.
//
// Signs: a customer's balance is what the customer owes (positive), a vendor's what is
// owed to the vendor (positive). A sale's amount is a debit, a purchase's a credit, so
// the vendor side subtracts where the customer side adds. The last invoice and last
// payment amounts are kept positive on both sides.
#include <vector>

#include "company/party_records.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/posting_run.h"
#include "storage/recmgr_status.h"

namespace zan::posting {

namespace {

enum class Missing : uint8_t { kEndsTheRun, kLeftAlone };

// Reads the entry's party with a lock into `record`. False with *found false when the
// party is not on file (a message shown when `missing` ends the run).
bool read_party(FileHandle file, const JournalEntry& entry, MessageNumber missing_message,
                Missing missing, std::vector<uint8_t>& record, bool* found) {
  *found = false;
  const std::string number = entry.text(journal::kPartyNumber, journal::kPartyNumberSize);
  std::fill(record.begin(), record.end(), 0);
  PutRecordText(record.data(), party::kNumber, kPartyNumberSize, number);
  if (DbGet(file, GetOp::kEqual, kLockBias, 0, record)) {
    *found = true;
    return true;
  }
  if (DbLastStatus(file) != kStatusKeyNotFound) return false;
  if (missing == Missing::kLeftAlone) return true;
  ShowMessageText(missing_message, number);
  return false;
}

double get(const std::vector<uint8_t>& r, int offset) { return LoadAmount(r.data() + offset); }
void add(std::vector<uint8_t>& r, int offset, double amount) {
  StoreAmount(get(r, offset) + amount, r.data() + offset);
}

// The date and amount become the last invoice or payment when the date is not earlier.
void note_last(std::vector<uint8_t>& r, int date_at, int amount_at, Date date, double amount) {
  if (CompareDates(date, LoadDate(r.data() + date_at)) < 0) return;
  StoreDate(date, r.data() + date_at);
  StoreAmount(amount, r.data() + amount_at);
}

bool is_prepayment(const JournalEntry& e) { return e.bytes[journal::kPrepayment] != 0; }

}  // namespace

bool PostToCustomer(PostingRun& run) {
  const JournalEntry& e = run.entry;
  const bool sale = e.kind() == static_cast<uint8_t>(JournalKind::kSales);
  std::vector<uint8_t> r(kCustomerRecordSize);
  bool found = false;
  if (!read_party(run.files.customer, e, Msg(3012), sale ? Missing::kEndsTheRun : Missing::kLeftAlone,
                  r, &found))
    return false;
  if (!found) return true;
  const double amount = e.amount_at(journal::kAmount);
  const int period_sales = party::PeriodAmount(e.period());
  if (sale) {
    add(r, party::kBalance, amount);
    if (amount > 0)
      note_last(r, customer::kLastInvoiceDate, customer::kLastInvoiceAmount, e.date(), amount);
    add(r, period_sales, amount);
  } else {
    if (is_prepayment(e)) {
      add(r, party::kBalance, -amount);
    } else {
      add(r, party::kBalance, e.amount_at(journal::kCashAppliedTotal));
      add(r, period_sales, NonInvoiceTotal(e));
    }
    note_last(r, customer::kLastPaymentDate, customer::kLastPaymentAmount, e.date(), amount);
  }
  return DbUpdate(run.files.customer, r);
}

bool PostToVendor(PostingRun& run) {
  const JournalEntry& e = run.entry;
  const bool purchase = e.kind() == static_cast<uint8_t>(JournalKind::kPurchase);
  std::vector<uint8_t> r(kVendorRecordSize);
  bool found = false;
  // A disbursement may name no vendor, or one since removed: the vendor file is left
  // alone then, as for a receipt whose customer is gone.
  if (!read_party(run.files.vendor, e, Msg(3013),
                  purchase ? Missing::kEndsTheRun : Missing::kLeftAlone, r, &found))
    return false;
  if (!found) return true;
  const double amount = e.amount_at(journal::kAmount);
  const int period_purchases = party::PeriodAmount(e.period());
  if (purchase) {
    add(r, party::kBalance, -amount);
    if (amount < 0)
      note_last(r, vendor::kLastInvoiceDate, vendor::kLastInvoiceAmount, e.date(), -amount);
    add(r, period_purchases, -amount);
  } else {
    if (is_prepayment(e)) {
      add(r, party::kBalance, amount);
    } else {
      add(r, party::kBalance, -e.amount_at(journal::kCashAppliedTotal));
      add(r, period_purchases, -NonInvoiceTotal(e));
    }
    note_last(r, vendor::kLastPaymentDate, vendor::kLastPaymentAmount, e.date(), -amount);
  }
  const uint8_t type = r[vendor::k1099Type];
  if (type != 0 && type < 16) run.mask_1099 |= static_cast<uint16_t>(1u << type);
  return DbUpdate(run.files.vendor, r);
}

}  // namespace zan::posting
