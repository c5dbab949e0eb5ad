// DOS file services over the host file system.
//
// The system sees DOS paths ("C:\ZAN\ACME\CHART.DAT", "..\HELP.DAT", "CHART.DAT") and
// DOS answers; this layer maps every drive letter to a host folder and turns DOS paths
// into host paths inside that folder:
//   - "\" and "/" separate components; a leading "X:" names the drive, a leading "\"
//     starts at the drive's root, anything else is relative to the drive's current
//     directory; "." stays, ".." climbs one level but never above the drive's root.
//   - every component is found without regard to ASCII case; a component that does not
//     exist yet (a file being created) is used as written.
//   - a name the host cannot hold (empty, longer than 255 bytes, a NUL, a character DOS
//     forbids in a name: < > | " : * ? or a control character) fails with path not found
//     (a directory component) or file not found (the last component). A symbolic link
//     that leads outside the drive's folder counts as not found.
//
// Files are opened with the DOS access and sharing byte:
//   bits 0..2 access: 0 read, 1 write, 2 read/write
//   bits 4..6 sharing: 0 compatibility (treated as deny none), 1 deny all, 2 deny write,
//             3 deny read, 4 deny none
//   bit 7     not inherited (every host descriptor is close-on-exec anyway)
// Sharing is enforced between every two opens, in one process or in two, with
// open-file-description locks on a reserved range far beyond any data (kShareLockBase).
// Byte-range locks are non-blocking open-file-description write locks: they belong to
// the open (the DOS handle), conflict with every other open of the file, and vanish when
// the handle is closed or the process dies.
//
// Every call answers a DosError; 0 is success. Disk full (ENOSPC, EDQUOT, EFBIG or a
// short write) is our own code kDiskFull, distinct from every other failure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zan::dos {

// DOS error codes (the values callers compare with are fixed).
enum class DosError : uint16_t {
  kOk = 0,
  kInvalidFunction = 1,   // the file system cannot do the lock call
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,      // also: sharing conflict on open, write on a read handle
  kInvalidHandle = 6,
  kInvalidAccess = 12,    // bad access or sharing byte
  kInvalidDrive = 15,
  kRemoveCurrentDirectory = 16,
  kNoMoreFiles = 18,
  kWriteFault = 29,       // host I/O error on write, truncate or sync
  kReadFault = 30,        // host I/O error on read
  kGeneralFailure = 31,
  kLockViolation = 33,    // the byte range is locked by another open
  kDiskFull = 39,         // ours: no space left for a write or an extension
  kFileExists = 80,
};

constexpr bool Failed(DosError e) { return e != DosError::kOk; }

// A DOS file handle; 0 is never a valid handle.
using DosHandle = uint16_t;

// Access and sharing bytes used by the storage engine.
constexpr uint8_t kOpenReadWriteDenyAll = 0x92;
constexpr uint8_t kOpenReadDenyAll = 0x90;
constexpr uint8_t kOpenReadWriteDenyNone = 0xC2;
constexpr uint8_t kOpenReadDenyWrite = 0xA0;
constexpr uint8_t kOpenRead = 0x40;       // read, deny none
constexpr uint8_t kOpenReadWrite = 0x42;  // read/write, deny none

// The sharing locks live at these host offsets; no data is ever that far.
constexpr int64_t kShareLockBase = int64_t{0x7FFFFFFF00000000};

// File attributes.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrVolumeLabel = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;

// ---- drives and directories ------------------------------------------------------

// Maps drive `letter` (A..Z, either case) to the host folder `host_folder`, which must
// exist; its current directory becomes the root. The first drive mapped becomes the
// current drive. Answers kPathNotFound when the folder does not exist.
[[nodiscard]] DosError MapDrive(char letter, std::string_view host_folder);
// Forgets every drive, current directory and open handle (tests; program start).
void ResetDrives();
// The host folder of a drive, empty when unmapped.
std::string DriveFolder(char letter);

[[nodiscard]] DosError SetCurrentDrive(char letter);
char GetCurrentDrive();
// The current directory of `letter` (0 = current drive) without drive and leading "\"
// ("" at the root, "ZAN\ACME" below it), as DOS answers it.
[[nodiscard]] DosError GetCurrentDirectory(char letter, std::string* directory);
// The full current directory of the current drive: "C:\ZAN\ACME" (or "C:\" at the root).
std::string CurrentDirectoryPath();
// Change directory; a path with a drive letter changes that drive's directory only.
[[nodiscard]] DosError ChangeDirectory(std::string_view dos_path);
[[nodiscard]] DosError MakeDirectory(std::string_view dos_path);
// Removes an empty directory; kAccessDenied when it is not empty, kRemoveCurrentDirectory
// for the current directory of its drive.
[[nodiscard]] DosError RemoveDirectory(std::string_view dos_path);

// The host path of a DOS path (existing components in their stored case).
[[nodiscard]] DosError ToHostPath(std::string_view dos_path, std::string* host_path);
// Full DOS form of a path: drive, root, components as stored ("C:\ZAN\ACME\CHART.DAT").
[[nodiscard]] DosError FullDosPath(std::string_view dos_path, std::string* full);
bool FileExists(std::string_view dos_path);

// ---- files -----------------------------------------------------------------------

[[nodiscard]] DosError Open(std::string_view dos_path, uint8_t mode, DosHandle* handle);
// Create or truncate, opened read/write deny none (attributes other than read-only are
// ignored).
[[nodiscard]] DosError Create(std::string_view dos_path, uint8_t attributes, DosHandle* handle);
// Create only when the file does not exist yet (kFileExists otherwise).
[[nodiscard]] DosError CreateNew(std::string_view dos_path, uint8_t attributes,
                                 DosHandle* handle);
