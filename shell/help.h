// Help: a screen of plain text from HELP.DAT in the default data path, nine rows at a
// time, for the current help context. Help for a maintenance or journal dialog may open
// one general topic on top of it.
#pragma once
#include "platform/win/window.h"

namespace zan {

// Contexts set by the shell; the dialogs set theirs while they run.
WORD CurrentHelpContext();
void SetHelpContext(WORD context);

// Clears "help showing" and "nested help showing" (start-up).
void ClearHelpFlags();

BOOL DIALOG_HELPDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace zan
