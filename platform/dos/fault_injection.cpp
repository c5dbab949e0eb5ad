// The fault plan of the DOS layer (see fault_injection.h).
#include "platform/dos/fault_injection.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zan::dos {
namespace {
FaultPlan g_plan;
uint64_t g_count = 0;
bool g_failed_once = false;
bool g_locks_unsupported = false;
}  // namespace

void SetLocksUnsupported(bool unsupported) { g_locks_unsupported = unsupported; }
bool LocksUnsupportedForTest() { return g_locks_unsupported; }

void SetFaultPlan(const FaultPlan& plan) {
  g_plan = plan;
  g_count = 0;
  g_failed_once = false;
}

void ClearFaultPlan() { SetFaultPlan(FaultPlan{}); }

bool LoadFaultPlanFromEnvironment() {
  FaultPlan plan;
  if (const char* stop = std::getenv("ZAN_FAULT_STOP_AT")) {
    plan.kind = FaultKind::kStop;
    plan.at_call = std::strtoull(stop, nullptr, 10);
  } else if (const char* fail = std::getenv("ZAN_FAULT_FAIL_AT")) {
    const char* forever = std::getenv("ZAN_FAULT_FOREVER");
    const char* short_write = std::getenv("ZAN_FAULT_SHORT_WRITE");
    plan.kind = forever && std::strcmp(forever, "1") == 0 ? FaultKind::kFailForever
                                                          : FaultKind::kFailOnce;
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
  ++g_count;
  if (short_write) *short_write = false;
  if (g_plan.kind == FaultKind::kNone || g_plan.at_call == 0) return 0;
  switch (g_plan.kind) {
    case FaultKind::kStop:
      if (g_count == g_plan.at_call) {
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
