/*
 * Keeps lock counts in memory for the header, the parts and single records of a file, and turns
 * them into one-byte host locks. A first hold locks the byte and, for the header or a part, then
 * refreshes the fields in memory. The last unlock of the header or a part writes changed fields
 * back before its byte is freed, so the next holder reads current values. With no_locking set the
 * counts are still kept, but no byte is locked and nothing is refreshed; changed fields then wait
 * for a flush. Record locks live in f.lock_table, where a full table is an error.
 */
#include "storage/page_lock.h"

#include <time.h>

#include <algorithm>

#include "foundation/messages.h"
#include "storage/page_io.h"
#include "storage/shared_refresh.h"

namespace zan::pf {
namespace {

// Both values apply to the whole process, not to one file: once locking is switched off here,
// TestSharedAccess answers single user for every later handle.
SharedAccess g_shared = SharedAccess::kOn;
bool g_test_done = false;

// 11 attempts in all, a short pause before each retry (about 50 ms in all).
FileError LockByte(FileControl& f, uint32_t position) {
  for (int attempt = 0; attempt < 11; ++attempt) {
    if (attempt > 0) {
      timespec pause{0, 5'000'000};
      nanosleep(&pause, nullptr);
    }
    if (!dos::Failed(dos::Lock(f.dos, position, 1))) return FileError::kNone;
  }
  return FileError::kLockFailed;
}

void UnlockByte(FileControl& f, uint32_t position) { (void)dos::Unlock(f.dos, position, 1); }

// The last part of a data part with its indexes when they are the parts right after it
// (data, data+1, ..., last) and none of them is held yet (or, for the release, each is
// held once): their lock bytes are then the only lock bytes between the first and the
// last (parts lie 186 bytes apart, records beyond the header), so one range lock
// stands for all of them, taken or refused at once. 0xFFFF otherwise.
uint16_t RunOfParts(const FileControl& f, uint16_t data, uint8_t holds) {
  // Without host locks a range has nothing to stand for, so callers take the part-by-part path,
  // which only counts.
  if (f.no_locking) return 0xFFFF;
  uint32_t mask = 0;  // parts after the data part, by distance
  uint16_t last = data;
  for (uint16_t i = f.parts[data].first_index; i != 0xFFFF; i = f.parts[i].next_index) {
    // The mask has 32 bits, so an index more than 31 parts away cannot be recorded; one before the
    // data part or met twice also rules out a run.
    if (i <= data || i - data > 31 || (mask & (1u << (i - data)))) return 0xFFFF;
    mask |= 1u << (i - data);
    last = std::max(last, i);
  }
  // Bits 1 to last - data must all be set. For data part 1 with indexes 2 and 3 the mask is 2 + 4
  // = 6, and (2 << 2) - 2 = 6. With indexes 2 and 4 the mask is 10 but 14 is needed, so part 3 is
  // a gap. At distance 31 the shift wraps to 0 and the result is still bits 1 to 31.
  if (last == data || mask != ((2u << (last - data)) - 2)) return 0xFFFF;
  for (uint16_t k = data; k <= last; ++k) {
    const LockItem& r = f.parts[k].lock;
    // Second-kind holds rule a run out, since the range path sets and clears only the first
    // counter.
    if (r.first + r.second != holds || r.second != 0) return 0xFFFF;
  }
  return last;
}

FileError LockRange(FileControl& f, uint32_t from, uint32_t to) {
  for (int attempt = 0; attempt < 11; ++attempt) {
    if (attempt > 0) {
      timespec pause{0, 5'000'000};
      nanosleep(&pause, nullptr);
    }
    // Both end bytes are included: parts 1 to 3 have their bytes at 698 and 1070, which makes a
    // range of 373 bytes.
    if (!dos::Failed(dos::Lock(f.dos, from, to - from + 1))) return FileError::kNone;
  }
  return FileError::kLockFailed;
}

FileError Acquire(FileControl& f, LockItem& r, HoldKind kind) {
  uint8_t& counter = kind == HoldKind::kFirst ? r.first : r.second;
  // The counter is one byte; a 256th hold would wrap to 0 and make a held lock look free.
  if (counter == 255) return FileError::kLockTableOverflow;
  ++counter;
  // The two counters share one byte lock, so only the hold that brings their sum to 1 goes to the
  // host. If that fails, the count is taken back and the item is as before.
  if (!f.no_locking && r.first + r.second == 1) {
    FileError e = LockByte(f, r.position);
    if (e != FileError::kNone) {
      --counter;
      return e;
    }
  }
  return FileError::kNone;
}

// Answers true when this was the last hold.
bool Release(FileControl& f, LockItem& r, HoldKind kind, FileError* error) {
  uint8_t& counter = kind == HoldKind::kFirst ? r.first : r.second;
  // Releasing a first-kind hold that does not exist is silently accepted; only the second kind
  // reports it.
  if (counter == 0) {
    if (kind == HoldKind::kSecond) *error = FileError::kNotLocked;
    return false;
  }
  --counter;
  if (r.first + r.second != 0) return false;
  if (!f.no_locking) UnlockByte(f, r.position);
  return true;
}

void OnFirstHeaderHold(FileControl& f) {
  if (!f.no_locking) RefreshHeader(f);
}
void OnFirstPartHold(FileControl& f, uint16_t part) {
  if (!f.no_locking) RefreshPart(f, part);
}

}  // namespace

FileError WriteBackHeader(FileControl& f) {
  if (!f.header_dirty || f.read_only) return FileError::kNone;
  // Eight bytes from offset 2 cover the end of space and the head of the free page list. After a
  // failed write the dirty flag stays set, so a later call tries again.
  FileError e = WriteBytes(f, format::kHdrEndOfSpace, f.header.data() + format::kHdrEndOfSpace, 8);
  if (e == FileError::kNone) f.header_dirty = false;
  return e;
}

FileError WriteBackPart(FileControl& f, uint16_t part) {
  PartState& p = f.parts[part];
  if (!p.dirty || f.read_only) return FileError::kNone;
  uint8_t* d = Descriptor(f, part);
  uint32_t at = format::DescriptorOffset(part);
  FileError e = FileError::kNone;
  if (p.kind == format::kDataKind) {
    // A new stamp tells other copies the part changed; it must differ from the last one
    // even when the clock has not moved on.
    format::Put32(d + format::kDataStamp, NextChangeStamp(format::Get32(d + format::kDataStamp)));
    // 20 bytes, offsets 23 to 42: from the first record through the new stamp, in one write.
    e = WriteBytes(f, at + format::kDataFirst, d + format::kDataFirst,
                   format::kDataStamp + 4 - format::kDataFirst);
  } else if (p.kind == format::kIndexKind) {
    // Six bytes: the root page (4) and the height (2), which change together when the tree grows
    // or shrinks.
    e = WriteBytes(f, at + format::kIdxRoot, d + format::kIdxRoot, 6);
  }
  if (e == FileError::kNone) p.dirty = false;
  return e;
}

FileError LockHeader(FileControl& f) {
  FileError e = Acquire(f, f.header_lock, HoldKind::kFirst);
  if (e == FileError::kNone && f.header_lock.first + f.header_lock.second == 1) OnFirstHeaderHold(f);
  return e;
}

FileError UnlockHeader(FileControl& f) {
  FileError e = FileError::kNone;
  LockItem& r = f.header_lock;
  // Shared files write the fields back before the byte is unlocked; unshared files at
  // the next flush.
  if (!f.no_locking && r.first + r.second == 1) {
    e = WriteBackHeader(f);
    // The free-space index changes only under the header lock and travels with it.
    if (!f.parts.empty() && f.parts[0].open) {
      FileError space = WriteBackPart(f, 0);
      if (e == FileError::kNone) e = space;
    }
  }
  FileError release = FileError::kNone;
  Release(f, r, HoldKind::kFirst, &release);
  // The lock is given up even when a write back failed; that error takes precedence over one from
  // the release.
  return e != FileError::kNone ? e : release;
}

FileError LockPart(FileControl& f, uint16_t part, HoldKind kind) {
  LockItem& r = f.parts[part].lock;
  FileError e = Acquire(f, r, kind);
  if (e == FileError::kNone && r.first + r.second == 1) OnFirstPartHold(f, part);
  return e;
}

FileError UnlockPart(FileControl& f, uint16_t part, HoldKind kind) {
  PartState& p = f.parts[part];
  FileError e = FileError::kNone;
  if (!f.no_locking && p.lock.first + p.lock.second == 1) {
    LeaveIndex(f, part);
    e = WriteBackPart(f, part);
  }
  FileError release = FileError::kNone;
  Release(f, p.lock, kind, &release);
  return e != FileError::kNone ? e : release;
}

FileError LockDataWithIndexes(FileControl& f, uint16_t data) {
  if (const uint16_t last = RunOfParts(f, data, 0); last != 0xFFFF) {
    FileError e = LockRange(f, f.parts[data].lock.position, f.parts[last].lock.position);
    if (e != FileError::kNone) return e;
    for (uint16_t k = data; k <= last; ++k) {
      // The range already covers this byte, so the count is set directly; going through Acquire
      // would lock the byte a second time.
      f.parts[k].lock.first = 1;
      OnFirstPartHold(f, k);
    }
    return FileError::kNone;
  }
  FileError e = LockPart(f, data);
  if (e != FileError::kNone) return e;
  for (uint16_t i = f.parts[data].first_index; i != 0xFFFF; i = f.parts[i].next_index) {
    e = LockPart(f, i);
    if (e != FileError::kNone) {
      // Stops before index i, whose own lock was never taken, so a failure leaves no hold from
      // this call behind.
      for (uint16_t j = f.parts[data].first_index; j != i; j = f.parts[j].next_index)
        (void)UnlockPart(f, j);
      (void)UnlockPart(f, data);
      return e;
    }
  }
  return FileError::kNone;
}

FileError UnlockDataWithIndexes(FileControl& f, uint16_t data) {
  if (const uint16_t last = RunOfParts(f, data, 1); last != 0xFFFF) {
    // As UnlockPart for each, indexes first: the fields are written back before the
    // bytes are unlocked.
    FileError first = FileError::kNone;
    // The extra step at last + 1 stands for the data part: with data 1 and last 3 the order is 2,
    // 3, 1.
    for (uint16_t k = data + 1; k <= last + 1; ++k) {
      const uint16_t part = k <= last ? k : data;
      LeaveIndex(f, part);
      FileError e = WriteBackPart(f, part);
      if (first == FileError::kNone) first = e;
      f.parts[part].lock.first = 0;
    }
    (void)dos::Unlock(f.dos, f.parts[data].lock.position,
                      f.parts[last].lock.position - f.parts[data].lock.position + 1);
    return first;
  }
  FileError first = FileError::kNone;
  for (uint16_t i = f.parts[data].first_index; i != 0xFFFF; i = f.parts[i].next_index) {
    FileError e = UnlockPart(f, i);
    if (first == FileError::kNone) first = e;
  }
  FileError e = UnlockPart(f, data);
  return first != FileError::kNone ? first : e;
}

FileError AcquireRecordLock(FileControl& f, uint16_t index_part, uint32_t position) {
  LockItem* entry = nullptr;
  for (LockItem& r : f.lock_table)
    if (r.position == position) entry = &r;
  if (entry == nullptr) {
    // A position of kNone marks a free slot. The whole table is searched for the record first, so
    // one record never gets two entries.
    for (LockItem& r : f.lock_table)
      if (r.position == format::kNone) {
        entry = &r;
        *entry = LockItem{position, 0, 0, index_part};
        break;
      }
  }
  if (entry == nullptr) return FileError::kLockTableOverflow;
  if (entry->owner == 0xFFFF) entry->owner = index_part;
  FileError e = Acquire(f, *entry, HoldKind::kFirst);
  // A new entry whose lock failed goes back to being a free slot; one that still has holds, as
  // when its counter is full, is kept.
  if (e != FileError::kNone && entry->first + entry->second == 0) *entry = LockItem{};
  return e;
}

// Gives up all holds on the record at once, whatever the counts, and frees its slot.
void ReleaseRecordLock(FileControl& f, uint32_t position) {
  for (LockItem& r : f.lock_table) {
    if (r.position != position) continue;
    if (!f.no_locking && r.first + r.second > 0) UnlockByte(f, r.position);
    r = LockItem{};
  }
}

void ReleaseRecordLocksOwnedBy(FileControl& f, uint16_t index_part) {
  for (LockItem& r : f.lock_table) {
    if (r.position == format::kNone || r.owner != index_part) continue;
    if (!f.no_locking && r.first + r.second > 0) UnlockByte(f, r.position);
    r = LockItem{};
  }
}

// Nothing is written back here: dirty flags stay set, and changed fields remain in memory only.
void ReleaseEveryLock(FileControl& f) {
  for (LockItem& r : f.lock_table) {
    if (r.position == format::kNone) continue;
    if (!f.no_locking && r.first + r.second > 0) UnlockByte(f, r.position);
    r = LockItem{};
  }
  for (PartState& p : f.parts) {
    if (!f.no_locking && p.lock.first + p.lock.second > 0) UnlockByte(f, p.lock.position);
    p.lock.first = p.lock.second = 0;
  }
  if (!f.no_locking && f.header_lock.first + f.header_lock.second > 0) UnlockByte(f, 0);
  f.header_lock.first = f.header_lock.second = 0;
}

bool RecordLockHeld(const FileControl& f, uint32_t position) {
  for (const LockItem& r : f.lock_table)
    if (r.position == position && r.first + r.second > 0) return true;
  return false;
}

void SetSharedAccess(SharedAccess state) {
  g_shared = state;
  // Switching access back on clears the flag, so the next TestSharedAccess probes the host again.
  g_test_done = state == SharedAccess::kOff;
}

SharedAccess GetSharedAccess() { return g_shared; }

SharedTest TestSharedAccess(dos::DosHandle handle) {
  if (g_shared == SharedAccess::kOff) return SharedTest::kSwitchedToSingleUser;
  if (g_test_done) return SharedTest::kLocksWork;
  g_test_done = true;
  dos::DosError e = dos::Lock(handle, 0, 1);
  // Only kInvalidFunction means the host has no locking. Another failure, such as the byte being
  // held elsewhere, still shows that lock calls are understood.
  if (e != dos::DosError::kInvalidFunction) {
    if (!dos::Failed(e)) (void)dos::Unlock(handle, 0, 1);
    return SharedTest::kLocksWork;
  }
  if (ShowMessage(Msg(21452)) == IDYES) {
    g_shared = SharedAccess::kOff;
    return SharedTest::kSwitchedToSingleUser;
  }
  return SharedTest::kRefused;
}

}  // namespace zan::pf
