// Directory lists in dialogs. NOT BUILT YET: they need the DOS file layer (platform/dos),
// which has not landed; until then they list nothing and select nothing, and answer failure.
#include "platform/win/dialog.h"

int DlgDirList(HWND, char*, int, int, UINT) { return 0; }

BOOL DlgDirSelect(HWND, char* buffer, int) {
  if (buffer) buffer[0] = '\0';
  return FALSE;
}
