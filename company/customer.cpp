// The customer file's layout for the shared party maintenance, and its named entries.
#include "company/customer.h"

#include "company/party_maintenance.h"
#include "shell/help_contexts.h"

namespace zan {

// Binds the shared party maintenance to customers: one constant table supplies the record size,
// field offsets, messages, dialogs and procedures, and the rest only forwards.
// RunCustomerMaintenance passes that table on with the owner and start key. The table names the
// CUSTOMER_ procedures at the end of the file, and these hand their arguments unchanged to the
// matching Party procedures.
const PartyLayout& CustomerLayout() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The initializers must follow the member order of PartyLayout.
  static const PartyLayout layout{
      .kind = PartyKind::kCustomer,
      .record_size = kCustomerRecordSize,
      .file = DataFile::kCustomer,
      .defaults = GeneralModule::kReceivables,
      .party_letter = 'R',
      .last_invoice_date = customer::kLastInvoiceDate,
      .last_invoice_amount = customer::kLastInvoiceAmount,
      .last_payment_date = customer::kLastPaymentDate,
      .last_payment_amount = customer::kLastPaymentAmount,
      .last_statement_date = customer::kLastStatementDate,
      .comment = customer::kComment,
      .cannot_delete = Msg(4201),
      .non_zero_balance = Msg(4202),
      .ledger_entry = Msg(4205),
      .dialog = 169,
      .address_dialog = 1690,
      .dates_dialog = 1691,
      .history_dialog = 1692,
      .comment_dialog = 1693,
      .help_context = kHelpCustomers,
      .callback = CUSTOMER_CUSTOMERCALLBACKPROC,
      .address_proc = CUSTOMER_EDITADDRESSPROC,
      .dates_proc = CUSTOMER_EDITDATESPROC,
      .history_proc = CUSTOMER_EDITHISTORYPROC,
      .comment_proc = CUSTOMER_EDITCOMMENTPROC,
  };
  return layout;
}

std::string CustomerListLine(const uint8_t* record) { return PartyListLine(record); }

void RunCustomerMaintenance(HWND owner, std::string_view start_key) {
  RunPartyMaintenance(CustomerLayout(), owner, start_key);
}

}  // namespace zan

// Defined outside zan to match the header; the unqualified name in the layout still finds it by
// lookup from inside the namespace.
bool CUSTOMER_CUSTOMERCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog,
                                   WPARAM wParam, LPARAM lParam) {
  return zan::PartyCallback(step, block, dialog, wParam, lParam);
}
BOOL CUSTOMER_EDITADDRESSPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyAddressProc(d, m, w, l); }
BOOL CUSTOMER_EDITDATESPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyDatesProc(d, m, w, l); }
BOOL CUSTOMER_EDITHISTORYPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyHistoryProc(d, m, w, l); }
BOOL CUSTOMER_EDITCOMMENTPROC(HWND d, UINT m, WPARAM w, LPARAM l) { return zan::PartyCommentProc(d, m, w, l); }
