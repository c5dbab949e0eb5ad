// The cash journals: a payment line finds the party's open invoice, shows its date due
// and balance, offers the discount while the check's date allows it, and pays it; a
// prepayment is one line on the receivables or payables account.
#include <cmath>
#include <cstring>

#include "company/chart_services.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "storage/data_access.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;
namespace jl = journal_line;

// Receipts settle sales and the other cash journal settles purchases. Every kind but kCashReceipts
// gives kPurchase, so callers must already know they are in a cash journal.
JournalKind invoice_kind(const JournalContext& ctx) {
  return KindOf(ctx) == JournalKind::kCashReceipts ? JournalKind::kSales : JournalKind::kPurchase;
}

// The kind passed here and to the three helpers below is that of the invoice, not of the cash
// journal: the offsets point into the invoice's header, and any kind but kSales reads the purchase
// layout.
int due_offset(JournalKind invoice) {
  return invoice == JournalKind::kSales ? journal::kSalesDateDue : journal::kPurchaseDateDue;
}
int discount_date_offset(JournalKind invoice) {
  return invoice == JournalKind::kSales ? journal::kSalesDiscountDate : journal::kPurchaseDiscountDate;
}
int discount_amount_offset(JournalKind invoice) {
  return invoice == JournalKind::kSales ? journal::kSalesDiscountAmount : journal::kPurchaseDiscountAmount;
}
int paid_offset(JournalKind invoice) {
  return invoice == JournalKind::kSales ? journal::kSalesAmountPaid : journal::kPurchaseAmountPaid;
}

// The party's invoice `number`, read by key 1 (party, then date) while the party stays.
// Journal entries read through the open handle keep no lock: the list's own position in
// key 0 is restored by the next keyed read anyway.
bool find_invoice(const JournalContext& ctx, const std::string& party, const std::string& number, JournalEntry& found) {
  // Without a party the key below would match entries that have none, and a blank number would
  // match an invoice with no reference.
  if (party.empty() || number.empty()) return false;
  const JournalKind kind = invoice_kind(ctx);
  JournalEntry probe;
  // Letter and number are read together as one zero-terminated string, so the number field has to
  // follow the letter directly in the record.
  probe.bytes[journal::kPartyLetter] = static_cast<uint8_t>(PartyLetter(static_cast<uint8_t>(kind)));
  probe.set_text(journal::kPartyNumber, journal::kPartyNumberSize, party);
  // The key is copied out because each DbGet overwrites probe with the entry it read.
  const std::string key(reinterpret_cast<const char*>(probe.bytes.data() + journal::kPartyLetter));
  GetOp op = GetOp::kGreaterOrEqual;
  while (DbGet(JournalFile(), op, kNoLock, 1, probe.bytes)) {
    op = GetOp::kNext;
    // Key order keeps a party's entries together, so the first entry of another party ends the
    // search.
    if (std::string(reinterpret_cast<const char*>(probe.bytes.data() + journal::kPartyLetter)) != key) return false;
    // Receipts and other entries of the same party share this key range, so the kind is tested as
    // well as the number. If two invoices bear the same number, the first in key order is taken.
    if (probe.kind() == static_cast<uint8_t>(kind) &&
        probe.text(journal::kReference, journal::kReferenceSize) == number) {
      found = probe;
      return true;
    }
  }
  return false;
}

// The result keeps the header's sign: a sale of 250.00 with 100.00 paid gives 150.00, while a
// purchase header is a credit and gives a negative balance. Callers take the absolute value for
// display.
double balance_due(const JournalEntry& invoice, JournalKind kind) {
  return RoundToCents(invoice.amount_at(journal::kAmount) - invoice.amount_at(paid_offset(kind)));
}

void set_text(HWND dialog, int item, const std::string& text) { SetDlgItemText(dialog, item, text.c_str()); }

}  // namespace

bool IsPrepayment(HWND dialog) { return IsDlgButtonChecked(dialog, ids::kPrepayment) == BST_CHECKED; }

void LookUpInvoice(JournalContext& ctx, HWND dialog) {
  const std::string number = DialogText(dialog, ids::kInvoice, 8);
  const std::string party = DialogText(dialog, ids::kParty, 8);
  ctx.invoice_found = find_invoice(ctx, party, number, ctx.invoice);
  if (!ctx.invoice_found) {
    for (int item : {ids::kDateDue, ids::kBalanceDue, ids::kLessDiscount}) set_text(dialog, item, "");
    return;
  }
  const JournalKind kind = invoice_kind(ctx);
  SetDlgItemDate(dialog, ids::kDateDue, LoadDate(ctx.invoice.bytes.data() + due_offset(kind)));
  set_text(dialog, ids::kBalanceDue, TrimmedAmountDigits(std::fabs(balance_due(ctx.invoice, kind)), AmountStyle::kSigned));
  // The discount is offered while the check is dated on or before the discount date.
  Date date{};
  // An invoice without a valid discount date offers no discount, and neither does a check whose
  // date can't be read; the field then gets zero.
  const Date discount_date = LoadDate(ctx.invoice.bytes.data() + discount_date_offset(kind));
  const bool offered = GetDlgItemDate(dialog, ids::kDate, &date) && IsValidDate(discount_date) &&
                       CompareDates(date, discount_date) <= 0;
  const double discount = offered ? std::fabs(ctx.invoice.amount_at(discount_amount_offset(kind))) : 0;
  SetDlgItemAmount(dialog, ids::kLessDiscount, discount);
}

