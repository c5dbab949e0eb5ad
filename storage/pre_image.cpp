/*
 * Saves the bytes a write is about to change and puts them back when the operation fails or was
 * cut off. Begin and End bracket an operation and may nest; Save must run before the write it
 * covers, and the outermost End rolls back if a write was marked failed. With a pre-image file
 * name, Save appends to that file and, inside an operation, also keeps a copy in memory: Rollback
 * replays the memory copy, RestorePreImages the file at a later open. A guarded unit starts with
 * the first such Save and lasts until Finish, so it can span several operations.
 */
#include "storage/pre_image.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos_sync.h"
#include "storage/file_spec.h"
#include "storage/page_io.h"
#include "storage/page_state.h"
#include "storage/shared_access.h"

namespace zan::pf {
namespace {

constexpr char kMagic[4] = {'Z', 'P', 'R', 'E'};
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kEntryHeader = 8;

bool OnDisk() { return GetCommitDurability() == CommitDurability::kOnDisk; }

void SyncDirectory(const std::string& name) {
  if (!OnDisk()) return;
  dos::DosError e = dos::SyncDirectoryOf(name);
  if (dos::Failed(e)) FatalIoError(e, IoDirection::kWrite);
}

}  // namespace

// Only a dot after the last separator starts an extension: CUST.DAT gives CUST.PRE, while the dot
// in C:\DATA.V1\CUST belongs to the directory and the result is C:\DATA.V1\CUST.PRE.
std::string PreImageName(std::string_view dos_name) {
  std::string name(dos_name);
  const size_t slash = name.find_last_of("\\:/");
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  return name + ".PRE";
}

PreImages::~PreImages() { Drop(); }

// Nested calls only raise the depth; the outermost one takes the snapshot that Rollback returns
// to.
void PreImages::Begin(FileControl& f) {
  if (depth_++ > 0) return;
  // Ranges saved by an earlier operation of the same unit are forgotten here, so this operation
  // saves them again with the bytes it found, which are the ones its own rollback needs.
  saved_.clear();
  op_entries_.clear();
  failed_ = false;
  op_start_ = pre_size_;
  op_started_unit_ = !active_;
  if (dos::Failed(dos::FileSize(f.dos, &op_file_size_))) op_file_size_ = 0;
  op_header_ = f.header;
  op_dirty_.assign(f.parts.size(), false);
  for (size_t k = 0; k < f.parts.size(); ++k) op_dirty_[k] = f.parts[k].dirty;
  op_header_dirty_ = f.header_dirty;
}

// Newest entry first, so that where ranges overlap the oldest bytes are written last and stay. The
// in-memory state is reset only once every disk step has succeeded.
void PreImages::Rollback(FileControl& f) {
  bool ok = true;
  for (auto it = op_entries_.rbegin(); it != op_entries_.rend() && ok; ++it)
    ok = !dos::Failed(dos::WriteAt(f.dos, it->position, it->bytes.data(), it->bytes.size()));
  ok = ok && !dos::Failed(dos::Truncate(f.dos, op_file_size_));
  // The pre-image file drops the entries of the operation just put back.
  ok = ok && (pre_ == 0 || !dos::Failed(dos::Truncate(pre_, op_started_unit_ ? 0 : op_start_)));
  if (!ok) {
    broken_ = true;
    return;
  }
  // If this operation opened the unit, nothing remains guarded; otherwise the entries of earlier
  // operations, below op_start_, stay in force until Finish.
  pre_size_ = op_started_unit_ ? 0 : op_start_;
  if (op_started_unit_) active_ = false;
  f.header = op_header_;
  for (size_t k = 0; k < f.parts.size() && k < op_dirty_.size(); ++k) {
    f.parts[k].dirty = op_dirty_[k];
    // A path or cached page may describe index nodes as the undone operation left them, so both
    // are discarded.
    f.parts[k].path.clear();
  }
  f.header_dirty = op_header_dirty_;
  DropFilePages(f);
}

dos::DosError PreImages::Save(FileControl& f, uint32_t position, size_t length) {
  if (broken_) return dos::DosError::kWriteFault;
  if (pre_name_.empty()) return SaveInMemory(f, position, length);
  // Outside an operation a write is guarded only while a unit is already open.
  if (depth_ == 0 && !active_) return dos::DosError::kOk;
  if (!active_) {
    dos::DosError e = dos::FileSize(f.dos, &original_size_);
    if (dos::Failed(e)) return e;
    if (pre_ == 0) {
      e = dos::Create(pre_name_, 0, &pre_);
      if (dos::Failed(e)) {
        pre_ = 0;
        return e;
      }
      SyncDirectory(pre_name_);
    }
    uint8_t header[kHeaderSize];
    std::memcpy(header, kMagic, 4);
    PutLe32(header + 4, original_size_);
    e = dos::WriteAt(pre_, 0, header, kHeaderSize);
    if (dos::Failed(e)) return e;
    pre_size_ = kHeaderSize;
    active_ = true;
  }
  // Bytes beyond the old end of the file need no saving: the file is cut back to it.
  if (position >= original_size_) return dos::DosError::kOk;
  // With an old size of 1000, saving 512 bytes at 900 gives the range 900 to 1000, an entry of 8 +
  // 100 bytes.
  const uint32_t end =
      static_cast<uint32_t>(std::min<uint64_t>(uint64_t{position} + length, original_size_));
  const std::pair<uint32_t, uint32_t> range{position, end};
  // Only an identical range is skipped. A merely overlapping one is saved again, perhaps with
  // changed bytes, which the reverse replay then overwrites with the older ones.
  if (std::find(saved_.begin(), saved_.end(), range) != saved_.end()) return dos::DosError::kOk;
  std::vector<uint8_t> entry(kEntryHeader + (end - position), 0);
  PutLe32(entry.data(), position);
  PutLe32(entry.data() + 4, end - position);
  size_t got = 0;
  dos::DosError e = dos::ReadAt(f.dos, position, entry.data() + kEntryHeader, end - position, &got);
  if (dos::Failed(e)) return e;
  e = dos::WriteAt(pre_, pre_size_, entry.data(), entry.size());
  if (dos::Failed(e)) return e;
  if (OnDisk()) {
    e = dos::Commit(pre_);
    if (dos::Failed(e)) return e;
  }
  // Advanced only after success, so the next entry overwrites one that failed partway.
  pre_size_ += static_cast<uint32_t>(entry.size());
  saved_.push_back(range);
  if (depth_ > 0)
    op_entries_.push_back({position, std::vector<uint8_t>(entry.begin() + kEntryHeader, entry.end())});
  return dos::DosError::kOk;
}

dos::DosError PreImages::SaveInMemory(FileControl& f, uint32_t position, size_t length) {
  // Only the operation's own entries are kept: between operations nothing is put back.
  if (depth_ == 0 || position >= op_file_size_) return dos::DosError::kOk;
  const uint32_t end =
      static_cast<uint32_t>(std::min<uint64_t>(uint64_t{position} + length, op_file_size_));
  const std::pair<uint32_t, uint32_t> range{position, end};
  if (std::find(saved_.begin(), saved_.end(), range) != saved_.end()) return dos::DosError::kOk;
  Entry entry{position, std::vector<uint8_t>(end - position, 0)};
  size_t got = 0;
  dos::DosError e = dos::ReadAt(f.dos, position, entry.bytes.data(), entry.bytes.size(), &got);
  if (dos::Failed(e)) return e;
  saved_.push_back(range);
  op_entries_.push_back(std::move(entry));
  return dos::DosError::kOk;
}

void PreImages::PutBackBeforeExit(FileControl& f) {
  if (!pre_name_.empty() || depth_ == 0) return;
  Rollback(f);
  op_entries_.clear();
}

// A failure marked at any nesting level waits for the outermost End, when no inner step is still
// writing.
void PreImages::End(FileControl& f) {
  if (depth_ == 0 || --depth_ > 0) return;
  if (failed_) Rollback(f);
  failed_ = false;
  op_entries_.clear();
}

void PreImages::Finish(FileControl& f) {
  if (!active_ || depth_ > 0) return;
  // The flush has written the fields back and committed the file; when commits must
  // reach the disk the file is there before its pre-images are dropped.
  (void)f;
  dos::DosError e = dos::Truncate(pre_, 0);
  // Left with its entries, the pre-image file would undo finished work at the next
  // open; going on would hide that.
  if (dos::Failed(e)) FatalIoError(e, IoDirection::kWrite);
  if (OnDisk()) {
    e = dos::Commit(pre_);
    if (dos::Failed(e)) FatalIoError(e, IoDirection::kWrite);
  }
  // The handle stays open; the next Save that opens a unit reuses the emptied file and writes a
  // new header.
  active_ = false;
  pre_size_ = 0;
  saved_.clear();
}

void PreImages::Drop() {
  if (pre_ == 0) return;
  (void)dos::Close(pre_);
  pre_ = 0;
  // An operation cut short by an I/O error keeps its pre-images for the next open.
  if (active_) return;
  // A failed delete is tolerated: the file was left without entries, and the next open removes it.
  if (!dos::Failed(dos::Delete(pre_name_))) SyncDirectory(pre_name_);
}

bool MidOperation(FHandle file) {
  FileControl* f = FindFile(file);
  return f != nullptr && f->pre_images && f->pre_images->Unfinished();
}

bool RestorePreImages(std::string_view dos_name) {
  const std::string pre_name = PreImageName(dos_name);
  if (!dos::FileExists(pre_name)) return true;
  dos::DosHandle pre = 0;
  if (dos::Failed(dos::Open(pre_name, dos::kOpenRead, &pre))) return false;
  uint32_t size = 0;
  std::vector<uint8_t> bytes;
  if (!dos::Failed(dos::FileSize(pre, &size))) {
    bytes.resize(size);
    size_t got = 0;
    if (dos::Failed(dos::ReadAt(pre, 0, bytes.data(), size, &got))) got = 0;
    bytes.resize(got);
  }
  (void)dos::Close(pre);
  // A file emptied by Finish is shorter than the header, so it skips the replay and is just
  // deleted.
  if (bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic, 4) == 0) {
    const uint32_t original_size = GetLe32(bytes.data() + 4);
    std::vector<std::pair<size_t, uint32_t>> entries;  // offset of the bytes, their count
    size_t at = kHeaderSize;
    while (at + kEntryHeader <= bytes.size()) {
      const uint32_t length = GetLe32(bytes.data() + at + 4);
      if (at + kEntryHeader + length > bytes.size()) break;  // cut short: never applied
      entries.emplace_back(at, length);
      at += kEntryHeader + length;
    }
    if (!entries.empty()) {
      dos::DosHandle file = 0;
      if (dos::Failed(dos::Open(dos_name, dos::kOpenReadWriteDenyAll, &file))) return false;
      bool ok = true;
      for (auto it = entries.rbegin(); it != entries.rend() && ok; ++it) {
        const uint32_t position = GetLe32(bytes.data() + it->first);
        ok = !dos::Failed(
            dos::WriteAt(file, position, bytes.data() + it->first + kEntryHeader, it->second));
      }
      ok = ok && !dos::Failed(dos::Truncate(file, original_size));
      // The restored bytes are committed before the pre-image file goes; if a crash comes between,
      // the next open replays the same entries with the same result.
      ok = ok && !dos::Failed(dos::Commit(file));
      (void)dos::Close(file);
      if (!ok) return false;
    }
  }
  if (dos::Failed(dos::Delete(pre_name))) return false;
  SyncDirectory(pre_name);
  return true;
}

}  // namespace zan::pf
