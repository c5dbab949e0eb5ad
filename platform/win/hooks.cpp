// The WH_MSGFILTER chain. The newest filter is called first; each passes a call on with
// DefHookProc and the previous head it was given. When a filter is taken out, callers
// still holding it as their "next" are moved on to its successor on their next call.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/win/hooks.h"

namespace {

struct HookChain {
  std::vector<HOOKPROC> chain;              // oldest first; the head is the back
  std::map<HOOKPROC, HOOKPROC> successor;   // of every filter ever installed
};

HookChain& filters() {
  static auto* c = new HookChain();
  return *c;
}

bool in_chain(HOOKPROC p) {
  auto& c = filters().chain;
  return std::find(c.begin(), c.end(), p) != c.end();
}

}  // namespace

HOOKPROC SetWindowsHook(int hook_id, HOOKPROC proc) {
  if (hook_id != WH_MSGFILTER || !proc) return nullptr;
  HookChain& h = filters();
  HOOKPROC previous = h.chain.empty() ? nullptr : h.chain.back();
  h.chain.push_back(proc);
  h.successor[proc] = previous;
  return previous;
}

BOOL UnhookWindowsHook(int hook_id, HOOKPROC proc) {
  if (hook_id != WH_MSGFILTER) return FALSE;
  HookChain& h = filters();
  auto it = std::find(h.chain.begin(), h.chain.end(), proc);
  if (it == h.chain.end()) return FALSE;
  h.chain.erase(it);
  return TRUE;
}

LRESULT DefHookProc(int code, WPARAM wParam, MSG* msg, HOOKPROC* next) {
  if (!next) return 0;
  HookChain& h = filters();
  HOOKPROC n = *next;
  while (n && !in_chain(n)) {
    auto s = h.successor.find(n);
    n = s == h.successor.end() ? nullptr : s->second;
  }
  *next = n;
  return n ? n(code, wParam, msg) : 0;
}

BOOL CallMsgFilter(MSG* msg, int code) {
  HookChain& h = filters();
  if (h.chain.empty() || !msg) return FALSE;
  return h.chain.back()(code, 0, msg) ? TRUE : FALSE;
}
