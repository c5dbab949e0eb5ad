// DOS file handles over host descriptors: open with access and sharing, read, write,
// seek, commit, byte locks, delete and rename.
//
// Sharing between opens is kept in open-file-description locks on five bytes at
// kShareLockBase (far beyond any data, so data locks never meet them):
//   +0 gate      held exclusively, briefly, while one open checks and takes its bytes
//   +1 reading   shared lock of every open with read access
//   +2 writing   shared lock of every open with write access
//   +3 deny read shared lock of every open that denies reading to others
//   +4 deny write shared lock of every open that denies writing to others
// An open conflicts when another open holds a byte that contradicts it (it wants to read
// and someone denies reading, it denies writing and someone writes, ...). The locks
// belong to the host open file description, so they work between the opens of one
// process as between processes, and vanish when the handle closes or the process dies.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/dos/dos_internal.h"
#include "platform/dos/fault_injection.h"

namespace zan::dos {
namespace internal {
namespace {

// Carries out DOS file calls on POSIX descriptors. An open goes through Resolve, OpenHost,
// TakeSharing and NewHandle in that order; the descriptor then sits in a process-wide table, where
// the handle calls look it up with Find. Calls that change a file ask CountMutatingCall first, so
// a planned fault is decided before the normal host call, and writes and truncations then save the
// old bytes before replacing them. The table and the commit flag have no mutex, so threads that
// share them need ordering from outside.
constexpr DosHandle kFirstHandle = 5;  // 0..4 are the standard devices on DOS
// Slots 0 to 249 give handles 5 to 254.
constexpr size_t kMaxHandles = 250;

enum ShareByte : int64_t { kGate = 0, kReading = 1, kWriting = 2, kDenyRead = 3, kDenyWrite = 4 };

// One table slot, free while fd is negative. can_read and can_write hold what the DOS caller asked
// for, which may be less than the descriptor allows.
struct OpenFile {
  int fd = -1;
  bool can_read = false;
  bool can_write = false;
  bool host_writable = false;  // the descriptor itself is O_RDWR
};

// NewHandle may grow the vector and move its elements, so a pointer from Find is good only until
// the next open.
std::vector<OpenFile>& handles() {
  static std::vector<OpenFile> table;
  return table;
}

bool g_commit_to_disk = false;

// Handle 5 is slot 0. Numbers outside the table and closed slots give null, which the callers turn
// into kInvalidHandle.
OpenFile* Find(DosHandle h) {
  auto& t = handles();
  if (h < kFirstHandle || h - kFirstHandle >= static_cast<int>(t.size())) return nullptr;
  OpenFile* f = &t[h - kFirstHandle];
  return f->fd < 0 ? nullptr : f;
}

// Takes over fd: it is stored in the table or, when no slot is left, closed here, so callers just
// return the result. The lowest free slot is reused: with handles 5 and 7 open and 6 closed, the
// next open gets 6.
DosError NewHandle(int fd, bool can_read, bool can_write, bool host_writable, DosHandle* out) {
  auto& t = handles();
  size_t i = 0;
  while (i < t.size() && t[i].fd >= 0) ++i;
  if (i == kMaxHandles) {
    close(fd);
    return DosError::kTooManyOpenFiles;
  }
  if (i == t.size()) t.emplace_back();
  t[i] = OpenFile{fd, can_read, can_write, host_writable};
  *out = static_cast<DosHandle>(kFirstHandle + i);
  return DosError::kOk;
}

// The empty initializer matters: open-file-description lock commands require l_pid to be 0.
flock ShareRange(int64_t byte, short type) {
  flock l{};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = kShareLockBase + byte;
  l.l_len = 1;
  return l;
}

// Tells a host that cannot lock from a real conflict. TakeSharing then lets the open go on, while
// Lock and Unlock answer kInvalidFunction.
bool LocksUnsupported(int error) {
  return error == EINVAL || error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP;
}

// True when another open holds `byte`.
bool Held(int fd, int64_t byte) {
  // The probe asks for an exclusive lock because a shared one would not collide with the shared
  // locks that opens hold. It takes nothing, and locks of fd's own description never show up.
  flock l = ShareRange(byte, F_WRLCK);
  if (fcntl(fd, F_OFD_GETLK, &l) != 0) return false;
  return l.l_type != F_UNLCK;
}

// Checks and takes the sharing bytes of a new open; answers kAccessDenied on conflict.
DosError TakeSharing(int fd, bool read, bool write, bool deny_read, bool deny_write) {
  if (LocksUnsupportedForTest()) return DosError::kOk;
  // Without the gate, two opens could both check before either had taken its bytes, and both would
  // succeed although they contradict each other.
  flock gate = ShareRange(kGate, F_WRLCK);
  if (fcntl(fd, F_OFD_SETLKW, &gate) != 0) {
    // A file system without locks cannot enforce sharing; the shared-access test of
    // the storage engine finds out through its own lock call.
    return LocksUnsupported(errno) ? DosError::kOk : FromErrno(errno);
  }
  DosError result = DosError::kOk;
  // Each wish is tested against its opposite: reading against deny read, writing against deny
  // write, and the other way round. This comes before any byte is taken, so a refused open leaves
  // no trace for others.
  if ((read && Held(fd, kDenyRead)) || (write && Held(fd, kDenyWrite)) ||
      (deny_read && Held(fd, kReading)) || (deny_write && Held(fd, kWriting))) {
    result = DosError::kAccessDenied;
  } else {
    for (auto [wanted, byte] : {std::pair{read, kReading}, std::pair{write, kWriting},
                                std::pair{deny_read, kDenyRead},
                                std::pair{deny_write, kDenyWrite}}) {
      if (!wanted) continue;
      // Shared locks let any number of compatible opens hold the same byte; the conflict shows
      // only in the exclusive probe of Held.
      flock l = ShareRange(byte, F_RDLCK);
      // Bytes taken before a failure are not given back here. Both callers close the descriptor on
      // an error, and that releases them.
      if (fcntl(fd, F_OFD_SETLK, &l) != 0) {
        result = DosError::kAccessDenied;
        break;
      }
    }
  }
  // Reached on success and on conflict alike; a gate left locked would block other opens of the
  // file until this descriptor closed.
  gate.l_type = F_UNLCK;
  fcntl(fd, F_OFD_SETLK, &gate);
  return result;
}

// Asks for both directions even when the DOS open wants one, since a shared lock needs a readable
// descriptor also for a write-only open. CreateImpl passes need_write as true, so it never gets a
// read-only descriptor.
DosError OpenHost(const std::string& host, int flags, bool need_write, int* fd,
                  bool* host_writable) {
  *fd = open(host.c_str(), flags | O_RDWR | O_CLOEXEC, 0666);
  *host_writable = true;
  if (*fd < 0 && !need_write && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    *fd = open(host.c_str(), (flags & ~O_TRUNC) | O_RDONLY | O_CLOEXEC, 0666);
    *host_writable = false;
  }
  if (*fd < 0) return FromErrno(errno);
  struct stat st;
  // Refuses whatever is not a regular file, such as a device or a pipe. The descriptor goes back
  // to -1 so that the caller cannot use a closed number.
  if (fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(*fd);
    *fd = -1;
    return DosError::kAccessDenied;
  }
  return DosError::kOk;
}

// Backs Create and CreateNew. The whole operation counts as one mutating call, including the
// truncation of an existing file.
DosError CreateImpl(std::string_view dos_path, bool must_be_new, DosHandle* handle) {
  Resolved r;
  DosError e = Resolve(dos_path, LastComponent::kMayBeNew, &r);
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;  // bad name
  if (Failed(e)) return e;
  if (r.relative.empty()) return DosError::kAccessDenied;
  // Answered before the count, so this refusal does not use up a call number. O_EXCL below still
  // catches a file that appears in between.
  if (must_be_new && r.last_exists) return DosError::kFileExists;
  if (int fail = CountMutatingCall()) return FromErrno(fail);
  int fd = -1;
  bool host_writable = false;
  // O_TRUNC is not passed: it would empty an existing file before TakeSharing could refuse the
  // open and before its bytes were kept for a power cut.
  e = OpenHost(r.host, O_CREAT | (must_be_new ? O_EXCL : 0), true, &fd, &host_writable);
  if (e == DosError::kAccessDenied && must_be_new) return DosError::kFileExists;
  if (Failed(e)) return e;
  // A created file is open for reading and writing and denies nothing, so it fails if another open
  // denies either one.
  e = TakeSharing(fd, true, true, false, false);
  if (!Failed(e) && !must_be_new) KeepBytesBeforeTruncate(fd, 0);
  if (!Failed(e) && !must_be_new && ftruncate(fd, 0) != 0) e = FromErrno(errno);
  if (Failed(e)) {
    close(fd);
    return e;
  }
  return NewHandle(fd, true, true, host_writable, handle);
}

}  // namespace

// Closing the descriptors also drops their sharing bytes and data locks. Numbering starts again at
// 5.
void ForgetOpenHandles() {
  for (OpenFile& f : handles())
    if (f.fd >= 0) close(f.fd);
  handles().clear();
}

}  // namespace internal

using namespace internal;

DosError Open(std::string_view dos_path, uint8_t mode, DosHandle* handle) {
  *handle = 0;
  // The low three bits give the access and bits 4 to 6 the sharing. Mode 0x12 is access 2 and
  // sharing 1: read and write, denying both, so it takes all four bytes. A later open with 0x40
  // wants only to read, finds deny read held and gets kAccessDenied.
  int access = mode & 0x07;
  int sharing = (mode >> 4) & 0x07;
  if (access > 2 || sharing > 4) return DosError::kInvalidAccess;
  bool read = access == 0 || access == 2;
  bool write = access == 1 || access == 2;
  bool deny_read = sharing == 1 || sharing == 3;
  bool deny_write = sharing == 1 || sharing == 2;
  Resolved r;
  DosError e = Resolve(dos_path, LastComponent::kMustExist, &r);
  if (Failed(e)) return e;
  int fd = -1;
  bool host_writable = false;
  e = OpenHost(r.host, 0, write, &fd, &host_writable);
  if (Failed(e)) return e;
  e = TakeSharing(fd, read, write, deny_read, deny_write);
  if (Failed(e)) {
    close(fd);
    return e;
  }
  return NewHandle(fd, read, write, host_writable, handle);
}

// The unnamed argument has no effect on the host file. On failure the handle stays 0, which Find
// rejects.
DosError Create(std::string_view dos_path, uint8_t, DosHandle* handle) {
  *handle = 0;
  return CreateImpl(dos_path, false, handle);
}

DosError CreateNew(std::string_view dos_path, uint8_t, DosHandle* handle) {
  *handle = 0;
  return CreateImpl(dos_path, true, handle);
}

// Frees the slot for the next open and releases the locks held through the descriptor, but forces
// nothing to the disk. Bytes kept for a power cut stay kept, as they belong to the file and not to
// the handle.
DosError Close(DosHandle handle) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  close(f->fd);
  f->fd = -1;
  return DosError::kOk;
}

