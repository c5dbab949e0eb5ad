// PLACEHOLDERS until the menu layer lands (see window_internal.h): no menus can be loaded,
// so no window has a menu bar and the menu loop has nothing to open; message boxes without
// a presenter go to standard error with their default answer. The menu layer deletes this
// file in the commit that defines these functions.
#include <cstdio>
#include <string>

#include "platform/win/menu.h"
#include "platform/win/message_box.h"
#include "platform/win/window_internal.h"

namespace zan::win {
int MenuBarHeight(HWND, HMENU, int) { return kMenuBarHeight; }
void PaintMenuBar(HWND, HDC, const RECT&) {}
void RunMenuLoop(HWND, MenuLoopStart, char, POINT) {}
}  // namespace zan::win

HMENU LoadMenu(HINSTANCE, const char*) { return 0; }
BOOL DestroyMenu(HMENU) { return FALSE; }
BOOL IsMenu(HMENU) { return FALSE; }

int ShowMessageBoxDialog(HWND, const std::string& text, const std::string& caption, UINT style) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return DefaultMessageBoxAnswer(style);
}
