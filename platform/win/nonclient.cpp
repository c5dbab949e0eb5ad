// The non-client area: layout (border, caption with close box, menu bar, scroll bars),
// hit testing and painting of the frame and caption. The menu bar is painted by the menu
// layer and the scroll bars by the controls layer, through the calls of window_internal.h.
//
// The look: a thin dark border (or a light grey frame for thick and dialog frames), a flat
// blue caption with the title in white bold for the active window (light grey-blue with
// dark text otherwise), a close box at the caption's right end.
#include <cairo.h>

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/dialog_state.h"
#include "platform/win/window_internal.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

int border_width(const Window& w) {
  if (w.style & WS_THICKFRAME) return kThickFrameWidth;
  if ((w.style & WS_CAPTION) == WS_DLGFRAME) return kDialogFrameWidth;
  if (w.dialog && IsTopLevel(w) && (w.style & DS_MODALFRAME)) return kDialogFrameWidth;
  if (w.style & WS_BORDER) return kBorderWidth;
  return 0;
}

bool has_caption(const Window& w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

NonClientLayout layout_of(const Window& w) {
  NonClientLayout l;
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  const int b = border_width(w);
  RECT inner{b, b, std::max(b, width - b), std::max(b, height - b)};
  l.border_inner = inner;
  if (has_caption(w)) {
    int bottom = std::min(inner.bottom, inner.top + kCaptionHeight);
    l.caption = RECT{inner.left, inner.top, inner.right, bottom};
    inner.top = bottom;
    if (w.style & WS_SYSMENU) {
      int size = kCaptionHeight - 4;
      l.close_box = RECT{std::max(l.caption.left, l.caption.right - 2 - size), l.caption.top + 2,
                         l.caption.right - 2, l.caption.top + 2 + size};
    }
  }
  if (IsTopLevel(w) && w.menu) {
    int h = MenuBarHeight(w.hwnd, w.menu, inner.right - inner.left);
    int bottom = std::min(inner.bottom, inner.top + std::max(h, 0));
    l.menu_bar = RECT{inner.left, inner.top, inner.right, bottom};
    inner.top = bottom;
  }
  if ((w.style & WS_VSCROLL) && w.vscroll.shown) {
    int left = std::max(inner.left, inner.right - kScrollBarSize);
    l.vscroll = RECT{left, inner.top, inner.right, inner.bottom};
    inner.right = left;
  }
  if ((w.style & WS_HSCROLL) && w.hscroll.shown) {
    int top = std::max(inner.top, inner.bottom - kScrollBarSize);
    l.hscroll = RECT{inner.left, top, inner.right, inner.bottom};
    if (!IsRectEmpty(l.vscroll)) l.vscroll.bottom = top;
    inner.bottom = top;
  }
  l.client = inner;
  return l;
}

void set_colour(cairo_t* cr, DWORD c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void fill(cairo_t* cr, const RECT& r, DWORD colour) {
  if (IsRectEmpty(r)) return;
  set_colour(cr, colour);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

// Windows-1252 to UTF-8 for drawing the title.
std::string to_utf8(const std::string& text) {
  static const char16_t kHigh[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  for (unsigned char ch : text) {
    char32_t u = ch < 0x80 ? ch : (ch < 0xA0 ? kHigh[ch - 0x80] : ch);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

bool caption_active(const Window& w) {
  if (IsTopLevel(w)) return GetActiveWindow() == w.hwnd;
  HWND focus = GetFocus();
  return focus && (focus == w.hwnd || IsChild(w.hwnd, focus));
}

void paint_frame_and_caption(cairo_t* cr, const Window& w, const NonClientLayout& l) {
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  const int b = border_width(w);
  if (b > 0) {
    RECT whole{0, 0, width, height};
    if (b > kBorderWidth) {
      fill(cr, whole, GetSysColor(caption_active(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    }
    set_colour(cr, GetSysColor(COLOR_WINDOWFRAME));
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
    cairo_stroke(cr);
  }
  if (IsRectEmpty(l.caption)) return;
  const bool active = caption_active(w);
  fill(cr, l.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT text_area = l.caption;
  if (!IsRectEmpty(l.close_box)) text_area.right = l.close_box.left - 2;
  cairo_save(cr);
  cairo_rectangle(cr, text_area.left, text_area.top, text_area.right - text_area.left,
                  text_area.bottom - text_area.top);
  cairo_clip(cr);
  set_colour(cr, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double baseline = l.caption.top + (kCaptionHeight - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  cairo_move_to(cr, text_area.left + 5, baseline);
  cairo_show_text(cr, to_utf8(w.text).c_str());
  cairo_restore(cr);
  if (!IsRectEmpty(l.close_box)) {
    const RECT& c = l.close_box;
    fill(cr, c, GetSysColor(COLOR_BTNFACE));
    set_colour(cr, GetSysColor(COLOR_BTNTEXT));
    cairo_set_line_width(cr, 1.5);
    double inset = 4.5;
    cairo_move_to(cr, c.left + inset, c.top + inset);
    cairo_line_to(cr, c.right - inset, c.bottom - inset);
    cairo_move_to(cr, c.right - inset, c.top + inset);
    cairo_line_to(cr, c.left + inset, c.bottom - inset);
    cairo_stroke(cr);
  }
}

}  // namespace

void RecalculateClientArea(Window& w) {
  if (w.hwnd == kDesktopWindow) return;
  w.client = layout_of(w).client;
}

NonClientLayout GetNonClientLayout(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w ? layout_of(*w) : NonClientLayout{};
}

LRESULT NonClientHitTest(Window& w, POINT screen_point) {
  RECT screen = ScreenRect(w);
  if (!PointInRect(screen, screen_point)) return HTNOWHERE;
  POINT p{screen_point.x - screen.left, screen_point.y - screen.top};
  NonClientLayout l = layout_of(w);
  if (PointInRect(l.client, p)) return HTCLIENT;
  if (PointInRect(l.close_box, p)) return HTCLOSE;
  if (PointInRect(l.caption, p)) return HTCAPTION;
  if (PointInRect(l.menu_bar, p)) return HTMENU;
  if (PointInRect(l.vscroll, p)) return HTVSCROLL;
  if (PointInRect(l.hscroll, p)) return HTHSCROLL;
  if (!PointInRect(l.border_inner, p)) {
    if (!(w.style & WS_THICKFRAME)) return HTBORDER;
    const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    const int corner = kCaptionHeight;
    bool left = p.x < l.border_inner.left, right = p.x >= l.border_inner.right;
    bool top = p.y < l.border_inner.top, bottom = p.y >= l.border_inner.bottom;
    if (top || bottom) {
      if (p.x < corner) left = true;
      if (p.x >= width - corner) right = true;
    }
    if (left || right) {
      if (p.y < corner) top = true;
      if (p.y >= height - corner) bottom = true;
    }
    if (top) return left ? HTTOPLEFT : (right ? HTTOPRIGHT : HTTOP);
    if (bottom) return left ? HTBOTTOMLEFT : (right ? HTBOTTOMRIGHT : HTBOTTOM);
    return left ? HTLEFT : HTRIGHT;
  }
  return HTNOWHERE;
}

void PaintNonClient(Window& w) {
  Window* top = FindWindowRecord(TopLevelOf(w.hwnd));
  if (!top || !top->frame || !IsWindowVisible(w.hwnd)) return;
  const NonClientLayout l = layout_of(w);
  POINT off = OffsetInFrame(w);
  RECT clip = VisibleFrameRect(w, true);
  if (IsRectEmpty(clip)) return;
  cairo_t* cr = cairo_create(top->frame);
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(cr);
  cairo_translate(cr, off.x, off.y);
  // Keep the client area untouched.
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_rectangle(cr, l.client.left, l.client.top, l.client.right - l.client.left,
                  l.client.bottom - l.client.top);
  cairo_clip(cr);
  paint_frame_and_caption(cr, w, l);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(top->frame);
  const HWND hwnd = w.hwnd;
  const bool has_menu = !IsRectEmpty(l.menu_bar);
  const bool has_bars = !IsRectEmpty(l.vscroll) || !IsRectEmpty(l.hscroll);
  if (has_menu || has_bars) {
    HDC hdc = GetWindowDC(hwnd);
    if (has_menu) PaintMenuBar(hwnd, hdc, l.menu_bar);
    if (!IsRectEmpty(l.vscroll)) PaintWindowScrollBar(hwnd, hdc, SB_VERT, l.vscroll);
    if (!IsRectEmpty(l.hscroll)) PaintWindowScrollBar(hwnd, hdc, SB_HORZ, l.hscroll);
    if (hdc) ReleaseDC(hwnd, hdc);
  }
  MarkFrameChanged(top->hwnd);
}

HMENU GetWindowMenuHandle(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return (w && IsTopLevel(*w)) ? w->menu : 0;
}

BOOL SetWindowMenuHandle(HWND hwnd, HMENU menu) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !IsTopLevel(*w)) return FALSE;
  RECT before = w->client;
  w->menu = menu;
  RecalculateClientArea(*w);
  InvalidateNonClient(*w);
  if (before.bottom - before.top != w->client.bottom - w->client.top ||
      before.top != w->client.top) {
    InvalidateWindowArea(*w, nullptr, true);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                           static_cast<WORD>(w->client.bottom - w->client.top)));
  }
  return TRUE;
}

}  // namespace zan::win

// Repaints the non-client area (and so the menu bar) at once.
BOOL DrawMenuBarNow(HWND hwnd) {
  zan::win::Window* w = zan::win::FindWindowRecord(hwnd);
  if (!w || !IsWindow(hwnd)) return FALSE;
  w->nc_dirty = false;
  zan::win::PaintNonClient(*w);
  return TRUE;
}
