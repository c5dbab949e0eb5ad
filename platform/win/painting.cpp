// Invalid areas, WM_PAINT, BeginPaint/EndPaint and window DCs.
//
// Each window keeps one update rectangle (the bounding box of what was invalidated) in
// client coordinates. Children paint into their top-level window's frame, so invalidating
// part of a window also invalidates the children over that part: they repaint after the
// parent (WM_PAINT goes to parents before children) and end on top. After painting, the
// display hears which part of the desktop changed.
#include <algorithm>

#include "platform/display/display.h"
#include "platform/display/top_level_frames.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/win/window_internal.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

// Gives the client area moved to a (0,0) corner, since w.client holds it as offsets within the
// window. Update rectangles use these coordinates.
RECT client_size(const Window& w) {
  return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// Searches the tree depth first and answers the first window with an update. A hidden window ends
// the search of its whole subtree, so its descendants are not painted either. The desktop is never
// the answer, only the start of the search.
HWND find_paint(Window& w) {
  if (!(w.style & WS_VISIBLE)) return 0;
  if (w.hwnd != kDesktopWindow && w.has_update) return w.hwnd;
  for (HWND child : w.children)
    if (Window* c = FindWindowRecord(child))
      if (HWND h = find_paint(*c)) return h;
  return 0;
}

HWND find_nc_only(Window& w) {
  if (!(w.style & WS_VISIBLE)) return 0;
  // A window that also has an update is passed over, because BeginPaint sends it WM_NCPAINT before
  // the client area is painted.
  if (w.hwnd != kDesktopWindow && w.nc_dirty && !w.has_update) return w.hwnd;
  for (HWND child : w.children)
    if (Window* c = FindWindowRecord(child))
      if (HWND h = find_nc_only(*c)) return h;
  return 0;
}

// Builds a DC on the top-level window's frame for drawing in w, or answers 0 when there is no
// frame, as after a failed ResizeFrame. A null clip_client leaves the whole visible area open.
HDC frame_dc(Window& w, bool whole_window, const RECT* clip_client) {
  HWND top = TopLevelOf(w.hwnd);
  if (!top || !GetWindowFrame(top)) return 0;
  POINT off = OffsetInFrame(w);
  FrameDcArea area;
  area.clip = VisibleFrameRect(w, whole_window);
  if (clip_client) {
    RECT update = IntersectRects(area.clip, OffsetRectBy(*clip_client, off.x + w.client.left, off.y + w.client.top));
    // An empty result must empty the clip itself: an empty update list is also what a DC without
    // clip_client gets, so it cannot stand for "draw nothing".
    if (IsRectEmpty(update)) area.clip = RECT{};
    else area.update.push_back(update);
  }
  // With off at (20,30) and the client area starting at (4,24) in the window, a window DC has its
  // origin at (20,30) and a client DC at (24,54).
  area.origin = whole_window ? off : POINT{off.x + w.client.left, off.y + w.client.top};
  return CreateFrameDC(top, w.hwnd, area);
}

}  // namespace

