// PLACEHOLDERS until the controls layer lands (see window_internal.h): the standard control
// classes are not registered yet and window scroll bars are not drawn. The controls layer
// deletes this file in the commit that defines these functions.
#include "platform/win/window_internal.h"

namespace zan::win {
void RegisterControlClasses() {}
void PaintWindowScrollBar(HWND, HDC, int, const RECT&) {}
void TrackWindowScrollBar(HWND, int, POINT) {}
}  // namespace zan::win
