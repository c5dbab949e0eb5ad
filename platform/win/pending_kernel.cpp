// PLACEHOLDER until the kernel layer's resource runtime lands (see window_internal.h): no
// dialog templates are compiled in yet, so dialogs by name cannot be created (DialogBox
// answers -1). The kernel layer deletes this file in the commit that defines it.
#include "platform/win/dialog.h"

const DialogTemplate* FindDialogTemplate(HINSTANCE, const char*) { return nullptr; }
