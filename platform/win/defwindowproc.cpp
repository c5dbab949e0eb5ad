// The default window procedure: what a window does with the messages its procedure
// passes on.
//  - WM_NCCREATE keeps the title; WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH use it.
//  - WM_NCHITTEST/WM_NCPAINT/WM_NCACTIVATE: the non-client area (nonclient.cpp).
//  - WM_PAINT validates; WM_ERASEBKGND fills with the class brush.
//  - WM_CLOSE destroys the window; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE; a button press
//    and release on the close box, and Alt+F4, give SC_CLOSE.
//  - Alt alone, F10, Alt+letter and Alt+Space give WM_SYSCOMMAND SC_KEYMENU to the
//    top-level window, which runs the menu loop; a press on the menu bar does too.
//  - WM_QUERYENDSESSION answers TRUE (the session may end).
//  - WM_ACTIVATE gives the focus to the activated window unless it is already inside it.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/win/input_routing.h"
#include "platform/win/window_internal.h"
#include "platform/win/window_record.h"

using namespace zan::win;

namespace {

// `size` counts the terminating NUL, so at most size - 1 characters are copied and the result
// leaves the NUL out: size 4 and "Hello" give "Hel" and 3. Testing size for 0 first keeps size -
// 1u from wrapping round.
LRESULT copy_text(const std::string& text, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  size_t n = std::min<size_t>(size - 1u, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// Packs the way the menu was started into lParam for sys_command to unpack: the character itself
// for a mnemonic or the space, VK_F10 << 8 for F10, 0 for Alt alone. The shift puts F10 above the
// byte a character can occupy. Sending a message lets the top-level window's own procedure see the
// request first.
void key_menu(HWND hwnd, MenuLoopStart how, char mnemonic) {
  HWND top = TopLevelOf(hwnd);
  if (!top) return;
  // Without the unsigned char cast, a character above 0x7F could be sign-extended and reach
  // sys_command as 0xFFE4 instead of 0xE4.
  if (how == MenuLoopStart::Mnemonic || how == MenuLoopStart::SystemMenu)
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<unsigned char>(mnemonic));
  else
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, how == MenuLoopStart::F10Key ? VK_F10 << 8 : 0);
}

LRESULT sys_command(HWND hwnd, WPARAM command, LPARAM lParam) {
  // The low four bits are not part of the command, so 0xF063 is handled like SC_CLOSE (0xF060).
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_KEYMENU: {
      const int key = static_cast<int>(lParam & 0xFFFF);
      if (key == 0) {
        RunMenuLoop(hwnd, MenuLoopStart::AltKey, 0, POINT{});
      } else if (key == (VK_F10 << 8)) {
        RunMenuLoop(hwnd, MenuLoopStart::F10Key, 0, POINT{});
      } else if (key == ' ') {
        RunMenuLoop(hwnd, MenuLoopStart::SystemMenu, ' ', POINT{});
      } else {
        RunMenuLoop(hwnd, MenuLoopStart::Mnemonic, static_cast<char>(key), POINT{});
      }
      return 0;
    }
    default: return 0;
  }
}

// The halves are read as signed 16-bit numbers because coordinates can be negative: 0xFFFF is -1,
// not 65535.
POINT point_of(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // lpszName can hold an integer resource id instead of a pointer; such a value must not be
      // read as a string, so the title then stays as it is.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: return 0;
    case WM_NCHITTEST: return NonClientHitTest(*w, point_of(lParam));
    case WM_NCPAINT: PaintNonClient(*w); return 0;
    case WM_NCACTIVATE:
      InvalidateNonClient(*w);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The BeginPaint/EndPaint pair is needed even though nothing is drawn: an update region left
      // invalid would keep producing WM_PAINT.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->window_class ? w->window_class->attributes.hbrBackground : 0;
      // 0 reports that the background was not erased; 1 is answered only after the fill.
      if (!brush || !wParam) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(static_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      InvalidateNonClient(*w);
      return TRUE;
    }
    case WM_GETTEXT: return copy_text(w->text, wParam, lParam);
    // The NUL is not counted, so a buffer for WM_GETTEXT needs one byte more than this.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return sys_command(hwnd, wParam, lParam);
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE && !w->iconic) {
        HWND focus = GetFocus();
        // If the focus is already on its way to this window or a child, calling SetFocus(hwnd)
        // here would take it away from that target.
        HWND coming = FocusBeingSet();
        bool coming_inside = coming && (coming == hwnd || IsChild(hwnd, coming));
        if (!coming_inside && (!focus || (focus != hwnd && !IsChild(hwnd, focus)))) SetFocus(hwnd);
      }
      return 0;
    case WM_SYSKEYDOWN:
      // The high bit of GetKeyState means the key is down. The close is posted, not sent, so it
      // runs after this key message has been dealt with.
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) {
        if (HWND top = TopLevelOf(hwnd)) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && AltTappedAlone()) key_menu(hwnd, MenuLoopStart::AltKey, 0);
      else if (wParam == VK_F10) key_menu(hwnd, MenuLoopStart::F10Key, 0);
      return 0;
    case WM_SYSCHAR: {
      char c = static_cast<char>(wParam);
      // A 0 character must stop here, since sys_command would take it for Alt alone.
      if (c == '\t' || c == '\x1b' || c == 0) return 0;
      key_menu(hwnd, c == ' ' ? MenuLoopStart::SystemMenu : MenuLoopStart::Mnemonic, c);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      // Set on each non-client press, so a press anywhere but on the close box also clears an
      // earlier one.
      w->close_box_pressed = (wParam == HTCLOSE);
      switch (wParam) {
        // The mouse starts the loop directly with the press point, while key_menu goes through
        // SC_KEYMENU, which carries no position.
        case HTMENU: RunMenuLoop(TopLevelOf(hwnd), MenuLoopStart::MouseOnBar, 0, point_of(lParam)); break;
        case HTVSCROLL: TrackWindowScrollBar(hwnd, SB_VERT, point_of(lParam)); break;
        case HTHSCROLL: TrackWindowScrollBar(hwnd, SB_HORZ, point_of(lParam)); break;
        default: break;
      }
      return 0;
    case WM_NCLBUTTONUP:
      if (wParam == HTCLOSE && w->close_box_pressed) {
        // Cleared before the send, because SC_CLOSE may destroy the window and `w` must not be
        // touched afterwards.
        w->close_box_pressed = false;
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      }
      // The record is looked up again since the window may be gone by now. A release away from the
      // close box also ends the press here.
      if (Window* again = FindWindowRecord(hwnd)) again->close_box_pressed = false;
      return 0;
    case WM_MOUSEWHEEL:
      // A child hands the wheel to its parent, which may handle it or pass it up again through
      // this case; at a top-level window it is dropped.
      if (!IsTopLevel(*w)) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    default: return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}
