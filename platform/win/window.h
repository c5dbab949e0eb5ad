// Windows, window classes, the message queue, focus, painting and scroll bars.
//
// One process is one program copy; all of this runs on the thread of the message loop.
// Sent messages call the window procedure at once; posted ones are delivered in order
// by GetMessage/PeekMessage, then input, then WM_PAINT for windows with an invalid
// region. Only the displays' own threads call PostInputEvent (platform/display).
#pragma once
#include <functional>

#include "platform/win/messages_def.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  const char* lpszMenuName = nullptr;  // text or MAKEINTRESOURCE(number)
  const char* lpszClassName = nullptr;
};

// Delivered by WM_CREATE and WM_NCCREATE (lParam points at it).
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
};

struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// Classes. Class names are found without regard to case. A process registers its own
// classes; registering a name twice fails (answers 0).
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* class_name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* class_name, WNDCLASS* out);
int GetClassName(HWND hwnd, char* buffer, int size);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG_PTR GetClassLongPtr(HWND hwnd, int index);

// Windows. Child windows have positions relative to the parent's client area; top-level
// windows (popup or overlapped) have screen positions. For a child, `menu` is its id.
HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);  // first child, 0 = first top-level window
HWND GetDesktopWindow();
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);              // top-level windows, top first
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);  // all descendants
HWND WindowFromPoint(POINT screen_point);
HWND ChildWindowFromPoint(HWND parent, POINT client_point);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value)); }
HINSTANCE GetWindowInstance(HWND hwnd);

BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its parents are visible
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // answers whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height) of the client area
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, int count);

// Activation and focus. Focus changes send WM_KILLFOCUS to the window losing it (wParam:
// the window gaining it) and then WM_SETFOCUS to the one gaining it (wParam: the one
// that lost it). A dialog gets WM_KILLFOCUS when the focus leaves it and its children.
HWND SetFocus(HWND hwnd);  // answers the window that had the focus
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
HWND GetCapture();
void ReleaseCapture();
short GetKeyState(int virtual_key);  // high bit set while down; low bit toggled (Caps Lock)

// Messages.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The one way in for a platform thread that is not the message loop's (the local DDE
// bridge's socket thread): thread-safe, queued behind the messages posted so far, and
// wakes a waiting GetMessage. A message for a window gone by then is dropped, so only
// plain values (no atoms or blocks) may travel this way.
void PostMessageFromThread(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);  // 0 on WM_QUIT
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);  // key down with a character -> WM_CHAR
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetTickCount();
BOOL InSendMessage();

// Painting. A window paints into the frame of its top-level window; the display shows
// top-level frames. InvalidateRect with a null rect invalidates the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);        // client area
HDC GetWindowDC(HWND hwnd);  // whole window, non-client area included
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
DWORD GetSysColor(int index);  // 0x00BBGGRR
int GetSystemMetrics(int index);
HBRUSH GetSysColorBrush(int index);
BOOL DrawMenuBarNow(HWND hwnd);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;

// Window scroll bars (WS_VSCROLL / WS_HSCROLL) and scroll bar controls (SB_CTL).
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // answers the old position
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* min, int* max);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

// Cursors and icons (resources, or the system's with instance 0).
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);  // answers the previous cursor
HCURSOR GetCursor();
HICON LoadIcon(HINSTANCE instance, const char* name);
void MessageBeep(UINT type);

// The program's instance (one per process) and the previous-instance test: non-zero
// exactly when another copy is running with the same configuration folder.
HINSTANCE GetProgramInstance();
HINSTANCE GetPreviousInstance();

// Called by the message retrieval each time the queue is empty, just before it would
// wait: the robot acts here, so that every effect of earlier input has been handled.
// When the hook gave input (PostInputEvent) or posted a message, the loop handles that
// and calls the hook again at the next idle, even if the input was swallowed; when it
// did neither, the loop sleeps until a display posts input. A hook that runs a nested
// message loop (a modal dialog opened by SendMessage) is called again from inside it.
using IdleHook = std::function<void()>;
void SetIdleHook(IdleHook hook);

// Session end (SIGTERM, SIGHUP, or the display): WM_QUERYENDSESSION to every top-level
// window, then WM_ENDSESSION with wParam TRUE when none refused (else FALSE).
void RequestEndSession();
// The session ends without asking (a termination signal): WM_ENDSESSION with wParam TRUE
// to every top-level window, whose handlers close what they hold, then the program ends
// with exit code 0 through the exit hook (by default: standard streams flushed, process
// ended). Handled by whichever message loop runs, modal ones included, and never returns
// to it. A request while one is being handled is ignored.
void EndSessionNow();
using SessionExitHook = void (*)(int exit_code);
void SetSessionExitHook(SessionExitHook hook);
