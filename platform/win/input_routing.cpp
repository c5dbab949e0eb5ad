// Input routing. Keys go to the focus window (to the active window, as system keys, when
// no window has the focus); Alt combinations and F10 are system keys. Mouse events go to
// the capture window, or to the window under the point as its WM_NCHITTEST answers:
// client messages with client coordinates, non-client messages with screen coordinates.
// A disabled window, and every window of a top-level window that is disabled (the owner
// of a modal dialog), gets no input; a click there activates the dialog instead.
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/win/input_routing.h"
#include "platform/gdi/surface.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

// Carried from one event to the next: route_key and route_mouse write it, while GetKeyState,
// CursorPosition and AltTappedAlone read it.
struct InputState {
  std::array<BYTE, 256> keys{};  // bit 0x80 down, bit 0x01 toggled
  POINT cursor;
  HWND capture = 0;
  // Set by a press of Alt, cleared by the press of another key or of a mouse button; releases
  // leave it alone.
  bool alt_alone = false;
  // The last button press, for double clicks.
  HWND click_window = 0;
  UINT click_message = 0;
  DWORD click_time = 0;
  POINT click_point;
};

InputState& state() {
  static InputState s;
  return s;
}

// The toggle bit flips only when the key goes from up to down, so auto-repeat does not disturb it.
// From 0x00: press 0x81, repeat 0x81, release 0x01, next press 0x80, release 0x00.
void set_key(int vk, bool down) {
  BYTE& k = state().keys[static_cast<size_t>(vk & 0xFF)];
  if (down) {
    if (!(k & 0x80)) k ^= 0x01;
    k |= 0x80;
  } else {
    k &= static_cast<BYTE>(~0x80);
  }
}

bool key_down(int vk) { return (state().keys[static_cast<size_t>(vk)] & 0x80) != 0; }

// Brings the table in step with the modifier flags of the event, in case a press or release of a
// modifier was not seen here. An event for a modifier key itself is left to route_key, which
// records it.
void apply_modifiers(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) {
    if (e.virtual_key == VK_SHIFT || e.virtual_key == VK_CONTROL || e.virtual_key == VK_MENU) return;
  }
  if (e.shift != key_down(VK_SHIFT)) set_key(VK_SHIFT, e.shift);
  if (e.control != key_down(VK_CONTROL)) set_key(VK_CONTROL, e.control);
  if (e.alt != key_down(VK_MENU)) set_key(VK_MENU, e.alt);
}

// The enabled popup a click on a disabled top-level window should bring forward.
HWND enabled_owned_popup(HWND top) {
  for (HWND t : DesktopRecord().children) {
    Window* w = FindWindowRecord(t);
    if (w && w->owner == top && (w->style & WS_VISIBLE)) {
      if (!(w->style & WS_DISABLED)) return t;
      // A disabled popup may be the owner of a further dialog: if A owns disabled B and B owns
      // enabled C, a click on A finds C.
      if (HWND deeper = enabled_owned_popup(t)) return deeper;
    }
  }
  return 0;
}

bool accepts_input(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return false;
  // A disabled ancestor blocks the window as well, so the whole parent chain is walked, up to but
  // not including the desktop.
  for (Window* cur = w; cur && cur->hwnd != kDesktopWindow; cur = FindWindowRecord(cur->parent))
    if (cur->style & WS_DISABLED) return false;
  return true;
}

bool route_key(const InputEvent& e, MSG* out) {
  InputState& s = state();
  const bool down = e.kind == InputEvent::Kind::KeyDown;
  const bool is_char = e.kind == InputEvent::Kind::Char;
  if (!is_char) {
    // Recorded before a target is looked for, so the key table stays right even when the event is
    // dropped. It also makes the press of Alt itself count as a system key below.
    set_key(e.virtual_key, down);
    if (down) s.alt_alone = (e.virtual_key == VK_MENU);
  }
  HWND target = GetFocus();
  bool system = key_down(VK_MENU) || (!is_char && e.virtual_key == VK_F10);
  if (!target) {
    target = GetActiveWindow();
    system = true;
  }
  if (!target || !accepts_input(target)) return false;
  out->hwnd = target;
  if (is_char) {
    // Without a focus window `system` is true even when Alt is up; the second test keeps such a
    // plain character a WM_CHAR.
    out->message = system && key_down(VK_MENU) ? WM_SYSCHAR : WM_CHAR;
    out->wParam = static_cast<WPARAM>(static_cast<unsigned char>(e.character));
    out->lParam = MakeKeyLParam(0, key_down(VK_MENU), false);
    return true;
  }
  if (down)
    out->message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else
    out->message = (system || e.virtual_key == VK_MENU) ? WM_SYSKEYUP : WM_KEYUP;
  out->wParam = e.virtual_key;
  // Only a press carries the character; a release carries 0, so that a key types once.
  out->lParam = MakeKeyLParam(down ? e.character : 0, key_down(VK_MENU), !down);
  return true;
}

