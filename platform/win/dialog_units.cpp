// Dialog base units: horizontal = the average width of "A".."Z" "a".."z" in the dialog
// font / 52, rounded; vertical = the font's character height. Templates are in quarters
// and eighths of these.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi.h"

#include "platform/win/dialog_state.h"
#include "platform/win/window_record.h"

namespace zan::win {

struct BaseUnits {
  int x = 0;
  int y = 0;
};

// The dialog font is the controls' default face (the stock SYSTEM_FONT), measured once.
BaseUnits MeasureDialogFont() {
  static BaseUnits units = [] {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    BaseUnits u{8, 16};  // only if no DC can be made
    HDC hdc = GetDC(0);
    if (!hdc) return u;
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    POINT size;
    if (GetTextMetrics(hdc, &tm) && GetTextExtentPoint(hdc, kAlphabet, 52, &size)) {
      u.x = std::max(1, static_cast<int>(std::lround(size.x / 52.0)));
      u.y = std::max(1, tm.tmHeight);
    }
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    return u;
  }();
  return units;
}

int DialogUnitsToPixels(int units, int base, int divisor) {
  // MulDiv rounding: to the nearest pixel, halves away from zero.
  long long v = static_cast<long long>(units) * base;
  return static_cast<int>(v >= 0 ? (v + divisor / 2) / divisor : -((-v + divisor / 2) / divisor));
}

}  // namespace zan::win

using namespace zan::win;

LONG GetDialogBaseUnits() {
  BaseUnits u = MeasureDialogFont();
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(u.x), static_cast<WORD>(u.y)));
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return FALSE;
  DialogState* d = FindDialogState(dialog);
  if (!d) return FALSE;
  rect->left = DialogUnitsToPixels(rect->left, d->base_x, 4);
  rect->right = DialogUnitsToPixels(rect->right, d->base_x, 4);
  rect->top = DialogUnitsToPixels(rect->top, d->base_y, 8);
  rect->bottom = DialogUnitsToPixels(rect->bottom, d->base_y, 8);
  return TRUE;
}
