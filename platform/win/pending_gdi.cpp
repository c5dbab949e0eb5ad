// PLACEHOLDERS until the gdi layer lands (see window_internal.h): no DCs exist, so window
// painting draws nothing but the non-client frame, and the desktop has a fixed size. The
// gdi layer deletes this file in the commit that defines these functions.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window_internal.h"

namespace {
POINT& desktop_size() {
  static POINT size{1024, 768};
  return size;
}
}  // namespace

namespace zan::gdi {
HDC CreateFrameDC(_cairo_surface*, POINT, const RECT&) { return 0; }
void ReleaseFrameDC(HDC) {}
}  // namespace zan::gdi

int FillRect(HDC, const RECT*, HBRUSH) { return 0; }
HBRUSH CreateSolidBrush(COLORREF) { return 0; }
Display* GetActiveDisplay() { return nullptr; }
void SetDesktopSize(int width, int height) { desktop_size() = POINT{width, height}; }
POINT GetDesktopSize() { return desktop_size(); }
