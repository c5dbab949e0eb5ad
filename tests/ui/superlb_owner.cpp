/*
 * Plays the owner of a super list box with records held in memory. Its window procedure logs every
 * WM_COMMAND and passes line requests to Answer, which reads the request block from the list,
 * finds the place by key and copies a record into the block. The window reaches its object through
 * a pointer in GWL_USERDATA, set right after creation. The records have to stay sorted by key,
 * because Answer finds them by binary search.
 */
#include "tests/ui/superlb_owner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ui_test {
namespace {

// The low word of lParam is the list's handle and the high word the notification code. The pointer
// is still null for messages sent during CreateWindow, so it is tested before use.
LRESULT owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const WORD code = HIWORD(static_cast<DWORD>(lParam));
    auto* owner = reinterpret_cast<ListOwner*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (owner != nullptr) owner->notes().emplace_back(static_cast<int>(wParam), code);
    if (owner != nullptr && code >= zan::SLN_NEEDNEXT && code <= zan::SLN_NEEDSTART) {
      owner->Answer(static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))), code);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

ListOwner::ListOwner(int records) {
  WNDCLASS wc;
  // The class stays registered after an owner is gone, so later owners find it and skip the
  // registration.
  if (!GetClassInfo(GetProgramInstance(), "SlbTestOwner", &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = GetProgramInstance();
    wc.lpszClassName = "SlbTestOwner";
    RegisterClass(&wc);
  }
  hwnd_ = CreateWindow("SlbTestOwner", "owner", WS_POPUP, 0, 0, 10, 10, 0, 0, GetProgramInstance(), nullptr);
  SetWindowLongPtr(hwnd_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
  for (int i = 1; i <= records; ++i) {
    char line[64];
    // Steps of 3 leave gaps, so R000003 and R000006 exist but R000004 does not. The leading zeros
    // make text order equal number order, which the binary search needs.
    std::snprintf(line, sizeof line, "R%06d Customer number %d", i * 3, i);
    records_.emplace_back(line);
  }
}

ListOwner::~ListOwner() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void ListOwner::Answer(HWND list, WORD code) {
  auto* r = reinterpret_cast<zan::LineRequest*>(SendMessage(list, zan::SLB_GETREQUEST, 0, 0));
  if (r == nullptr) return;
  // Logged before the range check, so a request that no record can answer is counted too.
  requests_.push_back(Request{code, static_cast<int>(r->wanted), static_cast<int>(r->key_line)});
  if (check_request) check_request(*r);
  const std::string key(r->key);
  // Position of the first record whose key is not below the request's key.
  const auto at = std::lower_bound(records_.begin(), records_.end(), key,
                                   [](const std::string& rec, const std::string& k) {
                                     return rec.compare(0, kKeyWidth, k) < 0;
                                   });
  long index = -1;
  if (code == zan::SLN_NEEDNEXT) index = key.empty() ? 0 : (at - records_.begin()) + 1;
  if (code == zan::SLN_NEEDPREVIOUS) index = (at - records_.begin()) - 1;
  if (code == zan::SLN_NEEDSTART) {
    // Counts from the key's record by the distance between the two lines, or straight from the
    // line number when there is no key.
    index = key.empty() ? static_cast<long>(r->wanted) - 1
                        : (at - records_.begin()) + static_cast<long>(r->wanted - r->key_line);
  }
  // Leaving the answer untouched tells the list that there is no such line.
  if (index < 0 || index >= static_cast<long>(records_.size())) return;
  const std::string& text = records_[static_cast<size_t>(index)];
  std::memcpy(r->answer, text.c_str(), text.size() + 1);
}

}  // namespace ui_test