// Loops over partial reads. Reaching the end of the file is no error: asking for 100 bytes with 30
// left gives kOk and a read_count of 30.
DosError Read(DosHandle handle, void* buffer, size_t count, size_t* read_count) {
  *read_count = 0;
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (!f->can_read) return DosError::kAccessDenied;
  auto* p = static_cast<char*>(buffer);
  while (*read_count < count) {
    ssize_t n = ::read(f->fd, p + *read_count, count - *read_count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno, IoKind::kRead);
    }
    if (n == 0) break;
    *read_count += static_cast<size_t>(n);
  }
  return DosError::kOk;
}

// Writes at the descriptor's current position. After an error, written still tells how much
// reached the file. A count of zero changes nothing in the file but is counted as a mutating call.
DosError Write(DosHandle handle, const void* buffer, size_t count, size_t* written) {
  *written = 0;
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (!f->can_write || !f->host_writable) return DosError::kAccessDenied;
  auto* p = static_cast<const char*>(buffer);
  bool short_write = false;
  if (int fail = CountMutatingCall(&short_write)) {
    if (short_write) {
      // With a count of 5 this writes 2 bytes and reports them along with the error.
      const ssize_t n = ::write(f->fd, p, count / 2);
      if (n > 0) *written = static_cast<size_t>(n);
    }
    return FromErrno(fail);
  }
  // The position must be read before the loop, which moves it and overwrites the bytes to be kept.
  if (const off_t at = lseek(f->fd, 0, SEEK_CUR); at >= 0)
    KeepBytesBeforeWrite(f->fd, static_cast<uint64_t>(at), count);
  while (*written < count) {
    ssize_t n = ::write(f->fd, p + *written, count - *written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    // No progress without an error would otherwise repeat this loop forever.
    if (n == 0) return DosError::kDiskFull;
    *written += static_cast<size_t>(n);
  }
  return DosError::kOk;
}

// Positions past the end of the file are accepted up to 0xFFFFFFFF. A target before the start,
// such as 10 back from position 4, makes lseek fail and gives kInvalidFunction. new_position may
// be null.
DosError Seek(DosHandle handle, int64_t offset, SeekFrom from, uint32_t* new_position) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  int whence = from == SeekFrom::kStart ? SEEK_SET : from == SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
  off_t at = lseek(f->fd, offset, whence);
  if (at < 0 || at > off_t{0xFFFFFFFF}) return DosError::kInvalidFunction;
  if (new_position) *new_position = static_cast<uint32_t>(at);
  return DosError::kOk;
}

