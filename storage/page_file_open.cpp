// Opening, creating, flushing and closing physical files; the table of open files.
#include <algorithm>
#include <array>
#include <memory>

#include "storage/btree.h"
#include "storage/page_access.h"
#include "storage/page_alloc.h"
#include "storage/page_lock.h"

namespace zan::pf {
namespace {

// FHandle = generation << 7 | slot (slot 1..127); a stale handle never matches a
// later file in the same slot.
constexpr uint16_t kSlots = 128;

// Owns the control of every open file. Slot 0 is never given out, which keeps handle value 0 free
// to mean no file. The generations stand apart from the controls because they must outlast a
// close.
struct FileTable {
  std::array<std::unique_ptr<FileControl>, kSlots> slots;
  std::array<uint16_t, kSlots> generation{};
};

FileTable& files() {
  static FileTable t;
  return t;
}

// A shared reader still denies writers, so its file cannot change under it; only shared read-write
// opens let other writers in, and those are the ones that need locks.
uint8_t ModeByte(Access access, Sharing sharing) {
  if (sharing == Sharing::kExclusive)
    return access == Access::kReadOnly ? dos::kOpenReadDenyAll : dos::kOpenReadWriteDenyAll;
  return access == Access::kReadOnly ? dos::kOpenReadDenyWrite : dos::kOpenReadWriteDenyNone;
}

OpenFileReason ReasonOf(dos::DosError e) {
  return e == dos::DosError::kAccessDenied ? OpenFileReason::kAccessDenied
                                           : OpenFileReason::kCannotOpen;
}

// Fills the header in memory only; OpenFile writes it. Space ends right after the header and the
// free page list is empty. Every part is marked free, part 0 included, until OpenIndexPart creates
// it.
void BuildNewHeader(FileControl& f) {
  std::fill(f.header.begin(), f.header.end(), 0);
  uint8_t* h = f.header.data();
  format::Put16(h + format::kHdrSize, static_cast<uint16_t>(f.header_size));
  format::Put32(h + format::kHdrEndOfSpace, f.header_size);
  format::Put32(h + format::kHdrFreePageHead, format::kNone);
  h[format::kHdrReadOnly] = 0;
  h[format::kHdrNoLocking] = 1;
  format::Put16(h + format::kHdrHighestPart, f.highest_part);
  h[format::kHdrVariable] = f.variable ? 1 : 0;
  format::Put16(h + format::kHdrPageSize, static_cast<uint16_t>(format::kPageSize));
  format::Put16(h + format::kHdrConstant, format::kFormatConstant);
  for (uint16_t k = 0; k <= f.highest_part; ++k) Descriptor(f, k)[format::kDescKind] = format::kFreeKind;
}

// Reads and checks the header of an existing file.
OpenFileReason ReadHeader(FileControl& f) {
  uint32_t size = 0;
  if (dos::Failed(dos::FileSize(f.dos, &size)) || size < 2) return OpenFileReason::kBadHeader;
  size_t got = 0;
  if (dos::Failed(dos::ReadAt(f.dos, 0, f.header.data(), f.header_size, &got)))
    return OpenFileReason::kCannotOpen;
  // The expected size follows from the highest part asked for, so a file made with another header
  // size fails here. The next test catches a file cut off inside its header although its size
  // field is right.
  if (got < 2 || format::Get16(f.header.data()) != f.header_size) return OpenFileReason::kBadHeader;
  if (got != f.header_size) return OpenFileReason::kBadHeader;
  const uint8_t* h = f.header.data();
  // Tested ahead of the remaining fields so that a wrong record kind gets its own reason rather
  // than a bad header.
  if ((h[format::kHdrVariable] != 0) != f.variable) return OpenFileReason::kVariableFlagDiffers;
  if (format::Get16(h + format::kHdrHighestPart) != f.highest_part ||
      format::Get16(h + format::kHdrPageSize) != format::kPageSize ||
      format::Get16(h + format::kHdrConstant) != format::kFormatConstant)
    return OpenFileReason::kBadHeader;
  uint32_t end = format::Get32(h + format::kHdrEndOfSpace);
  // An end equal to the header size is valid: nothing has been allocated yet. kNone marks the end
  // of the free page list, so space may not reach it.
  if (end < f.header_size || end >= format::kNone) return OpenFileReason::kBadHeader;
  // The in-memory fields are never taken from the disk.
  std::fill(f.header.begin() + 10, f.header.begin() + 500, 0);
  // Together with the fill above this clears bytes 10 to 499 and 508 to 511; bytes 500 to 507 stay
  // as read.
  std::fill(f.header.begin() + 508, f.header.begin() + 512, 0);
  f.header[format::kHdrNoLocking] = 1;
  return OpenFileReason::kNone;
}

// Creates only when the file is missing and the caller asked for both creation and writing. A new
// file is closed and opened again, because CreateNew is given no sharing mode. If that second open
// fails, an empty file stays behind, which a later creating open takes as fresh.
dos::DosError OpenDos(std::string_view name, Access access, Sharing sharing, CreateMode create,
                      dos::DosHandle* handle, bool* created) {
  *created = false;
  dos::DosError e = dos::Open(name, ModeByte(access, sharing), handle);
  if (e == dos::DosError::kFileNotFound && create == CreateMode::kCreate &&
      access == Access::kReadWrite) {
    dos::DosHandle made = 0;
    e = dos::CreateNew(name, 0, &made);
    if (dos::Failed(e)) return e;
    (void)dos::Close(made);
    *created = true;
    e = dos::Open(name, ModeByte(access, sharing), handle);
  }
  return e;
}

}  // namespace

// The low seven bits pick the slot, and comparing the whole value then rejects a stale generation.
// Slot 3 in generation 5 is 5 * 128 + 3 = 643; once reused it is 771, and 643 finds nothing. The
// pointer is valid until UnregisterFile.
FileControl* FindFile(FHandle file) {
  uint16_t slot = file.value & (kSlots - 1);
  if (slot == 0) return nullptr;
  FileTable& t = files();
  FileControl* f = t.slots[slot].get();
  if (f == nullptr || f->handle != file) return nullptr;
  return f;
}

FHandle RegisterFile(std::unique_ptr<FileControl> control) {
  FileTable& t = files();
  for (uint16_t slot = 1; slot < kSlots; ++slot) {
    if (t.slots[slot]) continue;
    // Nine bits of generation and seven of slot fill the 16-bit value. The generation goes from
    // 511 back to 0, and the slot being at least 1 keeps the handle different from kNoFile even
    // then.
    t.generation[slot] = static_cast<uint16_t>((t.generation[slot] + 1) & 0x1FF);
    FHandle h{static_cast<uint16_t>(t.generation[slot] << 7 | slot)};
    control->handle = h;
    t.slots[slot] = std::move(control);
    return h;
  }
  return kNoFile;
}

// Destroys the control, so pointers from FindFile die here. The DOS handle is not closed by this;
// callers close it first, while they can still reach it.
void UnregisterFile(FHandle file) {
  uint16_t slot = file.value & (kSlots - 1);
  if (FindFile(file)) files().slots[slot].reset();
}

bool IsOpen(FHandle file) { return FindFile(file) != nullptr; }

// The order matters: pre-images are restored before the file is opened, the sharing mode is
// settled before the header is read or written, and the file is registered before part 0 is
// opened, since OpenIndexPart takes a handle. A failure after registration must therefore also
// unregister the file.
FHandle OpenFile(std::string_view dos_name, uint16_t highest_part, RecordKind records,
                 Access access, Sharing sharing, CreateMode create, OpenFileReason* reason) {
  *reason = OpenFileReason::kNone;
  if (highest_part > 340) {
    *reason = OpenFileReason::kBadHeader;
    return kNoFile;
  }
  auto control = std::make_unique<FileControl>();
  FileControl& f = *control;
  f.name = std::string(dos_name);
  f.highest_part = highest_part;
  f.header_size = format::HeaderSize(highest_part);
  f.variable = records == RecordKind::kVariableAllowed;
  f.read_only = access == Access::kReadOnly;
  f.header.assign(f.header_size, 0);
  f.parts.assign(size_t{highest_part} + 1, PartState{});

  // Before anything else: an operation a crash cut short is put back.
  (void)RestorePreImages(dos_name);
  bool created = false;
  dos::DosError e = OpenDos(dos_name, access, sharing, create, &f.dos, &created);
  if (dos::Failed(e)) {
    *reason = ReasonOf(e);
    return kNoFile;
  }
  f.shared = sharing == Sharing::kShared;
  if (f.shared) {
    SharedTest test = TestSharedAccess(f.dos);
    if (test == SharedTest::kRefused) {
      (void)dos::Close(f.dos);
      *reason = OpenFileReason::kUserRefusedSingleUser;
      return kNoFile;
    }
    if (test == SharedTest::kSwitchedToSingleUser) {
      (void)dos::Close(f.dos);
      f.shared = false;
      // The file exists by now, hence kOpenExisting. The call also sets `created` back to false; a
      // file made by the first open is still empty, and the size test below makes it fresh again.
      e = OpenDos(dos_name, access, Sharing::kExclusive, CreateMode::kOpenExisting, &f.dos, &created);
      if (dos::Failed(e)) {
        *reason = ReasonOf(e);
        return kNoFile;
      }
    }
  }
  // Locks are needed only where another copy may write: an exclusive open shuts others out, and a
  // shared read-only open denies writing.
  f.no_locking = f.shared ? f.read_only : true;
  if (!f.read_only)
    f.pre_images = std::make_unique<PreImages>(f.shared ? std::string() : PreImageName(dos_name));
  f.header_lock = LockItem{0, 0, 0, 0xFFFF};
  for (LockItem& r : f.lock_table) r = LockItem{};
  for (uint16_t k = 0; k <= highest_part; ++k)
    f.parts[k].lock = LockItem{format::DescriptorOffset(k), 0, 0, 0xFFFF};

  uint32_t size = 0;
  // An existing file of zero bytes counts as new, but only for a caller that may create and write;
  // for others it fails in ReadHeader.
  bool fresh = created || (create == CreateMode::kCreate && !f.read_only &&
                           !dos::Failed(dos::FileSize(f.dos, &size)) && size == 0);
  if (fresh) {
    BuildNewHeader(f);
    if (WriteBytes(f, 0, f.header.data(), f.header_size) != FileError::kNone) {
      (void)dos::Close(f.dos);
      *reason = OpenFileReason::kCannotOpen;
      return kNoFile;
    }
  } else {
    *reason = ReadHeader(f);
    if (*reason != OpenFileReason::kNone) {
      (void)dos::Close(f.dos);
      return kNoFile;
    }
  }

  // Pages another file left in the cache under the same handle value are not this file's.
  DropFilePages(f);
  if (!f.no_locking) (void)dos::MapFileStart(f.dos, f.header_size, &f.disk_header);
  FHandle handle = RegisterFile(std::move(control));
  if (handle == kNoFile) {
    (void)dos::Close(f.dos);
    *reason = OpenFileReason::kCannotOpen;
    return kNoFile;
  }
  // Part 0 is the free-space index of every file. A file whose part 0 is something else
  // is not a valid file (reason 2, no message of the part's own).
  if (!fresh) {
    FileControl* c = FindFile(handle);
    const uint8_t* d = Descriptor(*c, 0);
    // Checked on the raw descriptor before OpenIndexPart, which could otherwise show a message of
    // its own.
    if (d[format::kDescKind] != format::kIndexKind || format::Get16(d + format::kIdxKeyLength) != 2 ||
        d[format::kIdxDuplicates] != 1) {
      (void)dos::Close(c->dos);
      UnregisterFile(handle);
      *reason = OpenFileReason::kBadHeader;
      return kNoFile;
    }
  }
  // No data part and no extract routine make this a stand-alone index. In a fresh file this call
  // turns part 0 from free into an index.
  IHandle space = OpenIndexPart(handle, 0, kNilIHandle, CompareUint16, KeyExtract(), 2,
                                Duplicates::kAllowed,
                                fresh ? CreateMode::kCreate : CreateMode::kOpenExisting);
  if (space == kNilIHandle) {
    FileControl* c = FindFile(handle);
    (void)dos::Close(c->dos);
    // Opening the part may have cached pages, and they must go while the control that identifies
    // them still exists.
    DropFilePages(*c);
    UnregisterFile(handle);
    *reason = OpenFileReason::kBadHeader;
    return kNoFile;
  }
  return handle;
}

// A failed write-back does not stop the loop: the remaining parts, the header and the commit are
// still tried, and `whole` remembers the failure for the answer.
bool FlushFile(FHandle file) {
  FileControl* f = FindFile(file);
  if (f == nullptr) {
    ShowFileError(FileError::kNotFHandle);
    return false;
  }
  // A write-back or commit that fails for want of space leaves the file's pre-images in
  // place: the next open puts the file back as it was before the guarded work.
  bool whole = true;
  if (!f->read_only) {
    for (uint16_t k = 0; k <= f->highest_part; ++k) {
      PartState& p = f->parts[k];
      if (!p.open) continue;
      // In a shared file a part on which no lock is held is skipped, since another copy may have
      // changed it and writing the fields in memory would undo that. The header below follows the
      // same rule.
      if (f->shared && p.lock.first + p.lock.second == 0) continue;
      if (WriteBackPart(*f, k) != FileError::kNone) whole = false;
    }
    if (!f->shared || f->header_lock.first + f->header_lock.second > 0) {
      if (WriteBackHeader(*f) != FileError::kNone) whole = false;
    }
  }
  // The cache is written through, so it stays: what other copies change is found by the
  // change stamps on the next hold.
  dos::DosError e = dos::Commit(f->dos);
  // Disk full is the one commit error that is reported to the caller instead of ending the
  // program.
  if (dos::Failed(e) && e != dos::DosError::kDiskFull) FatalIoError(e, IoDirection::kWrite);
  if (dos::Failed(e)) whole = false;
  // Comes last, after the commit: the pre-images may be given up only once the work they could
  // undo is on the disk.
  if (f->pre_images && whole) f->pre_images->Finish(*f);
  return whole;
}

// The flush must come before the locks are released, because in a shared file FlushFile skips
// parts without a lock and their changes would be lost. Cached pages are dropped before the
// control is destroyed. The flush's answer is not passed on.
void CloseFile(FHandle file) {
  FileControl* f = FindFile(file);
  if (f == nullptr) {
    ShowFileError(FileError::kNotFHandle);
    return;
  }
  FlushFile(file);
  ReleaseEveryLock(*f);
  for (PartState& p : f->parts) p = PartState{};
  (void)dos::Close(f->dos);
  DropFilePages(*f);
  UnregisterFile(file);
}

// memcmp promises only a sign, which is mapped to 0, 1 or 2. Bytes count as unsigned, so 0x80
// sorts after 0x7F.
int CompareBytes(const uint8_t* a, const uint8_t* b, uint16_t length) {
  int c = std::memcmp(a, b, length);
  return c < 0 ? kKeySmaller : c > 0 ? kKeyGreater : kKeyEqual;
}

// Ignores the length and reads two bytes from each key, so it fits only indexes with key length 2,
// as part 0 is opened.
int CompareUint16(const uint8_t* a, const uint8_t* b, uint16_t) {
  uint16_t x = format::Get16(a), y = format::Get16(b);
  return x < y ? kKeySmaller : x > y ? kKeyGreater : kKeyEqual;
}

// A part that is not open still answers an error recorded on it, so a caller can learn why opening
// it failed; without one it is no valid part. kNilIHandle answers kNotFHandle, as the file is
// looked up first.
FileError ErrorOfPart(IHandle part) {
  FileControl* f = FindFile(part.file);
  if (f == nullptr) return FileError::kNotFHandle;
  if (part.part > f->highest_part) return FileError::kNotIHandle;
  const PartState& p = f->parts[part.part];
  if (!p.open && p.error == 0) return FileError::kNotIHandle;
  return static_cast<FileError>(p.error);
}

}  // namespace zan::pf
