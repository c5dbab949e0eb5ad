// The distribution lines of the entry in hand (list 41): their text, Add and Remove, a
// line taken out for editing, and the header amount and running total they give.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "company/chart_services.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/journal_counters.h"
#include "journal/journal_entry.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;
namespace jl = journal_line;

// Pads but does not cut: a text longer than its column pushes the later columns to the right.
std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The length is bounded by the field size, so a field filled to its last byte without a closing
// zero does not run into the next one.
std::string text_at(const uint8_t* line, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(line + offset),
                     strnlen(reinterpret_cast<const char*>(line + offset), static_cast<size_t>(size)));
}

// The whole field is cleared before the copy, and at most size - 1 characters go in, so the text
// ends in a zero and no bytes of an older, longer text remain.
void put_text(uint8_t* line, int offset, int size, const std::string& text) {
  std::memset(line + offset, 0, static_cast<size_t>(size));
  std::memcpy(line + offset, text.data(), std::min(text.size(), static_cast<size_t>(size - 1)));
}

std::string amount_column(double amount) {
  std::string out;
  AmountText(out, amount, 15, AmountStyle::kSigned);
  return out;
}

// One line of list 41, in the columns of its kind.
std::string line_text(const JournalContext& ctx, const uint8_t* line) {
  switch (KindOf(ctx)) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      // A direct distribution has no discount column.
      return padded(text_at(line, jl::kAccount, 11), 11) + padded(text_at(line, jl::kCashInvoice, 9), 9) +
             amount_column(LoadAmount(line + jl::kAmount)) +
             (line[jl::kCashInvoice] != 0 ? amount_column(LoadAmount(line + jl::kCashDiscount)) : std::string());
    case JournalKind::kSales: {
      std::string quantity;
      // A line without an item is a direct distribution; its quantity stays blank but still takes
      // its column, so the accounts line up.
      if (!text_at(line, jl::kSalesItem, 9).empty()) AmountText(quantity, LoadAmount(line + jl::kSalesQuantity), 10, AmountStyle::kSigned);
      return padded(text_at(line, jl::kSalesItem, 9), 9) + padded(quantity, 10) + "  " +
             padded(text_at(line, jl::kAccount, 11), 11) + amount_column(LoadAmount(line + jl::kAmount));
    }
    case JournalKind::kPurchase:
      return padded(text_at(line, jl::kAccount, 11), 11) + amount_column(LoadAmount(line + jl::kPurchaseAmount));
    case JournalKind::kPayroll: {
      const int field = GetLe16(line + jl::kPayrollField);
      std::string name;
      // Field numbers count from 1 and the definitions from 0. The range test keeps a line with
      // field 0 or a number too high from reading outside the table; such a line shows its number
      // without a name.
      if (field >= 1 && field <= payroll::kFieldCount) {
        const uint8_t* def = ctx.payroll_fields.data() + (field - 1) * payroll::kFieldSize;
        name = text_at(def, payroll::field::kDescription, payroll::field::kDescriptionSize);
      }
      return padded(std::to_string(field), 4) + padded(name, 13) + padded(text_at(line, jl::kAccount, 11), 11) +
             amount_column(LoadAmount(line + jl::kPayrollAmount));
    }
    default:
      return "";
  }
}

// Purchase and payroll lines keep their amount at places of their own. Code that handles lines of
// several kinds must go through this offset rather than kAmount.
int amount_offset(JournalKind kind) {
  switch (kind) {
    case JournalKind::kPurchase: return jl::kPurchaseAmount;
    case JournalKind::kPayroll: return jl::kPayrollAmount;
    default: return jl::kAmount;
  }
}

void set_text(HWND dialog, int item, const std::string& text) { SetDlgItemText(dialog, item, text.c_str()); }

