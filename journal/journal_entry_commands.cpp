// The commands of a journal dialog, seen before the driver's own: Save (a journal saves
// the entry and goes on with a new one, where a master file keeps the record shown), the
// line buttons, the lookups when a field is left, and the auxiliary dialogs.
#include "company/chart_services.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "platform/win/dialog.h"
#include "ui/controls.h"
#include "ui/dialog_driver_internal.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;

int first_line_field(JournalKind kind) {
  switch (kind) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements: return ids::kInvoice;
    case JournalKind::kSales: return ids::kItem;
    case JournalKind::kPayroll: return ids::kField;
    default: return ids::kAccount;
  }
}

void save(JournalContext& ctx, MaintenanceBlock* b, HWND dialog) {
  driver::FocusQuietly(b, dialog, ids::kSave);
  // A number typed in 12 but not yet read belongs to the entry being made: it is the
  // number a new entry asks for; an entry in hand keeps its own.
  const std::string id = driver::IdFieldText(b, dialog);
  if (id != b->current_id && ctx.stored.sequence() == 0) {
    driver::SetCurrentId(b, id.empty() ? LoadText(Msg(2457)) : id);
    b->new_record = 1;
  }
  if (!PrepareToStore(ctx, dialog)) {
    driver::FocusQuietly(b, dialog, ids::kLines);
    return;
  }
  if (!ValidateEntry(ctx, b, dialog, ValidationPurpose::kSave)) {
    driver::FocusQuietly(b, dialog, b->focus_control);
    return;
  }
  if (!SaveEntryInHand(ctx, dialog)) {
    driver::FocusQuietly(b, dialog, ids::kTransaction);
    return;
  }
  AfterEntryStored(ctx, b, dialog);
}

bool lost_focus(WORD code) { return code == kEditLostFocus; }

bool cash_command(JournalContext& ctx, HWND dialog, int id, WORD code) {
  switch (id) {
    case ids::kInvoice:
      if (lost_focus(code)) LookUpInvoice(ctx, dialog);
      return lost_focus(code);
    case ids::kPay: PayInvoice(ctx, dialog); return true;
    case ids::kPrepayment:
      if (code != BN_CLICKED) return false;
      PrepaymentChanged(ctx, dialog);
      Recompute(ctx, dialog);
      return true;
    case ids::kDebit:
    case ids::kCredit:
      if (lost_focus(code) && IsPrepayment(dialog)) Recompute(ctx, dialog);
      return false;
    default: return false;
  }
}

bool sales_command(JournalContext& ctx, MaintenanceBlock* b, HWND dialog, int id, WORD code) {
  switch (id) {
    case ids::kItem:
      if (lost_focus(code)) LookUpItem(ctx, dialog);
      return lost_focus(code);
    case ids::kQuantity:
      if (lost_focus(code)) ItemQuantityChanged(ctx, dialog);
      return lost_focus(code);
    case ids::kSalesTax: AddSalesTax(ctx, dialog); return true;
    case ids::kAdjust: RunAdjustDialog(ctx, b, dialog); return true;
    case ids::kCommentButton: RunCommentDialog(ctx, b, dialog); return true;
    case ids::kDiscountButton: RunDiscountDialog(ctx, b, dialog); return true;
    default: return false;
  }
}

bool payroll_command(JournalContext& ctx, HWND dialog, int id, WORD code) {
  switch (id) {
    case ids::kRegularHours:
    case ids::kOvertimeHours:
    case ids::kSpecialHours:
    case ids::kSalary:
    case ids::kWeeks:
      if (lost_focus(code)) ShowPayrollGross(ctx, dialog);
      return false;
    case ids::kField:
      if (lost_focus(code)) ShowFieldName(ctx, dialog);
      return lost_focus(code);
    default: return false;
  }
}

}  // namespace

bool PrepareToStore(JournalContext& ctx, HWND dialog) {
  // A party typed and saved at once (Alt+S leaves the field without leaving it).
  if (KindOf(ctx) != JournalKind::kGeneral && DialogText(dialog, ids::kParty, 8) != ctx.party_looked_up) {
    LookUpParty(ctx, dialog, TermsToDates::kApply);
  }
  // A line taken out for editing belongs to the entry: it goes back before the save.
  return ctx.editing_line == 0 || AddEditedLine(ctx, dialog);
}

void AfterEntryStored(JournalContext& ctx, MaintenanceBlock* b, HWND dialog) {
  driver::FillList(b, dialog);
  StartNewEntry(ctx, dialog);
  driver::SetCurrentId(b, LoadText(Msg(2457)));
  b->new_record = 1;
  driver::FocusQuietly(b, dialog, ids::kTransaction);
}

bool JournalCommand(JournalContext& ctx, MaintenanceBlock* b, HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
  const WORD code = HIWORD(static_cast<DWORD>(lParam));
  const JournalKind kind = KindOf(ctx);
  if (b->busy || b->closing) return false;
  switch (id) {
    case ids::kSave: save(ctx, b, dialog); return true;
    case ids::kRecur:
      if (kind == JournalKind::kCashReceipts) return false;
      RecurEntry(ctx, b, dialog);
      return true;
    case ids::kAdd:
      if (kind == JournalKind::kGeneral) return false;
      if (AddEditedLine(ctx, dialog)) FocusItem(dialog, first_line_field(kind));
      return true;
    case ids::kRemove:
      if (kind == JournalKind::kGeneral) return false;
      RemoveSelectedLine(ctx, dialog);
      return true;
    case ids::kLines:
      if (code == LBN_DBLCLK) TakeLineForEditing(ctx, dialog);
      return true;
    case ids::kParty:
      if (lost_focus(code)) LookUpParty(ctx, dialog, TermsToDates::kApply);
      return lost_focus(code);
    case ids::kDate:
      if (lost_focus(code) && kind != JournalKind::kGeneral) {
        Date date{};
        if (GetDlgItemDate(dialog, ids::kDate, &date)) {
          ctx.entry.set_date(date);
          ApplyTermsToDates(ctx, ctx.entry);
        }
        // The check's quarter and payroll year come from its date.
        if (kind == JournalKind::kPayroll) ShowPayrollGross(ctx, dialog);
      }
      return false;
    case ids::kAccount:
      if (lost_focus(code)) ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
      return false;
    default: break;
  }
  if (IsCashKind(kind)) return cash_command(ctx, dialog, id, code);
  if (kind == JournalKind::kSales) return sales_command(ctx, b, dialog, id, code);
  if (kind == JournalKind::kPurchase && id == ids::kDiscountButton) {
    RunDiscountDialog(ctx, b, dialog);
    return true;
  }
  if (kind == JournalKind::kPayroll) return payroll_command(ctx, dialog, id, code);
  return false;
}

}  // namespace zan
