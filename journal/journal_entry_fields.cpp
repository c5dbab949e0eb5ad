// The header fields of a journal dialog: limits, showing an entry, taking the fields into
// an entry, and a fresh new entry.
#include <cmath>
#include <cstdio>

#include "company/chart_services.h"
#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;

// EM_LIMITTEXT restricts what the user types or pastes; text set by the program is not cut by it.
void limit(HWND dialog, int item, int length) {
  SendDlgItemMessage(dialog, item, EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
}

void set_text(HWND dialog, int item, const std::string& text) { SetDlgItemText(dialog, item, text.c_str()); }

// Hours and weeks as plain numbers: what is typed is what counts ("8" is 8 hours).
std::string plain_number(double value) {
  // Zero is shown as an empty field, so a blank entry has blank hours.
  if (IsZeroAmount(value)) return "";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  // Two decimals are printed and then trimmed: 7.50 becomes "7.5" and 40.00 becomes "40". The
  // point stops the zeros from being stripped further, so 40 can't turn into 4, and it is removed
  // afterwards.
  std::string text(buffer);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Also serves to blank the payroll fields: StartNewEntry passes an empty entry, and zero weeks,
// salary and hours all show as nothing.
void show_payroll_header(HWND dialog, const JournalEntry& e) {
  const uint16_t weeks = GetLe16(e.bytes.data() + journal::kPayrollWeeks);
  set_text(dialog, ids::kWeeks, weeks == 0 ? "" : std::to_string(weeks));
  const double salary = e.amount_at(journal::kPayrollSalary);
  if (IsZeroAmount(salary)) {
    set_text(dialog, ids::kSalary, "");
  } else {
    SetDlgItemAmount(dialog, ids::kSalary, salary);
  }
  set_text(dialog, ids::kRegularHours, plain_number(e.amount_at(journal::kPayrollRegularHours)));
  set_text(dialog, ids::kOvertimeHours, plain_number(e.amount_at(journal::kPayrollOvertimeHours)));
  set_text(dialog, ids::kSpecialHours, plain_number(e.amount_at(journal::kPayrollSpecialHours)));
}

void take_payroll_header(HWND dialog, JournalEntry& e) {
  // Weeks are stored in 16 bits, so the value is held to 0 through 65535 before it is rounded: -1
  // gives 0, 70000 gives 65535 and 2.5 gives 3.
  const double weeks = ReadPlainNumber(dialog, ids::kWeeks);
  PutLe16(e.bytes.data() + journal::kPayrollWeeks,
          static_cast<uint16_t>(weeks < 0 ? 0 : weeks > 0xFFFF ? 0xFFFF : std::lround(weeks)));
  // Salary is money and is rounded to cents; the hours below are stored as read.
  e.set_amount_at(journal::kPayrollSalary, RoundToCents(GetDlgItemAmount(dialog, ids::kSalary)));
  e.set_amount_at(journal::kPayrollRegularHours, ReadPlainNumber(dialog, ids::kRegularHours));
  e.set_amount_at(journal::kPayrollOvertimeHours, ReadPlainNumber(dialog, ids::kOvertimeHours));
  e.set_amount_at(journal::kPayrollSpecialHours, ReadPlainNumber(dialog, ids::kSpecialHours));
}

}  // namespace

std::string DialogText(HWND dialog, int item, int length) { return TrimmedItemText(dialog, item, length); }

// Sets how much can be typed in each field. The limits built from a record size are one less than
// the size, which leaves room for the closing zero.
void LimitJournalFields(JournalContext& ctx, HWND dialog) {
  limit(dialog, ids::kTransaction, 15);
  limit(dialog, ids::kReference, journal::kReferenceSize - 1);
  limit(dialog, ids::kParty, journal::kPartyNumberSize - 1);
  limit(dialog, ids::kDescription, journal::kDescriptionSize - 1);
  limit(dialog, ids::kAccount, journal::kAccountSize - 1);
  limit(dialog, ids::kDebit, 20);
  limit(dialog, ids::kCredit, 20);
  switch (KindOf(ctx)) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      limit(dialog, ids::kInvoice, journal::kReferenceSize - 1);
      break;
    case JournalKind::kSales:
      limit(dialog, ids::kPurchaseOrder, 8);
      limit(dialog, ids::kItem, 8);
      limit(dialog, ids::kQuantity, 12);
      break;
    case JournalKind::kPayroll:
      for (int item : {ids::kWeeks, ids::kRegularHours, ids::kOvertimeHours, ids::kSpecialHours}) limit(dialog, item, 8);
      limit(dialog, ids::kField, 2);
      break;
    default:
      break;
  }
}

