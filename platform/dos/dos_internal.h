// State shared by the files of the DOS layer: the drive table and host error mapping.
#pragma once
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace zan::dos::internal {

struct Resolved {
  char drive = 0;
  std::string host;       // host path of the whole name
  std::string dos_full;   // "C:\DIR\NAME" with the stored case where the name exists
  std::string relative;   // components below the drive root, joined by "\"
  bool last_exists = false;
};

enum class LastComponent : bool { kMustExist = false, kMayBeNew = true };

// Resolves a DOS path to a host path inside its drive's folder.
[[nodiscard]] DosError Resolve(std::string_view dos_path, LastComponent last, Resolved* out);
// DOS error for an errno value of a host call (kind says read or write).
enum class IoKind : bool { kRead = false, kWrite = true };
DosError FromErrno(int error, IoKind kind = IoKind::kWrite);
// The relative current directory of a drive ("" at its root).
std::string CurrentRelative(char drive);
void ForgetOpenHandles();

}  // namespace zan::dos::internal
