// Inserting, deleting and updating records of a data part with their index entries.
#include <cstring>
#include <vector>

#include "storage/btree.h"
#include "storage/page_access.h"
#include "storage/page_alloc.h"
#include "storage/page_lock.h"
#include "storage/pre_image.h"

namespace zan::pf {
namespace {

// Copies the chain into a vector, so that the keys of each index can be kept under the same
// subscript and undone later. The size test ends the walk after highest_part + 1 entries, even if
// the links run in a circle.
std::vector<uint16_t> AttachedIndexes(FileControl& f, uint16_t data) {
  std::vector<uint16_t> chain;
  for (uint16_t i = f.parts[data].first_index; i != 0xFFFF && chain.size() <= f.highest_part;
       i = f.parts[i].next_index)
    chain.push_back(i);
  return chain;
}

// Changes one link of a neighbouring record in place, without reading or rewriting the rest of it.
FileError WriteLink(FileControl& f, uint32_t record, uint32_t offset, uint32_t value) {
  uint8_t bytes[4];
  format::Put32(bytes, value);
  return WriteBytes(f, record + offset, bytes, 4);
}

// Variable records have a 2-byte length in front, and their position points behind it: a block at
// 1000 holds the record with position 1002. For fixed records both are the same.
uint32_t BlockStart(const PartState& data, uint32_t position) {
  return data.record_length == 0 ? position - 2 : position;
}
uint32_t BlockSize(const PartState& data, uint16_t length) {
  return data.record_length == 0 ? length + format::kVariableOverhead
                                 : data.record_length + format::kFixedOverhead;
}

// Takes the header and the data part with its indexes for a change; answers false
// (error 14 kept) when a lock cannot be had.
bool LockForChange(FileControl& f, uint16_t data) {
  // The header is taken first and given up last, so the space fields stay held throughout the
  // change.
  FileError e = LockHeader(f);
  if (e == FileError::kNone) {
    e = LockDataWithIndexes(f, data);
    if (e != FileError::kNone) (void)UnlockHeader(f);
  }
  SetError(f.parts[data], e, Show::kNo);
  return e == FileError::kNone;
}

void UnlockAfterChange(FileControl& f, uint16_t data) {
  FileError e = UnlockDataWithIndexes(f, data);
  FileError h = UnlockHeader(f);
  SetError(f.parts[data], e != FileError::kNone ? e : h, Show::kNo);
}

// A file shared with other copies writes its changed fields back inside the operation
// (unlocking would do it after), so that a write-back that fails is put back with the
// rest of the operation before any other copy can look.
FileError WriteBackInside(FileControl& f, uint16_t data) {
  if (!f.shared || f.no_locking) return FileError::kNone;
  for (uint16_t i : AttachedIndexes(f, data))
    if (FileError e = WriteBackPart(f, i); e != FileError::kNone) return e;
  if (FileError e = WriteBackPart(f, data); e != FileError::kNone) return e;
  return WriteBackHeader(f);
}

// Clears the path of an index after its tree changed; the saved entry stays.
void ForgetPath(PartState& index) { index.path.clear(); }

// Expects the header, the data part and its indexes to be held and the record already cut to
// length. It works in the order check, allocate, enter keys, link, update the descriptor, and each
// failure takes back the steps before it. The position is set only on success.
FileError InsertLocked(FileControl& f, uint16_t data, std::span<const uint8_t> record,
                       uint32_t* position, Show* show) {
  PartState& d = f.parts[data];
  std::vector<uint8_t> rec(record.begin(), record.end());
  std::vector<uint16_t> chain = AttachedIndexes(f, data);
  std::vector<std::array<uint8_t, format::kMaxKey>> keys(chain.size());
  // A duplicate in any unique index is found before anything changes, so that a
  // refused insertion leaves the file exactly as it was.
  for (size_t c = 0; c < chain.size(); ++c) {
    PartState& x = f.parts[chain[c]];
    ExtractKey(x, rec, keys[c].data());
    // An index that allows duplicates needs no search, but its key has been extracted above for
    // the insertion.
    if (x.duplicates) continue;
    uint8_t found_key[format::kMaxKey];
    uint32_t found_position;
    bool found = false;
    FileError e = btree::FirstAtLeast(f, chain[c], keys[c].data(), found_key, &found_position, &found);
    if (e != FileError::kNone) return e;
    // The search gives the first entry not below the key, so equality still has to be tested:
    // looking for 5 may find 7, which is no duplicate.
    if (found && btree::CompareKeys(x, found_key, keys[c].data()) == 0) return FileError::kDuplicateKey;
  }

  // Read under the lock, because taking the first hold may have refreshed these fields from the
  // file.
  uint32_t last = DescField32(f, data, format::kDataLast);
  uint32_t count = DescField32(f, data, format::kDataCount);
  bool variable = d.record_length == 0;
  uint32_t size = BlockSize(d, static_cast<uint16_t>(rec.size()));
  // The zero fill also sets the next link to 0, which marks the record as the last of the chain.
  std::vector<uint8_t> block(size, 0);
  uint32_t at = 0;
  if (variable) {
    format::Put16(block.data(), static_cast<uint16_t>(rec.size()));
    at = 2;
  }
  format::Put32(block.data() + at + format::kRecPrevious, last);
  if (!rec.empty()) std::memcpy(block.data() + at + format::kRecData, rec.data(), rec.size());
  // Kept for the undo below, which must know whether the block was added at the end of the file or
  // came from free space.
  uint32_t old_end = EndOfSpace(f);
  uint32_t start;
  FileError e = AllocateBlock(f, size, block.data(), &start);
  if (e != FileError::kNone) {
    // No room for the record itself is shown; no room to grow an index is only kept.
    *show = Show::kYes;
    return e;
  }
  uint32_t p = start + at;

  // The keys go in before the block joins the chain: a failure while an index grows
  // then only takes back the keys and the block, and the chain was never touched.
  for (size_t c = 0; c < chain.size(); ++c) {
    e = btree::Insert(f, chain[c], keys[c].data(), p);
    ForgetPath(f.parts[chain[c]]);
    if (e == FileError::kNone) continue;
    // Takes the key out of the indexes before c, which had accepted it; index c refused it and is
    // left out.
    for (size_t u = 0; u < c; ++u) {
      (void)btree::Remove(f, chain[u], keys[u].data(), p);
      ForgetPath(f.parts[chain[u]]);
    }
    break;
  }
  if (e == FileError::kNone && last != 0) {
    e = WriteLink(f, last, format::kRecNext, p);
    if (e != FileError::kNone) {
      // By now every index has the key, so all of them are undone.
      for (size_t u = 0; u < chain.size(); ++u) {
        (void)btree::Remove(f, chain[u], keys[u].data(), p);
        ForgetPath(f.parts[chain[u]]);
      }
    }
  }
  if (e != FileError::kNone) {
    // With an old end of 4096 and a size of 100, the block can be cut off only if it starts at
    // 4096 and the end is now 4196. If an index took pages behind it, the end lies further on and
    // the block is released as free space instead.
    if (start == old_end && EndOfSpace(f) == old_end + size) {
      // The block was the newest space of the file: give it back to the end.
      SetEndOfSpace(f, old_end);
      TruncateFile(f, old_end);
    } else {
      (void)ReleaseBlock(f, start, size);
    }
    return e;
  }
  // A last position of 0 means the chain was empty, so the new record is also its first.
  if (last == 0) SetDescField32(f, data, format::kDataFirst, p);
  SetDescField32(f, data, format::kDataLast, p);
  SetDescField32(f, data, format::kDataCount, count + 1);
  *position = p;
  return FileError::kNone;
}

// Deleting and updating work on the current record. In a shared file that uses locking, the caller
// must already hold its record lock; in other files a current record is enough.
bool RequireLockedCurrent(FileControl& f, PartState& d) {
  if (d.current == format::kNone) {
    SetError(d, FileError::kNoCurrentRecord, Show::kYes);
    return false;
  }
  if (f.shared && !f.no_locking && !RecordLockHeld(f, d.current)) {
    SetError(d, FileError::kNotLocked, Show::kYes);
    return false;
  }
  return true;
}

// One entry of a stand-alone index entered or removed, under the header and part locks
// and inside one operation (so that its page writes are guarded together).
using IndexChange = FileError (*)(FileControl& f, uint16_t part, const uint8_t* key, uint32_t position);

bool change_index(IHandle index, std::span<const uint8_t> key, uint32_t position, IndexChange change) {
  Target t = BeginOperation(index, PartKind::kIndex);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& x = *t.part;
  if (f.read_only) {
    SetError(x, FileError::kWriteOnReadOnly, Show::kYes);
    return false;
  }
  // A short key is filled up with zeros and a long one is cut: with a key length of 4, two bytes
  // are followed by two zeros, and of six bytes the first four count.
  std::array<uint8_t, format::kMaxKey> k{};
  std::memcpy(k.data(), key.data(), std::min<size_t>(key.size(), x.key_length));
  FileError e = LockHeader(f);
  if (e == FileError::kNone) {
    e = LockPart(f, index.part);
    if (e == FileError::kNone) {
      // Lives until the end of this inner block, so it also covers the write-back done by
      // UnlockPart, but not the one done by UnlockHeader.
      OperationScope scope(f);
      e = change(f, index.part, k.data(), position);
      ForgetPath(x);
      FileError u = UnlockPart(f, index.part);
      // The error of the change itself goes before errors from unlocking.
      if (e == FileError::kNone) e = u;
    }
    FileError u = UnlockHeader(f);
    if (e == FileError::kNone) e = u;
  }
  SetError(x, e, Show::kNo);
  return e == FileError::kNone;
}

// The file and data part of a change; none (error 13 shown) for a file opened read-only.
Target BeginChange(IHandle data) {
  Target t = BeginOperation(data, PartKind::kData);
  if (t.file && t.file->read_only) {
    SetError(*t.part, FileError::kWriteOnReadOnly, Show::kYes);
    return Target{};
  }
  return t;
}

// A fixed-length record is cut to the record length (shorter is error 8); a variable one
// may not pass the largest block.
bool FitRecord(PartState& d, std::span<const uint8_t>* record) {
  if (d.record_length != 0) {
    if (record->size() < d.record_length) {
      SetError(d, FileError::kIllegalRecordSize, Show::kYes);
      return false;
    }
    *record = record->first(d.record_length);
  } else if (record->size() > kMaxVariableRecord) {
    SetError(d, FileError::kIllegalRecordSize, Show::kYes);
    return false;
  }
  return true;
}

// Deletes the record at `p` with its index entries (locks held, inside an operation).
FileError DeleteLocked(FileControl& f, uint16_t data, uint32_t p) {
  PartState& d = f.parts[data];
  FileError e;
  RecordBlock block;
  std::vector<uint8_t> rec;
  e = ReadRecord(f, data, p, &block, &rec);
  std::vector<uint16_t> chain = AttachedIndexes(f, data);
  std::vector<std::array<uint8_t, format::kMaxKey>> keys(chain.size());
  size_t removed = 0;
  for (; e == FileError::kNone && removed < chain.size(); ++removed) {
    ExtractKey(f.parts[chain[removed]], rec, keys[removed].data());
    e = btree::Remove(f, chain[removed], keys[removed].data(), p);
    ForgetPath(f.parts[chain[removed]]);
  }
  if (e != FileError::kNone) {
    for (size_t u = 0; u + 1 < removed; ++u) {
      (void)btree::Insert(f, chain[u], keys[u].data(), p);
      ForgetPath(f.parts[chain[u]]);
    }
  } else {
    if (block.previous != 0) e = WriteLink(f, block.previous, format::kRecNext, block.next);
    else SetDescField32(f, data, format::kDataFirst, block.next);
    if (e == FileError::kNone) {
      if (block.next != 0) e = WriteLink(f, block.next, format::kRecPrevious, block.previous);
      else SetDescField32(f, data, format::kDataLast, block.previous);
    }
    if (e == FileError::kNone) {
      SetDescField32(f, data, format::kDataCount,
                     DescField32(f, data, format::kDataCount) - 1);
      ReleaseRecordLock(f, p);
      e = ReleaseBlock(f, BlockStart(d, p), BlockSize(d, block.length));
      d.current = format::kNone;
      if (d.step == p) d.step = format::kNone;
    }
  }
  return e;
}

}  // namespace

uint32_t InsertRecord(IHandle data, std::span<const uint8_t> record) {
  Target t = BeginChange(data);
  if (!t.file) return 0;
  FileControl& f = *t.file;
  PartState& d = *t.part;
  if (!FitRecord(d, &record)) return 0;
  if (!LockForChange(f, data.part)) return 0;
  uint32_t position = 0;
  FileError e;
  Show show = Show::kNo;
  {
    OperationScope scope(f);
    e = InsertLocked(f, data.part, record, &position, &show);
    if (e == FileError::kNone) e = WriteBackInside(f, data.part);
  }
  SetError(d, e, show);
  UnlockAfterChange(f, data.part);
  return e == FileError::kNone ? position : 0;
}

bool DeleteRecord(IHandle data) {
  Target t = BeginChange(data);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& d = *t.part;
  if (!RequireLockedCurrent(f, d)) return false;
  if (!LockForChange(f, data.part)) return false;
  FileError e;
  {
    OperationScope scope(f);
    e = DeleteLocked(f, data.part, d.current);
    if (e == FileError::kNone) e = WriteBackInside(f, data.part);
  }
  SetError(d, e, Show::kNo);
  UnlockAfterChange(f, data.part);
  return e == FileError::kNone;
}

uint32_t ReplaceRecord(IHandle data, std::span<const uint8_t> record) {
  Target t = BeginChange(data);
  if (!t.file) return 0;
  FileControl& f = *t.file;
  PartState& d = *t.part;
  if (!FitRecord(d, &record)) return 0;
  if (!RequireLockedCurrent(f, d)) return 0;
  if (!LockForChange(f, data.part)) return 0;
  uint32_t position = 0;
  FileError e;
  Show show = Show::kNo;
  {
    OperationScope scope(f);
    e = DeleteLocked(f, data.part, d.current);
    if (e == FileError::kNone) e = InsertLocked(f, data.part, record, &position, &show);
    if (e == FileError::kNone) e = WriteBackInside(f, data.part);
    // Whatever failed, the old record comes back: the whole operation is put back.
    if (e != FileError::kNone && f.pre_images) f.pre_images->MarkFailed();
  }
  SetError(d, e, show);
  UnlockAfterChange(f, data.part);
  return e == FileError::kNone ? position : 0;
}

bool UpdateRecord(IHandle data, std::span<const uint8_t> record) {
  Target t = BeginChange(data);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& d = *t.part;
  if (!RequireLockedCurrent(f, d)) return false;
  RecordBlock block;
  std::vector<uint8_t> stored;
  FileError e = ReadRecord(f, data.part, d.current, &block, &stored);
  if (e == FileError::kNone && d.record_length != 0 && record.size() >= d.record_length)
    record = record.first(d.record_length);
  if (e == FileError::kNone && record.size() != block.length) e = FileError::kRecordSizeChanged;
  std::vector<uint8_t> fresh(record.begin(), record.end());
  int position_in_chain = 0;
  for (uint16_t i = d.first_index; e == FileError::kNone && i != 0xFFFF;
       i = f.parts[i].next_index, ++position_in_chain) {
    uint8_t a[format::kMaxKey], b[format::kMaxKey];
    ExtractKey(f.parts[i], stored, a);
    ExtractKey(f.parts[i], fresh, b);
    if (btree::CompareKeys(f.parts[i], a, b) != 0)
      e = position_in_chain <= 5 ? KeyChangedError(position_in_chain) : FileError::kUnknown;
    if (position_in_chain > f.highest_part) break;
  }
  if (e == FileError::kNone && !fresh.empty()) {
    OperationScope scope(f);
    e = WriteBytes(f, d.current + format::kRecData, fresh.data(), fresh.size());
  }
  SetError(d, e, Show::kNo);
  return e == FileError::kNone;
}

// If the part cannot be locked, the count kept in memory is answered instead.
uint32_t RecordCount(IHandle data) {
  Target t = BeginOperation(data, PartKind::kData);
  if (!t.file) return 0;
  // Held for the read, so that a shared file answers the count as it is now.
  if (LockPart(*t.file, data.part) != FileError::kNone) return DescField32(*t.file, data.part, format::kDataCount);
  const uint32_t count = DescField32(*t.file, data.part, format::kDataCount);
  (void)UnlockPart(*t.file, data.part);
  return count;
}

uint32_t CurrentPosition(IHandle part) {
  Target t = BeginOperation(part, PartKind::kAny);
  if (!t.file) return format::kNone;
  return t.part->current;
}

// Changes the index alone: no data part is touched, and the caller is responsible for what the
// position means.
bool IndexInsert(IHandle index, std::span<const uint8_t> key, uint32_t position) {
  return change_index(index, key, position, btree::Insert);
}

bool IndexDelete(IHandle index, std::span<const uint8_t> key, uint32_t position) {
  return change_index(index, key, position, btree::Remove);
}

// The hold outlasts the call and is filed under the given part. It ends with ReleaseRecord,
// ReleaseAllRecords or the closing of that index.
bool LockRecord(IHandle index, uint32_t position) {
  Target t = BeginOperation(index, PartKind::kAny);
  if (!t.file) return false;
  FileError e = AcquireRecordLock(*t.file, index.part, position);
  SetError(*t.part, e, Show::kNo);
  return e == FileError::kNone;
}

// Ends the lock however often LockRecord was called for the position.
void ReleaseRecord(IHandle index, uint32_t position) {
  Target t = BeginOperation(index, PartKind::kAny);
  if (t.file) ReleaseRecordLock(*t.file, position);
}

void ReleaseAllRecords(IHandle part) {
  Target t = BeginOperation(part, PartKind::kAny);
  if (!t.file) return;
  if (t.part->kind == format::kIndexKind) {
    ReleaseRecordLocksOwnedBy(*t.file, part.part);
    return;
  }
  // For a data part, goes through its attached indexes and drops the locks filed under each.
  for (uint16_t i = t.part->first_index; i != 0xFFFF; i = t.file->parts[i].next_index)
    ReleaseRecordLocksOwnedBy(*t.file, i);
}

// Looks only in this file's own lock table; a lock held by another program does not show here.
bool IsRecordLocked(IHandle data, uint32_t position) {
  Target t = BeginOperation(data, PartKind::kAny);
  return t.file && RecordLockHeld(*t.file, position);
}

}  // namespace zan::pf
