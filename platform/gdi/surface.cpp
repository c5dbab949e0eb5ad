/*
 * Keeps one off-screen image per top-level window and builds the device contexts that draw into
 * it. The table and the current scale are shared state behind small accessor functions. A frame
 * never changes size in place: resizing and rescaling allocate a new image and swap it in only
 * once that has succeeded. A frame must be created before it can be resized, scrolled or given a
 * DC, as those calls look it up and give up when it is absent.
 */
#include "platform/gdi/surface.h"

#include <cairo.h>

#include <algorithm>
#include <map>

#include "platform/display/display.h"
#include "platform/gdi/dc.h"

using namespace zan::gdi;

namespace {

constexpr COLORREF kFrameFill = RGB(240, 240, 240);

std::map<HWND, SurfacePtr>& Frames() {
  static std::map<HWND, SurfacePtr> frames;
  return frames;
}

int& Scale() {
  static int scale = 1;
  return scale;
}

// An image of `width` x `height` window pixels at `scale`.
SurfacePtr NewImage(int width, int height, int scale) {
  SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width) * scale,
                                              std::max(1, height) * scale));
  // Cairo reports a failed creation through the surface's status, not with a null pointer.
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // With this scale set, drawing code keeps using window pixels: a 100 x 50 frame at scale 2 holds
  // 200 x 100 device pixels.
  cairo_surface_set_device_scale(image.get(), scale, scale);
  return image;
}

SurfacePtr NewFrame(int width, int height) {
  SurfacePtr frame = NewImage(width, height, Scale());
  if (!frame) return nullptr;
  cairo_t* cr = cairo_create(frame.get());
  SetSourceColor(cr, kFrameFill);
  cairo_paint(cr);
  cairo_destroy(cr);
  return frame;
}

}  // namespace

bool CreateWindowFrame(HWND hwnd, int width, int height) {
  if (hwnd == 0) return false;
  SurfacePtr frame = NewFrame(width, height);
  if (!frame) return false;
  // Stored only after allocation succeeded, so a failure leaves an existing frame in place.
  Frames()[hwnd] = std::move(frame);
  return true;
}

bool ResizeWindowFrame(HWND hwnd, int width, int height) {
  auto it = Frames().find(hwnd);
  if (it == Frames().end()) return false;
  cairo_surface_t* old = it->second.get();
  // Compares against the clamped size, because NewImage never makes less than 1 x 1; a request for
  // 0 x 0 therefore matches a 1 x 1 frame.
  if (SurfaceWidth(old) == std::max(1, width) && SurfaceHeight(old) == std::max(1, height)) return true;
  SurfacePtr frame = NewFrame(width, height);
  if (!frame) return false;
  cairo_t* cr = cairo_create(frame.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, old, 0, 0);
  // Limited to the old size: with the SOURCE operator, painting beyond the old image would replace
  // the fresh fill with transparent pixels.
  cairo_rectangle(cr, 0, 0, SurfaceWidth(old), SurfaceHeight(old));
  cairo_fill(cr);
  cairo_destroy(cr);
  // Releases the table's hold on the old image, so it has to come after the copy that reads from
  // `old`.
  it->second = std::move(frame);
  return true;
}

void DestroyWindowFrame(HWND hwnd) { Frames().erase(hwnd); }

int FrameScale() { return Scale(); }

bool SetFrameScale(int scale) {
  scale = std::clamp(scale, 1, kMaxFrameScale);
  if (scale == Scale()) return false;
  // Must be set before the loop, because NewFrame reads it. The old sizes still come out right,
  // since SurfaceWidth and SurfaceHeight use the scale stored in each surface.
  Scale() = scale;
  for (auto& [hwnd, frame] : Frames()) {
    SurfacePtr fresh = NewFrame(SurfaceWidth(frame.get()), SurfaceHeight(frame.get()));
    // If allocation fails, the window keeps its old image at the old scale.
    if (fresh) frame = std::move(fresh);
  }
  return true;
}

