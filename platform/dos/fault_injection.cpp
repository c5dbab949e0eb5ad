// The fault plan of the DOS layer (see fault_injection.h).
#include "platform/dos/fault_injection.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zan::dos {
namespace {
// Counts the mutating calls of the DOS layer and carries out the installed plan when the chosen
// number comes up. Under a power-cut plan the keep functions record what each change replaces in
// g_kept, a sync removes the records of its file, and the cut undoes the rest before killing the
// process. Callers must therefore count first, then keep, then change the file. All state is
// global and has no mutex.
FaultPlan g_plan;
uint64_t g_count = 0;
bool g_failed_once = false;
bool g_locks_unsupported = false;

// What one write or truncation replaced, kept until the file is synced.
struct KeptBytes {
  // Device and inode decide whether a file is still the same one; the path serves only to open it
  // again.
  dev_t device = 0;
  ino_t inode = 0;
  std::string host_path;
  uint64_t offset = 0;
  std::vector<char> bytes;  // the bytes that stood at offset (fewer past the end)
  uint64_t size = 0;        // the file's size before
};
std::vector<KeptBytes> g_kept;

// Call numbers start at 1, so at_call 0 means that no cut is planned.
bool power_cut_planned() { return g_plan.kind == FaultKind::kPowerCut && g_plan.at_call != 0; }

// Finds the path through /proc, since a descriptor does not carry its name. When this fails, the
// change is not recorded.
bool identify(int fd, KeptBytes* kept) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  kept->device = st.st_dev;
  kept->inode = st.st_ino;
  kept->size = static_cast<uint64_t>(st.st_size);
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  // readlink adds no terminator, so the length has to come from n.
  kept->host_path.assign(path, static_cast<size_t>(n));
  return true;
}

// The power cut: every kept write undone, latest first, through a descriptor of its own
// (the program's may be closed by now); a file since replaced under its name is left.
void drop_unsynced_writes() {
  // The order matters when changes overlap: if A became B and then C, the records hold A and B,
  // and going backwards puts back B and then A.
  for (auto it = g_kept.rbegin(); it != g_kept.rend(); ++it) {
    const int fd = open(it->host_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_dev == it->device && st.st_ino == it->inode) {
      // Restoring the size afterwards cuts off what an append added. For a file cut from 100 bytes
      // to 40, writing the 60 kept bytes at 40 already brings back the length.
      if (!it->bytes.empty())
        (void)!pwrite(fd, it->bytes.data(), it->bytes.size(), static_cast<off_t>(it->offset));
      (void)!ftruncate(fd, static_cast<off_t>(it->size));
    }
    close(fd);
  }
  g_kept.clear();
}

}  // namespace