// Fills the dialog from ctx.entry. The order matters for the cash journals: the final Recompute
// can write the fields back into the entry, so by then they must show what the entry holds.
void ShowEntry(JournalContext& ctx, HWND dialog) {
  const JournalEntry& e = ctx.entry;
  // A line that was out for editing belonged to the entry shown before, and its position means
  // nothing in this one.
  ctx.editing_line = 0;
  ctx.discount_overridden = false;
  SetDlgItemDate(dialog, ids::kDate, e.date());
  set_text(dialog, ids::kReference, e.text(journal::kReference, journal::kReferenceSize));
  if (KindOf(ctx) == JournalKind::kGeneral) {
    set_text(dialog, ids::kDescription, e.text(journal::kDescription, journal::kDescriptionSize));
    set_text(dialog, ids::kAccount, e.text(journal::kAccount, journal::kAccountSize));
    ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
    ShowDebitCredit(dialog, e.amount_at(journal::kAmount));
    // A general journal entry has its one account and amount in the header, so there are no party
    // or line fields to fill.
    return;
  }
  set_text(dialog, ids::kParty, e.text(journal::kPartyNumber, journal::kPartyNumberSize));
  // The stored entry keeps its own dates here, whereas leaving the party field looks the party up
  // with kApply.
  LookUpParty(ctx, dialog, TermsToDates::kKeep);
  switch (KindOf(ctx)) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      // The box is set from the record first because PrepaymentChanged, and IsPrepayment further
      // down, go by the box and not by the entry.
      CheckDlgButton(dialog, ids::kPrepayment, e.bytes[journal::kPrepayment] == 1 ? BST_CHECKED : BST_UNCHECKED);
      PrepaymentChanged(ctx, dialog);
      break;
    case JournalKind::kSales:
      set_text(dialog, ids::kPurchaseOrder, e.text(journal::kSalesOrderNumber, 9));
      break;
    case JournalKind::kPayroll:
      show_payroll_header(dialog, e);
      NotePayrollInputs(ctx, dialog);  // a stored check is calculated again only when changed
      break;
    default:
      break;
  }
  // Clearing comes after the party lookup, since the account offered for new lines is that of
  // ctx.party, and before the prepayment line is shown, since it would wipe that line's account
  // and amount.
  ClearLineFields(ctx, dialog);
  if (IsCashKind(KindOf(ctx)) && IsPrepayment(dialog)) ShowPrepaymentLine(ctx, dialog);
  ShowLines(ctx, dialog);
  Recompute(ctx, dialog);
}

