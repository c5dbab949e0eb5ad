// Pieces the standard controls share among themselves (not for other modules).
#pragma once
#include "platform/win/window.h"

namespace zan::controls {

// The popup list of a drop-down combo box: a LISTBOX that hands the chosen line to its
// combo box.
inline constexpr const char* kComboListClass = "ComboLBox";
LRESULT ComboListWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace zan::controls
