// Help: a screen of plain text from HELP.DAT in the default data path, nine rows at a
// time, for the current help context. Help for a maintenance or journal dialog may open
// one general topic on top of it.
#pragma once
#include "foundation/help_context.h"
#include "platform/win/window.h"

namespace zan {

// Shows help for `owner` in the current help context (foundation/help_context.h): the one
// entry point of help, for F1, the Help buttons and the pickers' lists.
void ShowHelp(HWND owner);

// Clears "help showing" and "nested help showing" (start-up).
void ClearHelpFlags();

BOOL DIALOG_HELPDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace zan
