// Validation before a save (and before any recurring copy), in a fixed order: the date,
// the period, the payroll year, the rules of the kind, and the account being edited. The
// first failure shows its message and names the control to focus.
#include <cstring>

#include "company/chart_services.h"
#include "company/line_item.h"
#include "company/party_lookup.h"
#include "company/periods.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "payroll/employee_access.h"
#include "storage/data_access.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;
namespace jl = journal_line;

bool refuse(MaintenanceBlock* b, int control) {
  b->focus_control = static_cast<uint16_t>(control);
  return false;
}

std::string line_text(const uint8_t* line, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(line + offset),
                     strnlen(reinterpret_cast<const char*>(line + offset), static_cast<size_t>(size)));
}

// Another entry of the same kind and party (by key 1) carries the invoice number.
bool invoice_used_elsewhere(const JournalContext& ctx, const JournalEntry& entry) {
  const std::string number = entry.text(journal::kReference, journal::kReferenceSize);
  if (number.empty()) return false;
  JournalEntry probe;
  std::memcpy(probe.bytes.data() + journal::kPartyLetter, entry.bytes.data() + journal::kPartyLetter,
              1 + journal::kPartyNumberSize);
  const std::string party(reinterpret_cast<const char*>(probe.bytes.data() + journal::kPartyLetter));
  GetOp op = GetOp::kGreaterOrEqual;
  while (DbGet(JournalFile(), op, kNoLock, 1, probe.bytes)) {
    op = GetOp::kNext;
    if (std::string(reinterpret_cast<const char*>(probe.bytes.data() + journal::kPartyLetter)) != party) break;
    const bool same_entry = ctx.stored.sequence() != 0 &&
                            std::memcmp(probe.bytes.data(), ctx.stored.bytes.data(), journal::kKeyLength) == 0;
    if (!same_entry && probe.kind() == entry.kind() && probe.text(journal::kReference, journal::kReferenceSize) == number) {
      return true;
    }
  }
  return false;
}

// Every line's account (lines with an invoice or an item are checked by their own rule).
bool lines_valid(const JournalContext& ctx, MaintenanceBlock* b, const JournalEntry& e) {
  const JournalKind kind = KindOf(ctx);
  for (int i = 1; i <= LineCountOf(e); ++i) {
    const uint8_t* line = LineAt(e, i);
    if (IsCashKind(kind) && line[jl::kCashInvoice] != 0) continue;
    if (kind == JournalKind::kSales && line[jl::kSalesItem] != 0) {
      if (!ValidateLineItem(line_text(line, jl::kSalesItem, 9))) return refuse(b, ids::kItem);
      continue;
    }
    if (kind == JournalKind::kPayroll) {
      const int field = GetLe16(line + jl::kPayrollField);
      if (field >= 1 && field <= payroll::kFieldCount &&
          ctx.payroll_fields[static_cast<size_t>((field - 1) * payroll::kFieldSize + payroll::field::kCalculated)] == 1) {
        continue;
      }
    }
    if (!ValidateAccount(line_text(line, jl::kAccount, 11))) return refuse(b, ids::kAccount);
  }
  return true;
}

bool journal_account_valid(const JournalContext& ctx) {
  if (AccountOnFile(ctx.account)) return true;
  ShowMessage(ctx.setup->missing_defaults);
  return false;
}

bool kind_rules(JournalContext& ctx, MaintenanceBlock* b, HWND dialog, const JournalEntry& e, ValidationPurpose purpose) {
  const std::string party = e.text(journal::kPartyNumber, journal::kPartyNumberSize);
  const std::string reference = e.text(journal::kReference, journal::kReferenceSize);
  switch (KindOf(ctx)) {
    case JournalKind::kGeneral:
      if (!ValidateAccount(DialogText(dialog, ids::kAccount, 10))) return refuse(b, ids::kAccount);
      if (CompareDates(e.date(), PeriodLastDate(ctx.ledger, CurrentPeriod(ctx.ledger))) > 0) {
        ShowMessageText(Msg(2401), LongDateText(e.date()));
        return refuse(b, ids::kDate);
      }
      return true;
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements: {
      const bool receipts = KindOf(ctx) == JournalKind::kCashReceipts;
      if (!party.empty() && !(receipts ? ValidateCustomer(party) : ValidateVendor(party))) return refuse(b, ids::kParty);
      if (!journal_account_valid(ctx)) return refuse(b, ids::kDate);
      if (receipts && reference.empty()) {
        ShowMessage(Msg(2405));
        return refuse(b, ids::kReference);
      }
      return IsPrepayment(dialog) || lines_valid(ctx, b, e);
    }
    case JournalKind::kSales:
      if (!ValidateCustomer(party)) return refuse(b, ids::kParty);
      if (!journal_account_valid(ctx)) return refuse(b, ids::kDate);
      if (invoice_used_elsewhere(ctx, e)) {
        ShowMessageText(Msg(2409), LoadText(Msg(2458)));
        return refuse(b, ids::kReference);
      }
      return lines_valid(ctx, b, e);
    case JournalKind::kPurchase:
      if (!ValidateVendor(party)) return refuse(b, ids::kParty);
      if (!journal_account_valid(ctx)) return refuse(b, ids::kDate);
      // Recur needs the invoice number blank; only a save requires one.
      if (purpose == ValidationPurpose::kSave && reference.empty()) {
        ShowMessage(Msg(2404));
        return refuse(b, ids::kReference);
      }
      if (invoice_used_elsewhere(ctx, e)) {
        ShowMessageText(Msg(2409), LoadText(Msg(2459)));
        return refuse(b, ids::kReference);
      }
      return lines_valid(ctx, b, e);
    case JournalKind::kPayroll:
      if (!ValidateEmployee(party)) return refuse(b, ids::kParty);
      if (!journal_account_valid(ctx)) return refuse(b, ids::kDate);
      return lines_valid(ctx, b, e);
  }
  return true;
}

}  // namespace

bool ValidateEntry(JournalContext& ctx, MaintenanceBlock* b, HWND dialog, ValidationPurpose purpose) {
  Date date{};
  // 1. A valid date.
  if (!GetDlgItemDate(dialog, ids::kDate, &date)) {
    ShowMessage(Msg(20311));
    return refuse(b, ids::kDate);
  }
  // 2. Not before the current period.
  if (CompareDates(date, PeriodFirstDate(ctx.ledger, CurrentPeriod(ctx.ledger))) < 0) {
    ShowMessageText(Msg(2401), LongDateText(date));
    return refuse(b, ids::kDate);
  }
  // 3. Payroll: a check outside the payroll year is only a warning.
  if (KindOf(ctx) == JournalKind::kPayroll && date.year != PayrollYear(ctx.ledger)) ShowMessage(Msg(2407));
  // 4. The rules of the kind, on the entry as it would be saved.
  JournalEntry e = ctx.entry;
  TakeHeader(ctx, dialog, e);
  if (!kind_rules(ctx, b, dialog, e, purpose)) return false;
  // 5. The account being edited (an empty one passes).
  const std::string account = DialogText(dialog, ids::kAccount, 10);
  if (!account.empty() && !ValidateAccount(account)) return refuse(b, ids::kAccount);
  return true;
}

}  // namespace zan
