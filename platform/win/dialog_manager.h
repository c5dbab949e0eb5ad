// The dialog manager's helpers shared by its files (internal to the window manager).
#pragma once
#include "platform/win/dialog_state.h"

namespace zan::win {

// Moves the focus to a control of the dialog as the keyboard does: selects an edit's whole
// text (DLGC_HASSETSEL) and gives a focused push button the default look (the dialog's
// default button gets it back when the focus goes to anything else).
void SetDialogFocus(HWND dialog, HWND control);
// Sets the look of the dialog's push buttons for the control about to have the focus.
void UpdateDefaultButtonLook(HWND dialog, HWND focus);
// The control of `dialog` (descendants included) whose text has `ch` as its mnemonic,
// searching after `start`; 0 if none.
HWND FindMnemonicControl(HWND dialog, HWND start, char ch);
// What Alt+mnemonic (or the plain letter) does with the control found.
void ActivateMnemonicControl(HWND dialog, HWND control);
// WM_COMMAND packing of a control notification: wParam the id, lParam (control, code).
void SendCommand(HWND dialog, int id, HWND control, WORD code);
UINT DialogCode(HWND control, const MSG* msg);
// The control a dialog's focus starts on: the first tab stop, else the first visible,
// enabled control; 0 for a dialog without one.
HWND FirstDialogControl(HWND dialog);

}  // namespace zan::win