// The line being edited, from the fields of its kind; false when they hold no line.
bool line_from_fields(JournalContext& ctx, HWND dialog, uint8_t* line) {
  const JournalKind kind = KindOf(ctx);
  const std::string account = DialogText(dialog, ids::kAccount, 10);
  const double amount = DebitCredit(dialog);
  switch (kind) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      // An invoice number makes it a payment line, and a failed lookup then yields no line at all.
      // With the number blank the account and amount fields below give a direct distribution.
      if (!DialogText(dialog, ids::kInvoice, 8).empty()) return BuildPaymentLine(ctx, dialog, line);
      break;
    case JournalKind::kSales: {
      const std::string item = DialogText(dialog, ids::kItem, 8);
      if (item.empty()) break;
      const double quantity = ReadPlainNumber(dialog, ids::kQuantity);
      // The item's own account comes first; the account field is used when the item has none.
      put_text(line, jl::kAccount, 11, ctx.item_account.empty() ? account : ctx.item_account);
      put_text(line, jl::kSalesItem, 9, item);
      // A sale is a credit to the item's account.
      StoreAmount(-RoundToCents(quantity * ctx.item_price), line + jl::kAmount);
      StoreAmount(quantity, line + jl::kSalesQuantity);
      return true;
    }
    case JournalKind::kPayroll: {
      const double field = ReadPlainNumber(dialog, ids::kField);
      if (account.empty() && IsZeroAmount(amount)) return false;
      put_text(line, jl::kAccount, 11, account);
      // A number outside 1 to 10 is stored as field 0, which line_text shows without a name.
      PutLe16(line + jl::kPayrollField, static_cast<uint16_t>(field > 0 && field <= 10 ? field : 0));
      StoreAmount(amount, line + jl::kPayrollAmount);
      return true;
    }
    default:
      break;
  }
  // A line is refused when account and amount are both empty. Either one alone is enough to make a
  // line.
  if (account.empty() && IsZeroAmount(amount)) return false;
  put_text(line, jl::kAccount, 11, account);
  StoreAmount(amount, line + amount_offset(kind));
  return true;
}

}  // namespace

// The count in the record is held to kMaxJournalLines, so loops over the lines stay inside the
// entry even if the stored count is higher.
int LineCountOf(const JournalEntry& entry) { return std::min<int>(entry.line_count(), kMaxJournalLines); }

// Lines count from 1. The place depends on the entry's kind, so the kind must be set before any
// line is addressed.
uint8_t* LineAt(JournalEntry& entry, int index) {
  return entry.bytes.data() + JournalLineOffset(entry.kind(), index);
}
const uint8_t* LineAt(const JournalEntry& entry, int index) {
  return entry.bytes.data() + JournalLineOffset(entry.kind(), index);
}

// Inserts the line at position `at`, or appends it when `at` is 0 or beyond the end. It changes
// the entry alone: callers refresh the list and the totals.
bool AppendLine(JournalContext& ctx, const uint8_t* line, int at) {
  JournalEntry& e = ctx.entry;
  const int count = LineCountOf(e);
  // A full entry is refused before anything moves, since the shift below needs one free slot.
  if (count >= kMaxJournalLines) {
    ShowMessage(Msg(2450));
    return false;
  }
  const int size = JournalLineSize(e.kind());
  const int index = at >= 1 && at <= count + 1 ? at : count + 1;
  uint8_t* place = LineAt(e, index);
  // Lines from the position onward move up one slot. With 3 lines and position 2, two lines move
  // and slot 2 is free for the new one.
  std::memmove(place + size, place, static_cast<size_t>((count + 1 - index) * size));
  std::memcpy(place, line, static_cast<size_t>(size));
  e.set_line_count(static_cast<uint16_t>(count + 1));
  return true;
}

// Debits are positive and credits negative throughout the entry. If both fields are filled they
// are netted: 100.00 debit and 30.00 credit give 70.00.
double DebitCredit(HWND dialog) {
  return RoundToCents(GetDlgItemAmount(dialog, ids::kDebit) - GetDlgItemAmount(dialog, ids::kCredit));
}

// The reverse of DebitCredit: -37.50 shows as 37.50 in the credit field with the debit blank, and
// zero blanks both.
void ShowDebitCredit(HWND dialog, double amount) {
  const double a = RoundToCents(amount);
  set_text(dialog, ids::kDebit, a > 0 && !IsZeroAmount(a) ? TrimmedAmountDigits(a, AmountStyle::kSigned) : "");
  set_text(dialog, ids::kCredit, a < 0 && !IsZeroAmount(a) ? TrimmedAmountDigits(-a, AmountStyle::kSigned) : "");
}

