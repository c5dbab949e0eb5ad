/*
 * Chooses the folder and name of the bridge's socket, vets that folder before use, and lists the
 * sockets found in one. An empty string stands for "no folder" and passes from the folder choice
 * through the path to the check, which rejects it.
 */
#include "platform/dde_bridge/socket_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zan::bridge {

namespace {

std::string octal(mode_t mode) {
  char text[8];
  // The mask drops the file type bits, so 040755 prints as 0755 and four digits always fit.
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string DefaultSocketFolder(const std::string& config_folder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/zantrel";
  if (config_folder.empty()) return {};
  return config_folder + "/run";
}

std::string DefaultSocketPath(const std::string& config_folder, long pid) {
  const std::string folder = DefaultSocketFolder(config_folder);
  if (folder.empty()) return {};
  return folder + "/dde-" + std::to_string(pid) + ".sock";
}

bool PrepareSocketFolder(const std::string& folder, std::string* error) {
  if (folder.empty()) {
    *error = "no folder for the socket";
    return false;
  }
  // An existing entry is no error here, because the checks below judge it just like a new folder.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  // lstat looks at the entry itself; stat would follow a symbolic link and report its target.
  if (lstat(folder.c_str(), &info) != 0) {
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) {
    *error = folder + " is not a directory of its own (a symbolic link or a file)";
    return false;
  }
  if (info.st_uid != geteuid()) {
    *error = folder + " belongs to another user";
    return false;
  }
  // Any group or other bit refuses the folder: 0750 & 077 leaves 050, while 0700 leaves 0.
  if ((info.st_mode & 077) != 0) {
    *error = folder + " has mode " + octal(info.st_mode) + "; it must be 0700";
    return false;
  }
  return true;
}

std::vector<std::string> SocketsIn(const std::string& folder) {
  std::vector<std::string> found;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The prefix and suffix take 9 characters, so "dde-.sock" is skipped and "dde-7.sock" is
    // accepted.
    if (name.rfind("dde-", 0) == 0 && name.size() > 9 && name.compare(name.size() - 5, 5, ".sock") == 0) {
      found.push_back(folder + "/" + name);
    }
  }
  closedir(dir);
  // The order is by text, not by number: dde-10.sock comes before dde-9.sock.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace zan::bridge
