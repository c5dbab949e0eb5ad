// The drives the program sees: C: is the data root (--root); A: is the user's home folder
// unless WIN.INI names another; any drive may be given a host folder in WIN.INI:
//
//   [Drives]
//   A=/home/anna/exchange
//   N=/mnt/office-share/zantrel
//
// so that a company folder on a network mount is one line of settings. C: always follows
// --root.
#pragma once
#include <string>
#include <vector>

namespace zan {

// Maps the drives; answers false with *error when C: cannot be mapped. A drive whose
// folder does not exist is left out and named in *warnings.
[[nodiscard]] bool MapProgramDrives(const std::string& root, std::vector<std::string>* warnings,
                                    std::string* error);

}  // namespace zan