void ShowLines(JournalContext& ctx, HWND dialog) {
  if (KindOf(ctx) == JournalKind::kGeneral) return;
  SendDlgItemMessage(dialog, ids::kLines, LB_RESETCONTENT, 0, 0);
  const int count = LineCountOf(ctx.entry);
  for (int i = 1; i <= count; ++i) {
    const std::string text = line_text(ctx, LineAt(ctx.entry, i));
    SendDlgItemMessage(dialog, ids::kLines, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// Derives the header amount, and what depends on it, from the lines. Call it after each change to
// the lines, or to the fields of a prepayment; it writes to the entry as well as to the dialog.
void Recompute(JournalContext& ctx, HWND dialog) {
  JournalEntry& e = ctx.entry;
  const JournalKind kind = KindOf(ctx);
  if (kind == JournalKind::kGeneral) {
    SetDlgItemText(dialog, ids::kTotal, TrimmedAmountDigits(GeneralJournalBalance(ctx.ledger), AmountStyle::kSigned).c_str());
    return;
  }
  // While the box is ticked the fields are the source of the single line, so it is rebuilt before
  // anything is summed.
  if (IsCashKind(kind) && IsPrepayment(dialog)) TakePrepaymentLine(dialog, e);
  const int offset = amount_offset(kind);
  double lines = 0;
  double applied = 0;
  const int count = LineCountOf(e);
  for (int i = 1; i <= count; ++i) {
    const uint8_t* line = LineAt(e, i);
    // Memo fields stand on the check for information and are left out of its amount.
    if (kind == JournalKind::kPayroll && IsMemoField(ctx, GetLe16(line + jl::kPayrollField))) continue;
    const double amount = LoadAmount(line + offset);
    lines += amount;
    if (IsCashKind(kind)) {
      // A discounted payment balances only with its discount: cash = minus (lines and
      // discounts).
      lines += LoadAmount(line + jl::kCashDiscount);
      // Counts what goes against invoices, at the full amount including the discount. Direct
      // distributions have no invoice number and don't count.
      if (line[jl::kCashInvoice] != 0) applied += amount;
    }
  }
  // The header balances the lines, so it is their sum with the sign turned: purchase lines of
  // 500.00 debit give a header of -500.00.
  const double header = RoundToCents(-lines);
  e.set_amount_at(journal::kAmount, header);
  if (IsCashKind(kind)) e.set_amount_at(journal::kCashAppliedTotal, RoundToCents(applied));
  // With a total_sign of -1 that purchase header is shown as 500.00; a sale's header is already
  // positive.
  const double shown = header * ctx.setup->total_sign;
  // The discount follows the total and the party's terms: 500.00 at 2 percent gives 10.00. Once
  // discount_overridden is set, the amount in the entry is left alone.
  if ((kind == JournalKind::kSales || kind == JournalKind::kPurchase) && !ctx.discount_overridden) {
    const int at = kind == JournalKind::kSales ? journal::kSalesDiscountAmount : journal::kPurchaseDiscountAmount;
    e.set_amount_at(at, RoundToCents(shown * ctx.party.terms.discount_percent / 100.0));
  }
  SetDlgItemText(dialog, ids::kTotal, TrimmedAmountDigits(shown, AmountStyle::kSigned).c_str());
}

// Empties the fields of the line and the lookup results that go with them. The entry's own lines
// and editing_line are not touched.
void ClearLineFields(JournalContext& ctx, HWND dialog) {
  for (int item : {ids::kDebit, ids::kCredit, ids::kAccountName}) set_text(dialog, item, "");
  // New lines are offered the party's usual account; a cash line starts from its invoice.
  const std::string offered = IsCashKind(KindOf(ctx)) ? std::string() : ctx.party.usual_account;
  set_text(dialog, ids::kAccount, offered);
  if (!offered.empty()) ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  switch (KindOf(ctx)) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      for (int item : {ids::kInvoice, ids::kDateDue, ids::kBalanceDue, ids::kLessDiscount, ids::kAmountPaid}) {
        set_text(dialog, item, "");
      }
      // Without this, Add could pay the invoice looked up for the line before.
      ctx.invoice_found = false;
      break;
    case JournalKind::kSales:
      for (int item : {ids::kItem, ids::kQuantity, ids::kItemDescription}) set_text(dialog, item, "");
      // line_from_fields takes account and price from here, so values of the previous item must
      // not carry over to the next.
      ctx.item_account.clear();
      ctx.item_price = 0;
      ctx.item_taxable = false;
      break;
    case JournalKind::kPayroll:
      set_text(dialog, ids::kField, "");
      set_text(dialog, ids::kFieldName, "");
      break;
    default:
      break;
  }
}

// Turns the fields into a line, puts it in the entry and refreshes the dialog. On failure fields
// and editing_line stay as they were, so the line can be corrected, and a save that called this
// through PrepareToStore stops.
bool AddEditedLine(JournalContext& ctx, HWND dialog) {
  std::array<uint8_t, jl::kCashLineSize> line{};
  if (!line_from_fields(ctx, dialog, line.data())) return false;
  // editing_line is 0 for a new line, which appends it; otherwise the line returns to the place it
  // was taken from.
  if (!AppendLine(ctx, line.data(), ctx.editing_line)) return false;
  ctx.editing_line = 0;
  ClearLineFields(ctx, dialog);
  ShowLines(ctx, dialog);
  Recompute(ctx, dialog);
  return true;
}

void RemoveSelectedLine(JournalContext& ctx, HWND dialog) {
  const LRESULT selected = SendDlgItemMessage(dialog, ids::kLines, LB_GETCURSEL, 0, 0);
  JournalEntry& e = ctx.entry;
  const int count = LineCountOf(e);
  // With no selection the list box returns LB_ERR, which is negative.
  if (selected < 0 || selected >= count) return;
  const int index = static_cast<int>(selected) + 1;
  const int size = JournalLineSize(e.kind());
  uint8_t* place = LineAt(e, index);
  std::memmove(place, place + size, static_cast<size_t>((count - index) * size));
  std::memset(LineAt(e, count), 0, static_cast<size_t>(size));
  e.set_line_count(static_cast<uint16_t>(count - 1));
  if (ctx.editing_line > index) --ctx.editing_line;
  ShowLines(ctx, dialog);
  Recompute(ctx, dialog);
}

// The selected line leaves the entry and fills the fields; Add puts it back in its place.
void TakeLineForEditing(JournalContext& ctx, HWND dialog) {
  const LRESULT selected = SendDlgItemMessage(dialog, ids::kLines, LB_GETCURSEL, 0, 0);
  if (selected < 0 || selected >= LineCountOf(ctx.entry)) return;
  if (ctx.editing_line != 0) return;  // one line at a time: Add the one in hand first
  std::array<uint8_t, jl::kCashLineSize> line{};
  const int index = static_cast<int>(selected) + 1;
  // The copy must be made before the removal, which overwrites this slot with the next line.
  std::memcpy(line.data(), LineAt(ctx.entry, index), static_cast<size_t>(JournalLineSize(ctx.entry.kind())));
  // The total drops by this line until Add puts it back. Save adds it back by itself through
  // PrepareToStore.
  RemoveSelectedLine(ctx, dialog);
  ClearLineFields(ctx, dialog);
  ctx.editing_line = index;
  const JournalKind kind = KindOf(ctx);
  set_text(dialog, ids::kAccount, text_at(line.data(), jl::kAccount, 11));
  ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  switch (kind) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      if (line[jl::kCashInvoice] != 0) {
        set_text(dialog, ids::kInvoice, text_at(line.data(), jl::kCashInvoice, 9));
        // Shows the due date and balance again and puts the invoice in hand for the next Add. It
        // also offers a discount by date, so the stored discount and payment are written over it
        // below.
        LookUpInvoice(ctx, dialog);
        const double discount = LoadAmount(line.data() + jl::kCashDiscount);
        const double amount = LoadAmount(line.data() + jl::kAmount);
        SetDlgItemAmount(dialog, ids::kLessDiscount, std::fabs(discount));
        // The line holds payment and discount together, with the discount of opposite sign:
        // -100.00 and +2.00 give back the 98.00 that was paid.
        SetDlgItemAmount(dialog, ids::kAmountPaid, std::fabs(amount + discount));
        // A payment line takes its account from the invoice, so the field is emptied.
        set_text(dialog, ids::kAccount, "");
        return;
      }
      ShowDebitCredit(dialog, LoadAmount(line.data() + jl::kAmount));
      return;
    case JournalKind::kSales: {
      const std::string item = text_at(line.data(), jl::kSalesItem, 9);
      if (!item.empty()) {
        set_text(dialog, ids::kItem, item);
        LookUpItem(ctx, dialog);
        const double quantity = LoadAmount(line.data() + jl::kSalesQuantity);
        // Set after LookUpItem, so that the account stored in the line stands whatever the lookup
        // found.
        ctx.item_account = text_at(line.data(), jl::kAccount, 11);
        // The price is worked back from the line, so one that differs from the item's present
        // price survives editing: -37.50 over 3 gives 12.50. With a zero quantity there is nothing
        // to divide by, and the price from the lookup stays.
        if (!IsZeroAmount(quantity)) ctx.item_price = std::fabs(LoadAmount(line.data() + jl::kAmount) / quantity);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", quantity);
        set_text(dialog, ids::kQuantity, buffer);
        return;
      }
      ShowDebitCredit(dialog, LoadAmount(line.data() + jl::kAmount));
      return;
    }
    case JournalKind::kPayroll:
      set_text(dialog, ids::kField, std::to_string(GetLe16(line.data() + jl::kPayrollField)));
      ShowFieldName(ctx, dialog);
      ShowDebitCredit(dialog, LoadAmount(line.data() + jl::kPayrollAmount));
      return;
    default:
      ShowDebitCredit(dialog, LoadAmount(line.data() + amount_offset(kind)));
      return;
  }
}

}  // namespace zan
