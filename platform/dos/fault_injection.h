// A seam of the DOS layer that can fail on purpose.
//
// Every mutating call (write, truncate, create, delete, rename, make/remove directory,
// commit with its sync) is counted, from 1, in one process-wide counter. A plan can
//   - fail call N with an I/O error (EIO -> kWriteFault, ENOSPC -> kDiskFull), once or
//     for good (call N and every mutating call after it), without doing the call;
//   - stop the process at call N before the call is done, as a crash would (SIGKILL, so
//     no cleanup runs and nothing more reaches the file);
//   - cut the power at call N: every write not yet forced to the disk by a commit that
//     syncs (CommitToDisk=Yes) is dropped, then the process stops as above. While such a
//     plan is in force, each write and truncation first keeps the bytes and size it
//     replaces, and a syncing commit of a file forgets that file's kept bytes; the cut
//     puts them back, latest first. Directory changes (create, delete, rename) count as
//     durable at once: the cut drops data, never a name.
//   - make call N a short write: a write reaches the file with only the first half of
//     its bytes and then fails as the disk being full (ENOSPC); any other call N simply
//     fails with ENOSPC.
// Child processes take a plan from the environment: ZAN_FAULT_STOP_AT=N,
// ZAN_FAULT_POWER_CUT_AT=N, ZAN_FAULT_FAIL_AT=N, ZAN_FAULT_ERRNO=EIO|ENOSPC,
// ZAN_FAULT_FOREVER=1, ZAN_FAULT_SHORT_WRITE=1 (with ZAN_FAULT_FAIL_AT).
#pragma once
#include <cstddef>
#include <cstdint>

namespace zan::dos {

enum class FaultKind : uint8_t { kNone, kFailOnce, kFailForever, kStop, kPowerCut, kShortWrite };

struct FaultPlan {
  FaultKind kind = FaultKind::kNone;
  uint64_t at_call = 0;  // 1-based number of the mutating call
  int host_error = 0;    // EIO or ENOSPC for the fail kinds
};

// Installs `plan` and restarts the count at 0.
void SetFaultPlan(const FaultPlan& plan);
void ClearFaultPlan();
// Reads a plan from the environment (see above); answers whether one was found.
bool LoadFaultPlanFromEnvironment();
// Mutating calls counted since the last plan was set (or the process began).
uint64_t MutatingCallCount();

// Makes every byte-range lock and unlock answer "invalid function", as on a file system
// that cannot lock (sharing between opens is then not enforced either).
void SetLocksUnsupported(bool unsupported);
bool LocksUnsupportedForTest();

// Used by the DOS layer: counts one mutating call and answers 0 to go on or the host
// error to fail it with; stops the process when the plan says so. A write passes
// `short_write`: set true when it is to write the first half of its bytes before it
// fails.
int CountMutatingCall(bool* short_write = nullptr);
// Used by the DOS layer under a power-cut plan (no-ops otherwise): before a write of
// `count` bytes at `offset` or a truncation to `size` of host descriptor `fd`, and after
// a commit that forced `fd` to the disk.
void KeepBytesBeforeWrite(int fd, uint64_t offset, size_t count);
void KeepBytesBeforeTruncate(int fd, uint64_t size);
void ForgetKeptBytes(int fd);

}  // namespace zan::dos
