// Walking the window tree: parents, owners, siblings, enumeration and hit lookup.
#include <algorithm>

#include "platform/win/window_record.h"

using namespace zan::win;

namespace {

bool enum_descendants(HWND parent, WNDENUMPROC proc, LPARAM data) {
  Window* w = FindWindowRecord(parent);
  if (!w) return true;
  std::vector<HWND> kids = w->children;
  for (HWND child : kids) {
    if (!FindWindowRecord(child)) continue;
    if (!proc(child, data)) return false;
    if (!enum_descendants(child, proc, data)) return false;
  }
  return true;
}

// The deepest visible, enabled window under a point given in `w`'s parent's client
// coordinates; `w` itself when no child of it qualifies.
HWND deepest_child_at(Window& w, POINT client_point) {
  for (HWND child : w.children) {
    Window* c = FindWindowRecord(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    if (!PointInRect(c->rect, client_point)) continue;
    if (c->style & WS_DISABLED) return w.hwnd;  // a disabled control leaves the point to its parent
    POINT inner{client_point.x - c->rect.left - c->client.left,
                client_point.y - c->rect.top - c->client.top};
    return deepest_child_at(*c, inner);
  }
  return w.hwnd;
}

}  // namespace

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  while (w && !IsTopLevel(*w) && w->hwnd != kDesktopWindow) {
    if (w->parent == parent) return TRUE;
    w = FindWindowRecord(w->parent);
  }
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || hwnd == kDesktopWindow) return 0;
  if (IsTopLevel(*w)) return w->owner;
  return w->parent;
}

HWND SetParent(HWND hwnd, HWND parent_hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || hwnd == kDesktopWindow) return 0;
  if (parent_hwnd == 0) parent_hwnd = kDesktopWindow;
  Window* np = FindWindowRecord(parent_hwnd);
  if (!np || parent_hwnd == hwnd || IsChild(hwnd, parent_hwnd)) return 0;
  HWND old = GetParent(hwnd);
  bool was_visible = IsWindowVisible(hwnd);
  if (was_visible) ShowWindow(hwnd, SW_HIDE);
  if (Window* op = FindWindowRecord(w->parent)) {
    auto& c = op->children;
    c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
  }
  bool was_top = IsTopLevel(*w);
  w->parent = parent_hwnd;
  if (parent_hwnd == kDesktopWindow) {
    np->children.insert(np->children.begin(), hwnd);
    w->style &= ~WS_CHILD;
    if (!was_top) ResizeFrame(*w);
  } else {
    np->children.insert(np->children.begin(), hwnd);
    w->style |= WS_CHILD;
    w->owner = 0;
    if (was_top) ReleaseFrame(*w);
  }
  if (was_visible) ShowWindow(hwnd, SW_SHOWNA);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return IsTopLevel(*w) ? w->owner : 0;
  Window* parent = FindWindowRecord(w->parent);
  if (!parent) return 0;
  const auto& sib = parent->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  if (it == sib.end()) return 0;
  switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it + 1 == sib.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == sib.begin()) ? 0 : *(it - 1);
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd ? hwnd : kDesktopWindow);
  if (!w || w->children.empty()) return 0;
  return w->children.front();
}

HWND GetDesktopWindow() { return kDesktopWindow; }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = DesktopRecord().children;
  for (HWND top : tops)
    if (FindWindowRecord(top) && !proc(top, data)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
  if (!proc || !FindWindowRecord(parent)) return FALSE;
  return enum_descendants(parent, proc, data) ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT screen_point) {
  for (HWND top : DesktopRecord().children) {
    Window* t = FindWindowRecord(top);
    if (!t || !(t->style & WS_VISIBLE) || t->iconic) continue;
    if (!PointInRect(t->rect, screen_point)) continue;
    RECT client = ScreenClientRect(*t);
    if (!PointInRect(client, screen_point)) return top;
    return deepest_child_at(*t, POINT{screen_point.x - client.left, screen_point.y - client.top});
  }
  return 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT client_point) {
  Window* p = FindWindowRecord(parent);
  if (!p) return 0;
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PointInRect(client, client_point)) return 0;
  for (HWND child : p->children) {
    Window* c = FindWindowRecord(child);
    if (c && PointInRect(c->rect, client_point)) return child;
  }
  return parent;
}
