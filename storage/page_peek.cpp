// Reads that leave every position as it is: the transaction log reads the record an
// update or delete is about to change, and the records of a key, without moving the
// current record or any index's current entry the caller relies on.
#include <cstring>

#include "storage/btree.h"
#include "storage/page_access.h"
#include "storage/page_lock.h"

namespace zan::pf {

bool ReadCurrentRecord(IHandle data, std::vector<uint8_t>* record) {
  record->clear();
  Target t = BeginOperation(data, PartKind::kData);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& d = *t.part;
  if (d.current == format::kNone) return false;
  FileError e = LockPart(f, data.part);
  if (e == FileError::kNone) {
    RecordBlock block;
    e = ReadRecord(f, data.part, d.current, &block, record);
    const FileError u = UnlockPart(f, data.part);
    if (e == FileError::kNone) e = u;
  }
  SetError(d, e, Show::kNo);
  if (e != FileError::kNone) record->clear();
  return e == FileError::kNone;
}

bool ReadKeyGroup(IHandle index, std::span<const uint8_t> key,
                  std::vector<std::vector<uint8_t>>* records) {
  records->clear();
  Target t = BeginOperation(index, PartKind::kIndex);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& x = *t.part;
  if (x.data_part == 0xFFFF) {
    SetError(x, FileError::kNotDataPart, Show::kYes);
    return false;
  }
  std::array<uint8_t, format::kMaxKey> k{};
  std::memcpy(k.data(), key.data(), std::min<size_t>(key.size(), x.key_length));
  FileError e = LockPart(f, index.part);
  if (e != FileError::kNone) {
    SetError(x, e, Show::kNo);
    return false;
  }
  // A path of its own: the index's path and saved entry stay untouched.
  btree::Path path;
  bool found = false;
  e = btree::Search(f, index.part, k.data(), format::kNone, btree::Target::kKeyAtLeast, &path);
  if (e == FileError::kNone) e = btree::NextFromGap(f, index.part, &path, &found);
  while (e == FileError::kNone && found) {
    uint8_t entry_key[format::kMaxKey];
    uint32_t position = format::kNone;
    e = btree::EntryAt(f, index.part, path, entry_key, &position);
    if (e != FileError::kNone || btree::CompareKeys(x, entry_key, k.data()) != 0) break;
    RecordBlock block;
    std::vector<uint8_t> record;
    e = ReadRecord(f, x.data_part, position, &block, &record);
    if (e != FileError::kNone) break;
    records->push_back(std::move(record));
    e = btree::Successor(f, index.part, &path, &found);
  }
  const FileError u = UnlockPart(f, index.part);
  if (e == FileError::kNone) e = u;
  SetError(x, e, Show::kNo);
  if (e != FileError::kNone) records->clear();
  return e == FileError::kNone;
}

}  // namespace zan::pf
