// The message box icons, drawn as clean vector shapes: a red disc with a white cross
// (stop), a blue disc with a white "?" (question) or "i" (information), a yellow
// triangle with a black "!" (exclamation). Shapes are rasterised here with 4x4
// supersampling onto the dialog face and drawn as runs of equal colour; the glyphs are
// text in a bold face, which the drawing layer smooths itself.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/message_box_dialog.h"
#include "platform/win/window.h"

namespace {

constexpr int kSize = 32;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb FromColorRef(COLORREF c) { return Rgb{double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))}; }

Rgb Blend(Rgb under, Rgb over, double alpha) {
  return Rgb{under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
             under.b + (over.b - under.b) * alpha};
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Signed distance to the triangle's edges (positive inside), for a triangle pointing up.
double TriangleInside(double px, double py, double inset) {
  const double ax = 16, ay = 2 + inset, bx = 1.5 + inset, by = 29.5 - inset, cx = 30.5 - inset, cy = 29.5 - inset;
  auto edge = [&](double x0, double y0, double x1, double y1) {
    return ((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)) / std::hypot(x1 - x0, y1 - y0);
  };
  const double e1 = edge(ax, ay, bx, by), e2 = edge(bx, by, cx, cy), e3 = edge(cx, cy, ax, ay);
  return std::min({-e1, -e2, -e3}) >= 0 || std::max({e1, e2, e3}) <= 0 ? 1.0 : 0.0;
}

// The coverage (0..1) of one shape layer at pixel (x, y), by 4x4 samples.
template <typename Inside>
double Coverage(int x, int y, Inside inside) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
  return hits / 16.0;
}

using Image = std::vector<Rgb>;

void Layer(Image& image, Rgb color, auto inside) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double a = Coverage(x, y, inside);
      if (a > 0) image[y * kSize + x] = Blend(image[y * kSize + x], color, a);
    }
}

Image Render(UINT icon, Rgb face) {
  Image image(kSize * kSize, face);
  auto disc = [](double r) { return [r](double x, double y) { return std::hypot(x - 16, y - 16) <= r; }; };
  switch (icon) {
    case MB_ICONHAND:
      Layer(image, Rgb{150, 20, 20}, disc(15.5));
      Layer(image, Rgb{212, 42, 42}, disc(14.5));
      Layer(image, Rgb{255, 255, 255}, [](double x, double y) {
        return SegmentDistance(x, y, 10.5, 10.5, 21.5, 21.5) <= 2.1 ||
               SegmentDistance(x, y, 21.5, 10.5, 10.5, 21.5) <= 2.1;
      });
      break;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK:
      Layer(image, Rgb{24, 78, 160}, disc(15.5));
      Layer(image, Rgb{44, 110, 204}, disc(14.5));
      break;
    case MB_ICONEXCLAMATION:
      Layer(image, Rgb{176, 128, 0}, [](double x, double y) { return TriangleInside(x, y, 0) > 0; });
      Layer(image, Rgb{252, 206, 48}, [](double x, double y) { return TriangleInside(x, y, 1.3) > 0; });
      break;
    default: break;
  }
  return image;
}

COLORREF ToColorRef(const Rgb& c) {
  return RGB(static_cast<int>(std::lround(c.r)), static_cast<int>(std::lround(c.g)), static_cast<int>(std::lround(c.b)));
}

// Draws the image as horizontal runs of one colour each.
void DrawImage(HDC hdc, const Image& image) {
  std::map<COLORREF, HBRUSH> brushes;
  for (int y = 0; y < kSize; ++y) {
    int x = 0;
    while (x < kSize) {
      const COLORREF c = ToColorRef(image[y * kSize + x]);
      int end = x + 1;
      while (end < kSize && ToColorRef(image[y * kSize + end]) == c) ++end;
      HBRUSH& brush = brushes[c];
      if (!brush) brush = CreateSolidBrush(c);
      RECT run{x, y, end, y + 1};
      FillRect(hdc, &run, brush);
      x = end;
    }
  }
  for (auto& [color, brush] : brushes) DeleteObject(brush);
}

void DrawGlyph(HDC hdc, const char* glyph, COLORREF color, int height, int dy) {
  HFONT font = CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                          "DejaVu Sans");
  HGDIOBJ old = SelectObject(hdc, font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, color);
  RECT rc{0, dy, kSize, kSize + dy};
  DrawText(hdc, glyph, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, old);
  DeleteObject(font);
}

LRESULT IconWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      DrawMessageBoxIcon(hdc, static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & MB_ICONMASK), GetSysColor(COLOR_BTNFACE));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the image covers the whole control
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void DrawMessageBoxIcon(HDC hdc, UINT icon, COLORREF face) {
  DrawImage(hdc, Render(icon, FromColorRef(face)));
  if (icon == MB_ICONQUESTION) DrawGlyph(hdc, "?", RGB(255, 255, 255), 22, 0);
  if (icon == MB_ICONASTERISK) DrawGlyph(hdc, "i", RGB(255, 255, 255), 22, 0);
  if (icon == MB_ICONEXCLAMATION) DrawGlyph(hdc, "!", RGB(0, 0, 0), 19, 3);
}

bool RegisterMessageBoxIconClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = IconWndProc;
  wc.hInstance = GetProgramInstance();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kMessageBoxIconClass;
  WNDCLASS existing;
  registered = RegisterClass(&wc) != 0 || GetClassInfo(GetProgramInstance(), kMessageBoxIconClass, &existing);
  return registered;
}
