// Creation of the customer and vendor files.
#include "company/party_records.h"
#include "foundation/messages.h"
#include "storage/data_access.h"

namespace zan {

namespace {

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

bool CreateCustomerFile() { return create_party_file(Msg(56), CustomerFileSpec(), Msg(4200)); }
bool CreateVendorFile() { return create_party_file(Msg(57), VendorFileSpec(), Msg(4300)); }

}  // namespace zan
