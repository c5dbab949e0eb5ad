// The auxiliary dialogs of customer and vendor maintenance: address, dates, history and
// comment. Each works on the record in hand (the PartyContext given at creation).
#include <string>

#include "company/general_records.h"
#include "company/party_maintenance.h"
#include "foundation/amounts.h"
#include "foundation/date_text.h"
#include "foundation/dates.h"
#include "foundation/messages.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = party_ids;


// Runs the address, dates, history and comment dialogs on the PartyContext passed at creation.
// context_of stores that pointer in the window at WM_INITDIALOG and fetches it for later messages;
// until then it is null and the procedures answer FALSE. Ok in address and comment writes straight
// into `record` and sets the part's bit in `entered`, while dates does so only for a new record
// and history only displays. No party file is written here: the changes wait in `record` for the
// maintenance callback to save them.
PartyContext* context_of(HWND dialog, UINT msg, LPARAM lParam) {
  if (msg == WM_INITDIALOG) SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
  return reinterpret_cast<PartyContext*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

// No date shows as an empty field, which take_date reads back as no date, so an untouched blank
// survives Ok.
void show_date(HWND dialog, int item, const uint8_t* field) {
  const Date date = LoadDate(field);
  SetDlgItemText(dialog, item, IsNoDate(date) ? "" : LongDateText(date).c_str());
}

// An empty item is no date; anything else must read as a valid date.
bool take_date(HWND dialog, int item, Date* date) {
  if (TrimmedItemText(dialog, item, 40).empty()) {
    *date = Date{};
    return true;
  }
  if (GetDlgItemDate(dialog, item, date)) return true;
  ShowMessage(Msg(4211));
  FocusAndSelectItem(dialog, item);
  return false;
}

// Customer and vendor records keep these dates at different offsets, so the table names a member
// of PartyLayout and `layout.*f.offset` looks up the offset for the party at hand. A negative
// offset means the layout lacks that date.
struct DateField {
  int item;
  int PartyLayout::*offset;
};
// The date added is not listed because its offset is the same for both kinds of party.
constexpr DateField kDateFields[] = {
    {ids::kLastInvoiceDate, &PartyLayout::last_invoice_date},
    {ids::kLastPaymentDate, &PartyLayout::last_payment_date},
    {ids::kLastStatementDate, &PartyLayout::last_statement_date},
};

// All or nothing: values collect in a copy that replaces `record` only after every date has been
// read. If the second date is invalid, the first one is not stored either.
bool dates_ok(PartyContext& ctx, HWND dialog) {
  const PartyLayout& layout = *ctx.layout;
  PartyRecord changed = ctx.record;
  Date date;
  if (!take_date(dialog, ids::kDateAdded, &date)) return false;
  StoreDate(date, changed.data() + party::kDateAdded);
  for (const DateField& f : kDateFields) {
    const int offset = layout.*f.offset;
    // Without this skip, a negative offset would write in front of the record.
    if (offset < 0) continue;
    if (!take_date(dialog, f.item, &date)) return false;
    StoreDate(date, changed.data() + offset);
  }
  // Amounts have no such skip, so a layout must supply valid offsets for both of them.
  StoreAmount(RoundToCents(GetDlgItemAmount(dialog, ids::kLastInvoiceAmount)),
              changed.data() + layout.last_invoice_amount);
  StoreAmount(RoundToCents(GetDlgItemAmount(dialog, ids::kLastPaymentAmount)),
              changed.data() + layout.last_payment_amount);
  ctx.record = changed;
  return true;
}

void dates_init(PartyContext& ctx, HWND dialog) {
  const PartyLayout& layout = *ctx.layout;
  const uint8_t* r = ctx.record.data();
  show_date(dialog, ids::kDateAdded, r + party::kDateAdded);
  for (const DateField& f : kDateFields) {
    if (layout.*f.offset >= 0) show_date(dialog, f.item, r + layout.*f.offset);
  }
  SetDlgItemAmount(dialog, ids::kLastInvoiceAmount, LoadAmount(r + layout.last_invoice_amount));
  SetDlgItemAmount(dialog, ids::kLastPaymentAmount, LoadAmount(r + layout.last_payment_amount));
  // For a record already on file the dialog is for viewing: its fields are disabled and Cancel is
  // hidden, leaving Ok to close it. PartyDatesProc matches this by storing nothing in that case.
  if (!ctx.new_record) {
    // Relies on the control ids from the date added to the last payment amount being consecutive.
    for (int item = ids::kDateAdded; item <= ids::kLastPaymentAmount; ++item) {
      EnableWindow(GetDlgItem(dialog, item), FALSE);
    }
    ShowItem(dialog, IDCANCEL, Visibility::kHidden);
  }
}

// The twelve period slots shown by the history dialog, newest first: from the current
// period back to the current year's first, then on from the prior year's last period
// (the year's number of periods); a slot 0 ends the list early.
int history_slots(const GeneralRecord& ledger, int slots[ids::kHistoryRows]) {
  // Slots 15 to 27 are the current year's periods; any other value falls back to 15, the first.
  int current = GetGeneralWord(ledger, ledger::kCurrentPeriod);
  if (current < 15 || current > 27) current = 15;
  int periods = GetGeneralWord(ledger, ledger::kPeriodCount);
  if (periods < 1 || periods > 13) periods = 12;
  int count = 0;
  // With current period 17 and 12 periods a year, the slots are 17, 16, 15, then 12 down to 4.
  // With current 15 and 4 periods they are 15, 4, 3, 2, 1, and the list ends after five.
  for (int slot = current; count < ids::kHistoryRows && slot >= 1; --slot) {
    // Slot 14 lies between the two years and is not listed; the walk jumps from it to the prior
    // year's last period.
    if (slot == 14) slot = periods;
    slots[count++] = slot;
  }
  return count;
}

void history_init(PartyContext& ctx, HWND dialog) {
  GeneralRecord ledger{};
  int slots[ids::kHistoryRows] = {};
  // If the ledger record cannot be read, the count is 0: all rows are hidden and the total is
  // zero.
  const int count = ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))
                        ? history_slots(ledger, slots)
                        : 0;
  double total = 0;
  for (int row = 0; row < ids::kHistoryRows; ++row) {
    const int date_item = ids::kHistoryFirstDate + row;
    const int amount_item = ids::kHistoryFirstAmount + row;
    if (row >= count) {
      ShowItem(dialog, date_item, Visibility::kHidden);
      ShowItem(dialog, amount_item, Visibility::kHidden);
      continue;
    }
    // One slot number selects both the party's amount and the ledger's period end, so the two must
    // be numbered alike.
    const double amount = LoadAmount(ctx.record.data() + party::PeriodAmount(slots[row]));
    // Sums just the rows shown; periods outside them do not count.
    total += amount;
    const Date end = GetGeneralDate(ledger, ledger::PeriodEnd(slots[row]));
    SetDlgItemText(dialog, date_item, IsNoDate(end) ? "" : LongDateText(end).c_str());
    SetDlgItemText(dialog, amount_item, TrimmedAmountDigits(amount, AmountStyle::kSigned).c_str());
  }
  SetDlgItemText(dialog, ids::kHistoryTotal, TrimmedAmountDigits(total, AmountStyle::kSigned).c_str());
}

}  // namespace

