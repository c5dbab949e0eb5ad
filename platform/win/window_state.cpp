// Window data, texts, visibility, enabling, position and coordinates.
#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/win/dialog_state.h"
#include "platform/win/window_record.h"

using namespace zan::win;

namespace {

// Low byte first: bytes 34 12 (hex) read as 0x1234. The index is not checked here, so the caller
// runs valid_extra for two bytes first.
WORD read_word(const std::vector<BYTE>& bytes, int index) {
  return static_cast<WORD>(bytes[index] | (bytes[index + 1] << 8));
}

void write_word(std::vector<BYTE>& bytes, int index, WORD value) {
  bytes[index] = static_cast<BYTE>(value & 0xFF);
  bytes[index + 1] = static_cast<BYTE>(value >> 8);
}

// With 4 extra bytes a WORD fits at index 0 to 2; at 3 the end would be 5, past the size, and the
// access is refused. Negative indexes fail too.
bool valid_extra(const Window& w, int index, int size) {
  return index >= 0 && index + size <= static_cast<int>(w.extra.size());
}

// Repaints what a child window covered in its parent, or tells the display that a
// top-level window's area changed.
void expose_area(const Window& w) {
  if (IsTopLevel(w)) {
    MarkFrameChanged(w.hwnd);
    return;
  }
  // rect is already in the parent's client coordinates, so it goes in unconverted. When a window
  // moves, this has to run while rect still holds the old place.
  if (Window* parent = FindWindowRecord(w.parent)) InvalidateWindowArea(*parent, &w.rect, true);
}

// Takes a handle, not a record, because either message can run a handler that destroys the window.
// The flags choose the messages, with WM_SIZE going first.
void send_size_and_move(HWND hwnd, bool sized, bool moved) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  if (sized) {
    // iconic is tested before zoomed: a maximized window that is minimized keeps its zoomed flag
    // but reports SIZE_MINIMIZED.
    WPARAM kind = w->iconic ? SIZE_MINIMIZED : (w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
    SendMessage(hwnd, WM_SIZE, kind,
                MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                           static_cast<WORD>(w->client.bottom - w->client.top)));
  }
  // WM_MOVE carries the client area's corner, not the window's: rect at (100, 50) with client at
  // (4, 24) sends (104, 74).
  if (moved && (w = FindWindowRecord(hwnd)) != nullptr) {
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                           static_cast<WORD>(w->rect.top + w->client.top)));
  }
}

}  // namespace

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE: return w->instance;
    // For a top-level window this is the owner, as GetParent decides.
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    default: break;
  }
  return valid_extra(*w, index, 2) ? read_word(w->extra, index) : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  WORD old = GetWindowWord(hwnd, index);
  if (index == GWW_ID) {
    w->id = value;
    return old;
  }
  // An index outside the extra bytes writes nothing and returns 0, which a caller can't tell from
  // an old value of 0.
  if (!valid_extra(*w, index, 2)) return 0;
  write_word(w->extra, index, value);
  return old;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    // Going through LONG sign-extends a style whose top bit is set, as with WS_POPUP. The DWORD
    // cast in SetWindowLongPtr drops the extension, so the bits survive a round trip.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->user_data;
    default: break;
  }
  // Tested before the extra bytes: in a dialog this index means the message result, in other
  // windows it is an ordinary offset into extra.
  if (w->dialog && index == DWL_MSGRESULT) return w->dialog->msg_result;
  if (!valid_extra(*w, index, static_cast<int>(sizeof(LONG_PTR)))) {
    // Near the end of the extra bytes a full LONG_PTR may not fit while a 4-byte value does. With
    // 8-byte pointers and 12 extra bytes, index 4 reads 8 bytes and index 8 reads 4,
    // sign-extended.
    if (valid_extra(*w, index, 4)) {
      LONG v = 0;
      std::memcpy(&v, &w->extra[index], 4);
      return v;
    }
    return 0;
  }
  LONG_PTR v = 0;
  // Copied bytewise because the index need not be aligned for a LONG_PTR.
  std::memcpy(&v, &w->extra[index], sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  // Read before anything is changed, by the same choice of index and width as the write below.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWL_STYLE: {
      w->style = static_cast<DWORD>(value);
      // The client area is worked out again under the new style before the frame is marked for
      // repainting.
      RecalculateClientArea(*w);
      InvalidateNonClient(*w);
      return old;
    }
    case GWL_ID: w->id = static_cast<WORD>(value); return old;
    case GWL_USERDATA: w->user_data = value; return old;
    default: break;
  }
  if (w->dialog && index == DWL_MSGRESULT) {
    w->dialog->msg_result = value;
    return old;
  }
  if (valid_extra(*w, index, static_cast<int>(sizeof(LONG_PTR)))) {
    std::memcpy(&w->extra[index], &value, sizeof value);
  } else if (valid_extra(*w, index, 4)) {
    LONG v = static_cast<LONG>(value);
    std::memcpy(&w->extra[index], &v, 4);
  }
  return old;
}

