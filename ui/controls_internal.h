// Shared pieces of the CONTROLS window procedures: the base classes' procedures, the
// notifications and the common keyboard rules.
#pragma once
#include <string>

#include "platform/win/window.h"

namespace zan::tov {

enum class Base { kEdit, kListBox, kButton };

// The procedure of the standard class a control is derived from (learnt at registration).
WNDPROC BaseProc(Base base);
void SetBaseProcs(WNDPROC edit, WNDPROC list_box, WNDPROC button);
LRESULT CallBase(Base base, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// WM_COMMAND to the parent with the control's id and `code`.
void Notify(HWND control, WORD code);
[[nodiscard]] bool ShiftDown();
// Moves the dialog's focus to the next (or previous) tab stop after `from`.
void FocusNextTabStop(HWND from, bool backwards);
// Moves the dialog's focus to `target` through the dialog manager.
void FocusControl(HWND target);
std::string WindowTextOf(HWND hwnd, int length);

enum class CommonKey { kNotHandled, kHandled };
// The common keyboard rules for WM_KEYDOWN and WM_CHAR; `cancel_on_ctrl_c` for lists and
// buttons (character 3 cancels too).
CommonKey HandleCommonKeys(HWND hwnd, UINT msg, WPARAM wParam, bool cancel_on_ctrl_c);

}  // namespace zan::tov
