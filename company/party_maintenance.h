// What customer and vendor maintenance share: the two records differ only in a few
// offsets, messages and dialog numbers, gathered here as one layout per kind, so that a
// single callback and a single set of auxiliary dialogs serve both files.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "company/general_records.h"
#include "company/party_records.h"
#include "foundation/message_number.h"
#include "platform/win/window.h"
#include "shell/app_state.h"
#include "ui/dialog_driver.h"

namespace zan {

enum class PartyKind : uint8_t { kCustomer, kVendor };

// Control ids of the customer and vendor dialogs.
namespace party_ids {
constexpr int kSave = 1, kExit = 2, kErase = 3, kHelp = 4;
constexpr int kDatesButton = 5, kAddressButton = 6, kHistoryButton = 7, kCommentButton = 8;
constexpr int kNumber = 10, kName = 14, kContact = 16, kPhone = 17, kResale = 18;
constexpr int kAccount = 19, kAccountName = 20, kSalesTax = 21, kList = 23;
constexpr int kNetDays = 41, kDiscountDays = 42, kDiscountPercent = 43, kCreditLimit = 44;
constexpr int kBalance = 45, kOverLimit = 46, kUseStandard = 48;
constexpr int k1099Interest = 90, k1099Misc = 91, k1099None = 92;
// Auxiliary dialogs.
constexpr int kAddress1 = 11;  // 11..13
constexpr int kComment = 83;
constexpr int kDateAdded = 11, kLastInvoiceDate = 12, kLastPaymentDate = 13, kLastStatementDate = 14;
constexpr int kLastInvoiceAmount = 15, kLastPaymentAmount = 16;
constexpr int kHistoryFirstDate = 21;    // 21..32: period ending dates
constexpr int kHistoryFirstAmount = 41;  // 41..52: the period's sales or purchases
constexpr int kHistoryTotal = 60;
constexpr int kHistoryRows = 12;
}  // namespace party_ids

struct PartyLayout {
  PartyKind kind;
  uint16_t record_size;
  DataFile file;
  GeneralModule defaults;   // where "Use Standard" takes its terms from
  char party_letter;        // the journals' party letter of this file
  int last_invoice_date, last_invoice_amount, last_payment_date, last_payment_amount;
  int last_statement_date;  // -1: the record has none
  int comment;
  MessageNumber cannot_delete, non_zero_balance, ledger_entry;
  int dialog, address_dialog, dates_dialog, history_dialog, comment_dialog;
  WORD help_context;
  MaintenanceCallback callback;
  DLGPROC address_proc, dates_proc, history_proc, comment_proc;
};

[[nodiscard]] const PartyLayout& CustomerLayout();
[[nodiscard]] const PartyLayout& VendorLayout();

// One record of either file (a vendor uses its first 841 bytes).
using PartyRecord = std::array<uint8_t, kCustomerRecordSize>;

// The state of one open maintenance dialog; its address travels in the block's module
// data and in the auxiliary dialogs' creation parameter.
// The parts of a record that the auxiliary dialogs change (bits of PartyContext::entered).
enum PartyPart : uint8_t { kPartAddress = 1, kPartDates = 2, kPartComment = 4 };

struct PartyContext {
  const PartyLayout* layout = nullptr;
  PartyRecord record{};   // the record in hand, with the changes of the auxiliary dialogs
  PartyRecord stored{};   // the record as read
  bool new_record = false;
  // The parts the user entered through the auxiliary dialogs since a record was last read,
  // saved or released: a new record started again (the ID field left once more) keeps them.
  uint8_t entered = 0;
};

// The maintenance callback of both files.
bool PartyCallback(MaintenanceStep step, MaintenanceBlock* block, HWND dialog, WPARAM wParam,
                   LPARAM lParam);
// Runs the maintenance dialog of `layout` on its file, which the caller has opened into
// its slot of App().data_file_handles.
void RunPartyMaintenance(const PartyLayout& layout, HWND owner, std::string_view start_key);

// The list line: number padded to 10, name padded to 32, phone padded to 22, contact.
[[nodiscard]] std::string PartyListLine(const uint8_t* record);

// The deletion rules: balance zero, no journal entry of the party letter names the
// number. A refusal is shown (information box) and answers false.
[[nodiscard]] bool PartyMayBeDeleted(const PartyLayout& layout, const uint8_t* record);

// True when JOURNAL.DAT (key 1, through its slot or opened for the look) holds an entry,
// posted or not, whose party letter and number are these; a journal that cannot be read
// counts as holding one, so that no record is deleted unchecked.
[[nodiscard]] bool JournalNamesParty(char letter, const std::string& number);

// The auxiliary dialogs (creation parameter: the PartyContext).
BOOL PartyAddressProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PartyDatesProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PartyHistoryProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PartyCommentProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The handle slot of a data file.
[[nodiscard]] WORD& DataFileHandle(DataFile file);

}  // namespace zan