// Adds an area to the window's update and passes it down to the visible children under it. A null
// client_rect means the whole client area. A window that is not visible records nothing.
void InvalidateWindowArea(Window& w, const RECT* client_rect, bool erase) {
  if (w.hwnd == kDesktopWindow || !IsWindowVisible(w.hwnd)) return;
  RECT r = client_rect ? IntersectRects(*client_rect, client_size(w)) : client_size(w);
  if (IsRectEmpty(r)) return;
  // There is one rectangle per window, so distant areas grow it: (0,0,10,10) joined with
  // (90,90,100,100) gives (0,0,100,100).
  w.update = w.has_update ? UnionRects(w.update, r) : r;
  w.has_update = true;
  // Set but not cleared here: a later call without erase must not cancel an erase still owed.
  // BeginPaint and ValidateRect clear it.
  if (erase) w.erase_pending = true;
  for (HWND child : w.children) {
    Window* c = FindWindowRecord(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT overlap = IntersectRects(r, c->rect);
    if (IsRectEmpty(overlap)) continue;
    // c->rect is in the parent's client coordinates. For a child at (10,10,60,60) with its client
    // area starting at (2,2), r = (0,0,30,30) overlaps in (10,10,30,30), which becomes
    // (-2,-2,18,18); the recursive call clips that to (0,0,18,18).
    RECT inner = OffsetRectBy(overlap, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
    InvalidateNonClient(*c);
    // The child is erased whatever the caller asked for its parent, because the parent paints over
    // the child's pixels. If only the child's border was touched, the clipped area is empty and
    // just nc_dirty stays set.
    InvalidateWindowArea(*c, &inner, true);
  }
}

void InvalidateNonClient(Window& w) {
  if (w.hwnd != kDesktopWindow && IsWindowVisible(w.hwnd)) w.nc_dirty = true;
}

// Reports the whole window rectangle, not only the painted part.
void MarkFrameChanged(HWND top_level) {
  if (Window* w = FindWindowRecord(top_level)) ReportDesktopArea(w->rect);
}

void ReportDesktopArea(const RECT& screen_area) {
  if (IsRectEmpty(screen_area)) return;
  if (Display* display = GetActiveDisplay()) display->DesktopChanged(screen_area);
}

// Fits the frame to w.rect, with at least 1 by 1 pixel. If resizing fails the old frame is
// dropped, since its size no longer matches the window; the next call then tries to create one.
void ResizeFrame(Window& w) {
  int width = std::max(1, static_cast<int>(w.rect.right - w.rect.left));
  int height = std::max(1, static_cast<int>(w.rect.bottom - w.rect.top));
  if (GetWindowFrame(w.hwnd)) {
    if (!ResizeWindowFrame(w.hwnd, width, height)) DestroyWindowFrame(w.hwnd);
  } else if (!CreateWindowFrame(w.hwnd, width, height)) {
    return;  // out of memory: the window shows nothing, but works
  }
}

void ReleaseFrame(Window& w) { DestroyWindowFrame(w.hwnd); }

void RepaintAllWindows() {
  std::vector<HWND> tops = DesktopRecord().children;
  for (HWND top : tops) {
    if (Window* w = FindWindowRecord(top)) {
      InvalidateNonClient(*w);
      InvalidateWindowArea(*w, nullptr, true);
      MarkFrameChanged(top);
    }
  }
}

void InstallTopLevelEnumerator() {
  SetTopLevelEnumerator([] {
    std::vector<TopLevelPlacement> placements;
    for (const TopLevelFrame& f : VisibleTopLevelFrames()) placements.push_back(TopLevelPlacement{f.hwnd, f.screen_rect});
    return placements;
  });
}

// With a filter only that window itself is considered, not its children.
HWND FindWindowToPaint(HWND filter) {
  if (filter) {
    Window* w = FindWindowRecord(filter);
    return (w && w->has_update && IsWindowVisible(filter)) ? filter : 0;
  }
  return find_paint(DesktopRecord());
}

// Sends WM_NCPAINT to windows whose border is dirty but which have no update, until none is left.
// The search starts again after each message, because a handler may change or destroy windows.
void FlushNonClientPaints(HWND filter) {
  for (;;) {
    HWND target = 0;
    if (filter) {
      Window* w = FindWindowRecord(filter);
      if (w && w->nc_dirty && !w->has_update && IsWindowVisible(filter)) target = filter;
    } else {
      target = find_nc_only(DesktopRecord());
    }
    if (!target) return;
    // Cleared before sending, so that the loop moves on even if the handler leaves the flag alone.
    FindWindowRecord(target)->nc_dirty = false;
    SendMessage(target, WM_NCPAINT, 1, 0);
  }
}

// Lists the frames in the reverse of the desktop's child order. Hidden and minimized windows and
// those without a frame are left out.
std::vector<TopLevelFrame> VisibleTopLevelFrames() {
  std::vector<TopLevelFrame> frames;
  const auto& z = DesktopRecord().children;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    Window* w = FindWindowRecord(*it);
    if (!w || !(w->style & WS_VISIBLE) || w->iconic) continue;
    if (_cairo_surface* frame = GetWindowFrame(w->hwnd)) frames.push_back(TopLevelFrame{w->hwnd, w->rect, frame});
  }
  return frames;
}

_cairo_surface* TopLevelFrameOf(HWND top_level) {
  Window* w = FindWindowRecord(top_level);
  return (w && IsTopLevel(*w)) ? GetWindowFrame(top_level) : nullptr;
}

void InvalidateNonClientArea(HWND hwnd) {
  if (Window* w = FindWindowRecord(hwnd)) InvalidateNonClient(*w);
}

}  // namespace zan::win

using namespace zan::win;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  // Without a particular window, each top-level window is invalidated whole, borders included, and
  // rect is ignored.
  if (hwnd == 0 || hwnd == kDesktopWindow) {
    for (HWND top : DesktopRecord().children)
      if (Window* w = FindWindowRecord(top)) {
        InvalidateWindowArea(*w, nullptr, erase != FALSE);
        InvalidateNonClient(*w);
      }
    return TRUE;
  }
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  InvalidateWindowArea(*w, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  // The update is a single rectangle, so it is dropped whole or kept whole. With an update of
  // (10,10,50,50), validating (0,0,50,50) clears it, while (0,0,50,30) changes nothing.
  if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top &&
                rect->right >= w->update.right && rect->bottom >= w->update.bottom)) {
    w->has_update = false;
    w->erase_pending = false;
  }
  return TRUE;
}

