// The one place where page file operations take and release the header, part and
// record locks.
//
// Every operation brackets its work with LockHeader/UnlockHeader and LockPart/UnlockPart;
// holds are counted in the item's lock record (two counters, at most 255 each). For a
// file with the no-locking flag (opened unshared, or shared read-only) no lock call is
// made. For the others the item's byte is locked on the first hold and unlocked on the
// last release (header: byte 0; part k: 512 + 186k; record: its lock byte).
//
// On the last release of the header and of a part the changed shared fields are written
// back (end of space and free page head, with the free-space index; data part: first,
// last, count, change stamp; index: root and height). On the first hold a file shared
// between program copies reads them again (storage/shared_refresh.h).
#pragma once
#include "storage/page_state.h"

namespace zan::pf {

enum class HoldKind : uint8_t { kFirst, kSecond };

[[nodiscard]] FileError LockHeader(FileControl& f);
[[nodiscard]] FileError UnlockHeader(FileControl& f);
[[nodiscard]] FileError LockPart(FileControl& f, uint16_t part, HoldKind kind = HoldKind::kFirst);
[[nodiscard]] FileError UnlockPart(FileControl& f, uint16_t part,
                                   HoldKind kind = HoldKind::kFirst);
// A data part with every attached index (insert and delete hold them all).
[[nodiscard]] FileError LockDataWithIndexes(FileControl& f, uint16_t data);
[[nodiscard]] FileError UnlockDataWithIndexes(FileControl& f, uint16_t data);

// Writes back the shared fields of a part / the header's allocation fields when they
// changed (also used by flush).
[[nodiscard]] FileError WriteBackPart(FileControl& f, uint16_t part);
[[nodiscard]] FileError WriteBackHeader(FileControl& f);

// Record locks in the file's lock table of 20 entries.
[[nodiscard]] FileError AcquireRecordLock(FileControl& f, uint16_t index_part, uint32_t position);
void ReleaseRecordLock(FileControl& f, uint32_t position);
void ReleaseRecordLocksOwnedBy(FileControl& f, uint16_t index_part);
void ReleaseEveryLock(FileControl& f);
bool RecordLockHeld(const FileControl& f, uint32_t position);

// Shared-access state of the process: whether files opened shared really lock, and
// whether the test for lock support on the first shared open has run.
enum class SharedAccess : uint8_t { kOff, kOn };
void SetSharedAccess(SharedAccess state);
SharedAccess GetSharedAccess();
// The test on the first shared open: lock and unlock byte 0. Only the answer "invalid
// function" (the file system cannot lock) counts as missing: then message 21452 asks
// whether to go on single-user; Yes switches shared access off for good, any other
// answer refuses the open. Later opens are not tested again.
enum class SharedTest : uint8_t { kLocksWork, kSwitchedToSingleUser, kRefused };
SharedTest TestSharedAccess(dos::DosHandle handle);

}  // namespace zan::pf
