// The vendor file's layout for the shared party maintenance, and its named entries.
#include "company/vendor.h"

#include "company/party_maintenance.h"
#include "shell/help_contexts.h"

namespace zan {

// Built on the first call and shared by later ones, so the reference stays valid while the program
// runs. It carries what sets vendors apart for the shared party code: offsets, messages, dialogs
// and procedures. The -1 for the last statement date is no offset into the record, unlike the
// dates beside it.
const PartyLayout& VendorLayout() {
  static const PartyLayout layout{
      .kind = PartyKind::kVendor,
      .record_size = kVendorRecordSize,
      .file = DataFile::kVendor,
      .defaults = GeneralModule::kPayables,
      .party_letter = 'P',
      .last_invoice_date = vendor::kLastInvoiceDate,
      .last_invoice_amount = vendor::kLastInvoiceAmount,
      .last_payment_date = vendor::kLastPaymentDate,
      .last_payment_amount = vendor::kLastPaymentAmount,
      .last_statement_date = -1,
      .comment = vendor::kComment,
      .cannot_delete = Msg(4301),
      .non_zero_balance = Msg(4302),
      .ledger_entry = Msg(4305),
      .dialog = 175,
      .address_dialog = 1750,
      .dates_dialog = 1751,
      .history_dialog = 1752,
      .comment_dialog = 1753,
      .help_context = kHelpVendors,
      .callback = VENDOR_VENDORCALLBACKPROC,
      .address_proc = VENDOR_EDITADDRESSPROC,
      .dates_proc = VENDOR_EDITDATESPROC,
      .history_proc = VENDOR_EDITHISTORYPROC,
      .comment_proc = VENDOR_EDITCOMMENTPROC,
  };
  return layout;
}

// Only the record is passed on, without its size or the layout, so the caller must supply a
// complete vendor record.
std::string VendorListLine(const uint8_t* record) { return PartyListLine(record); }

void RunVendorMaintenance(HWND owner, std::string_view start_key) {
  RunPartyMaintenance(VendorLayout(), owner, start_key);
}

}  // namespace zan

// Stands outside the namespace, as its declaration does; VendorLayout stores its address, so its
// signature has to keep matching the layout's callback field.
bool VENDOR_VENDORCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog,
                                   WPARAM wParam, LPARAM lParam) {
  return zan::PartyCallback(step, block, dialog, wParam, lParam);
}
// These four are reached through the layout's pointers and pass their arguments and results on
// unchanged.
BOOL VENDOR_EDITADDRESSPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyAddressProc(d, m, w, l); }
BOOL VENDOR_EDITDATESPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyDatesProc(d, m, w, l); }
BOOL VENDOR_EDITHISTORYPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyHistoryProc(d, m, w, l); }
BOOL VENDOR_EDITCOMMENTPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyCommentProc(d, m, w, l); }
