// The dialog manager's state of one dialog window, kept with its window record.
#pragma once
#include "platform/win/dialog.h"

namespace zan::win {

struct DialogState {
  DLGPROC proc = nullptr;
  LRESULT msg_result = 0;  // DWL_MSGRESULT
  bool modal = false;
  bool ended = false;
  int result = 0;
  HWND owner_to_enable = 0;  // modal: the owner this dialog disabled
  HWND saved_focus = 0;    // the control to give the focus back on activation
  bool has_def_id = false;  // ids 0 and 1 are ordinary ids, so "none" is a separate flag
  WORD def_id = 0;
  HFONT font = 0;
  int base_x = 0;  // dialog base units of this dialog's font, pixels
  int base_y = 0;
};

// The dialog state of a dialog window, or nullptr.
DialogState* FindDialogState(HWND hwnd);
// The standard dialog class name, registered with the other system classes.
inline constexpr const char* kDialogClassName = "#32770";
void RegisterDialogClass();

}  // namespace zan::win
