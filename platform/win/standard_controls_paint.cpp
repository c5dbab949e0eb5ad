/*
 * Gives the controls one source for colours, fonts, window text and simple fills. Colours are
 * looked up by system index on each call, and the fill and frame helpers turn them into brushes
 * through a cache that lives as long as the process. Fixed-pitch fonts are cached the same way.
 * Parent windows are consulted by message or class word at the time of the call, so a later change
 * there shows at the next paint.
 */
#include "platform/win/standard_controls_paint.h"

#include <map>
#include <vector>

#include "platform/win/dialog.h"

namespace zan::controls {

COLORREF FaceColor() { return GetSysColor(COLOR_BTNFACE); }
COLORREF FieldColor() { return GetSysColor(COLOR_WINDOW); }
COLORREF TextColor() { return GetSysColor(COLOR_WINDOWTEXT); }
COLORREF GrayTextColor() { return GetSysColor(COLOR_GRAYTEXT); }
COLORREF ShadowColor() { return GetSysColor(COLOR_BTNSHADOW); }
COLORREF HighlightColor() { return GetSysColor(COLOR_HIGHLIGHT); }
COLORREF HighlightTextColor() { return GetSysColor(COLOR_HIGHLIGHTTEXT); }

// The lookup inserts 0 for a new colour, and a failed creation leaves it 0, so the next call tries
// again. Callers share the handle and must not delete it.
HBRUSH SolidBrush(COLORREF color) {
  static std::map<COLORREF, HBRUSH> brushes;
  HBRUSH& brush = brushes[color];
  if (brush == 0) brush = CreateSolidBrush(color);
  return brush;
}

HFONT ControlFont(HWND hwnd, HFONT set) {
  if (set != 0) return set;
  const HWND parent = GetParent(hwnd);
  if (parent != 0) {
    const auto font = static_cast<HFONT>(SendMessage(parent, WM_GETFONT, 0, 0));
    if (font != 0) return font;
  }
  return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT FixedPitchFont(HFONT font) {
  LOGFONT lf{};
  // Without a readable font the height falls back to -12. The sign is part of the key: negative
  // heights measure the characters, positive ones the whole cell.
  if (font == 0 || GetObject(font, sizeof lf, &lf) == 0) lf.lfHeight = -12;
  static std::map<int, HFONT> fonts;
  HFONT& fixed = fonts[lf.lfHeight];
  if (fixed == 0) {
    LOGFONT f{};
    f.lfHeight = lf.lfHeight;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = ANSI_CHARSET;
    f.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    const char face[] = "DejaVu Sans Mono";
    static_assert(sizeof face <= sizeof f.lfFaceName);
    // Copies the terminating NUL too, as sizeof counts it.
    for (size_t i = 0; i < sizeof face; ++i) f.lfFaceName[i] = face[i];
    fixed = CreateFontIndirect(&f);
  }
  return fixed;
}

void NotifyParent(HWND hwnd, WORD code) {
  const HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd, code));
}

std::string WindowText(HWND hwnd) {
  const int length = static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  // The length actually copied decides the result, as it may differ from the length announced
  // before.
  const int got = static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                                               reinterpret_cast<LPARAM>(buffer.data())));
  return std::string(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
}

DWORD WindowStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// True only when all of `bits` are set, not just some of them.
bool HasStyle(HWND hwnd, DWORD bits) { return (WindowStyle(hwnd) & bits) == bits; }

void FillParentBackground(HWND hwnd, HDC hdc, const RECT& r) {
  const HWND parent = GetParent(hwnd);
  const HBRUSH brush = parent != 0 ? static_cast<HBRUSH>(GetClassWord(parent, GCW_HBRBACKGROUND)) : 0;
  if (brush != 0) FillRect(hdc, &r, brush);
  else FillRectColor(hdc, r, FaceColor());
}

void FrameRectColor(HDC hdc, const RECT& r, COLORREF color) { FrameRect(hdc, &r, SolidBrush(color)); }
void FillRectColor(HDC hdc, const RECT& r, COLORREF color) { FillRect(hdc, &r, SolidBrush(color)); }

int LineHeight(HDC hdc) {
  TEXTMETRIC tm{};
  if (!GetTextMetrics(hdc, &tm) || tm.tmHeight <= 0) return 16;
  return tm.tmHeight + tm.tmExternalLeading;
}

int TextWidth(HDC hdc, const char* text, size_t count) {
  if (count == 0) return 0;
  // GetTextExtent packs the width in the low word and the height in the high word.
  return LOWORD(GetTextExtent(hdc, text, static_cast<int>(count)));
}

}  // namespace zan::controls
