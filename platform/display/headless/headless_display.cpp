/*
 * Gathers reported changes into one bounding rectangle and composes nothing until Render is
 * called, which repaints that rectangle and clears it. The image is kept between calls, so
 * unchanged parts are not drawn again.
 */
#include "platform/display/headless/headless_display.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gdi/region.h"

namespace zan {

HeadlessDisplay::~HeadlessDisplay() {
  if (desktop_ != nullptr) cairo_surface_destroy(desktop_);
}

void HeadlessDisplay::DesktopChanged(const RECT& area) {
  if (gdi::IsEmptyRect(area)) return;
  // Handled apart, because a union with the all-zero rectangle would stretch the area to the
  // desktop's origin.
  if (gdi::IsEmptyRect(dirty_)) {
    dirty_ = area;
    return;
  }
  // The union may cover unchanged pixels: (0,0,10,10) and (50,50,60,60) give (0,0,60,60).
  dirty_ = RECT{std::min(dirty_.left, area.left), std::min(dirty_.top, area.top), std::max(dirty_.right, area.right),
                std::max(dirty_.bottom, area.bottom)};
}

void HeadlessDisplay::OfferDocument(const std::string& path, const std::string& title) {
  documents_.push_back(Document{path, title});
}

_cairo_surface* HeadlessDisplay::Render() {
  const POINT size = GetDesktopSize();
  if (desktop_ == nullptr || cairo_image_surface_get_width(desktop_) != size.x ||
      cairo_image_surface_get_height(desktop_) != size.y) {
    if (desktop_ != nullptr) cairo_surface_destroy(desktop_);
    desktop_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    // The new image holds no picture yet, so the pending area is widened to the whole desktop.
    dirty_ = RECT{0, 0, size.x, size.y};
  }
  if (!gdi::IsEmptyRect(dirty_)) ComposeDesktop(desktop_, dirty_);
  dirty_ = RECT{};
  return desktop_;
}

HeadlessDisplay& DefaultHeadlessDisplay() {
  static HeadlessDisplay display;
  return display;
}

}  // namespace zan
