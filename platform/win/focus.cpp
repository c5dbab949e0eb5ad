// Activation and the keyboard focus.
//
// Order of a focus change (the modules depend on it):
//   1. GetFocus() already answers the window gaining the focus;
//   2. WM_KILLFOCUS to the window losing it, wParam = the window gaining it (0 for none);
//   3. WM_KILLFOCUS to each dialog around the losing window that the focus leaves
//      altogether (innermost first), with the same wParam;
//   4. WM_SETFOCUS to the window gaining it, wParam = the window that lost it,
//      unless a handler of steps 2-3 moved the focus meanwhile (also when it came back:
//      the window was told then).
// Focusing a window of an inactive top-level window first activates that top-level
// window: WM_NCACTIVATE/WM_ACTIVATE(WA_INACTIVE) to the old one, then WM_NCACTIVATE/
// WM_ACTIVATE(WA_ACTIVE) to the new one, which is raised above the others (its owned
// windows stay above it). An activated window that did not place the focus inside itself
// gets the focus, unless the activation is SetFocus's own: then the focus goes straight
// from the old window to the one SetFocus names.
#include <algorithm>
#include <utility>

#include "platform/win/dialog_state.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

struct FocusState {
  HWND focus = 0;
  HWND active = 0;
  HWND being_set = 0;  // SetFocus activates this window's top-level window first
  unsigned moves = 0;  // focus changes so far, to tell one made by a WM_KILLFOCUS handler
};

FocusState& state() {
  static FocusState s;
  return s;
}

bool is_inside(HWND outer, HWND hwnd) { return hwnd && (hwnd == outer || IsChild(outer, hwnd)); }

void raise_top_level(HWND hwnd) {
  Window& desktop = DesktopRecord();
  auto& z = desktop.children;
  auto it = std::find(z.begin(), z.end(), hwnd);
  if (it == z.end()) return;
  z.erase(it);
  z.insert(z.begin(), hwnd);
  // Owned windows stay above their owner, in their present order.
  std::vector<HWND> owned;
  for (HWND t : z) {
    Window* w = FindWindowRecord(t);
    if (w && w->owner == hwnd) owned.push_back(t);
  }
  for (auto o = owned.rbegin(); o != owned.rend(); ++o) raise_top_level(*o);
  if (Window* w = FindWindowRecord(hwnd); w && (w->style & WS_VISIBLE)) MarkFrameChanged(hwnd);
}

// Child windows with a caption show it active while the focus is inside them.
void repaint_child_captions(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  while (w && w->hwnd != kDesktopWindow && !IsTopLevel(*w)) {
    if ((w->style & WS_CAPTION) == WS_CAPTION) InvalidateNonClient(*w);
    w = FindWindowRecord(w->parent);
  }
}

void send_kill_focus(HWND losing, HWND gaining) {
  if (!IsWindow(losing)) return;
  SendMessage(losing, WM_KILLFOCUS, gaining, 0);
  // Dialogs the focus leaves altogether hear of it too.
  Window* w = FindWindowRecord(losing);
  HWND cur = w ? w->parent : 0;
  while (cur && cur != kDesktopWindow) {
    Window* c = FindWindowRecord(cur);
    if (!c) break;
    if (c->dialog && !is_inside(cur, gaining)) SendMessage(cur, WM_KILLFOCUS, gaining, 0);
    if (!(c = FindWindowRecord(cur)) || IsTopLevel(*c)) break;
    cur = c->parent;
  }
}

HWND activate(HWND hwnd) {
  FocusState& s = state();
  HWND old = s.active;
  if (old == hwnd) return old;
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, static_cast<WORD>(IsIconic(old))));
  }
  if (hwnd && !IsWindow(hwnd)) hwnd = 0;
  s.active = hwnd;
  if (!hwnd) {
    if (s.focus) SetFocus(0);
    return old;
  }
  raise_top_level(hwnd);
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(IsWindow(old) ? old : 0, static_cast<WORD>(IsIconic(hwnd))));
  if (s.active == hwnd && IsWindow(hwnd) && !is_inside(hwnd, s.focus) && !is_inside(hwnd, s.being_set))
    SetFocus(hwnd);
  return IsWindow(old) ? old : 0;
}

}  // namespace

HWND FocusBeingSet() { return state().being_set; }

void ForgetWindowFocus(HWND destroyed) {
  FocusState& s = state();
  if (s.focus == destroyed) s.focus = 0;
  if (s.active == destroyed) s.active = 0;
}

void ActivateAfterHide(HWND hidden) {
  Window* w = FindWindowRecord(hidden);
  HWND next = 0;
  auto usable = [hidden](HWND h) {
    Window* c = FindWindowRecord(h);
    return c && h != hidden && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && !c->iconic;
  };
  if (w && w->owner && usable(w->owner)) next = w->owner;
  if (!next) {
    for (HWND t : DesktopRecord().children)
      if (usable(t)) {
        next = t;
        break;
      }
  }
  if (next) {
    activate(next);
  } else {
    activate(0);
  }
}

}  // namespace zan::win

using namespace zan::win;

HWND SetFocus(HWND hwnd) {
  FocusState& s = state();
  HWND old = s.focus;
  if (hwnd == 0) {
    if (old) {
      s.focus = 0;
      ++s.moves;
      repaint_child_captions(old);
      send_kill_focus(old, 0);
    }
    return old;
  }
  if (!IsWindow(hwnd)) return 0;
  if (hwnd == old) return old;
  HWND top = TopLevelOf(hwnd);
  if (top != s.active) {
    HWND outer = std::exchange(s.being_set, hwnd);
    activate(top);
    s.being_set = outer;
    if (!IsWindow(hwnd) || s.active != top) return 0;
    old = s.focus;
    if (hwnd == old) return old;
  }
  s.focus = hwnd;
  const unsigned move = ++s.moves;
  repaint_child_captions(old);
  repaint_child_captions(hwnd);
  if (old) send_kill_focus(old, hwnd);
  if (s.moves != move || !IsWindow(hwnd)) return IsWindow(old) ? old : 0;
  SendMessage(hwnd, WM_SETFOCUS, IsWindow(old) ? old : 0, 0);
  return IsWindow(old) ? old : 0;
}

HWND GetFocus() { return state().focus; }

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (!top) return 0;
    hwnd = top;
  }
  return activate(hwnd);
}

HWND GetActiveWindow() { return state().active; }
