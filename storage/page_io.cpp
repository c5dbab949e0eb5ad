#include "storage/page_io.h"

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/fatal.h"
#include "foundation/messages.h"

namespace zan::pf {
namespace {

constexpr size_t kCacheEntries = 32;

struct CacheEntry {
  uint16_t file = 0;  // FHandle value, 0 = empty
  uint16_t part = 0;
  uint32_t position = 0;
  uint64_t used = 0;  // larger = more recent
  std::unique_ptr<uint8_t[]> buffer;
};

struct PageCache {
  std::array<CacheEntry, kCacheEntries> entries;
  uint64_t clock = 0;
};

PageCache& cache() {
  static PageCache c;
  return c;
}

CacheEntry* Lookup(uint16_t file, uint32_t position) {
  for (CacheEntry& e : cache().entries)
    if (e.file == file && e.position == position && e.buffer) return &e;
  return nullptr;
}

CacheEntry& Victim() {
  auto& entries = cache().entries;
  CacheEntry* best = &entries[0];
  for (CacheEntry& e : entries) {
    if (e.file == 0) return e;
    if (e.used < best->used) best = &e;
  }
  return *best;
}

void Store(uint16_t file, uint16_t part, uint32_t position, const uint8_t* page) {
  CacheEntry* e = Lookup(file, position);
  if (e == nullptr) {
    e = &Victim();
    if (!e->buffer) e->buffer.reset(new (std::nothrow) uint8_t[format::kPageSize]);
    if (!e->buffer) {
      e->file = 0;
      return;  // no memory: pages are simply read from disk
    }
  }
  e->file = file;
  e->part = part;
  e->position = position;
  e->used = ++cache().clock;
  std::copy_n(page, format::kPageSize, e->buffer.get());
}

bool InsideSpace(const FileControl& f, uint32_t position, size_t length) {
  uint64_t end = uint64_t{position} + length;
  return position >= f.header_size && end <= EndOfSpace(f);
}

}  // namespace

FileError ReadBytes(FileControl& f, uint32_t position, void* out, size_t length,
                    OnHostFailure on_failure) {
  if (!InsideSpace(f, position, length)) return FileError::kIoError;
  size_t got = 0;
  dos::DosError e = dos::ReadAt(f.dos, position, out, length, &got);
  if (dos::Failed(e)) {
    if (on_failure == OnHostFailure::kReport) return FileError::kIoError;
    FatalIoError(e, IoDirection::kRead);
  }
  if (got != length) return FileError::kIoError;  // the file is shorter than it says
  return FileError::kNone;
}

FileError WriteBytes(FileControl& f, uint32_t position, const void* data, size_t length) {
  if (f.pre_images) {
    // The old bytes are kept before they are overwritten, or the write is not done.
    dos::DosError saved = f.pre_images->Save(f, position, length);
    if (dos::Failed(saved)) f.pre_images->MarkFailed();
    if (saved == dos::DosError::kDiskFull) return FileError::kDiskFull;
    if (dos::Failed(saved)) FatalIoError(saved, IoDirection::kWrite);
  }
  dos::DosError e = dos::WriteAt(f.dos, position, data, length);
  if (dos::Failed(e) && f.pre_images) f.pre_images->MarkFailed();
  if (e == dos::DosError::kDiskFull) return FileError::kDiskFull;
  if (dos::Failed(e)) {
    if (f.pre_images) f.pre_images->PutBackBeforeExit(f);
    FatalIoError(e, IoDirection::kWrite);
  }
  return FileError::kNone;
}

void TruncateFile(FileControl& f, uint32_t size) {
  // A failure leaves bytes beyond the end of space, which nothing reads.
  if (f.pre_images && dos::Failed(f.pre_images->Save(f, size, ~uint32_t{0} - size))) return;
  (void)dos::Truncate(f.dos, size);
}

FileError ReadPage(FileControl& f, uint16_t part, uint32_t position, uint8_t* page) {
  if (!InsideSpace(f, position, format::kPageSize)) return FileError::kIndexCorrupted;
  if (CacheEntry* e = Lookup(f.handle.value, position)) {
    e->used = ++cache().clock;
    std::copy_n(e->buffer.get(), format::kPageSize, page);
  } else {
    FileError err = ReadBytes(f, position, page, format::kPageSize);
    if (err != FileError::kNone) return FileError::kIndexCorrupted;
    Store(f.handle.value, part, position, page);
  }
  if (format::Get16(page) > f.parts[part].capacity) return FileError::kIndexCorrupted;
  return FileError::kNone;
}

FileError WritePage(FileControl& f, uint16_t part, uint32_t position, const uint8_t* page) {
  FileError err = WriteBytes(f, position, page, format::kPageSize);
  if (err != FileError::kNone) {
    DropPage(f, position);
    return err;
  }
  Store(f.handle.value, part, position, page);
  return FileError::kNone;
}

void DropPage(FileControl& f, uint32_t position) {
  if (CacheEntry* e = Lookup(f.handle.value, position)) e->file = 0;
}

void DropPartPages(FileControl& f, uint16_t part) {
  for (CacheEntry& e : cache().entries)
    if (e.file == f.handle.value && e.part == part) e.file = 0;
}

void DropFilePages(FileControl& f) {
  for (CacheEntry& e : cache().entries)
    if (e.file == f.handle.value) e.file = 0;
}

OperationScope::OperationScope(FileControl& f) : file_(f) {
  if (file_.pre_images) file_.pre_images->Begin(file_);
}
OperationScope::~OperationScope() {
  if (file_.pre_images) file_.pre_images->End(file_);
}

void FatalIoError(dos::DosError code, IoDirection direction) {
  PreparedMessage m = PrepareMessage(MessageNumber{21451});
  PutNumber(m.text, static_cast<long>(code));
  PutText(m.text, direction == IoDirection::kRead ? "read" : "write");
  ShowMessage(m.text, m.style);
  FatalExit();
}

}  // namespace zan::pf