BOOL PartyAddressProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  PartyContext* ctx = context_of(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    for (int line = 0; line < party::kAddressLines; ++line) {
      // Control ids and record offsets advance together, so the address lines must be consecutive
      // in the dialog and in the record.
      const int offset = party::kAddress1 + line * party::kAddressSize;
      SendDlgItemMessage(dialog, ids::kAddress1 + line, EM_LIMITTEXT, party::kAddressSize - 1, 0);
      SetDlgItemText(dialog, ids::kAddress1 + line, RecordText(ctx->record.data(), offset, party::kAddressSize).c_str());
    }
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wParam == IDOK) {
    // The lines go into the record in hand; the modified check sees any change.
    for (int line = 0; line < party::kAddressLines; ++line) {
      const int offset = party::kAddress1 + line * party::kAddressSize;
      PutRecordText(ctx->record.data(), offset, party::kAddressSize,
                    TrimmedItemText(dialog, ids::kAddress1 + line, party::kAddressSize - 1));
    }
    // The bit lets start_new_record carry the typed address over when it builds the new record
    // afresh.
    ctx->entered |= kPartAddress;
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

BOOL PartyDatesProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  PartyContext* ctx = context_of(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    dates_init(*ctx, dialog);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wParam == IDOK) {
    if (ctx->new_record) {
      // Returning without EndDialog keeps the dialog open on the refused date; the bit is set only
      // once everything was stored.
      if (!dates_ok(*ctx, dialog)) return TRUE;
      ctx->entered |= kPartDates;
    }
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

BOOL PartyHistoryProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  PartyContext* ctx = context_of(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    history_init(*ctx, dialog);
    return TRUE;
  }
  // Either button ends with 0, as there is nothing to store.
  if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

BOOL PartyCommentProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  PartyContext* ctx = context_of(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  // The comment's place depends on the kind of party, so it comes from the layout.
  const int offset = ctx->layout->comment;
  if (msg == WM_INITDIALOG) {
    SendDlgItemMessage(dialog, ids::kComment, EM_LIMITTEXT, party::kMaxCommentLength, 0);
    SetDlgItemText(dialog, ids::kComment, RecordText(ctx->record.data(), offset, party::kCommentSize).c_str());
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wParam == IDOK) {
    // Zeroed, so a failed read leaves an empty comment. Unlike the address lines, the text is
    // passed on without TrimmedItemText.
    char text[party::kCommentSize] = {};
    GetDlgItemText(dialog, ids::kComment, text, sizeof text);
    PutRecordText(ctx->record.data(), offset, party::kCommentSize, text);
    ctx->entered |= kPartComment;
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace zan