// Like Read, but pread leaves alone the position that Read, Write and Seek share.
DosError ReadAt(DosHandle handle, uint32_t position, void* buffer, size_t count,
                size_t* read_count) {
  *read_count = 0;
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (!f->can_read) return DosError::kAccessDenied;
  auto* p = static_cast<char*>(buffer);
  while (*read_count < count) {
    // Both parts are widened before adding, so a read from 0xFFFFFFF0 goes on past 4 GiB instead
    // of wrapping to the start.
    ssize_t n = pread(f->fd, p + *read_count, count - *read_count,
                      static_cast<off_t>(position) + static_cast<off_t>(*read_count));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno, IoKind::kRead);
    }
    if (n == 0) break;
    *read_count += static_cast<size_t>(n);
  }
  return DosError::kOk;
}

// Leaves the shared position alone. No byte count is reported, so after an error the caller must
// assume that part of the range was written.
DosError WriteAt(DosHandle handle, uint32_t position, const void* buffer, size_t count) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (!f->can_write || !f->host_writable) return DosError::kAccessDenied;
  auto* p = static_cast<const char*>(buffer);
  bool short_write = false;
  if (int fail = CountMutatingCall(&short_write)) {
    if (short_write) (void)!pwrite(f->fd, p, count / 2, static_cast<off_t>(position));
    return FromErrno(fail);
  }
  KeepBytesBeforeWrite(f->fd, position, count);
  size_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(f->fd, p + done, count - done,
                       static_cast<off_t>(position) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (n == 0) return DosError::kDiskFull;
    done += static_cast<size_t>(n);
  }
  return DosError::kOk;
}