HINSTANCE GetWindowInstance(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w ? w->instance : 0;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!FindWindowRecord(hwnd)) return FALSE;
  // The text travels as a message, so the window procedure decides what is stored and whether the
  // call succeeds. A null text is sent as an empty string.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated before the window is looked up, so a bad handle still leaves the caller an empty
  // string.
  buffer[0] = '\0';
  if (!FindWindowRecord(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!FindWindowRecord(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || hwnd == kDesktopWindow) return FALSE;
  while (w && w->hwnd != kDesktopWindow) {
    // One hidden ancestor hides the whole branch below it, whatever the style of the window itself
    // says.
    if (!(w->style & WS_VISIBLE)) return FALSE;
    w = FindWindowRecord(w->parent);
  }
  return TRUE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return (w && w->iconic) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return (w && w->zoomed) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || hwnd == kDesktopWindow) return FALSE;
  const bool was_visible = (w->style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    if (!was_visible) return FALSE;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window. The answer is still TRUE, since it
    // was visible before the call.
    if ((w = FindWindowRecord(hwnd)) == nullptr) return TRUE;
    HWND focus = GetFocus();
    const bool focus_inside = focus && (focus == hwnd || IsChild(hwnd, focus));
    // Cleared before the area is exposed and the focus moved, so both steps run with the window
    // already counted as hidden.
    w->style &= ~WS_VISIBLE;
    expose_area(*w);
    if (IsTopLevel(*w)) {
      if (GetActiveWindow() == hwnd || focus_inside) ActivateAfterHide(hwnd);
    } else if (focus_inside) {
      // A hidden child hands the focus to its parent; a top-level window leaves the choice to
      // ActivateAfterHide.
      SetFocus(w->parent);
    }
    return TRUE;
  }
  const bool minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                        command == SW_SHOWMINNOACTIVE;
  const bool maximize = command == SW_SHOWMAXIMIZED;
  // Child windows are not activated from here. SW_SHOWMINIMIZED activates, while SW_MINIMIZE and
  // SW_SHOWMINNOACTIVE do not.
  const bool activate = IsTopLevel(*w) && (command == SW_SHOWNORMAL || command == SW_SHOW ||
                                           command == SW_SHOWMAXIMIZED || command == SW_RESTORE ||
                                           command == SW_SHOWMINIMIZED);
  if (!was_visible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if ((w = FindWindowRecord(hwnd)) == nullptr) return FALSE;
  }
  bool state_changed = false;
  // iconic follows the command: any showing command that does not minimize clears it, and WM_SIZE
  // is sent when it changes.
  if (minimize != w->iconic) {
    w->iconic = minimize;
    state_changed = true;
  }
  if (maximize && !w->zoomed) {
    POINT screen = GetDesktopSize();
    w->zoomed = true;
    w->rect = RECT{0, 0, screen.x, screen.y};
    // The new rect must be in place first, since the client area and the frame are both sized from
    // it.
    RecalculateClientArea(*w);
    ResizeFrame(*w);
    state_changed = true;
  } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && w->zoomed) {
    w->zoomed = false;
    state_changed = true;
  }
  w->style |= WS_VISIBLE;
  InvalidateWindowArea(*w, nullptr, true);
  InvalidateNonClient(*w);
  if (IsTopLevel(*w)) MarkFrameChanged(hwnd);
  // Sent after the flags and rect are final. The handler may destroy the window, so w is not used
  // below and the record is looked up again.
  if (state_changed) send_size_and_move(hwnd, true, false);
  if (activate && FindWindowRecord(hwnd) && !(FindWindowRecord(hwnd)->style & WS_DISABLED))
    SetActiveWindow(hwnd);
  // SW_MINIMIZE passes activation on to another window if this one holds it.
  if (command == SW_MINIMIZE && GetActiveWindow() == hwnd) ActivateAfterHide(hwnd);
  return was_visible ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || hwnd == kDesktopWindow) return FALSE;
  const bool was_disabled = (w->style & WS_DISABLED) != 0;
  if (enable && was_disabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !was_disabled) {
    w->style |= WS_DISABLED;
    HWND focus = GetFocus();
    // A disabled window must not keep the keyboard, so the focus is dropped if it sits on the
    // window or on a descendant. This happens before WM_ENABLE is sent.
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(0);
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  } else {
    // The state already matches: no message and no repaint.
    return was_disabled ? TRUE : FALSE;
  }
  // SetFocus and WM_ENABLE can both run handlers, so the record is fetched afresh before painting
  // is requested.
  if ((w = FindWindowRecord(hwnd)) != nullptr) {
    InvalidateWindowArea(*w, nullptr, true);
    InvalidateNonClient(*w);
  }
  return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || hwnd == kDesktopWindow) return FALSE;
  RECT old = w->rect;
  RECT now = old;
  // A move shifts the rectangle and keeps its size: {10,10,110,60} moved to (30,20) becomes
  // {30,20,130,70}. Sizing then starts from the new corner, and a negative width or height counts
  // as 0.
  if (!(flags & SWP_NOMOVE)) now = OffsetRectBy(now, x - old.left, y - old.top);
  if (!(flags & SWP_NOSIZE)) {
    now.right = now.left + std::max(cx, 0);
    now.bottom = now.top + std::max(cy, 0);
  }
  const bool moved = now.left != old.left || now.top != old.top;
  const bool sized = (now.right - now.left) != (old.right - old.left) ||
                     (now.bottom - now.top) != (old.bottom - old.top);
  if (!(flags & SWP_NOZORDER)) {
    if (Window* parent = FindWindowRecord(w->parent)) {
      auto& sib = parent->children;
      // Removed before `after` is searched for, so the position found stays valid: with A B C,
      // putting C after A gives A B, then A C B. An `after` that is no sibling, or is the window
      // itself, puts it on top.
      sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
      auto pos = std::find(sib.begin(), sib.end(), after);
      if (after == HWND_TOP || pos == sib.end())
        sib.insert(sib.begin(), hwnd);
      else
        sib.insert(pos + 1, hwnd);
    }
    if ((w->style & WS_VISIBLE) && IsTopLevel(*w)) MarkFrameChanged(hwnd);
  }
  if (moved || sized) {
    const bool visible = IsWindowVisible(hwnd);
    // The old place has to be exposed or reported before rect is overwritten below.
    if (visible && !IsTopLevel(*w)) expose_area(*w);
    if (visible && IsTopLevel(*w)) ReportDesktopArea(old);
    w->rect = now;
    if (sized) {
      RecalculateClientArea(*w);
      if (IsTopLevel(*w)) ResizeFrame(*w);
    }
    // A top-level window that merely moves keeps the pixels in its own frame. A child is drawn in
    // its top-level window's frame, so a move alone needs repainting.
    if (!(flags & SWP_NOREDRAW) && (sized || !IsTopLevel(*w))) {
      InvalidateWindowArea(*w, nullptr, true);
      InvalidateNonClient(*w);
    }
    if (IsTopLevel(*w)) MarkFrameChanged(hwnd);
    send_size_and_move(hwnd, sized, moved);
  }
  if (!FindWindowRecord(hwnd)) return TRUE;
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  // Runs last, so with both flags set the window ends up hidden.
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // The 0 passed as `after` has no effect, because SWP_NOZORDER skips the reordering.
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !rect) return FALSE;
  if (hwnd == kDesktopWindow) {
    // The desktop's size comes from the display, not from its record.
    POINT size = GetDesktopSize();
    *rect = RECT{0, 0, size.x, size.y};
    return TRUE;
  }
  *rect = ScreenRect(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !rect) return FALSE;
  if (hwnd == kDesktopWindow) return GetWindowRect(hwnd, rect);
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !point) return FALSE;
  RECT c = ScreenClientRect(*w);
  point->x += c.left;
  point->y += c.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !point) return FALSE;
  RECT c = ScreenClientRect(*w);
  point->x -= c.left;
  point->y -= c.top;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, int count) {
  POINT origin_from{0, 0}, origin_to{0, 0};
  // 0 and the desktop both stand for screen coordinates, with origin (0, 0). A bad handle returns
  // before any point is changed.
  if (from && from != kDesktopWindow && !ClientToScreen(from, &origin_from)) return 0;
  if (to && to != kDesktopWindow && !ClientToScreen(to, &origin_to)) return 0;
  int dx = origin_from.x - origin_to.x, dy = origin_from.y - origin_to.y;
  for (int i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is packed with dx low and dy high. From origin (100,50) to (30,20) it is (70,30),
  // and point (5,5) becomes (75,35). Two equal origins also return 0, like a failure.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
