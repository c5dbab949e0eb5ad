/*
 * Turns a button's style bits into a kind, and from that kind derives the check value kept, the
 * result of a click and the dialog code. The functions hold no state and touch no window: callers
 * pass the kind or ButtonState in and store any result themselves.
 */
#include "platform/win/button_state.h"

namespace zan::controls {

ButtonKind ButtonKindOf(DWORD style) {
  // The mask drops flags outside the low four bits, so 0x23 (BS_LEFTTEXT with type 3) still gives
  // AutoCheckBox.
  switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: return ButtonKind::DefaultPush;
    case BS_CHECKBOX: return ButtonKind::CheckBox;
    case BS_AUTOCHECKBOX: return ButtonKind::AutoCheckBox;
    case BS_RADIOBUTTON: return ButtonKind::Radio;
    case BS_3STATE: return ButtonKind::ThreeState;
    case BS_AUTO3STATE: return ButtonKind::AutoThreeState;
    case BS_GROUPBOX: return ButtonKind::GroupBox;
    case BS_AUTORADIOBUTTON: return ButtonKind::AutoRadio;
    default: return ButtonKind::Push;  // BS_PUSHBUTTON and the kinds we do not draw
  }
}

bool IsPushKind(ButtonKind kind) { return kind == ButtonKind::Push || kind == ButtonKind::DefaultPush; }
bool IsRadioKind(ButtonKind kind) { return kind == ButtonKind::Radio || kind == ButtonKind::AutoRadio; }
bool IsCheckKind(ButtonKind kind) {
  return kind == ButtonKind::CheckBox || kind == ButtonKind::AutoCheckBox ||
         kind == ButtonKind::ThreeState || kind == ButtonKind::AutoThreeState;
}

int ButtonClampCheck(ButtonKind kind, int check) {
  if (IsPushKind(kind) || kind == ButtonKind::GroupBox) return BST_UNCHECKED;
  const bool three = kind == ButtonKind::ThreeState || kind == ButtonKind::AutoThreeState;
  if (check <= 0) return BST_UNCHECKED;
  // A value of 5 becomes 2 for a three-state kind, but falls through to 1 for a check box or radio
  // button.
  if (three && check >= BST_INDETERMINATE) return BST_INDETERMINATE;
  return BST_CHECKED;
}

int ButtonCheckAfterClick(ButtonKind kind, int check) {
  switch (kind) {
    case ButtonKind::AutoCheckBox: return check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    // Relies on the BST_ check values being 0, 1 and 2, and on check already being clamped to
    // them.
    case ButtonKind::AutoThreeState: return (check + 1) % 3;
    case ButtonKind::AutoRadio: return BST_CHECKED;
    default: return check;
  }
}

int ButtonGetState(const ButtonState& state) {
  // The flags 4 and 8 lie above the check values, so checked plus focused gives 9.
  return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
}

UINT ButtonDialogCode(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::Push: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case ButtonKind::DefaultPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case ButtonKind::Radio:
    case ButtonKind::AutoRadio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ButtonKind::GroupBox: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

}  // namespace zan::controls
