// Drives, current directories and the mapping of DOS paths to host paths.
//
// Invariant: every host path this file hands out lies inside its drive's folder. ".."
// is applied to the DOS components before any host lookup and stops at the drive's
// root; components never contain a separator; a symbolic link is followed only when it
// resolves inside the drive's folder.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos_internal.h"
#include "platform/dos/fault_injection.h"

namespace zan::dos {
namespace internal {
namespace {

struct Drive {
  // An empty folder marks an unmapped drive; MapDrive cannot store one, because stat fails on an
  // empty path.
  std::string folder;     // host folder as given, no trailing "/"
  std::string real;       // its canonical form, for the containment check
  std::vector<std::string> current;  // current directory components (stored case)
};

struct DriveTable {
  std::array<Drive, 26> drives;
  // Upper-case letter of the current drive, 0 until the first drive is mapped.
  char current = 0;
};

DriveTable& table() {
  static DriveTable t;
  return t;
}

// Answers 0..25, or -1 for anything that is not a letter. That includes 0, the current drive
// before any mapping, so callers must test the result before indexing the table.
int DriveIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return -1;
  return letter - 'A';
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  // The bytes are taken as unsigned; with a signed char, bytes above 127 would be negative and be
  // rejected as control characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == '<' || c == '>' || c == '|' || c == '"' || c == ':' || c == '*' ||
        c == '?' || c == '\\' || c == '/')
      return false;
  }
  return true;
}

// True when `host` (an existing entry) stays inside the drive when links are followed.
bool InsideDrive(const Drive& drive, const std::string& host) {
  char buffer[PATH_MAX];
  // realpath also fails for a dangling link, which therefore counts as outside.
  if (realpath(host.c_str(), buffer) == nullptr) return false;
  std::string_view real(buffer);
  if (real == drive.real) return true;
  // A common prefix alone is not enough: with the drive at "/srv/zan", "/srv/zan2/X" shares it but
  // lies outside, so the next character must be "/". A drive mapped to "/" is exempt because its
  // prefix already ends in the separator.
  return real.size() > drive.real.size() && real.substr(0, drive.real.size()) == drive.real &&
         (drive.real == "/" || real[drive.real.size()] == '/');
}

