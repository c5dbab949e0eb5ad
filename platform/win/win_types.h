// Basic types and numeric values of our windowing layer.
//
// Handles are 16-bit (records and memory blocks store them in 16 bits); 0 is none.
// Window procedures take (window, message, 16-bit parameter, 32-bit parameter) and
// answer a 32-bit result. Values fixed by the data files and the modules are marked
// "fixed"; the rest are ours and may be chosen freely, but never collide.
#pragma once
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;    // message numbers and 16-bit values
using WPARAM = uint16_t;  // the 16-bit parameter
using LONG = int32_t;
// The "32-bit parameter" and results are pointer-sized on this host so that texts and
// structures can be passed by address (WM_SETTEXT, LB_ADDSTRING, WM_CREATE ...).
// Packed values (control and notification, atoms) use the low 32 bits as documented.
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;

using HANDLE = uint16_t;
using HWND = uint16_t;
using HMENU = uint16_t;
using HINSTANCE = uint16_t;
using HGLOBAL = uint16_t;
using HICON = uint16_t;
using HCURSOR = uint16_t;
using HBRUSH = uint16_t;
using HHOOK = uint16_t;
using ATOM = uint16_t;
using HRSRC = uint16_t;
using HDC = uint16_t;
using HFONT = uint16_t;
using HPEN = uint16_t;
using HGDIOBJ = uint16_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }

// Resource names are texts or numbers; a number travels as a small pointer value.
inline const char* MAKEINTRESOURCE(UINT id) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(id)); }
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

struct POINT {
  int x = 0;
  int y = 0;
};
struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Message box styles and answers (fixed).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
