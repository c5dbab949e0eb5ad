// In-memory state of open physical files (the file control block) and of their parts.
//
// The header image holds the persistent header and descriptor bytes exactly as on disk;
// run-time state lives in the records below, never in the image, so that writing a
// descriptor field back writes exactly what the disk held before plus the change.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "storage/page_file.h"
#include "storage/page_format.h"
#include "storage/pre_image.h"

namespace zan::pf {

// One lockable item: header, part, or a record of the lock table.
struct LockItem {
  uint32_t position = format::kNone;
  uint8_t first = 0;   // holds of the first kind
  uint8_t second = 0;  // holds of the second kind
  uint16_t owner = 0xFFFF;  // part number of the index a record lock was taken through
};

struct PathElement {
  uint32_t node = format::kNone;
  uint16_t index = 0;
};

struct PartState {
  bool open = false;
  uint8_t kind = format::kFreeKind;
  uint8_t error = 0;
  LockItem lock;
  bool dirty = false;  // shared fields changed since the last write-back
  uint32_t current = format::kNone;  // data: current record; index: current entry's record
  // data part
  uint16_t record_length = 0;
  uint16_t first_index = 0xFFFF;  // head of the attached index chain
  uint32_t step = format::kNone;
  uint32_t step_next = 0;      // links of the record at `step`, read with it
  uint32_t step_previous = 0;
  // index part
  uint16_t key_length = 0;
  uint16_t capacity = 0;
  bool duplicates = false;
  uint16_t data_part = 0xFFFF;
  uint16_t next_index = 0xFFFF;
  KeyCompare compare;
  KeyExtract extract;
  std::vector<PathElement> path;  // path.size() is the current depth (0 = no position)
  size_t path_capacity = 0;
  bool saved_valid = false;
  std::array<uint8_t, format::kMaxKey> saved_key{};
  uint32_t saved_position = format::kNone;
};

struct FileControl {
  FHandle handle;
  std::string name;
  dos::DosHandle dos = 0;
  uint16_t highest_part = 0;
  uint32_t header_size = 0;
  bool variable = false;
  bool read_only = false;
  bool no_locking = true;
  bool shared = false;
  bool header_dirty = false;
  std::vector<uint8_t> header;  // the header image, header_size bytes
  std::vector<PartState> parts;
  LockItem header_lock;
  std::array<LockItem, 20> lock_table{};
  std::unique_ptr<PreImages> pre_images;  // files opened unshared for writing
  // Cached pages stored before these marks of the cache's clock are not used (page_io).
  uint64_t pages_dropped_at = 0;
  std::vector<uint64_t> part_pages_dropped_at;
  // Shared files that lock: a view of the header on the disk, through which the fields
  // other copies write back are read again without a call to the host (shared_refresh).
  dos::FileView disk_header;
};

// The file control block of a valid FHandle, or null.
FileControl* FindFile(FHandle file);
// Registers a new control block and answers its handle (kNoFile when the table is full).
FHandle RegisterFile(std::unique_ptr<FileControl> control);
void UnregisterFile(FHandle file);

// Header image helpers.
inline uint8_t* Descriptor(FileControl& f, uint16_t part) {
  return f.header.data() + format::DescriptorOffset(part);
}
inline uint32_t EndOfSpace(const FileControl& f) {
  return format::Get32(f.header.data() + format::kHdrEndOfSpace);
}
inline void SetEndOfSpace(FileControl& f, uint32_t v) {
  format::Put32(f.header.data() + format::kHdrEndOfSpace, v);
  f.header_dirty = true;
}
inline uint32_t FreePageHead(const FileControl& f) {
  return format::Get32(f.header.data() + format::kHdrFreePageHead);
}
inline void SetFreePageHead(FileControl& f, uint32_t v) {
  format::Put32(f.header.data() + format::kHdrFreePageHead, v);
  f.header_dirty = true;
}
inline uint32_t DescField32(FileControl& f, uint16_t part, uint32_t offset) {
  return format::Get32(Descriptor(f, part) + offset);
}
inline void SetDescField32(FileControl& f, uint16_t part, uint32_t offset, uint32_t v) {
  format::Put32(Descriptor(f, part) + offset, v);
  f.parts[part].dirty = true;
}
inline uint16_t DescField16(FileControl& f, uint16_t part, uint32_t offset) {
  return format::Get16(Descriptor(f, part) + offset);
}
inline void SetDescField16(FileControl& f, uint16_t part, uint32_t offset, uint16_t v) {
  format::Put16(Descriptor(f, part) + offset, v);
  f.parts[part].dirty = true;
}

// Index root and height.
inline uint32_t Root(FileControl& f, uint16_t part) { return DescField32(f, part, format::kIdxRoot); }
inline uint16_t Height(FileControl& f, uint16_t part) {
  return DescField16(f, part, format::kIdxHeight);
}

}  // namespace zan::pf
