// Creation of the customer and vendor files.
#include <algorithm>
#include <cstring>

#include "company/party_records.h"
#include "foundation/messages.h"
#include "storage/data_access.h"

namespace zan {

namespace {

// Key 0 is the number, without flags. Key 1 is the name, where two parties may share a name and an
// update may change it.
FileSpec party_file_spec(uint16_t record_size) {
  return MakeFileSpec(record_size, kPartyPageSize, 2,
                      {ZStringSegment(0, kPartyNumberSize),
                       ZStringSegment(kPartyNameOffset, kPartyNameSize,
                                      kSegmentDuplicates | kSegmentModifiable)});
}

bool create_party_file(MessageNumber name, const FileSpec& spec, MessageNumber failure) {
  if (DbCreate(LoadText(name), spec)) return true;
  ShowMessage(failure);
  return false;
}

}  // namespace

FileSpec CustomerFileSpec() { return party_file_spec(kCustomerRecordSize); }
FileSpec VendorFileSpec() { return party_file_spec(kVendorRecordSize); }

// A field without a zero is read to its full size and no further, so neighbouring fields never
// leak in.
std::string RecordText(const uint8_t* record, int offset, int size) {
  const char* begin = reinterpret_cast<const char*>(record + offset);
  return std::string(begin, strnlen(begin, static_cast<size_t>(size)));
}

// Writes the field in the stored form that key reads and byte comparisons depend on. With size 9,
// "ITEM 1  " becomes "ITEM 1" and three zeros, and a 10-character text keeps its first 8. `text`
// must not point into the field itself, which is zeroed before the copy.
void PutRecordText(uint8_t* record, int offset, int size, std::string_view text) {
  text = text.substr(0, static_cast<size_t>(size - 1));
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::memset(record + offset, 0, static_cast<size_t>(size));
  std::memcpy(record + offset, text.data(), text.size());
}

std::string_view Form1099TypeName(uint8_t type) {
  static constexpr std::string_view kNames[] = {"None", "Interest", "Non-employee Compensation",
                                                "Rent", "Dividends"};
  // Types 0 to 4 have names; 5 and above read as "None".
  return type < std::size(kNames) ? kNames[type] : kNames[0];
}

bool CreateCustomerFile() { return create_party_file(Msg(56), CustomerFileSpec(), Msg(4200)); }
bool CreateVendorFile() { return create_party_file(Msg(57), VendorFileSpec(), Msg(4300)); }

}  // namespace zan
