// Menu bar and popup layout and painting.
#include "platform/win/menu_draw.h"

#include <algorithm>
#include <string>

#include "platform/win/window.h"

namespace zan::menus {
namespace {

// Sizes in pixels at 96 dpi.
constexpr int kBarPadX = 8;          // left and right of a bar item's text
constexpr int kBarPadY = 3;          // above and below a bar row's text
constexpr int kPopupGutter = 22;     // left of the text: room for a check mark
constexpr int kPopupRight = 18;      // right of the text: room for a submenu arrow
constexpr int kAccelGap = 28;        // between the text and its accelerator text
constexpr int kPopupItemPadY = 4;    // above and below a popup item's text
constexpr int kSeparatorHeight = 9;
constexpr int kPopupBorder = 1;
constexpr int kPopupInset = 2;       // inside the border, above the first and below the last item

// The font is created on the first call and shared by measuring and painting, so callers only
// select it in and out and must not delete it. The negative height asks for 12 pixels of character
// height, not cell height.
HFONT MenuFont() {
  static HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                 VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
  return font;
}

// The shown text of an item: "&" markers out ("&&" stays one "&"), split at the tab.
std::string Plain(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the marker and copies what follows, so "&File" gives "File" and "A&&B" gives "A&B". A
    // lone "&" at the very end has nothing after it and is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

void SplitTab(const std::string& text, std::string* label, std::string* accel) {
  // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab, substr up
  // to npos takes the whole text as the label.
  size_t tab = text.find('\t');
  *label = text.substr(0, tab);
  *accel = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

POINT Extent(HDC hdc, const std::string& text) {
  POINT size{static_cast<int>(text.size()) * 7, 15};  // no DC: a fair estimate of the face
  if (hdc && !text.empty()) GetTextExtentPoint(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

int LineHeight(HDC hdc) {
  TEXTMETRIC tm;
  if (hdc && GetTextMetrics(hdc, &tm) && tm.tmHeight > 0) return tm.tmHeight;
  return 15;
}

// The right and bottom edges are exclusive, as FillRect has them. The colour is a COLOR_ index,
// and its brush belongs to the system, so it is not deleted.
void Fill(HDC hdc, int l, int t, int r, int b, int color) {
  RECT rc{l, t, r, b};
  FillRect(hdc, &rc, GetSysColorBrush(color));
}

// The text goes in with its "&" markers, because DrawText turns them into underlines; widths are
// measured on Plain text instead. DT_VCENTER takes effect only together with DT_SINGLELINE.
void DrawLabel(HDC hdc, const std::string& text, RECT rc, UINT align) {
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rc, align | DT_VCENTER | DT_SINGLELINE);
}

void DrawCheck(HDC hdc, int cx, int cy, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveTo(hdc, cx - 4, cy);
  LineTo(hdc, cx - 1, cy + 3);
  LineTo(hdc, cx + 4, cy - 3);
  // The pen has to leave the DC before it is deleted, since a selected object must not be
  // destroyed.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void DrawArrow(HDC hdc, int x, int cy, int color) {
  // Draws four one-pixel columns 7, 5, 3 and 1 pixels high around cy, which form a triangle
  // pointing right.
  for (int i = 0; i < 4; ++i) Fill(hdc, x + i, cy - 3 + i, x + i + 1, cy + 4 - i, color);
}

}  // namespace

MeasureDC::MeasureDC(HWND hwnd) : hwnd_(hwnd) {
  hdc_ = CreateCompatibleDC(0);
  // Remembers which kind of DC was obtained, because a memory DC is deleted while a window's DC is
  // released.
  memory_ = hdc_ != 0;
  if (!hdc_ && hwnd_) hdc_ = GetDC(hwnd_);
  if (hdc_) old_font_ = SelectObject(hdc_, MenuFont());
}

MeasureDC::~MeasureDC() {
  if (!hdc_) return;
  // The shared menu font is taken out before the DC goes, so it is not left selected in a DC that
  // is given up.
  SelectObject(hdc_, old_font_);
  if (memory_) DeleteDC(hdc_);
  else ReleaseDC(hwnd_, hdc_);
}

int ItemAt(const std::vector<RECT>& items, int x, int y) {
  for (size_t i = 0; i < items.size(); ++i) {
    const RECT& r = items[i];
    // Right and bottom edges are exclusive, so a point on the border between two items belongs to
    // just one. A bar separator has zero width and cannot be hit.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

BarLayout LayoutBar(HDC hdc, const MenuObject& menu, int width) {
  BarLayout layout;
  const int row = LineHeight(hdc) + 2 * kBarPadY;
  int x = 0, y = 0;
  for (const MenuItem& item : menu.items) {
    if (item.flags & MF_SEPARATOR) {
      // A separator takes no room in a bar but still gets a rectangle, so that the position in the
      // layout equals the position in menu.items.
      layout.items.push_back(RECT{x, y, x, y + row});
      continue;
    }
    const int w = Extent(hdc, Plain(item.text)).x + 2 * kBarPadX;
    // Wraps when the item would pass the width or asks for a break: at width 100, items 60 and 50
    // wide land on two rows. The x > 0 test keeps an item wider than the bar, or a break on the
    // first item, from leaving an empty row.
    if (x > 0 && (x + w > width || (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK)))) {
      x = 0;
      y += row;
    }
    layout.items.push_back(RECT{x, y, x + w, y + row});
    x += w;
  }
  layout.height = menu.items.empty() ? row : y + row;
  return layout;
}

PopupLayout LayoutPopup(HDC hdc, const MenuObject& menu) {
  PopupLayout layout;
  const int line = LineHeight(hdc) + 2 * kPopupItemPadY;
  // Widths are gathered over the whole menu before any rectangle is made, so that the rows share
  // one width and the accelerators line up in a column.
  int label_w = 0, accel_w = 0;
  for (const MenuItem& item : menu.items) {
    if (item.flags & MF_SEPARATOR) continue;
    std::string label, accel;
    SplitTab(item.text, &label, &accel);
    label_w = std::max(label_w, Extent(hdc, Plain(label)).x);
    if (!accel.empty()) accel_w = std::max(accel_w, Extent(hdc, Plain(accel)).x);
  }
  // A 40 pixel label with a 50 pixel accelerator gives 22 + 40 + 28 + 50 + 18 = 158. Without any
  // accelerator in the menu the gap goes too, leaving 80.
  const int inner = kPopupGutter + label_w + (accel_w ? kAccelGap + accel_w : 0) + kPopupRight;
  int y = kPopupBorder + kPopupInset;
  for (const MenuItem& item : menu.items) {
    const int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : line;
    layout.items.push_back(RECT{kPopupBorder, y, kPopupBorder + inner, y + h});
    y += h;
  }
  layout.width = std::max(inner + 2 * kPopupBorder, 60);
  layout.height = y + kPopupInset + kPopupBorder;
  return layout;
}

void PaintBar(HDC hdc, const MenuObject& menu, const RECT& bar, int highlighted) {
  // The font is selected before LayoutBar runs, because text is measured with whatever font the DC
  // holds; MeasureDC selects the same one, so painted rows agree with the measured height.
  HGDIOBJ old_font = SelectObject(hdc, MenuFont());
  SetBkMode(hdc, TRANSPARENT);
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENU));
  BarLayout layout = LayoutBar(hdc, menu, bar.right - bar.left);
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    if (item.flags & MF_SEPARATOR) continue;
    RECT rc = layout.items[i];
    // LayoutBar counts from the bar's own corner, so the rectangle is moved to where the bar lies
    // in this DC.
    rc.left += bar.left, rc.right += bar.left, rc.top += bar.top, rc.bottom += bar.top;
    // Rows only go downwards, so once one does not fit, the items after it cannot fit either.
    if (rc.bottom > bar.bottom) break;
    const bool hot = static_cast<int>(i) == highlighted;
    if (hot) FillRect(hdc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Grey wins over the highlight colour, so an item that cannot be chosen still looks so while
    // highlighted.
    SetTextColor(hdc, GetSysColor(!IsSelectable(item) ? COLOR_GRAYTEXT
                                  : hot                ? COLOR_HIGHLIGHTTEXT
                                                       : COLOR_MENUTEXT));
    DrawLabel(hdc, item.text, rc, DT_CENTER);
  }
  // A thin line parts the bar from the client area.
  Fill(hdc, bar.left, bar.bottom - 1, bar.right, bar.bottom, COLOR_BTNSHADOW);
  SelectObject(hdc, old_font);
}

void PaintPopup(HDC hdc, const MenuObject& menu, const PopupLayout& layout, int highlighted) {
  HGDIOBJ old_font = SelectObject(hdc, MenuFont());
  SetBkMode(hdc, TRANSPARENT);
  // The frame is what remains of this full fill after the next one covers the inside. Coordinates
  // start at 0, so the DC's origin must be the popup's top left corner.
  Fill(hdc, 0, 0, layout.width, layout.height, COLOR_WINDOWFRAME);
  Fill(hdc, kPopupBorder, kPopupBorder, layout.width - kPopupBorder, layout.height - kPopupBorder, COLOR_MENU);
  for (size_t i = 0; i < menu.items.size() && i < layout.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    RECT rc = layout.items[i];
    if (item.flags & MF_SEPARATOR) {
      // In a row 9 pixels high the line falls at top + 4, with four pixels above and four below.
      const int y = (rc.top + rc.bottom) / 2;
      Fill(hdc, rc.left + 4, y, rc.right - 4, y + 1, COLOR_BTNSHADOW);
      continue;
    }
    const bool hot = static_cast<int>(i) == highlighted;
    if (hot) FillRect(hdc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
    const int color = !IsSelectable(item) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    SetTextColor(hdc, GetSysColor(color));
    std::string label, accel;
    SplitTab(item.text, &label, &accel);
    // Label and accelerator share this rectangle, one aligned left and the other right; the gap
    // reserved by LayoutPopup keeps them apart.
    RECT text_rc{rc.left + kPopupGutter, rc.top, rc.right - kPopupRight, rc.bottom};
    DrawLabel(hdc, label, text_rc, DT_LEFT);
    if (!accel.empty()) DrawLabel(hdc, accel, text_rc, DT_RIGHT);
    const int cy = (rc.top + rc.bottom) / 2;
    if (item.flags & MF_CHECKED) DrawCheck(hdc, rc.left + kPopupGutter / 2, cy, GetSysColor(color));
    // The arrow starts 11 pixels from the right edge, inside the margin the text leaves free. It
    // takes the colour index because it is filled with system brushes, while the check mark's pen
    // needs the actual colour.
    if (item.flags & MF_POPUP) DrawArrow(hdc, rc.right - kPopupRight / 2 - 2, cy, color);
  }
  SelectObject(hdc, old_font);
}

}  // namespace zan::menus
