// The levels of the menu loop: the popup windows, highlighting, opening and closing.
#include <algorithm>

#include "platform/win/menu_loop_state.h"
#include "platform/win/window.h"

namespace zan::menus {
namespace {

constexpr UINT kMfSysMenu = 0x2000;   // WM_MENUSELECT: the item is in the system menu
constexpr LRESULT kMaNoActivate = 3;  // WM_MOUSEACTIVATE: a popup never takes activation
const char kPopupClass[] = "ZanMenuPopup";

// A popup window holds no pointer to its level: the levels vector can move its elements, so each
// paint looks the level up by window handle. A window whose level is not yet pushed, or already
// popped, paints no items.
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

// Only success is remembered, so a failed registration is tried again when the next popup opens.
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

// The bar is recognised by the address of its level, so the argument must be the element inside
// the levels vector; a copy of the bar's level would be taken for a popup.
void Repaint(const Level& level) {
  if (level.window == loop().owner && loop().bar_mode && &level == &loop().levels.front()) {
    DrawMenuBarNow(level.window);
  } else if (IsWindow(level.window)) {
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
  }
}

void SendMenuSelect(const Level& level) {
  MenuObject* menu = LevelMenu(level);
  if (!menu || level.highlighted < 0 || static_cast<size_t>(level.highlighted) >= menu->items.size()) return;
  const MenuItem& item = menu->items[static_cast<size_t>(level.highlighted)];
  UINT flags = static_cast<UINT>((item.flags & (MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) |
                                 MF_HILITE | (level.system ? kMfSysMenu : 0));
  // For a popup item the message carries the popup's handle in place of a command id.
  WPARAM id = (item.flags & MF_POPUP) ? item.popup : item.id;
  SendMessage(loop().owner, WM_MENUSELECT, id, MAKELPARAM(flags, level.menu));
}

POINT DesktopSize() {
  POINT size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (size.x <= 0 || size.y <= 0) size = POINT{1024, 768};
  return size;
}

// Item rectangles are stored relative to the level, so a left edge of 10 in a level at screen x
// 200 gives 210. An index out of range gives an empty rectangle.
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

// The right and bottom edges are outside, so a point on the border of two adjoining rectangles
// belongs to one only.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// An unchanged index returns early, which keeps repeated mouse moves over one item from sending
// WM_MENUSELECT again. The owner's handler runs inside SendMenuSelect, hence the second check of k
// before repainting.
void Highlight(size_t k, int index) {
  Loop& l = loop();
  if (k >= l.levels.size() || l.levels[k].highlighted == index) return;
  l.levels[k].highlighted = index;
  SendMenuSelect(l.levels[k]);
  if (k < l.levels.size()) Repaint(l.levels[k]);
}

// Level k itself stays, so level 0 is never closed here. Each level is popped before its window is
// destroyed, so messages sent during destruction find no level for it. References to levels up to
// k remain valid.
void CloseAbove(size_t k) {
  Loop& l = loop();
  while (l.levels.size() > k + 1) {
    HWND w = l.levels.back().window;
    l.levels.pop_back();
    if (IsWindow(w)) DestroyWindow(w);
  }
}

// Grayed items count, so they can be highlighted though not chosen; a menu that is empty or holds
// only separators gives -1.
int FirstItem(const MenuObject& menu) {
  for (size_t i = 0; i < menu.items.size(); ++i)
    if (!(menu.items[i].flags & MF_SEPARATOR)) return static_cast<int>(i);
  return -1;
}

// The next item from `from` in direction `dir`, wrapping, skipping separators.
int StepItem(const MenuObject& menu, int from, int dir) {
  const int n = static_cast<int>(menu.items.size());
  if (n == 0) return -1;
  // With nothing highlighted the start lies just outside the list: for 4 items, -1 stepping
  // forward reaches 0, and 4 stepping back reaches 3.
  int i = from < 0 ? (dir > 0 ? -1 : n) : from;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the remainder from going negative: from 0 back in 4 items is (0 - 1 + 4) % 4
    // = 3.
    i = (i + dir + n) % n;
    if (!(menu.items[static_cast<size_t>(i)].flags & MF_SEPARATOR)) return i;
  }
  return from;
}

// Shows `popup` as a new level; `anchor` is the screen rectangle of what opened it (the
// bar item, or the popup item for a cascading menu), `below` whether it opens under it.
bool PushPopup(HMENU popup, const RECT& anchor, bool below, bool system, int index_in_parent, bool select_first) {
  Loop& l = loop();
  if (!FindMenu(popup) || !RegisterPopupClass()) return false;
  // The owner may fill or change the popup while handling this message, so measuring has to wait
  // until it returns.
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
  // A cascading popup overlaps its parent by 2 pixels. On a 1024-pixel desktop, an anchor from 800
  // to 950 and a width of 120 give x = 948; the right edge, 1068, does not fit, so the popup flips
  // to the left at 800 - 120 + 2 = 682.
  int x = below ? anchor.left : anchor.right - 2;
  int y = below ? anchor.bottom : anchor.top - 3;
  if (x + w > desk.x) x = below ? desk.x - w : anchor.left - w + 2;
  if (y + h > desk.y) y = below ? anchor.top - h : desk.y - h;
  // Clamped last, so a popup larger than the desktop still shows its top-left corner.
  x = std::max(x, 0);
  y = std::max(y, 0);
  level.screen = RECT{x, y, x + w, y + h};
  level.window = CreateWindow(kPopupClass, "", WS_POPUP, x, y, w, h, l.owner, 0, GetProgramInstance(), nullptr);
  if (!level.window) return false;
  // This may reallocate the vector, so a reference to any level taken before it must not be used
  // afterwards.
  l.levels.push_back(level);
  ShowWindow(level.window, SW_SHOWNOACTIVATE);
  if (select_first) Highlight(l.levels.size() - 1, FirstItem(*menu));
  UpdateWindow(level.window);
  return true;
}

// Opens the popup of the highlighted item of level k (a no-op for a command item).
bool OpenHighlighted(size_t k, bool select_first) {
  Loop& l = loop();
  if (k >= l.levels.size()) return false;
  Level& level = l.levels[k];
  MenuObject* menu = LevelMenu(level);
  if (!menu || level.highlighted < 0 || static_cast<size_t>(level.highlighted) >= menu->items.size()) return false;
  // A copy, because the owner's handlers run inside PushPopup and may change the menu.
  const MenuItem item = menu->items[static_cast<size_t>(level.highlighted)];
  if (!(item.flags & MF_POPUP) || !IsSelectable(item)) return false;
  CloseAbove(k);
  const RECT anchor = ItemScreenRect(level, level.highlighted);
  return PushPopup(item.popup, anchor, IsBarLevel(k), level.system, level.highlighted, select_first);
}

// Only records the choice; Run posts the command after the popups are destroyed.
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
    // This opens the highlighted item, not `index`, so callers must have highlighted `index`
    // first.
    OpenHighlighted(k, select_first);
  } else {
    Choose(l.levels[k], item);
  }
}

Hit HitTest(POINT p) {
  Loop& l = loop();
  // Innermost first, since a cascading popup overlaps its parent. A point inside a level but on no
  // item gives that level with item -1, which OnMouse ignores, whereas level -1 makes a click
  // close the menu.
  for (size_t k = l.levels.size(); k-- > 0;) {
    const Level& level = l.levels[k];
    if (!Contains(level.screen, p)) continue;
    const int x = p.x - level.screen.left, y = p.y - level.screen.top;
    return Hit{static_cast<int>(k), ItemAt(IsBarLevel(k) ? level.bar_items : level.layout.items, x, y)};
  }
  return Hit{};
}

Level BarLevel(HWND owner, HMENU bar) {
  Level level;
  level.menu = bar;
  level.window = owner;
  level.screen = BarScreenRect(owner);
  MeasureDC dc(owner);
  if (MenuObject* m = FindMenu(bar)) level.bar_items = LayoutBar(dc.get(), *m, level.screen.right - level.screen.left).items;
  return level;
}

}  // namespace zan::menus