int SurfaceWidth(_cairo_surface* surface) {
  double x = 1, y = 1;
  cairo_surface_get_device_scale(surface, &x, &y);
  return static_cast<int>(cairo_image_surface_get_width(surface) / x);
}

int SurfaceHeight(_cairo_surface* surface) {
  double x = 1, y = 1;
  cairo_surface_get_device_scale(surface, &x, &y);
  return static_cast<int>(cairo_image_surface_get_height(surface) / y);
}

_cairo_surface* GetWindowFrame(HWND top_level) {
  auto it = Frames().find(top_level);
  return it == Frames().end() ? nullptr : it->second.get();
}

HDC CreateFrameDC(HWND top_level, HWND hwnd, const FrameDcArea& area) {
  cairo_surface_t* frame = GetWindowFrame(top_level);
  if (frame == nullptr) return 0;
  Region visible(area.clip);
  if (!area.update.empty()) {
    Region update;
    // UnionRect makes overlapping update rectangles disjoint, which Intersect relies on. If they
    // are all empty, nothing remains visible.
    for (const RECT& r : area.update) update.UnionRect(r);
    visible.Intersect(update);
  }
  visible.IntersectRect(RECT{0, 0, SurfaceWidth(frame), SurfaceHeight(frame)});
  // The clipping above is done in frame pixels; this shifts the result to device units. With
  // origin (10, 30), a clip of (10,30,110,80) becomes (0,0,100,50), and the matrix adds the origin
  // back when drawing.
  visible.Offset(-area.origin.x, -area.origin.y);
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, area.origin.x, area.origin.y);
  HDC hdc = CreateDeviceContext(DcKind::Window, frame, matrix, visible, ScreenDeviceCaps());
  if (Dc* dc = FindDc(hdc)) dc->hwnd = hwnd;
  return hdc;
}

HWND WindowFromDC(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  return dc != nullptr && dc->kind == DcKind::Window ? dc->hwnd : 0;
}

void ScrollWindowFrame(HWND top_level, const RECT& rect, int dx, int dy, const RECT& clip) {
  cairo_surface_t* frame = GetWindowFrame(top_level);
  if (frame == nullptr || IsEmptyRect(rect)) return;
  const RECT bounds{0, 0, SurfaceWidth(frame), SurfaceHeight(frame)};
  const RECT source = IntersectRects(rect, bounds);
  // Moving a 100 x 100 frame by dy = -10 gives rows -10 to 90, trimmed here to 0 to 90.
  const RECT target = IntersectRects(IntersectRects(OffsetRectBy(source, dx, dy), clip), bounds);
  if (IsEmptyRect(source) || IsEmptyRect(target)) return;
  // Copy out first: source and target overlap.
  double scale = 1, unused = 1;
  cairo_surface_get_device_scale(frame, &scale, &unused);
  // Uses the frame's own scale, not the global one, so that pixels are copied one to one.
  SurfacePtr copy = NewImage(source.right - source.left, source.bottom - source.top, static_cast<int>(scale));
  if (!copy) return;
  cairo_t* cr = cairo_create(copy.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, frame, -source.left, -source.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  cr = cairo_create(frame);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, target.left, target.top, target.right - target.left, target.bottom - target.top);
  cairo_clip(cr);
  // Placed at the shifted source corner, not at the target's corner: clipping may have trimmed the
  // target, and the image must not slide with it.
  cairo_set_source_surface(cr, copy.get(), source.left + dx, source.top + dy);
  cairo_paint(cr);
  cairo_destroy(cr);
}

HDC CreateSurfaceDC(_cairo_surface* surface) {
  // The size functions below read the surface through cairo's image calls, so other surface types
  // are turned away here.
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return 0;
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  const RECT all{0, 0, SurfaceWidth(surface), SurfaceHeight(surface)};
  return CreateDeviceContext(DcKind::Surface, surface, identity, Region(all), ScreenDeviceCaps());
}