[[nodiscard]] DosError Close(DosHandle handle);
// Sequential read and write at the handle's position. A read at the end answers 0 bytes.
// A write of fewer bytes than asked answers kDiskFull with *written the bytes written.
[[nodiscard]] DosError Read(DosHandle handle, void* buffer, size_t count, size_t* read);
[[nodiscard]] DosError Write(DosHandle handle, const void* buffer, size_t count,
                             size_t* written);
enum class SeekFrom : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };
[[nodiscard]] DosError Seek(DosHandle handle, int64_t offset, SeekFrom from,
                            uint32_t* new_position);
// Positioned read and write (seek and transfer in one call; the handle's position is not
// used or moved). A read past the end answers the bytes there were.
[[nodiscard]] DosError ReadAt(DosHandle handle, uint32_t position, void* buffer, size_t count,
                              size_t* read);
[[nodiscard]] DosError WriteAt(DosHandle handle, uint32_t position, const void* buffer,
                               size_t count);
[[nodiscard]] DosError FileSize(DosHandle handle, uint32_t* size);
// Cut or extend the file to `size` bytes.
[[nodiscard]] DosError Truncate(DosHandle handle, uint32_t size);
// Commit: what was written is visible to every other open at once (it is in the host
// system); with SetCommitToDisk(true) it is also forced to the disk.
[[nodiscard]] DosError Commit(DosHandle handle);
void SetCommitToDisk(bool to_disk);

// Byte-range lock and unlock. Lock answers kLockViolation when another open holds an
// overlapping lock, kInvalidFunction when the file system cannot lock.
[[nodiscard]] DosError Lock(DosHandle handle, uint32_t position, uint32_t length);
[[nodiscard]] DosError Unlock(DosHandle handle, uint32_t position, uint32_t length);

// A read-only view of the first bytes of an open file. It shows every write to those bytes
// by any open of the file, in this process or another on this machine, as soon as the
// write has returned: the host keeps one cache of a file's pages for all of them. Reading
// the view is no call to the host. The file must not be cut below the viewed length while
// the view lives.
class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  FileView(FileView&& other) noexcept;
  FileView& operator=(FileView&& other) noexcept;
  [[nodiscard]] const uint8_t* data() const { return data_; }
  [[nodiscard]] size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return data_ == nullptr; }

 private:
  friend DosError MapFileStart(DosHandle handle, uint32_t length, FileView* view);
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
// Maps the first `length` bytes; kAccessDenied when the file is shorter or the host cannot
// map it (the view stays empty: callers read with ReadAt instead).
[[nodiscard]] DosError MapFileStart(DosHandle handle, uint32_t length, FileView* view);

[[nodiscard]] DosError Delete(std::string_view dos_path);
// Rename within one drive; kAccessDenied when the new name exists.
[[nodiscard]] DosError Rename(std::string_view from, std::string_view to);

// ---- find first / next -------------------------------------------------------------

// Patterns: "*" and "?" in the name and in the extension, matched without regard to
// case; "*.*" matches every name, "*." only names without an extension, "*.DAT" names
// ending in ".DAT". Plain files are always found; directories ("." and ".." included
// below the root) only with kAttrDirectory in the attributes, hidden entries (names
// beginning with ".") only with kAttrHidden, the volume label (the drive's letter) only
// with kAttrVolumeLabel in the root.
struct FindData {
  std::string name;
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t date = 0;  // DOS packed date: (year - 1980) << 9 | month << 5 | day
  uint16_t time = 0;  // DOS packed time: hour << 11 | minute << 5 | second / 2
  // Search state (opaque): the matching entries, listed once by FindFirst.
  struct Entry {
    std::string name;
    uint8_t attributes = 0;
    uint32_t size = 0;
    int64_t modified = 0;
  };
  std::string host_directory;
  std::string pattern;
  uint8_t search_attributes = 0;
  bool in_root = false;
  std::vector<Entry> entries;
  size_t next = 0;
};
// kNoMoreFiles when nothing (more) matches; kPathNotFound when the directory is missing.
[[nodiscard]] DosError FindFirst(std::string_view dos_pattern, uint8_t attributes,
                                 FindData* find);
[[nodiscard]] DosError FindNext(FindData* find);
// True when `name` matches the DOS pattern (exposed for tests).
bool MatchesPattern(std::string_view pattern, std::string_view name);

// ---- date and time -------------------------------------------------------------------

struct DosDate {
  uint16_t year = 0;  // full year
  uint8_t month = 0;  // 1..12
  uint8_t day = 0;    // 1..31
  uint8_t day_of_week = 0;  // 0 Sunday
};
struct DosTime {
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t hundredths = 0;
};
DosDate GetDate();
DosTime GetTime();
// The time of day as one 32-bit value: hours, minutes, seconds, hundredths from the high
// byte down (used as a change stamp, compared only for equality).
uint32_t GetTimeStamp();

// ---- temporary files -------------------------------------------------------------------

// The temporary drive: the drive mapped as temporary, else the current drive.
char GetTempDrive();
void SetTempDrive(char letter);
// A unique name "X:\~PPPhhhh.TMP" (PPP the first three characters of `prefix`, hhhh four
// hex digits) in the root of `drive` (0 = the temporary drive). With unique == 0 the
// number is chosen and the file is created empty so that the name stays unique; else the
// number is `unique` and nothing is created. Answers the number used, 0 on failure.
uint16_t GetTempFileName(char drive, std::string_view prefix, uint16_t unique,
                         std::string* name);

}  // namespace zan::dos
