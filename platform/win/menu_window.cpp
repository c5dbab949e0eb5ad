// Menus attached to windows: the menu bar (SetMenu/GetMenu) and the per-window copy of
// the system menu.
#include <map>

#include "platform/win/menu_internal.h"
#include "platform/win/menu_model.h"
#include "platform/win/window.h"
#include "platform/win/window_internal.h"

namespace zan::menus {
namespace {

// The window manager keeps each window's menu bar; the system menu copies are ours.
std::map<HWND, HMENU>& system_menus() {
  static std::map<HWND, HMENU> m;
  return m;
}

bool IsTopLevel(HWND hwnd) { return IsWindow(hwnd) && !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD); }

// Fills a fresh system menu with the commands that fit the window's style; states
// (which of Restore, Minimize, Maximize apply now) are set when it opens.
void FillSystemMenu(HMENU menu, DWORD style) {
  const bool sizable = style & WS_THICKFRAME;
  const bool has_min = (style & WS_MINIMIZEBOX) && (style & WS_CAPTION) == WS_CAPTION;
  const bool has_max = (style & WS_MAXIMIZEBOX) && (style & WS_CAPTION) == WS_CAPTION;
  bool any = false;
  if (has_min || has_max) AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore"), any = true;
  if ((style & WS_CAPTION) == WS_CAPTION) AppendMenu(menu, MF_STRING, SC_MOVE, "&Move"), any = true;
  if (sizable) AppendMenu(menu, MF_STRING, SC_SIZE, "&Size"), any = true;
  if (has_min) AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize"), any = true;
  if (has_max) AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize"), any = true;
  if (any) AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
}

}  // namespace

HMENU WindowSystemMenu(HWND hwnd, bool create) {
  if (!IsWindow(hwnd)) return 0;
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  if (!(style & WS_SYSMENU)) return 0;
  HMENU& system = system_menus()[hwnd];
  if (system && !FindMenu(system)) system = 0;
  if (!system && create) {
    system = NewMenu();
    if (system) {
      FindMenu(system)->system_owner = hwnd;
      FillSystemMenu(system, style);
    }
  }
  return system;
}

void UpdateSystemMenuStates(HWND hwnd, HMENU menu) {
  const bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
  const UINT on = MF_ENABLED, off = MF_GRAYED;
  EnableMenuItem(menu, SC_RESTORE, (iconic || zoomed) ? on : off);
  EnableMenuItem(menu, SC_MOVE, zoomed ? off : on);
  EnableMenuItem(menu, SC_SIZE, (iconic || zoomed) ? off : on);
  EnableMenuItem(menu, SC_MINIMIZE, iconic ? off : on);
  EnableMenuItem(menu, SC_MAXIMIZE, zoomed ? off : on);
}

}  // namespace zan::menus

using namespace zan::menus;

HMENU GetMenu(HWND hwnd) {
  HMENU menu = zan::win::GetWindowMenuHandle(hwnd);
  return FindMenu(menu) ? menu : 0;  // a bar destroyed meanwhile is no bar
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!IsTopLevel(hwnd)) return FALSE;
  if (menu && !FindMenu(menu)) return FALSE;
  return zan::win::SetWindowMenuHandle(hwnd, menu);
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  return zan::win::MenuBarContentsChanged(hwnd);
}

// With revert TRUE the window's copy is destroyed and the standard one comes back on the
// next call (answering 0); otherwise answers the window's own copy, made on first use.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (revert) {
    auto& all = system_menus();
    auto it = all.find(hwnd);
    if (it != all.end()) {
      if (it->second) DestroyMenu(it->second);
      all.erase(it);
    }
    return 0;
  }
  return WindowSystemMenu(hwnd, true);
}

void MenuWindowDestroyed(HWND hwnd) {
  // The window manager destroys the menu bar itself; the system menu copy goes here.
  GetSystemMenu(hwnd, TRUE);
}
