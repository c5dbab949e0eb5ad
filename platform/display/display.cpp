/*
 * Builds the picture of the desktop by painting the background and then the window frames in the
 * order the enumerator lists them, each clipped to its own rectangle. The active display, the
 * desktop size and the enumerator live in one shared state that the setters change and composition
 * reads. A snapshot of the whole desktop goes through the same composition, while that of a single
 * window uses its frame directly.
 */
#include "platform/display/display.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include "platform/display/headless/headless_display.h"
#include "platform/display/top_level_frames.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/region.h"

namespace {

constexpr POINT kDefaultDesktop{1024, 768};

struct DesktopState {
  Display* active = nullptr;
  POINT size = kDefaultDesktop;
  TopLevelEnumerator enumerator;
};

// A function-local static is built on first use, so the setters work even when called during
// static initialization.
DesktopState& State() {
  static DesktopState state;
  return state;
}

}  // namespace

void SetActiveDisplay(Display* display) { State().active = display; }

Display* GetActiveDisplay() {
  // Setting a null display therefore returns to the headless one.
  if (State().active == nullptr) return &zan::DefaultHeadlessDisplay();
  return State().active;
}

void SetDesktopSize(int width, int height) {
  // Keeps both sides at 1 or more, so an image of this size is never empty: 0 becomes 1 and 20000
  // becomes 16384.
  State().size = POINT{std::clamp(width, 1, 16384), std::clamp(height, 1, 16384)};
}

POINT GetDesktopSize() { return State().size; }

TopLevelEnumerator SetTopLevelEnumerator(TopLevelEnumerator enumerator) {
  TopLevelEnumerator previous = std::move(State().enumerator);
  State().enumerator = std::move(enumerator);
  return previous;
}

void ComposeDesktop(_cairo_surface* target, const RECT& area) {
  // `target` carries the frame scale as its device scale (see WriteWindowPng), so frames
  // are copied pixel for pixel.
  if (target == nullptr) return;
  const POINT size = GetDesktopSize();
  const RECT clip = zan::gdi::IntersectRects(area, RECT{0, 0, size.x, size.y});
  if (zan::gdi::IsEmptyRect(clip)) return;
  cairo_t* cr = cairo_create(target);
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, GetRValue(kDesktopBackground) / 255.0, GetGValue(kDesktopBackground) / 255.0,
                       GetBValue(kDesktopBackground) / 255.0);
  cairo_paint(cr);
  if (State().enumerator) {
    for (const TopLevelPlacement& window : State().enumerator()) {
      cairo_surface_t* frame = GetWindowFrame(window.hwnd);
      if (frame == nullptr) continue;
      const RECT& r = window.screen;
      // Clips only ever shrink by intersection, so each window's clip is undone by the restore
      // before the next window is drawn.
      cairo_save(cr);
      cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
      cairo_clip(cr);
      // The offset puts the frame's top left pixel at the window's corner on the desktop.
      cairo_set_source_surface(cr, frame, r.left, r.top);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

bool WriteWindowPng(HWND hwnd, const std::string& path) {
  cairo_surface_t* image = nullptr;
  if (hwnd == 0) {
    const POINT size = GetDesktopSize();
    const int scale = FrameScale();
    // A desktop of 1024 by 768 at scale 2 needs 2048 by 1536 device pixels.
    image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x * scale, size.y * scale);
    cairo_surface_set_device_scale(image, scale, scale);
    ComposeDesktop(image, RECT{0, 0, size.x, size.y});
  } else {
    cairo_surface_t* frame = GetWindowFrame(hwnd);
    if (frame == nullptr) return false;
    // Takes a reference of its own, so that the destroy below balances both branches and the
    // window keeps its frame.
    image = cairo_surface_reference(frame);
    cairo_surface_flush(image);
  }
  const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  if (!written) std::remove(path.c_str());  // never leave half a picture behind
  return written;
}
