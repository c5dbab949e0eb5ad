// Device contexts, fonts and drawing over cairo.
//
// A window's DC draws into the frame of its top-level window (origin at the window's
// client area, clipped to it and to the update region while painting). Printer DCs are
// created by CreateDC from a driver name. Values stored in data files never change:
// ANSI_CHARSET 0, OEM_CHARSET 255, FIXED_PITCH 1, VARIABLE_PITCH 2, weights 400 and 700.
#pragma once
#include <cstdint>

#include "platform/win/win_types.h"

using COLORREF = uint32_t;  // 0x00BBGGRR
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// The 50-byte logical font record, stored as is in OPTIONS.DAT and REPORT.DAT.
//  offset size field
//   0     2    lfHeight (negative: character height; positive: cell height)
//   2     2    lfWidth (average width, 0 = natural)
//   4     2    lfEscapement
//   6     2    lfOrientation
//   8     2    lfWeight (400 normal, 700 bold)
//  10     1    lfItalic, 11 lfUnderline, 12 lfStrikeOut, 13 lfCharSet
//  14     1    lfOutPrecision, 15 lfClipPrecision, 16 lfQuality, 17 lfPitchAndFamily
//  18    32    lfFaceName, zero-terminated
#pragma pack(push, 1)
struct LOGFONT {
  int16_t lfHeight = 0;
  int16_t lfWidth = 0;
  int16_t lfEscapement = 0;
  int16_t lfOrientation = 0;
  int16_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
#pragma pack(pop)
static_assert(sizeof(LOGFONT) == 50, "the logical font record is stored in data files");

constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr uint8_t OEM_CHARSET = 255;
constexpr uint8_t DEFAULT_PITCH = 0;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t VARIABLE_PITCH = 2;
constexpr uint8_t FF_DONTCARE = 0x00;
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;
constexpr uint8_t FF_SCRIPT = 0x40;
constexpr uint8_t FF_DECORATIVE = 0x50;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmFirstChar = 0;
  uint8_t tmLastChar = 0;
  uint8_t tmDefaultChar = 0;
  uint8_t tmBreakChar = 0;
  // As on the classic platform, the low bit TMPF_FIXED_PITCH is set for a VARIABLE-pitch
  // (proportional) font; TMPF_DEVICE marks a device font.
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
  int tmOverhang = 0;
  int tmDigitizedAspectX = 0;
  int tmDigitizedAspectY = 0;
};
constexpr uint8_t TMPF_FIXED_PITCH = 0x01;
constexpr uint8_t TMPF_VECTOR = 0x02;
constexpr uint8_t TMPF_DEVICE = 0x08;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
HGDIOBJ GetStockObject(int index);

// Objects.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
// GetObject answers these for pens and brushes (a font answers its LOGFONT).
struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;  // x = width in logical units; 0 = one pixel
  COLORREF lopnColor = 0;
};
struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  int lbHatch = 0;
};
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision,
                 BYTE clip_precision, BYTE quality, BYTE pitch_and_family, const char* face);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // answers the previous object of that kind
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);

// Device contexts. Printer drivers are named by WIN.INI [windows] Device=name,driver,port.
HDC CreateDC(const char* driver, const char* device, const char* port, const void* init);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);

constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int NUMCOLORS = 24;
constexpr int TECHNOLOGY = 2;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
int GetDeviceCaps(HDC hdc, int index);

// Mapping. MM_TWIPS: 1440 units per inch, y grows upwards (negative down the page).
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD SetViewportOrg(HDC hdc, int x, int y);
BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);

// Attributes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
COLORREF GetTextColor(HDC hdc);
COLORREF GetBkColor(HDC hdc);
int GetBkMode(HDC hdc);
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// Text. Texts are Windows-1252 bytes (the character set of the data files); drawing maps
// them to Unicode.
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
// Draws each character at the next advance of `dx` (count entries); nullptr = natural.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx);
DWORD GetTextExtent(HDC hdc, const char* text, int count);  // MAKELONG(width, height)
BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, POINT* size);  // x = cx, y = cy
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int size, char* face);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Draws text in a rectangle; '&' marks the next character as the mnemonic (underlined)
// unless DT_NOPREFIX; "&&" is a plain '&'. Answers the height drawn.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format);

// Lines and shapes.
DWORD MoveTo(HDC hdc, int x, int y);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void DrawFocusRect(HDC hdc, const RECT* rect);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// Paints with the selected brush (PATCOPY), inverts (DSTINVERT), xors the brush colour
// (PATINVERT), or fills black/white. Width or height may be negative.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// Clipping. The answers are the kind of clip region left.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect);  // the clip bounds in logical units
DWORD GetCurrentPosition(HDC hdc);    // MAKELONG(x, y) of the pen position

// Font enumeration: faces (face null), then the fonts of one face.
constexpr int RASTER_FONTTYPE = 0x0001;
constexpr int DEVICE_FONTTYPE = 0x0002;
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, int font_type, LPARAM data);
int EnumFonts(HDC hdc, const char* face, FONTENUMPROC proc, LPARAM data);

// Printing escapes. Negative answers are failures; SP_USERABORT -3, SP_OUTOFDISK -4,
// SP_OUTOFMEMORY -5; SP_NOTREPORTED 0x4000 is or-ed into a failure not yet shown.
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;
constexpr int GETPHYSPAGESIZE = 12;
constexpr int GETPRINTINGOFFSET = 13;
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;
constexpr int SP_NOTREPORTED = 0x4000;
using ABORTPROC = BOOL (*)(HDC hdc, int code);
// SETABORTPROC: `in` is the ABORTPROC; STARTDOC: `in` is the job name (count its length).
int Escape(HDC hdc, int escape, int count, const void* in, void* out);
