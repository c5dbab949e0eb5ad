// Keyed reads through an index and the step operations over a data part's chain.
#include <cstring>

#include "storage/btree.h"
#include "storage/page_access.h"
#include "storage/page_lock.h"

namespace zan::pf {
namespace {

// Locks (with the lock flag) and reads the record of the index's current entry into
// the caller's buffer; makes it the data part's current record.
bool TakeRecord(FileControl& f, uint16_t index, uint32_t position, LockFlag lock,
                std::span<uint8_t> buffer, uint16_t* length) {
  PartState& x = f.parts[index];
  PartState* data = x.data_part != 0xFFFF ? &f.parts[x.data_part] : nullptr;
  // The lock is taken before the read, so that the record cannot change between being read and
  // being locked.
  if (lock == LockFlag::kLock) {
    FileError e = AcquireRecordLock(f, index, position);
    if (e != FileError::kNone) {
      SetError(x, e, Show::kNo);
      if (data) data->current = format::kNone;
      return false;
    }
  }
  if (data == nullptr) {
    if (length) *length = 0;
    return true;
  }
  RecordBlock block;
  std::vector<uint8_t> record;
  FileError e = ReadRecord(f, x.data_part, position, &block, &record);
  if (e != FileError::kNone) {
    SetError(x, e, Show::kNo);
    data->current = format::kNone;
    return false;
  }
  CopyOut(record, buffer, length);
  data->current = position;
  return true;
}

// Makes the entry the path points at the index's current entry.
FileError SaveCurrent(FileControl& f, uint16_t index, const btree::Path& path) {
  PartState& x = f.parts[index];
  uint32_t position;
  FileError e = btree::EntryAt(f, index, path, x.saved_key.data(), &position);
  if (e != FileError::kNone) return e;
  // The path leads straight to the neighbouring entries. The key and record position are kept as
  // well, so that Step can find the place again when the path is empty.
  x.path = path;
  x.saved_valid = true;
  x.saved_position = position;
  x.current = position;
  return FileError::kNone;
}

// Unlocks the part whatever the outcome so far, so in Step and GetByKey every path after a
// successful LockPart ends here. The result is true only if both the operation and the unlocking
// succeeded.
bool Finish(FileControl& f, uint16_t index, FileError e) {
  SetError(f.parts[index], e, Show::kNo);
  FileError u = UnlockPart(f, index);
  SetError(f.parts[index], u, Show::kNo);
  return e == FileError::kNone && u == FileError::kNone;
}

enum class Direction : bool { kNext, kPrevious };

bool Step(IHandle index, Direction direction, LockFlag lock, std::span<uint8_t> buffer,
          uint16_t* length) {
  Target t = BeginOperation(index, PartKind::kIndex);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& x = *t.part;
  ReleaseRecordLocksOwnedBy(f, index.part);
  FileError e = LockPart(f, index.part);
  if (e != FileError::kNone) {
    SetError(x, e, Show::kNo);
    return false;
  }
  // The search moves a copy, so at either end of the index the saved position stays. After GetNext
  // has failed on the last entry, GetPrevious gives the entry before it, not the last one again.
  btree::Path path = x.path;
  bool found = false;
  bool next = direction == Direction::kNext;
  // With entries 10, 20 and 30, 20 saved and no path, next searches for the gap above 20 and gives
  // 30, while previous stops in the gap before 20 and gives 10. If 20 has been deleted, both
  // searches end between 10 and 30 and the results are the same. Without a saved entry, next
  // begins at the first entry and previous at the last.
  if (!path.empty()) {
    e = next ? btree::Successor(f, index.part, &path, &found)
             : btree::Predecessor(f, index.part, &path, &found);
  } else if (x.saved_valid) {
    // Re-find the saved entry: the next is the first entry after it (the one the
    // search stopped at when the entry itself is gone); the previous the last before.
    e = btree::Search(f, index.part, x.saved_key.data(), x.saved_position,
                      next ? btree::Target::kEntryAbove : btree::Target::kEntryAtLeast, &path);
    if (e == FileError::kNone)
      e = next ? btree::NextFromGap(f, index.part, &path, &found)
               : btree::PreviousFromGap(f, index.part, &path, &found);
  } else {
    e = next ? btree::LeftmostGap(f, index.part, &path) : btree::RightmostGap(f, index.part, &path);
    if (e == FileError::kNone)
      e = next ? btree::NextFromGap(f, index.part, &path, &found)
               : btree::PreviousFromGap(f, index.part, &path, &found);
  }
  if (e == FileError::kNone && found) e = SaveCurrent(f, index.part, path);
  // Finish stands on the left of && here and below because it must run to unlock the part, even
  // when the result is already known to be false.
  if (e != FileError::kNone || !found) return Finish(f, index.part, e) && false;
  bool ok = TakeRecord(f, index.part, x.current, lock, buffer, length);
  return Finish(f, index.part, FileError::kNone) && ok;
}

}  // namespace

bool GetByKey(IHandle index, std::span<const uint8_t> key, GetMode mode, LockFlag lock,
              std::span<uint8_t> buffer, uint16_t* length) {
  Target t = BeginOperation(index, PartKind::kIndex);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& x = *t.part;
  ReleaseRecordLocksOwnedBy(f, index.part);
  // A key shorter than the key length of the index is filled up with zero bytes and a longer one
  // is cut: 2 bytes given for a 4-byte key leave the last two zero.
  std::array<uint8_t, format::kMaxKey> k{};
  std::memcpy(k.data(), key.data(), std::min<size_t>(key.size(), x.key_length));
  FileError e = LockPart(f, index.part);
  if (e != FileError::kNone) {
    SetError(x, e, Show::kNo);
    return false;
  }
  btree::Path path;
  bool found = false;
  // With keys 10, 20, 20, 30 and 20 wanted, kGreater gives 30 and the other modes give the first
  // 20. With 15 wanted the search also arrives at 20; kEqual then compares the key it found and
  // reports nothing.
  e = btree::Search(f, index.part, k.data(), format::kNone,
                    mode == GetMode::kGreater ? btree::Target::kKeyAbove : btree::Target::kKeyAtLeast,
                    &path);
  if (e == FileError::kNone) e = btree::NextFromGap(f, index.part, &path, &found);
  if (e == FileError::kNone && found) {
    uint8_t entry_key[format::kMaxKey];
    uint32_t q;
    e = btree::EntryAt(f, index.part, path, entry_key, &q);
    if (e == FileError::kNone && mode == GetMode::kEqual &&
        btree::CompareKeys(x, entry_key, k.data()) != 0)
      found = false;
  }
  if (e == FileError::kNone && found) e = SaveCurrent(f, index.part, path);
  // Unlike in Step, a miss here gives up the old place, so a GetNext afterwards starts at the
  // first entry and a GetPrevious at the last.
  if (e != FileError::kNone || !found) {
    // Nothing found: the index keeps no position.
    x.path.clear();
    x.saved_valid = false;
    x.current = format::kNone;
    return Finish(f, index.part, e) && false;
  }
  bool ok = TakeRecord(f, index.part, x.current, lock, buffer, length);
  return Finish(f, index.part, FileError::kNone) && ok;
}

bool GetNext(IHandle index, LockFlag lock, std::span<uint8_t> buffer, uint16_t* length) {
  return Step(index, Direction::kNext, lock, buffer, length);
}

bool GetPrevious(IHandle index, LockFlag lock, std::span<uint8_t> buffer, uint16_t* length) {
  return Step(index, Direction::kPrevious, lock, buffer, length);
}

// For an index only its own position is cleared; for a data part, that of every index attached to
// it, following next_index until 0xFFFF. Each index reset this way also releases the record locks
// it owns.
void ResetPosition(IHandle part) {
  Target t = BeginOperation(part, PartKind::kAny);
  if (!t.file) return;
  FileControl& f = *t.file;
  auto reset = [&](uint16_t i) {
    PartState& x = f.parts[i];
    x.path.clear();
    x.saved_valid = false;
    x.current = format::kNone;
    ReleaseRecordLocksOwnedBy(f, i);
  };
  if (t.part->kind == format::kIndexKind) {
    reset(part.part);
    return;
  }
  for (uint16_t i = t.part->first_index; i != 0xFFFF; i = f.parts[i].next_index) reset(i);
}

namespace {

enum class StepKind : uint8_t { kFirst, kLast, kNext, kPrevious };

bool StepChain(IHandle data, StepKind kind, std::span<uint8_t> buffer, uint16_t* length) {
  Target t = BeginOperation(data, PartKind::kData);
  if (!t.file) return false;
  FileControl& f = *t.file;
  PartState& d = *t.part;
  // Stepping relies on links kept from the record read last, and these stay true only while the
  // chain does not change.
  if (!f.read_only) {
    SetError(d, FileError::kStepNeedsReadOnly, Show::kYes);
    return false;
  }
  FileError e = LockPart(f, data.part);
  if (e != FileError::kNone) {
    SetError(d, e, Show::kNo);
    return false;
  }
  uint32_t first = DescField32(f, data.part, format::kDataFirst);
  uint32_t last = DescField32(f, data.part, format::kDataLast);
  // A chain of records A and B gives A, then B, then false with the step position at 0. The next
  // StepNext starts anew and gives A again; StepPrevious in its place would give B.
  bool from_end = d.step == 0 || d.step == format::kNone;
  uint32_t position = 0;
  switch (kind) {
    case StepKind::kFirst: position = first; break;
    case StepKind::kLast: position = last; break;
    case StepKind::kNext:
    case StepKind::kPrevious:
      if (from_end) {
        position = kind == StepKind::kNext ? first : last;
      } else {
        // The links of the record at the step position were read with it.
        position = kind == StepKind::kNext ? d.step_next : d.step_previous;
      }
      break;
  }
  std::vector<uint8_t> record;
  RecordBlock block;
  if (e == FileError::kNone && position != 0)
    e = ReadRecord(f, data.part, position, &block, &record, OnHostFailure::kReport);
  // A failed read, even one the host reports, comes back as kIoError instead of ending the
  // program. The step position has not moved yet, so the same step can be tried again.
  if (e != FileError::kNone) {
    SetError(d, FileError::kIoError, Show::kNo);
    (void)UnlockPart(f, data.part);
    return false;
  }
  d.step = position;
  d.step_next = block.next;
  d.step_previous = block.previous;
  FileError u = UnlockPart(f, data.part);
  SetError(d, u, Show::kNo);
  if (position == 0) return false;
  CopyOut(record, buffer, length);
  return u == FileError::kNone;
}

}  // namespace

bool StepFirst(IHandle data, std::span<uint8_t> buffer, uint16_t* length) {
  return StepChain(data, StepKind::kFirst, buffer, length);
}
bool StepLast(IHandle data, std::span<uint8_t> buffer, uint16_t* length) {
  return StepChain(data, StepKind::kLast, buffer, length);
}
bool StepNext(IHandle data, std::span<uint8_t> buffer, uint16_t* length) {
  return StepChain(data, StepKind::kNext, buffer, length);
}
bool StepPrevious(IHandle data, std::span<uint8_t> buffer, uint16_t* length) {
  return StepChain(data, StepKind::kPrevious, buffer, length);
}

}  // namespace zan::pf
