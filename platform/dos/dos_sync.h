// Forcing a directory's entries to the disk: after a file that guards other files (a
// transaction control file, a pre-image file) is created or deleted, so that a power
// cut cannot bring back a deleted guard or lose a new one. A mutating call of the fault
// seam (a sync).
#pragma once
#include <string_view>

#include "platform/dos/dos.h"

namespace zan::dos {

// Syncs the directory holding the file `dos_path` names (the file need not exist).
[[nodiscard]] DosError SyncDirectoryOf(std::string_view dos_path);

}  // namespace zan::dos