// Sizes above 32 bits are reported as 0xFFFFFFFF. On an error size is left unset.
DosError FileSize(DosHandle handle, uint32_t* size) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  struct stat st;
  if (fstat(f->fd, &st) != 0) return FromErrno(errno, IoKind::kRead);
  *size = st.st_size > off_t{0xFFFFFFFF} ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  return DosError::kOk;
}

// A size beyond the end extends the file with zeros. The current position does not move.
DosError Truncate(DosHandle handle, uint32_t size) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (!f->can_write || !f->host_writable) return DosError::kAccessDenied;
  if (int fail = CountMutatingCall()) return FromErrno(fail);
  KeepBytesBeforeTruncate(f->fd, size);
  if (ftruncate(f->fd, static_cast<off_t>(size)) != 0) return FromErrno(errno);
  return DosError::kOk;
}

DosError Commit(DosHandle handle) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  // Counted even when nothing is synced, so call numbers in a fault plan do not depend on the
  // commit setting.
  if (int fail = CountMutatingCall()) return FromErrno(fail);
  // What was written is already in the host system and seen by every other open; only
  // the disk needs forcing, and only when the profile asks for it.
  if (g_commit_to_disk && f->host_writable) {
    if (fdatasync(f->fd) != 0) return FromErrno(errno);
    ForgetKeptBytes(f->fd);  // on the disk now: a power cut keeps it
  }
  return DosError::kOk;
}

// Applies to every handle, those already open included.
void SetCommitToDisk(bool to_disk) { g_commit_to_disk = to_disk; }

DosError Lock(DosHandle handle, uint32_t position, uint32_t length) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (LocksUnsupportedForTest()) return DosError::kInvalidFunction;
  // To fcntl a length of 0 means up to the end of the file however far it grows, which would also
  // cover the sharing bytes.
  if (length == 0) return DosError::kInvalidAccess;
  flock l{};
  // The host grants an exclusive lock only on a descriptor open for writing.
  l.l_type = f->host_writable ? F_WRLCK : F_RDLCK;
  l.l_whence = SEEK_SET;
  l.l_start = position;
  l.l_len = length;
  // Does not wait: a range held through another open fails at once. Locking a range again through
  // the same handle succeeds.
  if (fcntl(f->fd, F_OFD_SETLK, &l) == 0) return DosError::kOk;
  if (LocksUnsupported(errno)) return DosError::kInvalidFunction;
  // POSIX allows either value for a conflicting lock.
  if (errno == EAGAIN || errno == EACCES) return DosError::kLockViolation;
  return FromErrno(errno);
}

