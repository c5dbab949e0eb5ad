/*
 * Finds a customer, vendor or line item by number and either confirms it or shows its name. Three
 * constant descriptions hold what differs between the files, and the public functions only choose
 * one. Everything goes through one unlocked read by key 0, so an empty number, an unknown one and
 * an unreadable file all count as not found.
 */
#include "company/party_lookup.h"

#include <array>
#include <string>

#include "company/line_item_records.h"
#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/messages.h"
#include "storage/data_access.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

struct Master {
  DataFile file;
  uint16_t record_size;
  int name_offset, name_size;
  MessageNumber not_on_file;
};

constexpr Master kCustomers{DataFile::kCustomer, kCustomerRecordSize, party::kName, kPartyNameSize, Msg(4203)};
constexpr Master kVendors{DataFile::kVendor, kVendorRecordSize, party::kName, kPartyNameSize, Msg(4303)};
constexpr Master kLineItems{DataFile::kLineItem, kLineItemRecordSize, line_item::kDescription,
                            line_item::kDescriptionSize, Msg(4401)};

// Returns a view into the caller's text, valid only as long as that text.
std::string_view trimmed(std::string_view number) {
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  return number;
}

// The master's name field for `number`; false when not on file (or unreadable).
bool find(const Master& m, std::string_view number, std::string* name) {
  number = trimmed(number);
  // Longer numbers are refused here because PutRecordText would cut them: "ABCDEFGHI" could then
  // match "ABCDEFGH".
  if (number.empty() || number.size() >= kPartyNumberSize) return false;
  // One buffer serves all three files, so the customer record must remain the largest.
  std::array<uint8_t, kCustomerRecordSize> record{};
  PutRecordText(record.data(), 0, kPartyNumberSize, number);
  WORD& slot = DataFileHandle(m.file);
  // A file opened just for this lookup uses a local handle, leaving the shared slot at 0 as other
  // code left it.
  WORD own = 0;
  const bool opened_here = slot == 0;
  if (opened_here && !DbOpen(&own, DataFileName(m.file), OpenMode::kShared)) return false;
  const WORD handle = opened_here ? own : slot;
  const bool found = DbGet(handle, GetOp::kEqual, kNoLock, 0, std::span(record.data(), m.record_size));
  if (opened_here) DbClose(&own);
  // The name is taken from the buffer, so the file may already be closed.
  if (found && name != nullptr) *name = RecordText(record.data(), m.name_offset, m.name_size);
  return found;
}

bool validate(const Master& m, std::string_view number) {
  if (find(m, number, nullptr)) return true;
  ShowMessageText(m.not_on_file, trimmed(number));
  return false;
}

bool show_name(const Master& m, HWND dialog, int number_item, int name_item) {
  std::string name;
  const bool found = find(m, TrimmedItemText(dialog, number_item, kPartyNumberSize - 1), &name);
  // The temporary from LoadText lasts until the call has finished, so its c_str() is still valid
  // inside.
  SetDlgItemText(dialog, name_item, found ? name.c_str() : LoadText(Msg(4210)).c_str());
  return found;
}

}  // namespace

bool ValidateCustomer(std::string_view number) { return validate(kCustomers, number); }
bool ValidateVendor(std::string_view number) { return validate(kVendors, number); }
bool ValidateLineItem(std::string_view number) { return validate(kLineItems, number); }

bool ShowCustomerName(HWND d, int n, int t) { return show_name(kCustomers, d, n, t); }
bool ShowVendorName(HWND d, int n, int t) { return show_name(kVendors, d, n, t); }
bool ShowLineItemDescription(HWND d, int n, int t) { return show_name(kLineItems, d, n, t); }

}  // namespace zan
