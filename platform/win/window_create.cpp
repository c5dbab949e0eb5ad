// Creating and destroying windows.
//
// Creation: WM_NCCREATE (FALSE stops it), WM_CREATE (-1 stops it; the window is then
// destroyed with WM_DESTROY/WM_NCDESTROY), WM_SIZE and WM_MOVE, then ShowWindow when the
// style had WS_VISIBLE. Destruction: owned top-level windows first; the window is hidden,
// then WM_DESTROY reaches the window and its descendants parents first, and WM_NCDESTROY
// children first; the handle dies with its WM_NCDESTROY.
#include <algorithm>

#include "platform/display/display.h"
#include "platform/win/dialog_state.h"
#include "platform/win/menu.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

// Builds a window record, links it into the tree and tells its procedure about it step by step;
// destruction takes the same links apart again. Top-level windows are children of the desktop
// record and may have an owner, while child windows hang under their real parent. Each message can
// run application code that destroys windows, so a record pointer must be looked up again from its
// handle after a send. DestroyWindow clears visibility, activation and focus first, then runs
// send_destroy over the whole subtree before free_window releases any of it.
void link_child(Window& parent, HWND child, bool at_top) {
  if (at_top)
    parent.children.insert(parent.children.begin(), child);
  else
    parent.children.push_back(child);
}

void unlink_child(Window& parent, HWND child) {
  auto& c = parent.children;
  c.erase(std::remove(c.begin(), c.end(), child), c.end());
}

// The record is looked up only after WM_DESTROY, whose handler may have changed the tree. The
// children are copied because their handlers can alter the list during the loop, and each one is
// checked since an earlier sibling's handler may have removed it.
void send_destroy(HWND hwnd) {
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND child : kids)
    if (FindWindowRecord(child)) send_destroy(child);
}

// Each child unlinks itself from this window's list while it is freed, so the loop runs over a
// copy. The record must outlive WM_NCDESTROY, as the procedure may still use the handle; after
// that, focus, input and queued messages are dropped before the handle becomes invalid.
void free_window(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND child : kids) free_window(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = FindWindowRecord(hwnd);
  if (!w) return;
  ForgetWindowFocus(hwnd);
  ForgetWindowInput(hwnd);
  DiscardPostedMessages(hwnd);
  // For a child the menu argument was only an id, so just top-level windows have a menu to
  // destroy. IsMenu skips one that is already gone.
  if (IsTopLevel(*w) && w->menu && IsMenu(w->menu)) DestroyMenu(w->menu);
  if (Window* parent = FindWindowRecord(w->parent)) unlink_child(*parent, hwnd);
  // Balances the increment in CreateWindow; UnregisterClass refuses the class until this count is
  // back at zero.
  if (w->window_class) --w->window_class->window_count;
  ReleaseFrame(*w);
  FreeWindowRecord(hwnd);
}

}  // namespace
}  // namespace zan::win

using namespace zan::win;

HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent_hwnd, HMENU menu, HINSTANCE instance, void* param) {
  WindowClass* cls = FindWindowClass(class_name);
  if (!cls) return 0;
  const bool child = (style & WS_CHILD) != 0;
  Window* parent = nullptr;
  HWND owner = 0;
  if (child) {
    parent = FindWindowRecord(parent_hwnd);
    if (!parent || parent_hwnd == kDesktopWindow) return 0;
  } else {
    parent = &DesktopRecord();
    if (parent_hwnd && parent_hwnd != kDesktopWindow) {
      if (!FindWindowRecord(parent_hwnd)) return 0;
      // The owner is always a top-level window: when a child is passed, the top-level window
      // around it is taken.
      owner = TopLevelOf(parent_hwnd);
    }
  }
  POINT screen = GetDesktopSize();
  // Without a usable desktop size the defaults still work out: 1024 by 768 gives a window of 768
  // by 576.
  if (screen.x <= 0 || screen.y <= 0) screen = POINT{1024, 768};
  // CW_USEDEFAULT: position 0,0; a top-level window three quarters of the desktop.
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = child ? 0 : screen.x * 3 / 4;
  if (height == CW_USEDEFAULT) height = child ? 0 : screen.y * 3 / 4;
  width = std::max(width, 0);
  height = std::max(height, 0);

  Window* w = AllocateWindowRecord();
  if (!w) return 0;
  const HWND hwnd = w->hwnd;
  w->window_class = cls;
  ++cls->window_count;
  w->proc = cls->attributes.lpfnWndProc;
  // The window stays hidden during the creation messages, and ShowWindow makes it visible at the
  // end. The CREATESTRUCT still carries the style as requested, WS_VISIBLE included.
  w->style = style & ~WS_VISIBLE;
  w->parent = parent->hwnd;
  w->owner = owner;
  w->instance = instance;
  w->rect = RECT{x, y, x + width, y + height};
  w->extra.assign(static_cast<size_t>(cls->attributes.cbWndExtra), 0);
  // A menu passed by the caller wins over the class menu. It has to be set before
  // RecalculateClientArea, because a menu bar takes its height from the client area.
  if (child) {
    w->id = menu;
  } else if (menu) {
    w->menu = menu;
  } else if (cls->menu_number) {
    w->menu = LoadMenu(instance, MAKEINTRESOURCE(cls->menu_number));
  } else if (!cls->menu_name.empty()) {
    w->menu = LoadMenu(instance, cls->menu_name.c_str());
  }
  // New top-level windows go to the front of the desktop's list, which is the top; new children go
  // behind their siblings.
  link_child(*parent, hwnd, !child);
  RecalculateClientArea(*w);
  if (!child) ResizeFrame(*w);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent_hwnd;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = style;
  cs.lpszName = title;
  cs.lpszClass = class_name;
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // A refusal here frees the window without WM_DESTROY, but its procedure still gets
    // WM_NCDESTROY.
    if (FindWindowRecord(hwnd)) free_window(hwnd);
    return 0;
  }
  if (!FindWindowRecord(hwnd)) return 0;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (FindWindowRecord(hwnd)) DestroyWindow(hwnd);
    return 0;
  }
  w = FindWindowRecord(hwnd);
  if (!w) return 0;
  w->created = true;
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                         static_cast<WORD>(w->client.bottom - w->client.top)));
  if ((w = FindWindowRecord(hwnd)) == nullptr) return 0;
  // The position sent is that of the client area, not of the window: a rectangle starting at
  // 100,50 with its client area at 4,24 gives 104,74.
  SendMessage(hwnd, WM_MOVE, 0,
              MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                         static_cast<WORD>(w->rect.top + w->client.top)));
  if (!FindWindowRecord(hwnd)) return 0;
  if (style & WS_MINIMIZE) {
    ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
  } else if (style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOW);
  }
  // Showing the window sends messages too, so it may be gone by now; the caller then gets 0 and
  // not a dead handle.
  return FindWindowRecord(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || hwnd == kDesktopWindow || w->destroying) return FALSE;
  // Makes a nested DestroyWindow on the same handle, for example from its WM_DESTROY handler,
  // answer FALSE instead of starting over.
  w->destroying = true;
  // Owned windows go first, newest first.
  std::vector<HWND> owned;
  // Collected first, since destroying a window removes it from the very list being walked.
  for (HWND top : DesktopRecord().children) {
    Window* t = FindWindowRecord(top);
    if (t && t->owner == hwnd) owned.push_back(top);
  }
  for (HWND o : owned) DestroyWindow(o);
  if (!FindWindowRecord(hwnd)) return TRUE;
  // The style is tested as well because IsWindowVisible is false for a shown child inside a hidden
  // parent.
  if (IsWindowVisible(hwnd) || (FindWindowRecord(hwnd)->style & WS_VISIBLE))
    ShowWindow(hwnd, SW_HIDE);
  if (!FindWindowRecord(hwnd)) return TRUE;
  if (GetActiveWindow() == hwnd) ActivateAfterHide(hwnd);
  if (!FindWindowRecord(hwnd)) return TRUE;
  HWND focus = GetFocus();
  // The focus leaves the subtree while its windows still exist, so the one losing it can handle
  // WM_KILLFOCUS. It goes to the parent of a child window, and to nobody for a top-level one.
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
    Window* me = FindWindowRecord(hwnd);
    SetFocus(IsTopLevel(*me) ? 0 : me->parent);
    if (!FindWindowRecord(hwnd)) return TRUE;
  }
  send_destroy(hwnd);
  free_window(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return hwnd != kDesktopWindow && FindWindowRecord(hwnd) != nullptr; }
