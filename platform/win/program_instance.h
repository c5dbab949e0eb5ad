// Which program copies run with one configuration folder.
//
// Each copy holds a write lock on one byte (its slot) of the folder's lock file
// ".zantrel-instance.lock", as an open-file-description lock: it belongs to the open
// file, so it vanishes when the copy ends in any way (a crash included), and two
// registrations conflict even inside one process. Another copy is running exactly when
// some other slot is locked; its slot number, plus one, names that copy.
//
// GetProgramInstance (window.h) is a fixed non-zero handle and touches nothing.
// GetPreviousInstance registers this process in ProfileFolder() on its first call and
// keeps the registration and the answer for the life of the process (the previous
// instance is what it was at start-up, as a copy's start-up decides by it). So the
// program's start-up calls it once, after SetProfileFolder and before anything else:
// until then this copy is invisible to later ones.
#pragma once
#include <memory>
#include <string>

#include "platform/win/win_types.h"

namespace zan {

class InstanceRegistration {
 public:
  static constexpr int kSlots = 256;

  // Takes the first free slot in `folder` (created if missing). nullptr when the lock
  // file cannot be opened or every slot is taken; *error says why.
  static std::unique_ptr<InstanceRegistration> Claim(const std::string& folder, std::string* error);
  ~InstanceRegistration();
  InstanceRegistration(const InstanceRegistration&) = delete;
  InstanceRegistration& operator=(const InstanceRegistration&) = delete;

  // This registration's name as another copy sees it (slot + 1).
  HINSTANCE instance() const { return static_cast<HINSTANCE>(slot_ + 1); }
  // The instance handle of another running copy, 0 when none runs.
  HINSTANCE OtherRunningInstance() const;

 private:
  InstanceRegistration(int fd, int slot) : fd_(fd), slot_(slot) {}
  int fd_;
  int slot_;
};

}  // namespace zan
