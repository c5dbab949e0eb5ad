// Message numbers, notification codes, keys and styles of our windowing layer.
//
// Fixed values (used as given, because stored data or the modules depend on them):
// WM_KEYUP 0x101, WM_DDE_INITIATE 0x3E0 .. WM_DDE_EXECUTE 0x3E8, WM_USER 1024,
// LB_* 1025..1037 as below, BN_CLICKED 0, LBN_SELCHANGE 1, LBN_DBLCLK 2, SC_CLOSE 0xF060,
// VK_F1 0x70, DLGC_WANTALLKEYS 4, MSGF_DIALOGBOX 0, CS_HREDRAW|CS_VREDRAW 3.
// Edit notifications never equal the framework's codes 0, 256, 257, 512, 513.
#pragma once
#include "platform/win/win_types.h"

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
// The menu bar relayout sends this with the client width in the low word of lParam and the height
// in the high word: 640 by 480 gives 0x01E00280.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Not stored in the queue: take() builds it when nothing earlier matches and a window needs
// painting. Removing it has no effect, so a window that does not validate its area gets it again.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// PostQuitMessage only sets a flag, so two calls before retrieval give one WM_QUIT with the later
// exit code. That flag is reported only to a call without a window filter, and GetMessage then
// returns FALSE.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
// These four are their client-area counterparts less 0x160, for example 0x0201 - 0x160 = 0x00A1.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;  // fixed
// TranslateMessage puts it at the front of the posted messages, so the character comes before
// anything posted earlier. The character passes through unsigned char, so byte 0xE9 arrives as 233
// and not as a negative number.
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
// Made from WM_SYSKEYDOWN in the same way as WM_CHAR from WM_KEYDOWN.
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// Each button takes three numbers in a row, down, up and double click, so the right button's are
// the left's plus 3 and the middle's plus 6.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;  // wParam: signed delta, 120 per notch
constexpr UINT WM_DDE_INITIATE = 0x03E0;  // fixed
constexpr UINT WM_DDE_TERMINATE = 0x03E1;
constexpr UINT WM_DDE_ADVISE = 0x03E2;
constexpr UINT WM_DDE_UNADVISE = 0x03E3;
constexpr UINT WM_DDE_ACK = 0x03E4;
constexpr UINT WM_DDE_DATA = 0x03E5;
constexpr UINT WM_DDE_REQUEST = 0x03E6;
constexpr UINT WM_DDE_POKE = 0x03E7;
constexpr UINT WM_DDE_EXECUTE = 0x03E8;  // fixed
constexpr UINT WM_USER = 0x0400;  // fixed: 1024

// WM_ACTIVATE states.
constexpr WPARAM WA_INACTIVE = 0;
// Both active states are non-zero, so a plain test against WA_INACTIVE covers activation by click
// too.
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Mouse key state in wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
// These are bits that combine: left button with Shift is 0x0005. They are not the VK_ codes, where
// the middle button is 0x04 and not 0x10.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_NCHITTEST answers.
constexpr int HTERROR = -2;
// Negative, so an answer must be read as a signed value.
constexpr int HTTRANSPARENT = -1;
// NonClientHitTest answers this outside the window, and also for the square between two scroll
// bars, which belongs to neither.
constexpr int HTNOWHERE = 0;
// Tested first in NonClientHitTest, before any part of the frame.
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
// The eight sizing answers, 10 to 17, are given only for a thick frame. Near a corner the border
// counts as the corner for kCaptionHeight pixels along each edge, so a point on the top edge with
// x below that is HTTOPLEFT.
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;
// The answer for the border of any window without WS_THICKFRAME.
constexpr int HTBORDER = 18;
// The close box lies inside the caption, so it has to be tested before HTCAPTION or it would never
// be hit.
constexpr int HTCLOSE = 20;

// System commands (wParam of WM_SYSCOMMAND).
constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits of every command here are zero.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_CLOSE = 0xF060;  // fixed
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// Virtual keys.
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_RBUTTON = 0x02;
constexpr WPARAM VK_CANCEL = 0x03;  // Ctrl+Break
constexpr WPARAM VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;  // Alt
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;  // Page Up
constexpr WPARAM VK_NEXT = 0x22;   // Page Down
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
// Key codes are not characters: 0x25 is also '%', and VK_DELETE is also '.'. Compare them with the
// wParam of key messages, not of WM_CHAR.
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr WPARAM VK_F1 = 0x70;  // fixed
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F3 = 0x72;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F5 = 0x74;
constexpr WPARAM VK_F6 = 0x75;
constexpr WPARAM VK_F7 = 0x76;
constexpr WPARAM VK_F8 = 0x77;
constexpr WPARAM VK_F9 = 0x78;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_F12 = 0x7B;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER and WS_DLGFRAME together. Test with (style & WS_CAPTION) == WS_CAPTION,
// since a non-zero result alone is also true for a window with just a border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
// The style alone does not reserve room: the layout also requires the bar's shown flag. The same
// goes for WS_HSCROLL.
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
// Gives a close box only when the window has a full caption to hold it.
constexpr DWORD WS_SYSMENU = 0x00080000;
// Decides the border width ahead of the other frame styles.
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;  // top-level windows only (shares WS_GROUP's bit)
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;  // top-level windows only (shares WS_TABSTOP's bit)
// Comes to 0x00CF0000. WS_OVERLAPPED adds nothing, being zero, and so cannot be tested for with &.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Has WS_BORDER without WS_DLGFRAME, so it gets a thin border and no caption.
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// 0x8000 is +32768 in an int, hence the multiplication; the result is what the same 16 bits mean
// as a signed word.
constexpr int CW_USEDEFAULT = static_cast<int>(0x8000) * -1;  // -32768

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
// These are separate values and not bits, so compare for equality: 3 is maximized, not a mix of 1
// and 2.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos flags and z-order.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// The same value as a null handle. To leave the z-order alone, pass SWP_NOZORDER.
constexpr HWND HWND_TOP = 0;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Window data indexes (Get/SetWindowWord, Get/SetWindowLongPtr); >= 0 are extra bytes.
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_WNDPROC = -4;
// Equal to GWW_ID, so both names mean the same index.
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_USERDATA = -21;
constexpr int DWL_MSGRESULT = 0;  // dialog windows: the answer of the dialog procedure

// Class data indexes (GetClassWord / GetClassLongPtr).
constexpr int GCW_HBRBACKGROUND = -10;
// Class indexes are a separate number space: -12 is the cursor here but the id among the window
// indexes, and only the function called tells them apart.
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;

// Scroll bars.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
// The scroll codes reuse the numbers of the bar selectors above: 1 is SB_VERT as a bar and
// SB_LINEDOWN as a code.
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// Cursors (LoadCursor with instance 0) and icons.
inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);
// Shares 32513 with IDC_IBEAM; the icon and cursor numbers overlap, so the loading call decides
// which is meant.
inline const char* const IDI_HAND = MAKEINTRESOURCE(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCE(32516);

// System colours (GetSysColor).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
// The outermost line of any window that has a border.
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
// Fills the frame only where it is wider than kBorderWidth; a thin border shows just the
// COLOR_WINDOWFRAME line.
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// Hooks.
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;  // fixed
constexpr int MSGF_MESSAGEBOX = 1;
constexpr int MSGF_MENU = 2;
