// Layout and painting of menu bars and popups in the clean classic look: the menu face
// colour, black text with the mnemonic underlined, grey text for disabled items, the
// highlighted item in the selection colour, separators as thin lines. Internal.
#pragma once
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/menu_model.h"

namespace zan::menus {

// Item rectangles of a bar `width` pixels wide, relative to the bar's top-left corner;
// items wrap to further rows when the bar is too narrow. Separators take no room.
struct BarLayout {
  std::vector<RECT> items;
  int height = 0;
};
BarLayout LayoutBar(HDC hdc, const MenuObject& menu, int width);

// Item rectangles of a popup relative to its window, and the window's size.
struct PopupLayout {
  std::vector<RECT> items;
  int width = 0;
  int height = 0;
};
PopupLayout LayoutPopup(HDC hdc, const MenuObject& menu);

// `bar` is in the DC's coordinates; `highlighted` is the selected bar item or -1.
void PaintBar(HDC hdc, const MenuObject& menu, const RECT& bar, int highlighted);
void PaintPopup(HDC hdc, const MenuObject& menu, const PopupLayout& layout, int highlighted);

// The item whose rectangle holds (x, y), or -1.
int ItemAt(const std::vector<RECT>& items, int x, int y);

// A DC for measuring text in the menu font when no window DC is at hand: owns what it makes.
class MeasureDC {
 public:
  explicit MeasureDC(HWND hwnd);
  ~MeasureDC();
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  HDC get() const { return hdc_; }

 private:
  HWND hwnd_ = 0;
  HDC hdc_ = 0;
  bool memory_ = false;
  HGDIOBJ old_font_ = 0;
};

}  // namespace zan::menus
