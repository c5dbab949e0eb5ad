// Pieces the standard controls share among themselves (not for other modules).
#pragma once
#include "platform/win/window.h"

namespace zan::controls {

// The popup list of a drop-down combo box: a LISTBOX that hands the chosen line to its
// combo box.
inline constexpr const char* kComboListClass = "ComboLBox";
LRESULT ComboListWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Whether the control's procedure keeps state for `hwnd`: true for its own windows and
// for windows of classes derived from it, once they have passed it a message.
bool IsButtonWindow(HWND hwnd);
bool IsEditWindow(HWND hwnd);
bool IsStaticWindow(HWND hwnd);
bool IsListBoxWindow(HWND hwnd);
bool IsComboBoxWindow(HWND hwnd);

}  // namespace zan::controls
