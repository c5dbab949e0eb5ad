/*
 * Turns a DOS path into its host path and fsyncs the folder part of it, asking the fault seam
 * before that folder is opened.
 */
#include "platform/dos/dos_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_internal.h"
#include "platform/dos/fault_injection.h"

namespace zan::dos {

DosError SyncDirectoryOf(std::string_view dos_path) {
  internal::Resolved r;
  DosError e = internal::Resolve(dos_path, internal::LastComponent::kMayBeNew, &r);
  if (Failed(e)) return e;
  if (int fail = CountMutatingCall()) return internal::FromErrno(fail);
  const size_t slash = r.host.find_last_of('/');
  // The slash stays on, so "/a" gives "/" and not an empty name.
  const std::string folder = slash == std::string::npos ? "." : r.host.substr(0, slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return internal::FromErrno(errno);
  int result = ::fsync(fd);
  // Saved before close, which may overwrite errno.
  int error = errno;
  ::close(fd);
  return result == 0 ? DosError::kOk : internal::FromErrno(error);
}

}  // namespace zan::dos
