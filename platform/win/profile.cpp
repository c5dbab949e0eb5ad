// WIN.INI: every call reads the file afresh (another program copy may have changed it),
// and every write is a read-change-write under an exclusive lock on a companion lock
// file, written whole to a temporary file, synced and renamed over WIN.INI, so that a
// crash never leaves half a file and two copies writing at once lose nothing.
#include "platform/win/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/profile_file.h"
#include "platform/win/program_options.h"

namespace {

using zan::profile::IniDocument;

std::string& folder_setting() {
  static std::string folder;
  return folder;
}

IniDocument read_profile() {
  std::ifstream in(ProfilePath(), std::ios::binary);
  if (!in) return IniDocument::Parse("");
  std::ostringstream s;
  s << in.rdbuf();
  return IniDocument::Parse(s.str());
}

// Holds an exclusive lock on the folder's profile lock file for its lifetime.
class ProfileLock {
 public:
  ProfileLock() {
    std::string path = ProfileFolder() + "/.WIN.INI.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

 private:
  int fd_ = -1;
};

bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool replace_profile(const std::string& text) {
  const std::string path = ProfilePath();
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  int dir = ::open(ProfileFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

int copy_out(const std::string& value, char* buffer, int size) {
  int n = static_cast<int>(std::min<size_t>(value.size(), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, value.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

}  // namespace

void SetProfileFolder(const std::string& folder) { folder_setting() = folder; }

const std::string& ProfileFolder() {
  if (folder_setting().empty()) folder_setting() = zan::DefaultConfigFolder();
  return folder_setting();
}

std::string ProfilePath() { return ProfileFolder() + "/WIN.INI"; }

int GetProfileString(const char* section, const char* key, const char* default_value, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (section == nullptr) return copy_out(default_value ? default_value : "", buffer, size);
  IniDocument doc = read_profile();
  if (key == nullptr) {
    // The section's keys, each ended by a NUL, the list ended by one more NUL; keys
    // that do not fit whole are left out. Answers the length without the final NUL.
    int used = 0;
    for (const auto& k : doc.Keys(section)) {
      if (used + static_cast<int>(k.size()) + 2 > size) break;
      std::memcpy(buffer + used, k.c_str(), k.size() + 1);
      used += static_cast<int>(k.size()) + 1;
    }
    buffer[used] = '\0';
    return used;
  }
  auto value = doc.Get(section, key);
  return copy_out(value ? *value : (default_value ? default_value : ""), buffer, size);
}

UINT GetProfileInt(const char* section, const char* key, int default_value) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(default_value);
  auto value = read_profile().Get(section, key);
  if (!value || value->empty() || !std::isdigit(static_cast<unsigned char>((*value)[0]))) {
    return static_cast<UINT>(default_value);
  }
  unsigned long n = 0;
  for (char c : *value) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n = std::min<unsigned long>(n * 10 + static_cast<unsigned long>(c - '0'), 0xFFFFFFFFul);
  }
  return static_cast<UINT>(n);
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  if (section == nullptr || section[0] == '\0') return FALSE;
  if (key != nullptr && (key[0] == '\0' || std::strchr(key, '=') || std::strpbrk(key, "\r\n"))) return FALSE;
  if (value != nullptr && std::strpbrk(value, "\r\n")) return FALSE;  // one line per value
  if (std::strpbrk(section, "[]\r\n")) return FALSE;
  std::error_code ec;
  std::filesystem::create_directories(ProfileFolder(), ec);
  ProfileLock lock;
  IniDocument doc = read_profile();
  if (key == nullptr) {
    if (!doc.RemoveSection(section)) return TRUE;
  } else if (value == nullptr) {
    if (!doc.RemoveKey(section, key)) return TRUE;
  } else {
    auto old = doc.Get(section, key);
    if (old && *old == value) return TRUE;
    doc.Set(section, key, value);
  }
  return replace_profile(doc.Serialize()) ? TRUE : FALSE;
}