void KeepBytesBeforeWrite(int fd, uint64_t offset, size_t count) {
  if (!power_cut_planned()) return;
  KeptBytes kept;
  if (!identify(fd, &kept)) return;
  kept.offset = offset;
  if (offset < kept.size) {
    // Only bytes that exist can be kept: a write of 20 at offset 90 of a 100-byte file keeps 10,
    // and one past the end keeps just the size.
    kept.bytes.resize(static_cast<size_t>(std::min<uint64_t>(count, kept.size - offset)));
    const ssize_t n = pread(fd, kept.bytes.data(), kept.bytes.size(), static_cast<off_t>(offset));
    kept.bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  g_kept.push_back(std::move(kept));
}

void KeepBytesBeforeTruncate(int fd, uint64_t size) {
  if (!power_cut_planned()) return;
  KeptBytes kept;
  if (!identify(fd, &kept)) return;
  kept.offset = size;
  // A truncation that extends the file keeps no bytes; the recorded size is enough to undo it.
  kept.bytes.resize(size < kept.size ? static_cast<size_t>(kept.size - size) : 0);
  const ssize_t n = pread(fd, kept.bytes.data(), kept.bytes.size(), static_cast<off_t>(size));
  kept.bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  g_kept.push_back(std::move(kept));
}

void ForgetKeptBytes(int fd) {
  if (g_kept.empty()) return;
  struct stat st;
  if (fstat(fd, &st) != 0) return;
  // Matches by file and not by descriptor, because a sync covers what was written through other
  // handles as well.
  std::erase_if(g_kept, [&st](const KeptBytes& k) { return k.device == st.st_dev && k.inode == st.st_ino; });
}

// Not part of the plan: SetFaultPlan and ClearFaultPlan leave it as it is.
void SetLocksUnsupported(bool unsupported) { g_locks_unsupported = unsupported; }
bool LocksUnsupportedForTest() { return g_locks_unsupported; }

// Dropping the kept bytes makes all earlier writes count as durable under the new plan.
void SetFaultPlan(const FaultPlan& plan) {
  g_plan = plan;
  g_kept.clear();
  g_count = 0;
  g_failed_once = false;
}

void ClearFaultPlan() { SetFaultPlan(FaultPlan{}); }

// The first variable found wins: stop, then power cut, then fail. Text that is not a number reads
// as 0, which gives a plan that never strikes although the answer is true.
bool LoadFaultPlanFromEnvironment() {
  FaultPlan plan;
  if (const char* stop = std::getenv("ZAN_FAULT_STOP_AT")) {
    plan.kind = FaultKind::kStop;
    plan.at_call = std::strtoull(stop, nullptr, 10);
  } else if (const char* cut = std::getenv("ZAN_FAULT_POWER_CUT_AT")) {
    plan.kind = FaultKind::kPowerCut;
    plan.at_call = std::strtoull(cut, nullptr, 10);
  } else if (const char* fail = std::getenv("ZAN_FAULT_FAIL_AT")) {
    const char* forever = std::getenv("ZAN_FAULT_FOREVER");
    const char* short_write = std::getenv("ZAN_FAULT_SHORT_WRITE");
    plan.kind = forever && std::strcmp(forever, "1") == 0 ? FaultKind::kFailForever
                                                          : FaultKind::kFailOnce;
    // A short write overrides ZAN_FAULT_FOREVER and, below, any ZAN_FAULT_ERRNO.
    if (short_write && std::strcmp(short_write, "1") == 0) plan.kind = FaultKind::kShortWrite;
    plan.at_call = std::strtoull(fail, nullptr, 10);
    const char* name = std::getenv("ZAN_FAULT_ERRNO");
    plan.host_error = (name && std::strcmp(name, "ENOSPC") == 0) || plan.kind == FaultKind::kShortWrite
                          ? ENOSPC
                          : EIO;
  } else {
    return false;
  }
  SetFaultPlan(plan);
  return true;
}

uint64_t MutatingCallCount() { return g_count; }

int CountMutatingCall(bool* short_write) {
  // Counts without a plan too, so an undisturbed run shows how many calls there are to choose
  // from.
  ++g_count;
  if (short_write) *short_write = false;
  if (g_plan.kind == FaultKind::kNone || g_plan.at_call == 0) return 0;
  switch (g_plan.kind) {
    case FaultKind::kPowerCut:
    case FaultKind::kStop:
      if (g_count == g_plan.at_call) {
        // Must come before the kill, after which nothing more runs.
        if (g_plan.kind == FaultKind::kPowerCut) drop_unsynced_writes();
        // A crash: nothing more is written, no handler or cleanup runs.
        kill(getpid(), SIGKILL);
        _exit(137);
      }
      return 0;
    case FaultKind::kFailOnce:
      if (g_count == g_plan.at_call && !g_failed_once) {
        g_failed_once = true;
        return g_plan.host_error;
      }
      return 0;
    case FaultKind::kFailForever:
      return g_count >= g_plan.at_call ? g_plan.host_error : 0;
    case FaultKind::kShortWrite:
      if (g_count != g_plan.at_call) return 0;
      if (short_write) *short_write = true;
      return ENOSPC;
    case FaultKind::kNone:
      break;
  }
  return 0;
}

}  // namespace zan::dos
