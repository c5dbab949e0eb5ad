// The menu layer's side of the non-client area: the bar's height and painting for the
// window manager's layout, and the entry into the menu loop from DefWindowProc (Alt or
// F10 released alone, Alt+letter, Alt+Space, a press on the bar).
#include "platform/win/menu_draw.h"
#include "platform/win/menu_loop.h"
#include "platform/win/window_internal.h"

namespace zan::win {

int MenuBarHeight(HWND owner, HMENU menu, int bar_width) {
  zan::menus::MenuObject* object = zan::menus::FindMenu(menu);
  if (!object) return 0;
  zan::menus::MeasureDC dc(owner);
  return zan::menus::LayoutBar(dc.get(), *object, bar_width).height;
}

void PaintMenuBar(HWND owner, HDC window_dc, const RECT& bar) {
  zan::menus::MenuObject* object = zan::menus::FindMenu(GetMenu(owner));
  if (!object || !window_dc) return;
  zan::menus::PaintBar(window_dc, *object, bar, zan::menus::BarHighlight(owner));
}

void RunMenuLoop(HWND owner, MenuLoopStart how, char mnemonic, POINT screen_point) {
  if (zan::menus::MenuLoopRunning()) return;
  switch (how) {
    case MenuLoopStart::AltKey:
    case MenuLoopStart::F10Key: zan::menus::StartMenuByKey(owner, 0); return;
    case MenuLoopStart::Mnemonic: zan::menus::StartMenuByKey(owner, mnemonic); return;
    case MenuLoopStart::SystemMenu: zan::menus::StartSystemMenu(owner); return;
    case MenuLoopStart::MouseOnBar: zan::menus::StartMenuByMouse(owner, screen_point); return;
  }
}

}  // namespace zan::win

namespace zan::menus {

RECT BarScreenRect(HWND owner) {
  if (!GetMenu(owner)) return RECT{};
  RECT window;
  GetWindowRect(owner, &window);
  RECT bar = zan::win::GetNonClientLayout(owner).menu_bar;
  bar.left += window.left, bar.right += window.left;
  bar.top += window.top, bar.bottom += window.top;
  return bar;
}

}  // namespace zan::menus
