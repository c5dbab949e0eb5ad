// The per-window state of a control class, kept beside the window rather than in its
// extra bytes, so that classes derived from a standard control own all of those. A
// window's state exists from its first use until the control forgets it (at
// WM_NCDESTROY).
#pragma once
#include <memory>
#include <unordered_map>

#include "platform/win/win_types.h"

namespace zan::win {

template <typename State>
class ControlStateTable {
 public:
  State& Of(HWND hwnd) {
    return Of(hwnd, [](State&) {});
  }
  // As Of, with `on_first_use` preparing a state that is made now.
  template <typename Init>
  State& Of(HWND hwnd, Init&& on_first_use) {
    auto& slot = states_[hwnd];
    if (!slot) {
      slot = std::make_unique<State>();
      on_first_use(*slot);
    }
    return *slot;
  }
  // True once the control has handled a message of the window (and not yet forgotten it).
  bool Has(HWND hwnd) const { return states_.count(hwnd) != 0; }
  void Forget(HWND hwnd) { states_.erase(hwnd); }

 private:
  std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace zan::win
