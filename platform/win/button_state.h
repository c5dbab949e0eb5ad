// The model of the BUTTON control: its kind from the style, its check state, and what a
// click does to it, apart from painting.
#pragma once
#include <cstdint>

#include "platform/win/controls_def.h"

namespace zan::controls {

enum class ButtonKind : uint8_t {
  Push,
  DefaultPush,
  CheckBox,
  AutoCheckBox,
  Radio,
  AutoRadio,
  ThreeState,
  AutoThreeState,
  GroupBox,
};

ButtonKind ButtonKindOf(DWORD style);

bool IsPushKind(ButtonKind kind);
bool IsRadioKind(ButtonKind kind);
bool IsCheckKind(ButtonKind kind);  // check boxes and three-state boxes

struct ButtonState {
  int check = BST_UNCHECKED;  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
  bool pushed = false;        // drawn pressed (mouse down inside, Space down, BM_SETSTATE)
  bool focused = false;
};

// BM_SETCHECK: the value kept (push buttons and group boxes keep none; two-state kinds
// treat anything non-zero as checked; three-state kinds keep 0, 1 or 2).
int ButtonClampCheck(ButtonKind kind, int check);
// The check state after a click: auto check boxes toggle, auto three-state boxes go
// 0 -> 1 -> 2 -> 0, an auto radio button becomes checked; other kinds are unchanged
// (their owner decides).
int ButtonCheckAfterClick(ButtonKind kind, int check);
// BM_GETSTATE.
int ButtonGetState(const ButtonState& state);
// WM_GETDLGCODE.
UINT ButtonDialogCode(ButtonKind kind);

}  // namespace zan::controls
