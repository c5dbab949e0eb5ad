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
#include <vector>

#include "platform/win/hooks.h"
#include "platform/win/menu_draw.h"
#include "platform/win/window.h"

namespace zan::menus {
namespace {

constexpr UINT kMfSysMenu = 0x2000;      // WM_MENUSELECT: the item is in the system menu
constexpr LRESULT kMaNoActivate = 3;     // WM_MOUSEACTIVATE: a popup never takes activation
const char kPopupClass[] = "ZanMenuPopup";

struct Level {
  HMENU menu = 0;
  int highlighted = -1;
  HWND window = 0;      // the popup's window; the owner for the bar
  bool system = false;  // part of the system menu
  PopupLayout layout;   // popups: item rectangles in the window
  RECT screen{};        // the bar's or popup's screen rectangle
  std::vector<RECT> bar_items;  // the bar: item rectangles relative to `screen`
};

struct Loop {
  bool active = false;
  bool bar_mode = false;
  HWND owner = 0;
  std::vector<Level> levels;
  bool done = false;
  bool chosen = false;
  UINT chosen_id = 0;
  bool chosen_system = false;
  bool alt_down = false;  // Alt went down inside the loop: its release closes the menu
};

Loop& loop() {
  static Loop l;
  return l;
}

MenuObject* LevelMenu(const Level& level) { return FindMenu(level.menu); }

// --- popup windows -----------------------------------------------------------------

LRESULT PopupWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      for (const Level& level : loop().levels) {
        MenuObject* menu = LevelMenu(level);
        if (level.window == hwnd && menu) PaintPopup(hdc, *menu, level.layout, level.highlighted);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_MOUSEACTIVATE: return kMaNoActivate;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

bool RegisterPopupClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = PopupWndProc;
  wc.hInstance = GetProgramInstance();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  registered = RegisterClass(&wc) != 0;
  return registered;
}

void Repaint(const Level& level) {
  if (level.window == loop().owner && loop().bar_mode && &level == &loop().levels.front()) {
    DrawMenuBarNow(level.window);
  } else if (IsWindow(level.window)) {
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
  }
}

// --- levels ------------------------------------------------------------------------

void SendMenuSelect(const Level& level) {
  MenuObject* menu = LevelMenu(level);
  if (!menu || level.highlighted < 0 || static_cast<size_t>(level.highlighted) >= menu->items.size()) return;
  const MenuItem& item = menu->items[static_cast<size_t>(level.highlighted)];
  UINT flags = static_cast<UINT>((item.flags & (MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) |
                                 MF_HILITE | (level.system ? kMfSysMenu : 0));
  WPARAM id = (item.flags & MF_POPUP) ? item.popup : item.id;
  SendMessage(loop().owner, WM_MENUSELECT, id, MAKELPARAM(flags, level.menu));
}

void Highlight(size_t k, int index) {
  Loop& l = loop();
  if (k >= l.levels.size() || l.levels[k].highlighted == index) return;
  l.levels[k].highlighted = index;
  SendMenuSelect(l.levels[k]);
  if (k < l.levels.size()) Repaint(l.levels[k]);
}

void CloseAbove(size_t k) {
  Loop& l = loop();
  while (l.levels.size() > k + 1) {
    HWND w = l.levels.back().window;
    l.levels.pop_back();
    if (IsWindow(w)) DestroyWindow(w);
  }
}

int FirstItem(const MenuObject& menu) {
  for (size_t i = 0; i < menu.items.size(); ++i)
    if (!(menu.items[i].flags & MF_SEPARATOR)) return static_cast<int>(i);
  return -1;
}

// The next item from `from` in direction `dir`, wrapping, skipping separators.
int StepItem(const MenuObject& menu, int from, int dir) {
  const int n = static_cast<int>(menu.items.size());
  if (n == 0) return -1;
  int i = from < 0 ? (dir > 0 ? -1 : n) : from;
  for (int tries = 0; tries < n; ++tries) {
    i = (i + dir + n) % n;
    if (!(menu.items[static_cast<size_t>(i)].flags & MF_SEPARATOR)) return i;
  }
  return from;
}

POINT DesktopSize() {
  POINT size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (size.x <= 0 || size.y <= 0) size = POINT{1024, 768};
  return size;
}

// Shows `popup` as a new level; `anchor` is the screen rectangle of what opened it (the
// bar item, or the popup item for a cascading menu), `below` whether it opens under it.
bool PushPopup(HMENU popup, const RECT& anchor, bool below, bool system, int index_in_parent, bool select_first) {
  Loop& l = loop();
  if (!FindMenu(popup) || !RegisterPopupClass()) return false;
  SendMessage(l.owner, WM_INITMENUPOPUP, popup, MAKELPARAM(static_cast<WORD>(index_in_parent), system ? 1 : 0));
  if (system) UpdateSystemMenuStates(l.owner, popup);
  MenuObject* menu = FindMenu(popup);  // WM_INITMENUPOPUP may have changed or destroyed it
  if (!menu) return false;
  Level level;
  level.menu = popup;
  level.system = system;
  {
    MeasureDC dc(l.owner);
    level.layout = LayoutPopup(dc.get(), *menu);
  }
  const POINT desk = DesktopSize();
  const int w = level.layout.width, h = level.layout.height;
  int x = below ? anchor.left : anchor.right - 2;
  int y = below ? anchor.bottom : anchor.top - 3;
  if (x + w > desk.x) x = below ? desk.x - w : anchor.left - w + 2;
  if (y + h > desk.y) y = below ? anchor.top - h : desk.y - h;
  x = std::max(x, 0);
  y = std::max(y, 0);
  level.screen = RECT{x, y, x + w, y + h};
  level.window = CreateWindow(kPopupClass, "", WS_POPUP, x, y, w, h, l.owner, 0, GetProgramInstance(), nullptr);
  if (!level.window) return false;
  l.levels.push_back(level);
  ShowWindow(level.window, SW_SHOWNOACTIVATE);
  if (select_first) Highlight(l.levels.size() - 1, FirstItem(*menu));
  UpdateWindow(level.window);
  return true;
}

RECT ItemScreenRect(const Level& level, int index) {
  RECT r{};
  const std::vector<RECT>& items = level.window == loop().owner && loop().bar_mode && &level == &loop().levels.front()
                                       ? level.bar_items
                                       : level.layout.items;
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return r;
  r = items[static_cast<size_t>(index)];
  r.left += level.screen.left, r.right += level.screen.left;
  r.top += level.screen.top, r.bottom += level.screen.top;
  return r;
}

bool IsBarLevel(size_t k) { return loop().bar_mode && k == 0; }

// Opens the popup of the highlighted item of level k (a no-op for a command item).
bool OpenHighlighted(size_t k, bool select_first) {
  Loop& l = loop();
  if (k >= l.levels.size()) return false;
  Level& level = l.levels[k];
  MenuObject* menu = LevelMenu(level);
  if (!menu || level.highlighted < 0 || static_cast<size_t>(level.highlighted) >= menu->items.size()) return false;
  const MenuItem item = menu->items[static_cast<size_t>(level.highlighted)];
  if (!(item.flags & MF_POPUP) || !IsSelectable(item)) return false;
  CloseAbove(k);
  const RECT anchor = ItemScreenRect(level, level.highlighted);
  return PushPopup(item.popup, anchor, IsBarLevel(k), level.system, level.highlighted, select_first);
}

void Choose(const Level& level, const MenuItem& item) {
  Loop& l = loop();
  l.done = true;
  l.chosen = true;
  l.chosen_id = item.id;
  l.chosen_system = level.system;
}

// Enter on, or a click released over, item `index` of level k.
void Activate(size_t k, int index, bool select_first) {
  Loop& l = loop();
  MenuObject* menu = LevelMenu(l.levels[k]);
  if (!menu || index < 0 || static_cast<size_t>(index) >= menu->items.size()) return;
  const MenuItem item = menu->items[static_cast<size_t>(index)];
  if (!IsSelectable(item)) return;
  if (item.flags & MF_POPUP) {
    OpenHighlighted(k, select_first);
  } else {
    Choose(l.levels[k], item);
  }
}

// --- keyboard ----------------------------------------------------------------------

void MoveOnBar(int dir) {
  Loop& l = loop();
  MenuObject* bar = LevelMenu(l.levels[0]);
  if (!bar) return;
  const bool was_open = l.levels.size() > 1;
  CloseAbove(0);
  Highlight(0, StepItem(*bar, l.levels[0].highlighted, dir));
  if (was_open) OpenHighlighted(0, true);
}

void OnMnemonic(char ch) {
  Loop& l = loop();
  const size_t k = l.levels.size() - 1;
  MenuObject* menu = LevelMenu(l.levels[k]);
  if (!menu) return;
  ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::vector<int> matches;
  for (size_t i = 0; i < menu->items.size(); ++i)
    if (!(menu->items[i].flags & MF_SEPARATOR) && MnemonicOf(menu->items[i].text) == ch)
      matches.push_back(static_cast<int>(i));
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

void OnKeyDown(WPARAM vk) {
  Loop& l = loop();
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
      if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) OnMnemonic(static_cast<char>(vk));
      return;
  }
}

// --- mouse -------------------------------------------------------------------------

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

struct Hit {
  int level = -1;
  int item = -1;
};

Hit HitTest(POINT p) {
  Loop& l = loop();
  for (size_t k = l.levels.size(); k-- > 0;) {
    const Level& level = l.levels[k];
    if (!Contains(level.screen, p)) continue;
    const int x = p.x - level.screen.left, y = p.y - level.screen.top;
    return Hit{static_cast<int>(k), ItemAt(IsBarLevel(k) ? level.bar_items : level.layout.items, x, y)};
  }
  return Hit{};
}

// The popup of level k+1 was opened from item `index` of level k.
bool IsOpenFrom(size_t k, int index) { return loop().levels.size() > k + 1 && loop().levels[k].highlighted == index; }

enum class MouseAction { Down, Up, Move };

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

bool IsKeyMessage(UINT m) { return m >= WM_KEYDOWN && m <= 0x0108; }

// --- the loop ----------------------------------------------------------------------

Level BarLevel(HWND owner, HMENU bar) {
  Level level;
  level.menu = bar;
  level.window = owner;
  level.screen = BarScreenRect(owner);
  MeasureDC dc(owner);
  if (MenuObject* m = FindMenu(bar)) level.bar_items = LayoutBar(dc.get(), *m, level.screen.right - level.screen.left).items;
  return level;
}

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
        OnKeyDown(msg.wParam);
      } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // Alt pressed inside the loop and F10 close the menu when released, so that the
        // release never reaches a window (where it would open the menu again).
        if ((msg.wParam == VK_MENU && l.alt_down) || msg.wParam == VK_F10) l.done = true;
      } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        const unsigned char ch = static_cast<unsigned char>(msg.wParam);
        // Characters come as such only from typed text; keys arrive as key-downs.
        if (ch > ' ' && !l.levels.empty()) OnMnemonic(static_cast<char>(ch));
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
      OnMnemonic(key);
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
