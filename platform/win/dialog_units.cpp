// Dialog base units: horizontal = the average width of "A".."Z" "a".."z" in the dialog
// font / 52, rounded; vertical = the font's character height. Templates are in quarters
// and eighths of these.
#include <cairo.h>

#include <cmath>

#include "platform/win/dialog_state.h"
#include "platform/win/window_record.h"

namespace zan::win {

struct BaseUnits {
  int x = 0;
  int y = 0;
};

// FALLBACK MEASURE until the gdi layer's text metrics are available: the dialog font (DejaVu
// Sans, 9 pt at 96 dpi = 12 px) measured with cairo directly. Replace the body with
// GetTextMetrics/GetTextExtent on the dialog font when platform/gdi has landed.
BaseUnits MeasureDialogFont() {
  static BaseUnits units = [] {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_text_extents_t te;
    cairo_text_extents(cr, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    BaseUnits u;
    u.x = std::max(1, static_cast<int>(std::lround(te.x_advance / 52.0)));
    u.y = std::max(1, static_cast<int>(std::lround(fe.ascent + fe.descent)));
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
