// The system's own dialog controls (module CONTROLS): classes derived from the standard
// edit, list box and button that give every dialog the same keyboard behaviour and report
// focus changes to the dialog, plus two invisible classes that steer the focus.
//
// Common keyboard rules (every class but "PassThru" and "Redirect"): WM_GETDLGCODE answers
// DLGC_WANTALLKEYS; Tab and Enter move to the next tab stop (Shift: the previous one);
// Escape (and character 3 in lists and buttons) sends IDCANCEL to the dialog; the
// characters of these keys are swallowed.
//
// Notifications to the parent: WM_COMMAND, wParam the control id, lParam
// MAKELPARAM(control, code) with the codes below.
//
// Window extra bytes of the edit-derived classes: offset 0, 16 bits, the linked list
// window (0 = none), set with kLinkListMessage (wParam the list window).
#pragma once
#include "platform/win/window.h"

namespace zan {

constexpr WORD kEditGainedFocus = 257;   // an edit (or "Redirect") gained the focus
constexpr WORD kEditLostFocus = 513;     // an edit (or "Redirect") lost the focus
constexpr WORD kEditKillKey = 512;       // Tab or Enter in a "TOV_EditWithKill"
constexpr WORD kControlGainedFocus = 256;  // a "TOV_Listbox" or "TOV_CHECK" gained the focus
constexpr WORD kRadioGainedFocus = 0;    // a "TOV_Radio" gained the focus (and is checked)
constexpr UINT kLinkListMessage = WM_USER + 100;  // 1124: links a list window to an edit

// Registers the classes of the controls and of the super list box ("SuperListBox") for
// this program copy; true when all are (now or already) registered. The framework's
// initialisation calls it once at start-up, before the first dialog is created.
[[nodiscard]] bool RegisterFrameworkClasses(HINSTANCE instance);

}  // namespace zan

LRESULT CONTROLS_PASSTHRUPROC(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_REDIRECTPROC(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_TOV_EDITWNDPROC(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_REALCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_DATECONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_DRCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_CRCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_TOV_EDITWITHKILLWNDPROC(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_TOVLISTCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_CHECKCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_DEFAULTBUTTONCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT CONTROLS_RADIOCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
