// Walking the window tree: parents, owners, siblings, enumeration and hit lookup.
#include <algorithm>

#include "platform/win/window_record.h"

namespace zan::win {
namespace {

// Visits a window before its descendants. False means the callback asked to stop, and it is passed
// up through all levels; a window that has vanished counts as finished, so the walk goes on.
bool enum_descendants(HWND parent, WNDENUMPROC proc, LPARAM data) {
  Window* w = FindWindowRecord(parent);
  if (!w) return true;
  // A copy, because the callback may create, destroy or reorder windows while the loop runs.
  std::vector<HWND> kids = w->children;
  for (HWND child : kids) {
    if (!FindWindowRecord(child)) continue;
    if (!proc(child, data)) return false;
    if (!enum_descendants(child, proc, data)) return false;
  }
  return true;
}

// The window under a screen point inside `hwnd` (which contains it): the deepest visible
// child whose WM_NCHITTEST does not answer HTTRANSPARENT, trying the siblings below a
// transparent one in z-order; `hwnd` itself when no child takes the point; 0 when `hwnd`
// is transparent too. A disabled child leaves the point to `hwnd`.
HWND hit_inside(HWND hwnd, POINT screen, int* hit) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  // Children are tried only for points in the client area; a point on the border or caption goes
  // straight to this window's own hit test.
  if (PointInRect(ScreenClientRect(*w), screen)) {
    std::vector<HWND> kids = w->children;
    for (HWND child : kids) {
      Window* c = FindWindowRecord(child);
      if (!c || !(c->style & WS_VISIBLE) || !PointInRect(ScreenRect(*c), screen)) continue;
      // Ends the search rather than skipping the child, so siblings lying beneath a disabled
      // window do not receive the point.
      if (c->style & WS_DISABLED) break;
      if (HWND found = hit_inside(child, screen, hit)) return found;
    }
  }
  // The hit tests sent to the children may have destroyed this window.
  if (!FindWindowRecord(hwnd)) return 0;
  *hit = static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0,
                                      MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
  // *hit is already written here, so it has meaning for the caller only when a handle is returned.
  if (*hit == HTTRANSPARENT || !FindWindowRecord(hwnd)) return 0;
  return hwnd;
}

}  // namespace

HWND TopLevelAt(POINT screen) {
  for (HWND top : DesktopRecord().children) {
    Window* t = FindWindowRecord(top);
    // A top-level rect is in screen coordinates and can be compared directly. Minimized windows
    // are passed over; disabled ones are still found.
    if (t && (t->style & WS_VISIBLE) && !t->iconic && PointInRect(t->rect, screen)) return top;
  }
  return 0;
}

HWND HitTestInside(HWND top_level, POINT screen, int* hit) { return hit_inside(top_level, screen, hit); }

}  // namespace zan::win

using namespace zan::win;

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  // The climb ends at a top-level window, so a popup is not a child of its owner, nor a top-level
  // window a child of the desktop. A window is not its own child either.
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
  // Refuses the window itself and its descendants, which would close the parent chain into a loop
  // and leave walks such as IsWindowVisible without an end.
  if (!np || parent_hwnd == hwnd || IsChild(hwnd, parent_hwnd)) return 0;
  HWND old = GetParent(hwnd);
  bool was_visible = IsWindowVisible(hwnd);
  // Hidden while still linked to the old parent, so that the uncovered area is repainted there.
  if (was_visible) ShowWindow(hwnd, SW_HIDE);
  if (Window* op = FindWindowRecord(w->parent)) {
    auto& c = op->children;
    c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
  }
  // Taken before parent and style change; it tells below whether a frame must be made or given up.
  bool was_top = IsTopLevel(*w);
  w->parent = parent_hwnd;
  if (parent_hwnd == kDesktopWindow) {
    np->children.insert(np->children.begin(), hwnd);
    w->style &= ~WS_CHILD;
    if (!was_top) ResizeFrame(*w);
  } else {
    np->children.insert(np->children.begin(), hwnd);
    w->style |= WS_CHILD;
    // Only top-level windows have an owner, so the link is dropped when the window becomes a
    // child.
    w->owner = 0;
    if (was_top) ReleaseFrame(*w);
  }
  // Shown again without being activated.
  if (was_visible) ShowWindow(hwnd, SW_SHOWNA);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return IsTopLevel(*w) ? w->owner : 0;
  // The remaining relations are between siblings and need the parent's list. The desktop has no
  // parent and gets 0.
  Window* parent = FindWindowRecord(w->parent);
  if (!parent) return 0;
  const auto& sib = parent->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  if (it == sib.end()) return 0;
  switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    // With siblings A B C, the next of B is C and the next of C is 0; there is no wrapping round.
    case GW_HWNDNEXT: return (it + 1 == sib.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == sib.begin()) ? 0 : *(it - 1);
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  // 0 asks for the topmost top-level window.
  Window* w = FindWindowRecord(hwnd ? hwnd : kDesktopWindow);
  if (!w || w->children.empty()) return 0;
  return w->children.front();
}

HWND GetDesktopWindow() { return kDesktopWindow; }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = DesktopRecord().children;
  // Windows destroyed by an earlier callback are skipped; the first false answer ends the
  // enumeration.
  for (HWND top : tops)
    if (FindWindowRecord(top) && !proc(top, data)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
  if (!proc || !FindWindowRecord(parent)) return FALSE;
  return enum_descendants(parent, proc, data) ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT screen_point) {
  HWND top = zan::win::TopLevelAt(screen_point);
  if (!top) return 0;
  int hit = HTNOWHERE;
  HWND found = zan::win::HitTestInside(top, screen_point, &hit);
  // If no window inside takes the point, the top-level window is returned even though it answered
  // HTTRANSPARENT itself.
  return found ? found : top;
}

HWND ChildWindowFromPoint(HWND parent, POINT client_point) {
  Window* p = FindWindowRecord(parent);
  if (!p) return 0;
  RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PointInRect(client, client_point)) return 0;
  for (HWND child : p->children) {
    Window* c = FindWindowRecord(child);
    // Compares rectangles of direct children and sends no message, so hidden, disabled and
    // transparent children are found too. c->rect and the point share the parent's client
    // coordinates.
    if (c && PointInRect(c->rect, client_point)) return child;
  }
  return parent;
}