// The range need not match an earlier Lock, and releasing bytes that were not locked also
// succeeds.
DosError Unlock(DosHandle handle, uint32_t position, uint32_t length) {
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (LocksUnsupportedForTest()) return DosError::kInvalidFunction;
  if (length == 0) return DosError::kInvalidAccess;
  flock l{};
  l.l_type = F_UNLCK;
  l.l_whence = SEEK_SET;
  l.l_start = position;
  l.l_len = length;
  if (fcntl(f->fd, F_OFD_SETLK, &l) == 0) return DosError::kOk;
  if (LocksUnsupported(errno)) return DosError::kInvalidFunction;
  return FromErrno(errno);
}

// The view owns its mapping, which stays valid after the handle is closed.
FileView::~FileView() {
  if (data_ != nullptr) munmap(const_cast<uint8_t*>(data_), size_);
}

// The source is emptied so that only one object unmaps the memory.
FileView::FileView(FileView&& other) noexcept : data_(other.data_), size_(other.size_) {
  other.data_ = nullptr;
  other.size_ = 0;
}

FileView& FileView::operator=(FileView&& other) noexcept {
  // Without this test a self-move would unmap the view's own memory and leave it empty.
  if (this != &other) {
    if (data_ != nullptr) munmap(const_cast<uint8_t*>(data_), size_);
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

DosError MapFileStart(DosHandle handle, uint32_t length, FileView* view) {
  *view = FileView();
  OpenFile* f = Find(handle);
  if (f == nullptr) return DosError::kInvalidHandle;
  if (!f->can_read || length == 0) return DosError::kAccessDenied;
  struct stat st;
  // Bytes of the view beyond the end of the file would fault when read.
  if (fstat(f->fd, &st) != 0 || st.st_size < static_cast<off_t>(length)) return DosError::kAccessDenied;
  // A shared mapping shows later writes to the file. The size was checked only now, so the file
  // must not shrink below length while the view is in use.
  void* p = mmap(nullptr, length, PROT_READ, MAP_SHARED, f->fd, 0);
  if (p == MAP_FAILED) return DosError::kAccessDenied;
  view->data_ = static_cast<const uint8_t*>(p);
  view->size_ = length;
  return DosError::kOk;
}

DosError Delete(std::string_view dos_path) {
  Resolved r;
  DosError e = Resolve(dos_path, LastComponent::kMustExist, &r);
  if (Failed(e)) return e;
  struct stat st;
  if (stat(r.host.c_str(), &st) != 0) return FromErrno(errno);
  if (!S_ISREG(st.st_mode)) return DosError::kAccessDenied;
  // As with the sharing extension, a file that another open holds cannot be deleted.
  int fd = open(r.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // Each successful open under sharing holds at least one of these two bytes. The fresh
    // descriptor has a description of its own, so handles of this same process count too.
    bool in_use = Held(fd, kReading) || Held(fd, kWriting);
    // Closing this probe leaves the locks of other opens alone, unlike classic record locks, which
    // a process loses when it closes any descriptor of the file.
    close(fd);
    if (in_use) return DosError::kAccessDenied;
  }
  if (int fail = CountMutatingCall()) return FromErrno(fail);
  if (unlink(r.host.c_str()) != 0) return FromErrno(errno);
  return DosError::kOk;
}

DosError Rename(std::string_view from, std::string_view to) {
  Resolved a;
  Resolved b;
  DosError e = Resolve(from, LastComponent::kMustExist, &a);
  if (Failed(e)) return e;
  e = Resolve(to, LastComponent::kMayBeNew, &b);
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (Failed(e)) return e;
  if (a.drive != b.drive || b.relative.empty() || a.relative.empty()) return DosError::kAccessDenied;
  // The host's rename would silently replace an existing target. A target that resolves to the
  // source itself is let through.
  if (b.last_exists && b.host != a.host) return DosError::kAccessDenied;
  if (int fail = CountMutatingCall()) return FromErrno(fail);
  if (rename(a.host.c_str(), b.host.c_str()) != 0) return FromErrno(errno);
  return DosError::kOk;
}

}  // namespace zan::dos
