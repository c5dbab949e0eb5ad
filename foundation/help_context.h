// The help context: the number of the HELP.DAT topic that F1 and the Help buttons show for
// the window or dialog in front. The shell sets it for the main window, a dialog for the
// time it runs (restoring the one before when it ends), and help reads it. It lives here,
// below every module, so that the dialog framework can keep it without knowing the shell.
#pragma once
#include "platform/win/win_types.h"

namespace zan {

[[nodiscard]] WORD CurrentHelpContext();
void SetHelpContext(WORD context);

}  // namespace zan
