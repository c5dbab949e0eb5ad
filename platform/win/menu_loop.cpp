// The menu loop: a nested message loop that runs while a menu is open.
//
// States: bar mode (the owner's bar has a highlighted item, with or without its popup
// open; levels[0] is the bar) and popup mode (the system menu or TrackPopupMenu;
// levels[0] is the popup). Every message is fetched with GetMessage, so the idle hook
// runs while the menu waits, and is first shown to the WH_MSGFILTER chain with
// MSGF_MENU. Keys and mouse input drive the menu and are never dispatched; all other
// messages (painting, posted messages for other windows) are dispatched as usual.
// Choosing an item ends the loop and then posts WM_COMMAND (id, 0) to the owner, or
// WM_SYSCOMMAND (id, 0) for an item of the system menu.
#include "platform/win/menu_loop.h"

#include <algorithm>

#include "platform/win/hooks.h"
#include "platform/win/menu_loop_state.h"
#include "platform/win/window.h"

namespace zan::menus {

Loop& loop() {
  static Loop l;
  return l;
}

MenuObject* LevelMenu(const Level& level) { return FindMenu(level.menu); }

bool IsBarLevel(size_t k) { return loop().bar_mode && k == 0; }

namespace {

bool IsKeyMessage(UINT m) { return m >= WM_KEYDOWN && m <= 0x0108; }

void RunLoop() {
  Loop& l = loop();
  while (!l.done) {
    if (!IsWindow(l.owner)) break;
    MSG msg;
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // leave the quit for the main loop
      break;
    }
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    if (IsKeyMessage(msg.message)) {
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        OnKeyDown(msg.wParam, msg.message == WM_SYSKEYDOWN);
      } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // Alt pressed inside the loop and F10 close the menu when released, so that the
        // release never reaches a window (where it would open the menu again).
        if ((msg.wParam == VK_MENU && l.alt_down) || msg.wParam == VK_F10) l.done = true;
      } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        const unsigned char ch = static_cast<unsigned char>(msg.wParam);
        // Characters come as such only from typed text; keys arrive as key-downs.
        if (ch > ' ' && !l.levels.empty())
          OnMnemonic(static_cast<char>(ch), msg.message == WM_SYSCHAR ? MnemonicScope::PopupThenBar : MnemonicScope::Popup);
      }
      continue;
    }
    MouseAction action;
    POINT p;
    if (MousePoint(msg, &action, &p)) {
      OnMouse(action, p);
      continue;
    }
    DispatchMessage(&msg);
  }
}

// Runs the loop of `owner` on `root`: its menu bar (bar mode) or a popup shown at
// `popup_at` (popup mode). In bar mode the loop starts on the item with the mnemonic
// `key`, on the item under `mouse`, or on the first item; in popup mode the first item
// is highlighted unless the mouse opened it.
void Run(HWND owner, HMENU root, bool bar_mode, POINT popup_at, bool system, char key, const POINT* mouse) {
  Loop& l = loop();
  if (l.active || !IsWindow(owner)) return;
  l = Loop{};
  l.active = true;
  l.owner = owner;
  l.bar_mode = bar_mode;
  SendMessage(owner, WM_INITMENU, root, 0);
  bool started = FindMenu(root) != nullptr;  // WM_INITMENU may have destroyed it
  if (started && bar_mode) {
    l.levels.push_back(BarLevel(owner, root));  // laid out after WM_INITMENU's changes
    if (mouse) {
      const Hit hit = HitTest(*mouse);
      if (hit.item < 0) started = false;
      else {
        Highlight(0, hit.item);
        OpenHighlighted(0, false);
      }
    } else if (key) {
      OnMnemonic(key, MnemonicScope::Popup);
      if (l.levels[0].highlighted < 0) started = false;  // no item has that letter
    } else {
      Highlight(0, FirstItem(*FindMenu(root)));
    }
  } else if (started) {
    const RECT anchor{popup_at.x, popup_at.y, popup_at.x, popup_at.y};
    started = PushPopup(root, anchor, true, system, 0, mouse == nullptr);
  }
  if (started && !l.done) RunLoop();
  CloseAbove(0);
  for (const Level& level : l.levels)
    if (level.window != owner && IsWindow(level.window)) DestroyWindow(level.window);
  const bool chosen = l.chosen, chosen_system = l.chosen_system;
  const UINT id = l.chosen_id;
  l.levels.clear();
  l.active = false;
  if (bar_mode && IsWindow(owner)) DrawMenuBarNow(owner);
  if (IsWindow(owner)) SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  if (chosen && IsWindow(owner)) PostMessage(owner, chosen_system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

HWND TopLevelOf(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 64 && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD); ++depth) hwnd = GetParent(hwnd);
  return hwnd;
}

}  // namespace

bool MenuLoopRunning() { return loop().active; }

int BarHighlight(HWND owner) {
  const Loop& l = loop();
  if (!l.active || !l.bar_mode || l.owner != owner || l.levels.empty()) return -1;
  return l.levels[0].highlighted;
}

void StartMenuByKey(HWND owner, char key) {
  owner = TopLevelOf(owner);
  if (key == ' ') {
    StartSystemMenu(owner);
    return;
  }
  HMENU bar = GetMenu(owner);
  if (!bar || GetMenuItemCount(bar) <= 0) {
    // Without a bar, Alt alone does nothing (Alt+Space still opens the system menu) and a
    // letter no dialog control took is answered with a beep.
    if (key != 0) MessageBeep(0);
    return;
  }
  Run(owner, bar, true, POINT{}, false, key, nullptr);
}

void StartMenuByMouse(HWND owner, POINT screen) {
  HMENU bar = GetMenu(owner);
  if (!bar) return;
  Run(owner, bar, true, POINT{}, false, 0, &screen);
}

void StartSystemMenu(HWND owner) {
  HMENU system = WindowSystemMenu(owner, true);
  if (!system) return;
  RECT wr;
  GetWindowRect(owner, &wr);
  POINT origin{0, 0};
  ClientToScreen(owner, &origin);
  const int border = std::max(origin.x - wr.left, 0);
  RECT bar = BarScreenRect(owner);
  const int top = GetMenu(owner) ? bar.top : origin.y;
  Run(owner, system, false, POINT{wr.left + border, top}, true, 0, nullptr);
}

}  // namespace zan::menus

using namespace zan::menus;


int GetOpenMenuLevels(OpenMenuLevel* levels, int max_levels) {
  const Loop& l = loop();
  if (!l.active) return 0;
  int n = 0;
  for (const Level& level : l.levels) {
    if (n >= max_levels || !levels) break;
    levels[n++] = OpenMenuLevel{level.menu, level.highlighted, level.window};
  }
  return levels ? n : static_cast<int>(l.levels.size());
}

// A shortcut menu at (x, y) in screen coordinates; the chosen item is posted to `owner`
// as WM_COMMAND. Answers once the menu is closed.
BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
  if (!FindMenu(menu) || !IsWindow(owner) || loop().active) return FALSE;
  const POINT none{};
  Run(owner, menu, false, POINT{x, y}, false, 0, &none);
  return TRUE;
}