// Paints the window and its descendants at once through SendMessage. A dirty border gets its own
// message only when no update is pending, as BeginPaint covers the other case.
BOOL UpdateWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  if (IsWindowVisible(hwnd) && w->has_update) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
  } else if (IsWindowVisible(hwnd) && w->nc_dirty) {
    w->nc_dirty = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
  }
  // The handler may have destroyed the window, so the record is looked up again. The child list is
  // copied for the same reason: painting a child can change it.
  if ((w = FindWindowRecord(hwnd)) == nullptr) return TRUE;
  std::vector<HWND> kids = w->children;
  for (HWND child : kids) UpdateWindow(child);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->has_update ? w->update : RECT{};
  return w->has_update ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !ps) return 0;
  // The border goes first, and the update is read only afterwards, so an area invalidated by the
  // WM_NCPAINT handler is still included.
  if (w->nc_dirty) {
    w->nc_dirty = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if ((w = FindWindowRecord(hwnd)) == nullptr) return 0;
  }
  RECT update = w->has_update ? w->update : RECT{};
  const bool erase = w->erase_pending;
  // The update is taken over and cleared before WM_ERASEBKGND is sent, so anything invalidated
  // from then on counts as a new update. With no update pending, the DC gets an empty clip.
  w->has_update = false;
  w->erase_pending = false;
  HDC hdc = frame_dc(*w, false, &update);
  ps->hdc = hdc;
  ps->rcPaint = update;
  ps->fErase = FALSE;
  // fErase tells the caller whether the background is still to be erased: TRUE only when an erase
  // was due and the handler answered 0.
  if (erase && !IsRectEmpty(update)) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
  return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) DeleteDC(ps->hdc);
  MarkFrameChanged(TopLevelOf(hwnd));
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd == 0 || hwnd == kDesktopWindow) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  Window* w = FindWindowRecord(hwnd);
  return w ? frame_dc(*w, false, nullptr) : 0;
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd == 0 || hwnd == kDesktopWindow) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  Window* w = FindWindowRecord(hwnd);
  return w ? frame_dc(*w, true, nullptr) : 0;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hdc) return 0;
  DeleteDC(hdc);
  // GetDC and GetWindowDC report no change themselves, so what was drawn through them is reported
  // here.
  if (HWND top = TopLevelOf(hwnd)) MarkFrameChanged(top);
  return 1;
}

// Moves the pixels already in the frame and invalidates the strips this uncovers. A null scroll
// means the whole client area and also moves the child windows.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  RECT area = scroll ? IntersectRects(*scroll, client_size(*w)) : client_size(*w);
  if (clip) area = IntersectRects(area, *clip);
  if (IsRectEmpty(area) || (dx == 0 && dy == 0)) return TRUE;
  Window* top = FindWindowRecord(TopLevelOf(hwnd));
  if (top && IsWindowVisible(hwnd)) {
    // Move the pixels inside the frame, clipped to the visible client area.
    POINT off = OffsetInFrame(*w);
    RECT visible = VisibleFrameRect(*w, false);
    RECT frame_area = IntersectRects(OffsetRectBy(area, off.x + w->client.left, off.y + w->client.top), visible);
    if (!IsRectEmpty(frame_area)) ScrollWindowFrame(top->hwnd, frame_area, dx, dy, frame_area);
  }
  // A pending update moves with the contents; the uncovered strips are repainted.
  if (w->has_update) w->update = IntersectRects(OffsetRectBy(w->update, dx, dy), client_size(*w));
  if (w->has_update && IsRectEmpty(w->update)) w->has_update = false;
  // For an area of (0,0,100,100), dy = -10 uncovers (0,90,100,100). A shift larger than the area
  // is held to its edge, so the strip is then the whole area.
  if (dy > 0) {
    RECT strip{area.left, area.top, area.right, std::min(area.bottom, area.top + dy)};
    InvalidateWindowArea(*w, &strip, true);
  } else if (dy < 0) {
    RECT strip{area.left, std::max(area.top, area.bottom + dy), area.right, area.bottom};
    InvalidateWindowArea(*w, &strip, true);
  }
  // A diagonal scroll adds two strips. In the same area dx = 5 and dy = 5 give (0,0,5,100) and
  // (0,0,100,5), whose bounding box is the whole area.
  if (dx > 0) {
    RECT strip{area.left, area.top, std::min(area.right, area.left + dx), area.bottom};
    InvalidateWindowArea(*w, &strip, true);
  } else if (dx < 0) {
    RECT strip{std::max(area.left, area.right + dx), area.top, area.right, area.bottom};
    InvalidateWindowArea(*w, &strip, true);
  }
  if (!scroll) {
    for (HWND child : w->children)
      if (Window* c = FindWindowRecord(child)) {
        // Hidden children move too, so that they are in the right place when shown; the two calls
        // below skip them.
        c->rect = OffsetRectBy(c->rect, dx, dy);
        InvalidateWindowArea(*c, nullptr, true);
        InvalidateNonClient(*c);
      }
  }
  if (top) MarkFrameChanged(top->hwnd);
  return TRUE;
}
