#include "storage/shared_refresh.h"

#include <algorithm>

#include "storage/page_io.h"

namespace zan::pf {
namespace {

// Reads bytes of the header (which the record reads of page_io do not reach). A failed
// read is fatal like every failed read of the layer; a short one leaves the fields.
FileError ReadHeaderBytes(FileControl& f, uint32_t position, uint8_t* out, size_t length) {
  if (size_t{position} + length <= f.disk_header.size()) {
    std::copy_n(f.disk_header.data() + position, length, out);
    return FileError::kNone;
  }
  size_t got = 0;
  dos::DosError e = dos::ReadAt(f.dos, position, out, length, &got);
  if (dos::Failed(e)) FatalIoError(e, IoDirection::kRead);
  return got == length ? FileError::kNone : FileError::kIoError;
}

constexpr uint32_t kIndexFieldsSize = 6;  // root (4), height (2)
constexpr uint32_t kDataFieldsSize = format::kDataStamp + 4 - format::kDataFirst;

void RefreshIndexFields(FileControl& f, uint16_t part) {
  PartState& x = f.parts[part];
  uint8_t* d = Descriptor(f, part);
  uint8_t fields[kIndexFieldsSize];
  if (ReadHeaderBytes(f, format::DescriptorOffset(part) + format::kIdxRoot, fields, sizeof fields) !=
      FileError::kNone)
    return;
  // The path stays while the tree is the one it was found in (see the header).
  if (!std::equal(fields, fields + sizeof fields, d + format::kIdxRoot)) x.path.clear();
  std::copy(fields, fields + sizeof fields, d + format::kIdxRoot);
  x.path_capacity = std::max<size_t>(x.path_capacity, size_t{Height(f, part)} + 1);
}

// Reads the data part's stamp from the disk; when another copy changed it, takes the new
// stamp and drops the file's cached pages.
void CheckStamp(FileControl& f, uint16_t data) {
  uint8_t* d = Descriptor(f, data);
  uint8_t stamp[4];
  if (ReadHeaderBytes(f, format::DescriptorOffset(data) + format::kDataStamp, stamp, 4) !=
      FileError::kNone)
    return;
  if (format::Get32(stamp) == format::Get32(d + format::kDataStamp)) return;
  std::copy(stamp, stamp + 4, d + format::kDataStamp);
  DropFilePages(f);
}

}  // namespace

uint32_t NextChangeStamp(uint32_t stored, uint32_t clock) {
  // A clock far behind the stored stamp is a new day: start again from the clock.
  constexpr uint32_t kNewDay = uint32_t{12} << 24;
  if (clock > stored || stored - clock > kNewDay) return clock;
  return stored + 1;
}

uint32_t NextChangeStamp(uint32_t stored) { return NextChangeStamp(stored, dos::GetTimeStamp()); }

void RefreshHeader(FileControl& f) {
  uint8_t fields[8];
  if (ReadHeaderBytes(f, format::kHdrEndOfSpace, fields, sizeof fields) != FileError::kNone) return;
  std::copy(fields, fields + sizeof fields, f.header.data() + format::kHdrEndOfSpace);
  f.header_dirty = false;
  if (f.parts.empty() || !f.parts[0].open) return;
  DropPartPages(f, 0);
  RefreshIndexFields(f, 0);
  f.parts[0].dirty = false;
}

void RefreshPart(FileControl& f, uint16_t part) {
  PartState& p = f.parts[part];
  if (!p.open) return;
  // Reads are bounded by the end of space, which other copies move on: a read that
  // holds only a part takes it again too (it is written only under the header lock).
  if (f.header_lock.first + f.header_lock.second == 0) {
    uint8_t end[4];
    if (ReadHeaderBytes(f, format::kHdrEndOfSpace, end, 4) == FileError::kNone)
      std::copy(end, end + 4, f.header.data() + format::kHdrEndOfSpace);
  }
  if (p.kind == format::kIndexKind) {
    RefreshIndexFields(f, part);
    p.dirty = false;
    // A keyed read holds only its index, yet the index's pages change with every insert
    // and delete of its data part: the data part's stamp says whether they did.
    if (p.data_part != 0xFFFF && f.parts[p.data_part].lock.first + f.parts[p.data_part].lock.second == 0)
      CheckStamp(f, p.data_part);
    return;
  }
  if (p.kind != format::kDataKind) return;
  uint8_t* d = Descriptor(f, part);
  uint8_t fields[kDataFieldsSize];
  if (ReadHeaderBytes(f, format::DescriptorOffset(part) + format::kDataFirst, fields, sizeof fields) !=
      FileError::kNone)
    return;
  const uint32_t old_stamp = format::Get32(d + format::kDataStamp);
  // The step position at offset 31 is run-time state kept in PartState; only the shared
  // fields are taken.
  std::copy(fields, fields + 8, d + format::kDataFirst);
  std::copy(fields + (format::kDataCount - format::kDataFirst), fields + sizeof fields,
            d + format::kDataCount);
  p.dirty = false;
  if (format::Get32(d + format::kDataStamp) != old_stamp) DropFilePages(f);
}

void LeaveIndex(FileControl& f, uint16_t part) {
  PartState& x = f.parts[part];
  if (x.kind != format::kIndexKind || x.data_part != 0xFFFF) return;
  DropPartPages(f, part);
}

}  // namespace zan::pf
