// Party lookup: the customer, vendor or employee of the entry in hand, and the due and
// discount dates its terms give.
#include "company/general_records.h"
#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "platform/win/dialog.h"
#include "storage/data_access.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;

// For a module other than receivables or payables the terms stay zero.
StandardTerms standard_terms(const JournalContext& ctx) {
  StandardTerms terms{};
  if (ctx.setup->module == GeneralModule::kReceivables || ctx.setup->module == GeneralModule::kPayables) {
    (void)ReadStandardTerms(&terms, static_cast<uint16_t>(ctx.setup->module));
  }
  return terms;
}

// Reads by exact key. An empty number, one too long for the key field with its closing zero, or a
// file whose handle is 0 gives false before any read; a long number is refused rather than cut,
// since a cut one could match another party.
bool read_party(const JournalContext& ctx, const std::string& number, PartyRecord& record) {
  if (number.empty() || number.size() > kPartyNumberSize - 1) return false;
  const FileHandle file = DataFileHandle(ctx.setup->party_file);
  if (file == 0) return false;
  // Zeroed first so that the key bytes after a short number hold nothing left from earlier use of
  // the buffer.
  record.fill(0);
  PutRecordText(record.data(), party::kNumber, kPartyNumberSize, number);
  const uint16_t size = ctx.setup->party_file == DataFile::kCustomer ? kCustomerRecordSize : kVendorRecordSize;
  return DbGet(file, GetOp::kEqual, kNoLock, 0, std::span<uint8_t>(record.data(), size));
}

}  // namespace

// The record read is dropped: the party in hand and the dialog stay as they are.
bool PartyOnFile(const JournalContext& ctx, const std::string& number) {
  PartyRecord record{};
  return read_party(ctx, number, record);
}

// Counts from the entry's date with the terms of the party in hand, so the lookup has to come
// first. With net 30 and discount 10, an entry of March 1 is due March 31 with a discount date of
// March 11. An invalid entry date leaves both stored dates alone.
void ApplyTermsToDates(JournalContext& ctx, JournalEntry& e) {
  const JournalKind kind = KindOf(ctx);
  if (kind != JournalKind::kSales && kind != JournalKind::kPurchase) return;
  if (!IsValidDate(e.date())) return;
  const int due = kind == JournalKind::kSales ? journal::kSalesDateDue : journal::kPurchaseDateDue;
  const int discount = kind == JournalKind::kSales ? journal::kSalesDiscountDate : journal::kPurchaseDiscountDate;
  StoreDate(AddDays(e.date(), ctx.party.terms.net_days), e.bytes.data() + due);
  StoreDate(AddDays(e.date(), ctx.party.terms.discount_days), e.bytes.data() + discount);
}

void LookUpParty(JournalContext& ctx, HWND dialog, TermsToDates dates) {
  const JournalKind kind = KindOf(ctx);
  if (kind == JournalKind::kGeneral) return;
  const std::string number = DialogText(dialog, ids::kParty, kPartyNumberSize - 1);
  // Cleared before the read so that no rate, terms or account of the previous party carries over
  // when the new number is not found.
  ctx.party = PartyInHand{};
  ctx.party_looked_up = number;
  if (kind == JournalKind::kPayroll) {
    LookUpEmployee(ctx, dialog, number);
    if (dates == TermsToDates::kApply) ShowPayrollGross(ctx, dialog);
    return;
  }
  PartyRecord record{};
  if (read_party(ctx, number, record)) {
    const uint8_t* r = record.data();
    ctx.party.legal = true;
    if (r[party::kUseStandard] == 1) {
      ctx.party.terms = standard_terms(ctx);
    } else {
      ctx.party.terms = {GetLe16(r + party::kNetDays), GetLe16(r + party::kDiscountDays),
                         LoadAmount(r + party::kDiscountPercent), LoadAmount(r + party::kCreditLimit)};
    }
    if (ctx.setup->party_file == DataFile::kCustomer) ctx.party.tax_rate = LoadAmount(r + customer::kSalesTax);
    ctx.party.usual_account = RecordText(r, party::kAccount, party::kAccountSize);
    SetDlgItemText(dialog, ids::kPartyName, RecordText(r, party::kName, kPartyNameSize).c_str());
  } else {
    // A number not on file still gets the standard terms, so dates can be worked out for it.
    ctx.party.terms = standard_terms(ctx);
    SetDlgItemText(dialog, ids::kPartyName, LoadText(ctx.setup->not_legal_party).c_str());
  }
  // Only fills a blank account field while no line is being edited, so an account already typed is
  // kept.
  if (!ctx.party.usual_account.empty() && DialogText(dialog, ids::kAccount, 10).empty() && ctx.editing_line == 0 &&
      !IsCashKind(kind)) {
    SetDlgItemText(dialog, ids::kAccount, ctx.party.usual_account.c_str());
  }
  if (dates == TermsToDates::kApply) {
    Date date{};
    if (GetDlgItemDate(dialog, ids::kDate, &date)) {
      // The date goes into the entry first because the terms are counted from there, not from the
      // dialog.
      ctx.entry.set_date(date);
      ApplyTermsToDates(ctx, ctx.entry);
    }
    Recompute(ctx, dialog);
  }
}

}  // namespace zan
