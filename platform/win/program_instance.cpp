#include "platform/win/program_instance.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/win/profile.h"
#include "platform/win/window.h"

namespace zan {

namespace {

bool lock_slot(int fd, int slot) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = slot;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

std::unique_ptr<InstanceRegistration> InstanceRegistration::Claim(const std::string& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string path = folder + "/.zantrel-instance.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    if (lock_slot(fd, slot)) return std::unique_ptr<InstanceRegistration>(new InstanceRegistration(fd, slot));
    if (errno != EAGAIN && errno != EACCES) {
      *error = "cannot lock " + path + ": " + std::strerror(errno);
      break;
    }
  }
  if (error->empty()) *error = "more than " + std::to_string(kSlots) + " copies are running";
  ::close(fd);
  return nullptr;
}

InstanceRegistration::~InstanceRegistration() { ::close(fd_); }

HINSTANCE InstanceRegistration::OtherRunningInstance() const {
  // F_OFD_GETLK reports a lock of another open file description over the range asked,
  // never our own; asking slot by slot names the other copy.
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slot == slot_) continue;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = slot;
    fl.l_len = 1;
    if (::fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK) return static_cast<HINSTANCE>(slot + 1);
  }
  return 0;
}

}  // namespace zan

namespace {

// This process's own instance handle: one program per process, so one fixed value.
constexpr HINSTANCE kProgramInstance = 1;

struct PreviousInstanceState {
  std::unique_ptr<zan::InstanceRegistration> registration;
  HINSTANCE previous = 0;
};

const PreviousInstanceState& previous_instance_state() {
  static const PreviousInstanceState state = [] {
    PreviousInstanceState s;
    std::string error;
    s.registration = zan::InstanceRegistration::Claim(ProfileFolder(), &error);
    // Without a usable lock file this copy cannot tell; it runs as a first copy.
    if (s.registration) s.previous = s.registration->OtherRunningInstance();
    return s;
  }();
  return state;
}

}  // namespace

HINSTANCE GetProgramInstance() { return kProgramInstance; }
HINSTANCE GetPreviousInstance() { return previous_instance_state().previous; }
