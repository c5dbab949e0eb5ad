// System colours and metrics: one clean, classic look at 96 dpi.
#include <array>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input_routing.h"
#include "platform/win/window_internal.h"

namespace {

// The position in the table is the COLOR_ index, so entries must keep this order.
constexpr std::array<COLORREF, 21> kColours = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(0, 84, 166),     // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(240, 240, 240),  // COLOR_ACTIVEBORDER
    RGB(240, 240, 240),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(67, 78, 84),     // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

}  // namespace

// An index outside 0 to 20 gives 0, which is also black, so callers cannot tell a bad index from
// COLOR_WINDOWTEXT.
DWORD GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(kColours.size())) return 0;
  return kColours[static_cast<size_t>(index)];
}

// Brushes are made on first use and kept per index, not per colour: COLOR_WINDOW and
// COLOR_CAPTIONTEXT are both white but have separate brushes. They are shared by all callers, who
// must not delete them.
HBRUSH GetSysColorBrush(int index) {
  static std::array<HBRUSH, kColours.size()> brushes{};
  if (index < 0 || index >= static_cast<int>(kColours.size())) return 0;
  HBRUSH& b = brushes[static_cast<size_t>(index)];
  if (!b) b = CreateSolidBrush(kColours[static_cast<size_t>(index)]);
  return b;
}

int GetSystemMetrics(int index) {
  using namespace zan::win;
  // Asked on each call, so the screen metrics follow a change of the desktop size.
  POINT screen = GetDesktopSize();
  switch (index) {
    case SM_CXSCREEN: return screen.x;
    case SM_CYSCREEN: return screen.y;
    // Arrow buttons are square, so one constant serves as both the thickness of a bar and the
    // length of its arrows.
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return kScrollBarSize;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER: case SM_CYBORDER: return kBorderWidth;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kDialogFrameWidth;
    case SM_CXFRAME: case SM_CYFRAME: return kThickFrameWidth;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return kMenuBarHeight;
    case SM_CXFULLSCREEN: return screen.x;
    // The height left for a client area below a caption; the menu bar is not subtracted.
    case SM_CYFULLSCREEN: return screen.y - kCaptionHeight;
    // The metric is the full extent of the rectangle around the first click, so the distance
    // counts once for each side.
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 2 * kDoubleClickDistance;
    // Unsupported metrics answer 0, the same as a metric whose value is zero.
    default: return 0;
  }
}
