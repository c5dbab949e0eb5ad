#include "storage/page_io.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/messages.h"

namespace zan::pf {
namespace {

// 8,192 pages of 1 KiB: every index page of a file of some 100,000 records stays in
// memory, and the memory used stays the same however large the files grow.
constexpr size_t kCacheEntries = 8192;
constexpr uint32_t kNoEntry = ~uint32_t{0};

// A cached page is valid while it was stored after the last drop of its file and of its
// part: a drop only records the clock (FileControl::pages_dropped_at), so it costs the
// same however many pages the cache holds.
struct CacheEntry {
  uint16_t file = 0;  // FHandle value, 0 = empty
  uint16_t part = 0;
  uint32_t position = 0;
  uint64_t stored = 0;      // the clock when the bytes were stored
  bool referenced = false;  // used since the hand last passed (second-chance reuse)
  uint32_t next = kNoEntry;  // the next entry of the same bucket
  std::unique_ptr<uint8_t[]> buffer;
};

// Entries are found through buckets chained through the entries: at most one entry per
// (file, position), in the bucket of its hash.
constexpr size_t kBuckets = 2 * kCacheEntries;

struct PageCache {
  std::vector<CacheEntry> entries = std::vector<CacheEntry>(kCacheEntries);
  std::vector<uint32_t> buckets = std::vector<uint32_t>(kBuckets, kNoEntry);
  size_t hand = 0;
};

uint64_t& clock() {
  static uint64_t value = 0;
  return value;
}

PageCache& cache() {
  static PageCache c;
  return c;
}

uint32_t& BucketOf(uint16_t file, uint32_t position) {
  const uint64_t key = (uint64_t{file} << 32 | position) * 0x9E3779B97F4A7C15ull;
  return cache().buckets[(key >> 40) % kBuckets];
}

void Unlink(CacheEntry& e) {
  PageCache& c = cache();
  const uint32_t self = static_cast<uint32_t>(&e - c.entries.data());
  for (uint32_t* link = &BucketOf(e.file, e.position); *link != kNoEntry; link = &c.entries[*link].next) {
    if (*link == self) {
      *link = e.next;
      break;
    }
  }
  e.next = kNoEntry;
}

bool Valid(const FileControl& f, const CacheEntry& e) {
  return e.file == f.handle.value && e.stored > f.pages_dropped_at &&
         (e.part >= f.part_pages_dropped_at.size() || e.stored > f.part_pages_dropped_at[e.part]);
}

// The entry holding the page, valid or not (a stale entry is reused for the same page).
CacheEntry* Slot(uint16_t file, uint32_t position) {
  PageCache& c = cache();
  for (uint32_t i = BucketOf(file, position); i != kNoEntry; i = c.entries[i].next) {
    CacheEntry& e = c.entries[i];
    if (e.file == file && e.position == position) return &e;
  }
  return nullptr;
}

CacheEntry* Lookup(const FileControl& f, uint32_t position) {
  CacheEntry* e = Slot(f.handle.value, position);
  return e != nullptr && e->buffer && Valid(f, *e) ? e : nullptr;
}

CacheEntry& Victim() {
  PageCache& c = cache();
  for (;;) {
    CacheEntry& e = c.entries[c.hand];
    c.hand = (c.hand + 1) % c.entries.size();
    if (e.file == 0 || !e.referenced) {
      if (e.file != 0) Unlink(e);
      e.file = 0;
      return e;
    }
    e.referenced = false;
  }
}

void Store(FileControl& f, uint16_t part, uint32_t position, const uint8_t* page) {
  PageCache& c = cache();
  CacheEntry* e = Slot(f.handle.value, position);
  if (e == nullptr) {
    e = &Victim();
    if (!e->buffer) e->buffer.reset(new (std::nothrow) uint8_t[format::kPageSize]);
    if (!e->buffer) return;  // no memory: pages are simply read from disk
    uint32_t& bucket = BucketOf(f.handle.value, position);
    e->next = bucket;
    bucket = static_cast<uint32_t>(e - c.entries.data());
  }
  e->file = f.handle.value;
  e->part = part;
  e->position = position;
  e->stored = ++clock();
  e->referenced = true;
  std::copy_n(page, format::kPageSize, e->buffer.get());
}

bool InsideSpace(const FileControl& f, uint32_t position, size_t length) {
  // The sum is formed in 64 bits, because in 32 bits 0xFFFFFFF0 + 1024 would wrap to 1008 and
  // could pass as inside the space.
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
  // Pages cut off must not come back from the cache when the space grows again.
  DropFilePages(f);
  (void)dos::Truncate(f.dos, size);
}

FileError ReadPage(FileControl& f, uint16_t part, uint32_t position, uint8_t* page) {
  if (!InsideSpace(f, position, format::kPageSize)) return FileError::kIndexCorrupted;
  if (CacheEntry* e = Lookup(f, position)) {
    e->referenced = true;
    std::copy_n(e->buffer.get(), format::kPageSize, page);
  } else {
    FileError err = ReadBytes(f, position, page, format::kPageSize);
    if (err != FileError::kNone) return FileError::kIndexCorrupted;
    Store(f, part, position, page);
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
  Store(f, part, position, page);
  return FileError::kNone;
}

void DropPage(FileControl& f, uint32_t position) {
  if (CacheEntry* e = Slot(f.handle.value, position)) e->stored = 0;
}

// A path names pages of its tree: the pages gone, it goes with them.
void DropPartPages(FileControl& f, uint16_t part) {
  if (f.part_pages_dropped_at.size() <= part) f.part_pages_dropped_at.resize(size_t{part} + 1, 0);
  f.part_pages_dropped_at[part] = ++clock();
  if (part < f.parts.size()) f.parts[part].path.clear();
}

void DropFilePages(FileControl& f) {
  f.pages_dropped_at = ++clock();
  for (PartState& p : f.parts) p.path.clear();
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
