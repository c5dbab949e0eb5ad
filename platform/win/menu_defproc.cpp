// The menu layer's share of DefWindowProc and of the non-client area: the bar's height
// and painting, hit testing over it, and the keys and clicks that open menus.
//
// Alt pressed and released with no other key between, or F10 released, sends
// WM_SYSCOMMAND (SC_KEYMENU, 0) to the top-level window; Alt+letter arrives as
// WM_SYSCHAR and sends SC_KEYMENU with the letter (Alt+Space: the system menu). The
// window procedure sees WM_SYSCOMMAND first and may keep it; DefWindowProc then runs the
// menu loop. Alt+F4 sends SC_CLOSE, as the system menu shows.
#include "platform/win/menu_draw.h"
#include "platform/win/menu_internal.h"
#include "platform/win/menu_loop.h"
#include "platform/win/window.h"

namespace {

struct KeyState {
  bool alt_alone = false;  // Alt is down and no other key went down since
  bool f10 = false;        // F10 went down; its release enters the menu
};

KeyState& keys() {
  static KeyState k;
  return k;
}

HWND TopLevelOf(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 64 && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD); ++depth) hwnd = GetParent(hwnd);
  return hwnd;
}

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))};
}

bool OnKeyDown(HWND hwnd, WPARAM vk, LPARAM lParam) {
  KeyState& k = keys();
  const bool repeat = (static_cast<DWORD>(lParam) >> 30) & 1;
  if (vk == VK_MENU) {
    if (!repeat) k.alt_alone = true;
    return false;
  }
  k.alt_alone = false;
  if (vk == VK_F10) {
    k.f10 = true;
    return true;
  }
  k.f10 = false;
  if (vk == VK_F4 && (((static_cast<DWORD>(lParam) >> 29) & 1) || GetKeyState(VK_MENU) < 0)) {
    SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  return false;
}

bool OnKeyUp(HWND hwnd, WPARAM vk) {
  KeyState& k = keys();
  const bool enter = (vk == VK_MENU && k.alt_alone) || (vk == VK_F10 && k.f10);
  if (vk == VK_MENU) k.alt_alone = false;
  if (vk == VK_F10) k.f10 = false;
  if (!enter || MenuLoopActive()) return false;
  SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
  return true;
}

}  // namespace

int MenuBarHeight(HWND hwnd, int bar_width) {
  HMENU menu = GetMenu(hwnd);
  zan::menus::MenuObject* object = zan::menus::FindMenu(menu);
  if (!object) return 0;
  zan::menus::MeasureDC dc(hwnd);
  return zan::menus::LayoutBar(dc.get(), *object, bar_width).height;
}

void PaintMenuBar(HWND hwnd, HDC window_dc, const RECT& bar) {
  zan::menus::MenuObject* object = zan::menus::FindMenu(GetMenu(hwnd));
  if (!object || !window_dc) return;
  zan::menus::PaintBar(window_dc, *object, bar, zan::menus::BarHighlight(hwnd));
}

bool MenuDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_NCDESTROY:
      MenuWindowDestroyed(hwnd);
      return false;
    case WM_NCHITTEST: {
      if (!GetMenu(hwnd)) return false;
      const RECT bar = zan::menus::BarScreenRect(hwnd);
      const POINT p = PointOf(lParam);
      if (p.x < bar.left || p.x >= bar.right || p.y < bar.top || p.y >= bar.bottom) return false;
      *result = HTMENU;
      return true;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam == HTMENU && GetMenu(hwnd)) {
        zan::menus::StartMenuByMouse(hwnd, PointOf(lParam));
        return true;
      }
      if (wParam == HTSYSMENU && !MenuLoopActive()) {
        zan::menus::StartSystemMenu(hwnd);
        return true;
      }
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return OnKeyDown(hwnd, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return OnKeyUp(hwnd, wParam);
    case WM_SYSCHAR: {
      const unsigned char ch = static_cast<unsigned char>(wParam);
      if (ch < ' ' || MenuLoopActive()) return false;
      SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ch);
      return true;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_KEYMENU) return false;
      if (!MenuLoopActive()) zan::menus::StartMenuByKey(hwnd, static_cast<char>(LOWORD(static_cast<DWORD>(lParam))));
      return true;
    default:
      return false;
  }
}