// Finds `name` in host directory `dir` without regard to case; answers the stored name.
bool FindEntry(const Drive& drive, const std::string& dir, std::string_view name,
               std::string* stored) {
  struct stat st;
  std::string exact = dir + "/" + std::string(name);
  // The exact spelling is tried first: it spares the directory scan and decides which entry is
  // meant when the host holds several that differ only in case. lstat looks at the entry itself,
  // so that a link is recognized and checked.
  if (lstat(exact.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode) && !InsideDrive(drive, exact)) return false;
    *stored = std::string(name);
    return true;
  }
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    std::string_view entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    // Without an exact match, the first acceptable entry in host directory order wins.
    if (EqualNoCase(entry, name)) {
      std::string candidate = dir + "/" + std::string(entry);
      if (lstat(candidate.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
          !InsideDrive(drive, candidate))
        continue;
      *stored = std::string(entry);
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

// Follows links, so a link to a directory can serve as a path component.
bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Builds two forms side by side: parts holds the DOS components below the root and host the
// matching host path. Each name is looked up in the host directory reached so far, so every
// component before the last must exist, even one that a later ".." removes.
DosError Resolve(std::string_view path, LastComponent last, Resolved* out) {
  DriveTable& t = table();
  char letter = t.current;
  if (path.size() >= 2 && path[1] == ':') {
    letter = Upper(path[0]);
    path.remove_prefix(2);
  }
  int index = DriveIndex(letter);
  if (index < 0 || t.drives[index].folder.empty()) return DosError::kPathNotFound;
  const Drive& drive = t.drives[index];

  std::vector<std::string> parts;
  bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
  // "C:DATA" starts from the current directory of C even when another drive is current; "C:\DATA"
  // starts from its root.
  if (!absolute) parts = drive.current;
  // Split into components; an empty component other than a leading or trailing one is
  // not a valid path.
  std::vector<std::string_view> raw;
  size_t start = absolute ? 1 : 0;
  // The loop runs one step past the end so that the last component is stored too. "\ZAN\ACME\"
  // gives "ZAN", "ACME" and an empty piece, which is dropped below. An empty piece in the middle
  // stays and later fails in ValidName.
  for (size_t i = start; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      raw.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  if (!raw.empty() && raw.back().empty()) raw.pop_back();  // trailing separator
  if (raw.size() == 1 && raw[0].empty()) raw.clear();      // "" or "\"

  std::string host = drive.folder;
  for (const std::string& p : parts) host += "/" + p;
  // Stays true for a path that names no new component, such as the root, "." or "..".
  out->last_exists = true;
  for (size_t i = 0; i < raw.size(); ++i) {
    std::string_view c = raw[i];
    bool is_last = i + 1 == raw.size();
    if (c == ".") continue;
    if (c == "..") {
      if (!parts.empty()) parts.pop_back();
      // The host path is rebuilt from the remaining components instead of appending "/..", because
      // behind a link the host would climb to the parent of the link's target. From C:\ZAN,
      // "..\..\HELP.DAT" empties parts at the first step, the second changes nothing, and the
      // result is C:\HELP.DAT.
      host = drive.folder;
      for (const std::string& p : parts) host += "/" + p;
      continue;
    }
    if (!ValidName(c)) return is_last ? DosError::kFileNotFound : DosError::kPathNotFound;
    std::string stored;
    if (FindEntry(drive, host, c, &stored)) {
      host += "/" + stored;
      parts.push_back(stored);
      // Only inner components must be directories; callers that need a directory or a plain file
      // at the end check that themselves.
      if (!is_last && !IsDirectory(host)) return DosError::kPathNotFound;
    } else if (is_last && last == LastComponent::kMayBeNew) {
      host += "/" + std::string(c);
      parts.emplace_back(c);
      out->last_exists = false;
    } else {
      return is_last ? DosError::kFileNotFound : DosError::kPathNotFound;
    }
  }
  out->drive = static_cast<char>('A' + index);
  out->host = host;
  out->relative.clear();
  // At the root there are no parts, so relative is empty, which callers use as the test for the
  // root, and dos_full is just "C:\".
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out->relative += "\\";
    out->relative += parts[i];
  }
  out->dos_full = std::string(1, out->drive) + ":\\" + out->relative;
  return DosError::kOk;
}

// kind matters only for codes not listed: EIO becomes kReadFault for a read and kWriteFault
// otherwise. EEXIST becomes kAccessDenied, so a caller that must report an existing file has to
// translate it, as CreateImpl does.
DosError FromErrno(int error, IoKind kind) {
  switch (error) {
    case 0: return DosError::kOk;
    case ENOENT: return DosError::kFileNotFound;
    case ENOTDIR: return DosError::kPathNotFound;
    case EMFILE:
    case ENFILE: return DosError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST: return DosError::kAccessDenied;
    case EBADF: return DosError::kInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosError::kDiskFull;
    case ENAMETOOLONG: return DosError::kPathNotFound;
    default: return kind == IoKind::kRead ? DosError::kReadFault : DosError::kWriteFault;
  }
}

// Answers "" for the root and also for an invalid or unmapped drive; a caller that must tell them
// apart checks the drive first, as GetCurrentDirectory does.
std::string CurrentRelative(char letter) {
  int index = DriveIndex(letter == 0 ? table().current : letter);
  if (index < 0) return {};
  std::string r;
  for (const std::string& p : table().drives[index].current) {
    if (!r.empty()) r += "\\";
    r += p;
  }
  return r;
}

}  // namespace internal

using internal::LastComponent;
using internal::Resolve;
using internal::Resolved;

DosError MapDrive(char letter, std::string_view host_folder) {
  int index = internal::DriveIndex(letter);
  if (index < 0) return DosError::kInvalidDrive;
  // Trailing slashes are removed because Resolve adds its own before each component; a lone "/" is
  // kept.
  std::string folder(host_folder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat st;
  char buffer[PATH_MAX];
  // All checks come before the table is touched, so a failed call leaves an earlier mapping of the
  // letter in place. realpath also fills buffer, which becomes the drive's canonical folder.
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      realpath(folder.c_str(), buffer) == nullptr)
    return DosError::kPathNotFound;
  auto& t = internal::table();
  // Mapping a letter again replaces its folder and puts its current directory back at the root.
  t.drives[index] = internal::Drive{folder, buffer, {}};
  if (t.current == 0) t.current = static_cast<char>('A' + index);
  return DosError::kOk;
}

void ResetDrives() {
  // Closing the descriptors also releases their sharing and byte-range locks. The SetCommitToDisk
  // setting is not reset.
  internal::ForgetOpenHandles();
  internal::table() = internal::DriveTable{};
}

// Answers the folder as it was given to MapDrive, less trailing slashes, with links not resolved.
std::string DriveFolder(char letter) {
  int index = internal::DriveIndex(letter);
  return index < 0 ? std::string() : internal::table().drives[index].folder;
}

DosError SetCurrentDrive(char letter) {
  int index = internal::DriveIndex(letter);
  if (index < 0 || internal::table().drives[index].folder.empty()) return DosError::kInvalidDrive;
  internal::table().current = static_cast<char>('A' + index);
  return DosError::kOk;
}

// Answers 0 while no drive is mapped.
char GetCurrentDrive() { return internal::table().current; }

DosError GetCurrentDirectory(char letter, std::string* directory) {
  int index = internal::DriveIndex(letter == 0 ? internal::table().current : letter);
  if (index < 0 || internal::table().drives[index].folder.empty()) return DosError::kInvalidDrive;
  *directory = internal::CurrentRelative(static_cast<char>('A' + index));
  return DosError::kOk;
}

std::string CurrentDirectoryPath() {
  char d = internal::table().current;
  // Without a current drive there is no path to show, so the answer is empty rather than ":\".
  if (d == 0) return {};
  return std::string(1, d) + ":\\" + internal::CurrentRelative(d);
}

DosError ChangeDirectory(std::string_view dos_path) {
  Resolved r;
  DosError e = Resolve(dos_path, LastComponent::kMustExist, &r);
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (Failed(e)) return e;
  // Resolve also accepts a plain file as the last component, so the type is checked before the
  // current directory is changed.
  if (!internal::IsDirectory(r.host)) return DosError::kPathNotFound;
  auto& drive = internal::table().drives[r.drive - 'A'];
  drive.current.clear();
  std::string_view rel = r.relative;
  while (!rel.empty()) {
    // Splits relative back into components: "ZAN\ACME" is cut at 3 into "ZAN" and "ACME". Resolve
    // joins these directly to the drive's folder, so they must be in stored case.
    size_t cut = rel.find('\\');
    drive.current.emplace_back(rel.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rel.remove_prefix(cut + 1);
  }
  return DosError::kOk;
}

DosError MakeDirectory(std::string_view dos_path) {
  Resolved r;
  DosError e = Resolve(dos_path, LastComponent::kMayBeNew, &r);
  // With kMayBeNew a missing last component is no error, so kFileNotFound can only mean that its
  // name is invalid.
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (Failed(e)) return e;
  if (r.last_exists || r.relative.empty()) return DosError::kAccessDenied;
  // A nonzero result is taken as an errno value and ends the call before the host is changed.
  // Requests refused by the checks above do not reach this call.
  if (int fail = CountMutatingCall()) return internal::FromErrno(fail);
  if (mkdir(r.host.c_str(), 0777) != 0) return internal::FromErrno(errno);
  return DosError::kOk;
}

DosError RemoveDirectory(std::string_view dos_path) {
  Resolved r;
  DosError e = Resolve(dos_path, LastComponent::kMustExist, &r);
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (Failed(e)) return e;
  if (!internal::IsDirectory(r.host)) return DosError::kPathNotFound;
  if (r.relative.empty()) return DosError::kAccessDenied;
  std::string current = internal::CurrentRelative(r.drive);
  // A directory above the current one is refused as well. With "ZAN\ACME" current, "ZAN" matches
  // the first three characters and a "\" follows; "ZA" is followed by "N" and is not taken for a
  // parent.
  if (internal::EqualNoCase(current, r.relative) ||
      (current.size() > r.relative.size() &&
       internal::EqualNoCase(current.substr(0, r.relative.size()), r.relative) &&
       current[r.relative.size()] == '\\'))
    return DosError::kRemoveCurrentDirectory;
  if (int fail = CountMutatingCall()) return internal::FromErrno(fail);
  // A directory with entries fails here with ENOTEMPTY or EEXIST, and both become kAccessDenied.
  if (rmdir(r.host.c_str()) != 0) return internal::FromErrno(errno);
  return DosError::kOk;
}

DosError ToHostPath(std::string_view dos_path, std::string* host_path) {
  Resolved r;
  // Success does not mean that the file exists, only that the directories before it do;
  // kFileNotFound here means an invalid last name.
  DosError e = Resolve(dos_path, LastComponent::kMayBeNew, &r);
  if (Failed(e)) return e;
  *host_path = r.host;
  return DosError::kOk;
}

DosError FullDosPath(std::string_view dos_path, std::string* full) {
  Resolved r;
  // As in ToHostPath the last component may be missing and then keeps the case it was written in.
  // From C:\ZAN, "chart.dat" stored as "CHART.DAT" gives "C:\ZAN\CHART.DAT".
  DosError e = Resolve(dos_path, LastComponent::kMayBeNew, &r);
  if (Failed(e)) return e;
  *full = r.dos_full;
  return DosError::kOk;
}

// False for a directory too, and for every failure to resolve the path, so false alone does not
// show that the name is free.
bool FileExists(std::string_view dos_path) {
  Resolved r;
  if (Failed(Resolve(dos_path, LastComponent::kMustExist, &r))) return false;
  struct stat st;
  return stat(r.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zan::dos
