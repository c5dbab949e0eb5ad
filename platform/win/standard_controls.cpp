#include "platform/win/standard_controls.h"

#include <algorithm>
#include <cstring>

#include "platform/win/standard_controls_internal.h"
#include "platform/win/window_internal.h"

namespace {

struct ClassEntry {
  const char* name;
  WNDPROC proc;
  UINT style;
  const char* cursor;
};

}  // namespace

bool RegisterStandardControls() {
  static bool registered = false;
  if (registered) return true;
  // Double clicks: edits select a word, lists notify LBN_DBLCLK; buttons and scroll bars
  // take the second click of a pair as another press.
  const ClassEntry classes[] = {
      {"BUTTON", ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW},
      {"EDIT", EditWndProc, CS_DBLCLKS, IDC_IBEAM},
      {"STATIC", StaticWndProc, 0, IDC_ARROW},
      {"LISTBOX", ListBoxWndProc, CS_DBLCLKS, IDC_ARROW},
      {"COMBOBOX", ComboBoxWndProc, CS_DBLCLKS, IDC_ARROW},
      {"SCROLLBAR", ScrollBarWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW},
      {zan::controls::kComboListClass, zan::controls::ComboListWndProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW},
  };
  bool ok = true;
  for (const ClassEntry& entry : classes) {
    WNDCLASS existing;
    if (GetClassInfo(0, entry.name, &existing)) continue;
    WNDCLASS wc;
    wc.style = entry.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = entry.proc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;  // state is kept per window by the controls themselves
    wc.hInstance = 0;
    wc.hIcon = 0;
    wc.hCursor = LoadCursor(0, entry.cursor);
    wc.hbrBackground = 0;  // every control paints its whole client area
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = entry.name;
    if (RegisterClass(&wc) == 0) ok = false;
  }
  registered = ok;
  return ok;
}

// The window manager registers the classes before its first class lookup.
void zan::win::RegisterControlClasses() { (void)RegisterStandardControls(); }

UINT RealGetWindowClass(HWND hwnd, char* buffer, UINT size) {
  if (!IsWindow(hwnd) || buffer == nullptr || size == 0) return 0;
  using namespace zan::controls;
  // The combo box first: its drop-down list is a list box of its own.
  const char* base = IsComboBoxWindow(hwnd)  ? "COMBOBOX"
                     : IsListBoxWindow(hwnd) ? "LISTBOX"
                     : IsEditWindow(hwnd)    ? "EDIT"
                     : IsButtonWindow(hwnd)  ? "BUTTON"
                     : IsStaticWindow(hwnd)  ? "STATIC"
                                             : nullptr;
  if (base == nullptr) return static_cast<UINT>(GetClassName(hwnd, buffer, static_cast<int>(size)));
  const UINT n = std::min<UINT>(size - 1, static_cast<UINT>(std::strlen(base)));
  std::memcpy(buffer, base, n);
  buffer[n] = '\0';
  return n;
}