// Answers 0 where there is no message, as for the right button on a caption; route_mouse then
// drops the event.
UINT button_message(InputEvent::Button b, bool down, bool client) {
  if (!client) return b == InputEvent::Button::Left ? (down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP) : 0;
  switch (b) {
    case InputEvent::Button::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case InputEvent::Button::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case InputEvent::Button::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
  }
}

// Read after route_mouse has updated the table: a press includes its own button, a release no
// longer does.
WPARAM mouse_key_flags() {
  WPARAM f = 0;
  if (key_down(VK_LBUTTON)) f |= MK_LBUTTON;
  if (key_down(VK_RBUTTON)) f |= MK_RBUTTON;
  if (key_down(VK_MBUTTON)) f |= MK_MBUTTON;
  if (key_down(VK_SHIFT)) f |= MK_SHIFT;
  if (key_down(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

bool route_mouse(const InputEvent& e, MSG* out) {
  InputState& s = state();
  s.cursor = POINT{e.x, e.y};
  const bool down = e.kind == InputEvent::Kind::MouseDown;
  const bool up = e.kind == InputEvent::Kind::MouseUp;
  if (down || up) {
    int vk = e.button == InputEvent::Button::Left ? VK_LBUTTON
             : e.button == InputEvent::Button::Right ? VK_RBUTTON : VK_MBUTTON;
    set_key(vk, down);
    if (down) s.alt_alone = false;
  }
  HWND target = s.capture;
  // With a capture there is no hit test and this value stands, so the window gets client messages
  // even for points outside it.
  int hit = HTCLIENT;
  if (!target) {
    HWND top = TopLevelAt(s.cursor);
    if (!top) return false;
    if (!accepts_input(top)) {
      if (down) {
        if (HWND popup = enabled_owned_popup(top)) SetActiveWindow(popup);
        MessageBeep(0);
      }
      return false;
    }
    target = HitTestInside(top, s.cursor, &hit);
    if (!target) return false;
    if (hit == HTNOWHERE || hit == HTERROR) return false;
    if (down && top != GetActiveWindow()) {
      SetActiveWindow(top);
      // Activation sends messages whose handlers may destroy the window that was hit.
      if (!FindWindowRecord(target)) return false;
    }
  }
  const bool client = hit == HTCLIENT;
  out->hwnd = target;
  if (e.kind == InputEvent::Kind::MouseMove) {
    out->message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  } else {
    out->message = button_message(e.button, down, client);
    if (out->message == 0) return false;
  }
  if (down) {
    Window* w = FindWindowRecord(target);
    const bool dblclk_class =
        w && w->window_class && (w->window_class->attributes.style & CS_DBLCLKS);
    const DWORD t = out->time;
    // The subtraction is unsigned and survives the wrap of the tick count: from 0xFFFFFF00 to 0x64
    // is 356 ms, still a double click. Comparing the message demands the same button, and client
    // or non-client both times.
    if (dblclk_class && s.click_window == target && s.click_message == out->message &&
        t - s.click_time <= kDoubleClickTime && std::abs(e.x - s.click_point.x) <= kDoubleClickDistance &&
        std::abs(e.y - s.click_point.y) <= kDoubleClickDistance) {
      out->message = static_cast<UINT>(out->message + 2);  // ...BUTTONDOWN -> ...BUTTONDBLCLK
      // Forgetting the click makes a third quick press a plain one, which can start a new pair.
      s.click_window = 0;
    } else {
      s.click_window = target;
      s.click_message = out->message;
      s.click_time = t;
      s.click_point = s.cursor;
    }
  }
  if (client) {
    POINT p = s.cursor;
    ScreenToClient(target, &p);
    out->wParam = mouse_key_flags();
    // Left of or above a capturing window the coordinates are negative; the low 16 bits keep them,
    // -5 as 0xFFFB.
    out->lParam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  } else {
    out->wParam = static_cast<WPARAM>(hit);
    out->lParam = MAKELPARAM(static_cast<WORD>(e.x), static_cast<WORD>(e.y));
  }
  return true;
}

}  // namespace

// When the answer is false, `out` may be partly filled and is not to be dispatched.
bool RouteInputEvent(const InputEvent& event, MSG* out) {
  *out = MSG{};
  out->time = event.time ? event.time : GetTickCount();
  apply_modifiers(event);
  out->pt = state().cursor;
  switch (event.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Char:
      return route_key(event, out);
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
    case InputEvent::Kind::MouseMove: {
      bool routed = route_mouse(event, out);
      // Set again because route_mouse has just moved the cursor.
      out->pt = state().cursor;
      return routed;
    }
    case InputEvent::Kind::Wheel: {
      state().cursor = POINT{event.x, event.y};
      // The wheel goes to the focus window wherever the pointer is; the window under the pointer
      // is only the fallback.
      HWND target = GetFocus();
      if (!target) target = WindowFromPoint(state().cursor);
      if (!target || !accepts_input(target)) return false;
      out->hwnd = target;
      out->message = WM_MOUSEWHEEL;
      out->wParam = static_cast<WPARAM>(static_cast<int16_t>(event.wheel_delta));
      out->lParam = MAKELPARAM(static_cast<WORD>(event.x), static_cast<WORD>(event.y));
      return true;
    }
    case InputEvent::Kind::Resize: {
      SetDesktopSize(event.x, event.y);
      if (event.scale > 0 && SetFrameScale(event.scale)) RepaintAllWindows();
      // Maximised windows follow the desktop.
      const POINT size = GetDesktopSize();
      // A copy, since handlers run by SetWindowPos may reorder or destroy top-level windows; each
      // record is looked up afresh for the same reason.
      std::vector<HWND> tops = DesktopRecord().children;
      for (HWND top : tops)
        if (Window* w = FindWindowRecord(top); w && w->zoomed)
          SetWindowPos(top, 0, 0, 0, size.x, size.y, SWP_NOZORDER | SWP_NOACTIVATE);
      return false;
    }
    case InputEvent::Kind::EndSession:
      out->message = kEndSessionRequest;
      return true;
    case InputEvent::Kind::Terminate:
      out->message = kTerminateRequest;
      return true;
  }
  return false;
}

char CharacterOfKeyMessage(LPARAM lParam) {
  return static_cast<char>((static_cast<DWORD>(lParam) >> 16) & 0xFF);
}

// The character passes through unsigned char because a negative char, such as 0xE9, would
// otherwise spread ones into bits 24-31. A release sets bit 30 along with bit 31. 'A' pressed with
// Alt gives 0x20410001, a plain release 0xC0000001.
LPARAM MakeKeyLParam(char character, bool alt, bool release) {
  DWORD v = 1u | (static_cast<DWORD>(static_cast<unsigned char>(character)) << 16);
  if (alt) v |= 1u << 29;
  if (release) v |= 0xC0000000u;
  return static_cast<LPARAM>(v);
}

POINT CursorPosition() { return state().cursor; }

// Already true while Alt is still held, so the answer is meaningful once its release arrives.
bool AltTappedAlone() { return state().alt_alone; }

// Keeps mouse input from going to a dead handle, and a new window that reuses the handle from
// completing the old one's double click.
void ForgetWindowInput(HWND destroyed) {
  InputState& s = state();
  if (s.capture == destroyed) s.capture = 0;
  if (s.click_window == destroyed) s.click_window = 0;
}

}  // namespace zan::win

using namespace zan::win;

// A key that is down gives a negative value, so callers can test for < 0; bit 0 is the toggle.
// Down and toggled is 0x8001.
short GetKeyState(int virtual_key) {
  BYTE k = state().keys[static_cast<size_t>(virtual_key & 0xFF)];
  short v = static_cast<short>(k & 0x01);
  if (k & 0x80) v = static_cast<short>(v | static_cast<short>(0x8000));
  return v;
}

// A handle that is not a window, 0 included, ends the capture.
HWND SetCapture(HWND hwnd) {
  HWND old = state().capture;
  state().capture = IsWindow(hwnd) ? hwnd : 0;
  return old;
}

HWND GetCapture() { return state().capture; }

void ReleaseCapture() { state().capture = 0; }
