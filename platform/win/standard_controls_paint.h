// What the standard controls share when they paint: the colours of the classic look, the
// control fonts, and small drawing helpers over our GDI.
#pragma once
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

namespace zan::controls {

// Colours (from the window manager's system colours, so the look stays one).
COLORREF FaceColor();       // dialog and button face
COLORREF FieldColor();      // edit and list fields
COLORREF TextColor();
COLORREF GrayTextColor();   // disabled text
COLORREF ShadowColor();     // frame lines, group boxes
COLORREF HighlightColor();  // selected text background
COLORREF HighlightTextColor();
// A solid brush of `color`, kept for the life of the process.
HBRUSH SolidBrush(COLORREF color);

// The font a control draws with: the one given by WM_SETFONT (`set`, 0 if none), else
// the parent's (WM_GETFONT), else the system font.
HFONT ControlFont(HWND hwnd, HFONT set);
// The fixed-pitch face of the same height as `font`, for list boxes (kept per height).
HFONT FixedPitchFont(HFONT font);

// Sends WM_COMMAND with `code` for control `hwnd` to its parent.
void NotifyParent(HWND hwnd, WORD code);

// The window text as a string (through WM_GETTEXT).
std::string WindowText(HWND hwnd);

DWORD WindowStyle(HWND hwnd);
bool HasStyle(HWND hwnd, DWORD bits);

// Fills `r` of control `hwnd` the way its parent's background looks (the parent class's
// brush; the dialog face when it has none), for controls that show their parent around
// their text: statics, check boxes, radio buttons, group box titles.
void FillParentBackground(HWND hwnd, HDC hdc, const RECT& r);

// A one-pixel rectangle outline in `color`.
void FrameRectColor(HDC hdc, const RECT& r, COLORREF color);
void FillRectColor(HDC hdc, const RECT& r, COLORREF color);
// Text height of the font selected into `hdc`.
int LineHeight(HDC hdc);
int TextWidth(HDC hdc, const char* text, size_t count);

}  // namespace zan::controls
