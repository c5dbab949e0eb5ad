// Until the window manager lands: no window ever has the focus, and message boxes
// without a presenter are written to standard error with their default answer.
#include <cstdio>
#include <string>

#include "platform/win/message_box.h"
#include "platform/win/window.h"

HWND GetFocus() { return 0; }

int ShowMessageBoxDialog(HWND, const std::string& text, const std::string& caption, UINT style) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return DefaultMessageBoxAnswer(style);
}
