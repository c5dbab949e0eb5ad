// The menu loop's keyboard and mouse handling.
#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/win/menu_loop_state.h"
#include "platform/win/window.h"

namespace zan::menus {
namespace {

void MoveOnBar(int dir) {
  Loop& l = loop();
  MenuObject* bar = LevelMenu(l.levels[0]);
  if (!bar) return;
  const bool was_open = l.levels.size() > 1;
  CloseAbove(0);
  Highlight(0, StepItem(*bar, l.levels[0].highlighted, dir));
  if (was_open) OpenHighlighted(0, true);
}

// The popup of level k+1 was opened from item `index` of level k.
bool IsOpenFrom(size_t k, int index) { return loop().levels.size() > k + 1 && loop().levels[k].highlighted == index; }

// The items of level k whose mnemonic is `ch` (lower case).
std::vector<int> MnemonicMatches(size_t k, char ch) {
  std::vector<int> matches;
  MenuObject* menu = LevelMenu(loop().levels[k]);
  if (!menu) return matches;
  for (size_t i = 0; i < menu->items.size(); ++i)
    if (!(menu->items[i].flags & MF_SEPARATOR) && MnemonicOf(menu->items[i].text) == ch)
      matches.push_back(static_cast<int>(i));
  return matches;
}

}  // namespace

void OnMnemonic(char ch, MnemonicScope scope) {
  Loop& l = loop();
  if (l.levels.empty()) return;
  ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  size_t k = l.levels.size() - 1;
  std::vector<int> matches = MnemonicMatches(k, ch);
  // With Alt held, a letter no item of the open popup has names a bar item instead.
  if (matches.empty() && scope == MnemonicScope::PopupThenBar && l.bar_mode && k > 0) {
    matches = MnemonicMatches(0, ch);
    if (!matches.empty()) {
      k = 0;
      CloseAbove(0);
    }
  }
  if (matches.empty()) {
    MessageBeep(0);
    return;
  }
  if (matches.size() > 1) {  // several items share the letter: the letter steps through them
    auto next = std::upper_bound(matches.begin(), matches.end(), l.levels[k].highlighted);
    Highlight(k, next == matches.end() ? matches.front() : *next);
    return;
  }
  Highlight(k, matches.front());
  Activate(k, matches.front(), true);
}

void OnKeyDown(WPARAM vk, bool alt) {
  Loop& l = loop();
  if (vk != VK_MENU) l.alt_down = false;  // Alt closes the menu only when pressed alone
  if (l.levels.empty()) {
    l.done = true;
    return;
  }
  const size_t k = l.levels.size() - 1;
  Level& top = l.levels[k];
  MenuObject* menu = LevelMenu(top);
  if (!menu) {
    l.done = true;
    return;
  }
  const bool on_bar = IsBarLevel(k);
  switch (vk) {
    case VK_ESCAPE:
      if (k == 0) l.done = true;
      else CloseAbove(k - 1);
      return;
    case VK_F10:  // closes on its release, as it opens
      return;
    case VK_MENU:
      l.alt_down = true;
      return;
    case VK_LEFT:
      if (on_bar) MoveOnBar(-1);
      else if (k >= 2 || (k == 1 && !l.bar_mode)) CloseAbove(k - 1);
      else if (l.bar_mode) MoveOnBar(-1);
      return;
    case VK_RIGHT:
      if (on_bar) MoveOnBar(1);
      else if (!OpenHighlighted(k, true) && l.bar_mode) MoveOnBar(1);
      return;
    case VK_UP:
    case VK_DOWN:
      if (on_bar) OpenHighlighted(0, true);
      else Highlight(k, StepItem(*menu, top.highlighted, vk == VK_UP ? -1 : 1));
      return;
    case VK_HOME:
    case VK_END:
      if (!on_bar) Highlight(k, StepItem(*menu, -1, vk == VK_HOME ? 1 : -1));
      return;
    case VK_RETURN:
      Activate(k, top.highlighted, true);
      return;
    default:
      if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        OnMnemonic(static_cast<char>(vk), alt ? MnemonicScope::PopupThenBar : MnemonicScope::Popup);
      return;
  }
}

void OnMouse(MouseAction action, POINT p) {
  Loop& l = loop();
  const Hit hit = HitTest(p);
  if (hit.level < 0) {
    if (action == MouseAction::Down) l.done = true;  // a click outside closes every level
    return;
  }
  const size_t k = static_cast<size_t>(hit.level);
  MenuObject* menu = LevelMenu(l.levels[k]);
  if (!menu || hit.item < 0) return;
  const MenuItem item = menu->items[static_cast<size_t>(hit.item)];  // a copy: the owner may change the menu
  if (item.flags & MF_SEPARATOR) return;
  const bool open_here = IsOpenFrom(k, hit.item);
  switch (action) {
    case MouseAction::Down:
      if (IsBarLevel(k) && open_here) {  // a click on the open title closes the menu
        l.done = true;
        return;
      }
      if (!open_here) {
        CloseAbove(k);
        Highlight(k, hit.item);
        OpenHighlighted(k, false);
      }
      return;
    case MouseAction::Up:
      if (!(item.flags & MF_POPUP) && IsSelectable(item) && l.levels[k].highlighted == hit.item) Choose(l.levels[k], item);
      return;
    case MouseAction::Move:
      if (IsBarLevel(k)) {
        if (l.levels.size() > 1 && !open_here) {  // sliding along an open bar switches popups
          CloseAbove(0);
          Highlight(0, hit.item);
          OpenHighlighted(0, false);
        }
        return;
      }
      if (!open_here) {
        CloseAbove(k);
        Highlight(k, hit.item);
        if (item.flags & MF_POPUP) OpenHighlighted(k, false);
      }
      return;
  }
}

bool MousePoint(const MSG& msg, MouseAction* action, POINT* p) {
  const bool client = msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK;
  const bool nonclient = msg.message >= WM_NCMOUSEMOVE && msg.message <= 0x00A9;
  if (!client && !nonclient) return false;
  p->x = static_cast<short>(LOWORD(static_cast<DWORD>(msg.lParam)));
  p->y = static_cast<short>(HIWORD(static_cast<DWORD>(msg.lParam)));
  if (client) ClientToScreen(msg.hwnd, p);
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: *action = MouseAction::Move; break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case 0x00A5:  // WM_NCRBUTTONUP
      *action = MouseAction::Up;
      break;
    default: *action = MouseAction::Down; break;
  }
  return true;
}

}  // namespace zan::menus
