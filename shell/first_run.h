// The set-up of a new user: the first start with no WIN.INI writes one whose data path is
// C:\ZAN and makes that folder with the program's HELP.DAT, so that a new user is not met
// by an error. Later starts leave both alone.
#pragma once
#include <string>

namespace zan {

// `root` is the host folder of drive C:, `config` the folder of WIN.INI; both are made
// when missing. Answers false with *error when a folder or file cannot be made.
[[nodiscard]] bool PrepareFirstRun(const std::string& root, const std::string& config, std::string* error);

}  // namespace zan