// Fills in the amount that settles the invoice: with 100.00 due and 2.00 discount it is 98.00. The
// line itself is not added until Add.
void PayInvoice(JournalContext& ctx, HWND dialog) {
  if (!ctx.invoice_found) LookUpInvoice(ctx, dialog);
  if (!ctx.invoice_found) return;
  const double due = std::fabs(balance_due(ctx.invoice, invoice_kind(ctx)));
  // The discount is read back from its field, not from the invoice, so one the user has changed
  // counts. A minus sign typed there is dropped.
  const double discount = std::fabs(RoundToCents(GetDlgItemAmount(dialog, ids::kLessDiscount)));
  SetDlgItemAmount(dialog, ids::kAmountPaid, RoundToCents(due - discount));
}

// Fills one cash line for AppendLine. On false the caller must not use the line; the message names
// the invoice number that was not found.
bool BuildPaymentLine(JournalContext& ctx, HWND dialog, uint8_t* line) {
  const std::string number = DialogText(dialog, ids::kInvoice, 8);
  if (!ctx.invoice_found) LookUpInvoice(ctx, dialog);
  if (!ctx.invoice_found) {
    ShowMessageText(Msg(2460), number);
    return false;
  }
  const double paid = std::fabs(RoundToCents(GetDlgItemAmount(dialog, ids::kAmountPaid)));
  const double discount = std::fabs(RoundToCents(GetDlgItemAmount(dialog, ids::kLessDiscount)));
  // The payment goes against the invoice's own header account, opposite to its sign;
  // the discount opposite to the payment, so cash, invoice account and discount balance.
  const double sign = ctx.invoice.amount_at(journal::kAmount) >= 0 ? -1.0 : 1.0;
  const std::string account = ctx.invoice.text(journal::kAccount, journal::kAccountSize);
  // Clearing first leaves a zero after the account and the invoice number, since the copies stop
  // at 10 and 8 characters. Other code tells a payment line from a direct one by the first byte of
  // the invoice number.
  std::memset(line, 0, jl::kCashLineSize);
  std::memcpy(line + jl::kAccount, account.data(), std::min<size_t>(account.size(), 10));
  std::memcpy(line + jl::kCashInvoice, number.data(), std::min<size_t>(number.size(), 8));
  StoreAmount(RoundToCents(sign * (paid + discount)), line + jl::kAmount);
  StoreAmount(RoundToCents(-sign * discount), line + jl::kCashDiscount);
  return true;
}

// Swaps the dialog between invoice lines and a single prepayment. It reads the check box, so the
// box must be set before the call; the lines in the entry change later, in Recompute.
void PrepaymentChanged(JournalContext& ctx, HWND dialog) {
  const bool prepayment = IsPrepayment(dialog);
  const Visibility v = prepayment ? Visibility::kHidden : Visibility::kShown;
  for (int item : {ids::kInvoice, ids::kDateDue, ids::kBalanceDue, ids::kLessDiscount, ids::kAmountPaid, ids::kPay,
                   ids::kDateDueLabel, ids::kBalanceDueLabel, ids::kLessDiscountLabel, ids::kAmountPaidLabel,
                   ids::kLines, ids::kAdd, ids::kRemove}) {
    ShowItem(dialog, item, v);
  }
  // The prepayment account is a default: an account already in the field stays.
  if (prepayment && DialogText(dialog, ids::kAccount, 10).empty()) {
    set_text(dialog, ids::kAccount, ctx.prepayment_account);
    ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  }
}

// Rebuilds the entry as exactly one line from the account and debit or credit fields. Recompute
// calls it each time while the box is ticked, so those fields must be filled before any Recompute.
void TakePrepaymentLine(HWND dialog, JournalEntry& entry) {
  uint8_t* line = LineAt(entry, 1);
  // All line slots are cleared, so invoice lines entered before the box was ticked are gone from
  // the entry.
  std::memset(line, 0, static_cast<size_t>(kMaxJournalLines * jl::kCashLineSize));
  const std::string account = DialogText(dialog, ids::kAccount, 10);
  std::memcpy(line + jl::kAccount, account.data(), std::min<size_t>(account.size(), 10));
  StoreAmount(DebitCredit(dialog), line + jl::kAmount);
  entry.set_line_count(1);
}

// The reverse of TakePrepaymentLine. An entry without lines leaves the fields as they are.
void ShowPrepaymentLine(JournalContext& ctx, HWND dialog) {
  if (LineCountOf(ctx.entry) < 1) return;
  const uint8_t* line = LineAt(ctx.entry, 1);
  const char* account = reinterpret_cast<const char*>(line + jl::kAccount);
  set_text(dialog, ids::kAccount, std::string(account, strnlen(account, journal::kAccountSize)));
  ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  ShowDebitCredit(dialog, LoadAmount(line + jl::kAmount));
}

}  // namespace zan
