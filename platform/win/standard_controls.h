// The standard control classes: "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX" and
// "SCROLLBAR" (names found without regard to case), plus the drop-down list's popup.
//
// RegisterStandardControls registers them for this process once (later calls do
// nothing); the window manager calls it (through zan::win::RegisterControlClasses) before
// its first class lookup, so CreateWindow and GetClassInfo always find them. Their window procedures, class styles and extra bytes are readable with
// GetClassInfo, so that classes derived from them (GetClassInfo, then RegisterClass with
// another procedure that passes the rest on with CallWindowProc) behave like the base.
// The controls keep their state in a table of their own keyed by window, not in window
// extra bytes, so every window extra byte a derived class adds is its own from offset 0
// (cbWndExtra of the base classes is 0).
//
// Notifications reach the parent as WM_COMMAND (wParam the control id, lParam
// MAKELPARAM(control, code)) with the codes of controls_def.h.
#pragma once
#include "platform/win/window.h"

// Registers the classes; true when they are (now or already) registered.
bool RegisterStandardControls();

// The procedures, for derivation tests and for the window core.
LRESULT ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The name of the standard class whose behaviour `hwnd` has: "BUTTON", "EDIT", "STATIC",
// "LISTBOX" or "COMBOBOX" for a window of that class or of one derived from it (its
// messages reach the standard procedure), otherwise the window's own class name. Copies at
// most size - 1 characters and a NUL; answers the length copied, 0 for no window.
UINT RealGetWindowClass(HWND hwnd, char* buffer, UINT size);
