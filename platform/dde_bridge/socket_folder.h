// Where the DDE bridge's socket lives, and the checks on its folder.
//
// Default: $XDG_RUNTIME_DIR/zantrel/dde-<pid>.sock, else <config folder>/run/dde-<pid>.sock
// (an XDG value that is not absolute is ignored). --dde-socket PATH names it outright. The
// folder must be a real directory (not a symlink) owned by this user with no access for
// group or others (0700); a missing folder is made so. Otherwise there is no bridge: the
// socket would be open to other users, or to whoever controls the folder.
#pragma once
#include <string>
#include <vector>

namespace zan::bridge {

// The folder the default socket lives in ("" when there is none to use).
[[nodiscard]] std::string DefaultSocketFolder(const std::string& config_folder);
[[nodiscard]] std::string DefaultSocketPath(const std::string& config_folder, long pid);

// Makes `folder` (mode 0700) when missing, then checks it as above; false with *error.
[[nodiscard]] bool PrepareSocketFolder(const std::string& folder, std::string* error);

// The sockets of running programs a client may find in the default folder (dde-*.sock),
// sorted.
[[nodiscard]] std::vector<std::string> SocketsIn(const std::string& folder);

}  // namespace zan::bridge
