// File-layer error numbers of a part: setting them (the first error of an operation
// stays) and showing the messages 21400 + n of the errors that reveal a wrong use.
#pragma once
#include "storage/page_state.h"

namespace zan::pf {

enum class Show : bool { kNo = false, kYes = true };

// Records `error` on the part unless an error is already recorded there in this
// operation; shows its message when asked and when it is the error that stays.
void SetError(PartState& part, FileError error, Show show);
// Shows message 21400 + error (used for handle errors that have no part to keep them).
void ShowFileError(FileError error);

}  // namespace zan::pf
