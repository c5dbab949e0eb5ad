/*
 * Stores an error only while the part's error field is 0, so a later one is neither kept nor
 * shown; kDiskFull (21) gives message 21421.
 */
#include "storage/page_errors.h"

#include "foundation/messages.h"

namespace zan::pf {

void SetError(PartState& part, FileError error, Show show) {
  if (error == FileError::kNone || part.error != 0) return;
  part.error = ErrorNumber(error);
  if (show == Show::kYes) ShowFileError(error);
}

void ShowFileError(FileError error) {
  ShowMessage(MessageNumber{static_cast<uint16_t>(21400 + ErrorNumber(error))});
}

}  // namespace zan::pf