// Copies the header fields into e, which need not be ctx.entry. Outside the general journal it
// leaves the amount and the lines alone; Recompute works out the amount from the lines.
void TakeHeader(JournalContext& ctx, HWND dialog, JournalEntry& e) {
  const JournalKind kind = KindOf(ctx);
  e.set_kind(kind);
  e.bytes[journal::kKeyZero] = 0;
  // The letter goes with the party number in key 1, by which find_invoice looks up a party's
  // entries.
  e.bytes[journal::kPartyLetter] = static_cast<uint8_t>(PartyLetter(static_cast<uint8_t>(kind)));
  Date date{};
  // A date that can't be read leaves the entry's former date in place.
  if (GetDlgItemDate(dialog, ids::kDate, &date)) e.set_date(date);
  e.set_text(journal::kReference, journal::kReferenceSize, DialogText(dialog, ids::kReference, 8));
  if (kind == JournalKind::kGeneral) {
    // A general entry has no party and no lines; both are cleared so that nothing left in the
    // record counts.
    e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, "");
    e.set_text(journal::kDescription, journal::kDescriptionSize, DialogText(dialog, ids::kDescription, 30));
    e.set_text(journal::kAccount, journal::kAccountSize, DialogText(dialog, ids::kAccount, 10));
    e.set_amount_at(journal::kAmount, DebitCredit(dialog));
    e.set_line_count(0);
  } else {
    e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, DialogText(dialog, ids::kParty, 8));
    // The party's name as the lookup showed it; a party not on file leaves no name.
    e.set_text(journal::kDescription, journal::kDescriptionSize,
               ctx.party.legal ? DialogText(dialog, ids::kPartyName, 30) : std::string());
    // Sequence 0 marks an entry not yet stored. A new entry takes the account now in ctx, while a
    // stored one keeps the account it was made with unless that is blank.
    if (ctx.stored.sequence() == 0 || e.text(journal::kAccount, journal::kAccountSize).empty()) {
      e.set_text(journal::kAccount, journal::kAccountSize, ctx.account);
    }
  }
  switch (kind) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      e.bytes[journal::kPrepayment] = IsDlgButtonChecked(dialog, ids::kPrepayment) == BST_CHECKED ? 1 : 0;
      // The same rule as for the header account: a stored receipt or disbursement keeps its own
      // discount account.
      if (e.text(journal::kCashDiscountAccount, journal::kAccountSize).empty() || ctx.stored.sequence() == 0) {
        e.set_text(journal::kCashDiscountAccount, journal::kAccountSize, ctx.discount_account);
      }
      break;
    case JournalKind::kSales:
      e.set_text(journal::kSalesOrderNumber, 9, DialogText(dialog, ids::kPurchaseOrder, 8));
      break;
    case JournalKind::kPayroll:
      take_payroll_header(dialog, e);
      break;
    default:
      break;
  }
  // The period follows from the date, so this comes after set_date. An invalid date leaves the
  // period as it was.
  if (IsValidDate(e.date())) e.set_period(static_cast<uint16_t>(PeriodOfDateIn(ctx.ledger, e.date())));
}

// Empties the entry, the context and the fields for the next entry, but carries over the reference
// and the date, so a run of entries can share them. The date field itself is not touched.
void StartNewEntry(JournalContext& ctx, HWND dialog, NewEntryId id) {
  const std::string reference = DialogText(dialog, ids::kReference, 8);
  Date date{};
  const bool dated = GetDlgItemDate(dialog, ids::kDate, &date);
  ctx.entry = JournalEntry{};
  // An empty stored entry has sequence 0, by which TakeHeader and Save recognize a new entry.
  ctx.stored = JournalEntry{};
  ctx.supplement = JournalSupplement{};
  ctx.supplement_stored = false;
  ctx.editing_line = 0;
  ctx.discount_overridden = false;
  ctx.invoice_found = false;
  // The party goes before ClearLineFields runs, or the last party's usual account would be offered
  // for the new entry's first line.
  ctx.party = PartyInHand{};
  ctx.payroll_inputs.clear();
  ctx.entry.set_kind(KindOf(ctx));
  if (dated) ctx.entry.set_date(date);
  ctx.reference_kept = reference;
  // With another id the transaction field keeps the number it shows.
  if (id == NewEntryId::kNew) set_text(dialog, ids::kTransaction, LoadText(Msg(2457)));
  set_text(dialog, ids::kReference, reference);
  if (KindOf(ctx) == JournalKind::kGeneral) {
    set_text(dialog, ids::kDescription, "");
    set_text(dialog, ids::kAccount, "");
    set_text(dialog, ids::kAccountName, "");
    ShowDebitCredit(dialog, 0);
  } else {
    set_text(dialog, ids::kParty, "");
    set_text(dialog, ids::kPartyName, "");
    if (IsCashKind(KindOf(ctx))) {
      // The box is unticked before PrepaymentChanged, which then brings back the invoice fields
      // and the list. Left ticked, it would also make Recompute put a prepayment line into the
      // empty entry.
      CheckDlgButton(dialog, ids::kPrepayment, BST_UNCHECKED);
      EnableWindow(GetDlgItem(dialog, ids::kPrepayment), TRUE);
      PrepaymentChanged(ctx, dialog);
    }
    if (KindOf(ctx) == JournalKind::kSales) set_text(dialog, ids::kPurchaseOrder, "");
    if (KindOf(ctx) == JournalKind::kPayroll) {
      show_payroll_header(dialog, ctx.entry);
      set_text(dialog, ids::kGross, "");
    }
    ClearLineFields(ctx, dialog);
    ShowLines(ctx, dialog);
  }
  // With no lines the total comes to zero; in the general journal it shows the ledger's running
  // balance.
  Recompute(ctx, dialog);
}

}  // namespace zan
