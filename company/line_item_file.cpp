// Creation of the line item file.
#include "company/line_item_records.h"
#include "foundation/messages.h"
#include "storage/data_access.h"

namespace zan {

// The 1 is the number of keys and must agree with the segment list, which names just the item
// number at offset 0.
FileSpec LineItemFileSpec() {
  return MakeFileSpec(kLineItemRecordSize, kLineItemPageSize, 1,
                      {ZStringSegment(0, kLineItemNumberSize)});
}

bool CreateLineItemFile() {
  if (DbCreate(LoadText(Msg(58)), LineItemFileSpec())) return true;
  ShowMessage(Msg(4400));
  return false;
}

}  // namespace zan
