// The non-client area: layout (border, caption with close box, menu bar, scroll bars),
// hit testing and painting of the frame and caption. The menu bar is painted by the menu
// layer and the scroll bars by the controls layer, through the calls of window_internal.h.
//
// The look: a thin dark border (or a light grey frame for thick and dialog frames), a flat
// blue caption with the title in white bold for the active window (light grey-blue with
// dark text otherwise), a close box at the caption's right end.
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

bool caption_active(const Window& w) {
  if (IsTopLevel(w)) return GetActiveWindow() == w.hwnd;
  HWND focus = GetFocus();
  return focus && (focus == w.hwnd || IsChild(w.hwnd, focus));
}

void fill(HDC hdc, const RECT& r, int colour_index) {
  if (!IsRectEmpty(r)) FillRect(hdc, &r, GetSysColorBrush(colour_index));
}

HFONT caption_font() {
  static HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                 VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
  return font;
}

// Draws border, caption and close box with a DC of the whole window.
void paint_frame_and_caption(HDC hdc, const Window& w, const NonClientLayout& l) {
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  const bool active = caption_active(w);
  const RECT whole{0, 0, width, height};
  const RECT& in = l.border_inner;
  if (in.left > kBorderWidth) {
    const int border = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
    fill(hdc, RECT{0, 0, width, in.top}, border);
    fill(hdc, RECT{0, in.bottom, width, height}, border);
    fill(hdc, RECT{0, in.top, in.left, in.bottom}, border);
    fill(hdc, RECT{in.right, in.top, width, in.bottom}, border);
  }
  if (in.left > 0) FrameRect(hdc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
  if (IsRectEmpty(l.caption)) return;
  fill(hdc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  RECT text_area = l.caption;
  text_area.left += 5;
  if (!IsRectEmpty(l.close_box)) text_area.right = l.close_box.left - 2;
  HGDIOBJ old_font = SelectObject(hdc, caption_font());
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text_area,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, old_font);
  if (!IsRectEmpty(l.close_box)) {
    const RECT& c = l.close_box;
    fill(hdc, c, COLOR_BTNFACE);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    const int inset = 4;
    for (int t = 0; t < 2; ++t) {  // two pixels wide
      MoveTo(hdc, c.left + inset + t, c.top + inset);
      LineTo(hdc, c.right - inset + t, c.bottom - inset);
      MoveTo(hdc, c.right - inset - 1 + t, c.top + inset);
      LineTo(hdc, c.left + inset - 1 + t, c.bottom - inset);
    }
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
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
  if (!IsWindowVisible(w.hwnd)) return;
  const NonClientLayout l = layout_of(w);
  const HWND hwnd = w.hwnd;
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  // The client area is the window's own to paint.
  ExcludeClipRect(hdc, l.client.left, l.client.top, l.client.right, l.client.bottom);
  paint_frame_and_caption(hdc, w, l);
  if (!IsRectEmpty(l.menu_bar)) PaintMenuBar(hwnd, hdc, l.menu_bar);
  if (IsWindow(hwnd) && !IsRectEmpty(l.vscroll)) PaintWindowScrollBar(hwnd, hdc, SB_VERT, l.vscroll);
  if (IsWindow(hwnd) && !IsRectEmpty(l.hscroll)) PaintWindowScrollBar(hwnd, hdc, SB_HORZ, l.hscroll);
  ReleaseDC(hwnd, hdc);
}

HMENU GetWindowMenuHandle(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return (w && IsTopLevel(*w)) ? w->menu : 0;
}

namespace {

// Lays the client area out again under the menu bar as it now stands; when the client
// area moved or changed height the window hears WM_SIZE and repaints it whole, as after
// a change of size (a bar that lost its popups or wraps to fewer rows is lower).
void relayout_under_menu_bar(Window& w) {
  const HWND hwnd = w.hwnd;
  const RECT before = w.client;
  RecalculateClientArea(w);
  InvalidateNonClient(w);
  if (before.bottom - before.top != w.client.bottom - w.client.top || before.top != w.client.top) {
    InvalidateWindowArea(w, nullptr, true);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(w.client.right - w.client.left),
                           static_cast<WORD>(w.client.bottom - w.client.top)));
  }
}

}  // namespace

BOOL SetWindowMenuHandle(HWND hwnd, HMENU menu) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !IsTopLevel(*w)) return FALSE;
  w->menu = menu;
  relayout_under_menu_bar(*w);
  return TRUE;
}

BOOL MenuBarContentsChanged(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  if (IsTopLevel(*w) && w->menu) relayout_under_menu_bar(*w);
  // WM_SIZE may have destroyed the window.
  w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  w->nc_dirty = false;
  PaintNonClient(*w);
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
