// Window classes of this process. Names are found without regard to case; each process
// registers its own classes (another program copy has its own table). The system classes
// (the dialog class and the controls) are registered before the first lookup.
#include <algorithm>
#include <cstring>
#include <list>
#include <strings.h>

#include "platform/win/dialog_state.h"
#include "platform/win/window_internal.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

// Keeps the window classes of the process in one list that registration extends, lookups search
// and unregistration shrinks. FindWindowClass turns a name or atom into an entry, after making
// sure the system classes are there; calls that start from a window reach the class through the
// window's record instead. Windows hold plain pointers to entries, so an entry may leave only
// while its window_count is zero, and std::list keeps the addresses of the others unchanged.
std::list<WindowClass>& classes() {
  static auto* list = new std::list<WindowClass>();
  return *list;
}

ATOM& next_atom() {
  static ATOM atom = 0xC000;
  return atom;
}

void ensure_system_classes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, because a RegisterClass call made by them looks its name up
  // through FindWindowClass and comes back here; with the flag still false that would recurse
  // without end.
  done = true;
  RegisterDialogClass();
  RegisterControlClasses();
}

}  // namespace

WindowClass* FindWindowClass(const char* name) {
  ensure_system_classes();
  if (!name) return nullptr;
  // A value below 0x10000 is an atom and must not be read as text. Atoms count up from 0xC000, so
  // 0xC001 finds the second class registered in this process.
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& c : classes())
      if (c.atom == atom) return &c;
    return nullptr;
  }
  for (auto& c : classes())
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

}  // namespace zan::win

using zan::win::FindWindowClass;
using zan::win::FindWindowRecord;
using zan::win::WindowClass;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
  if (*wc->lpszClassName == '\0' || FindWindowClass(wc->lpszClassName)) return 0;
  // Tested while still signed: a negative count cast to size_t below would ask for a huge buffer.
  // 256 itself is accepted.
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 256 || wc->cbWndExtra > 256)
    return 0;
  WindowClass c;
  c.name = wc->lpszClassName;
  c.attributes = *wc;
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName))
      c.menu_number = static_cast<UINT>(reinterpret_cast<uintptr_t>(wc->lpszMenuName));
    else
      c.menu_name = wc->lpszMenuName;
  }
  c.class_extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  c.atom = zan::win::next_atom()++;
  auto& list = zan::win::classes();
  list.push_back(std::move(c));
  WindowClass& stored = list.back();
  // The caller's texts may vanish after the call, so the stored attributes point at the entry's
  // own strings. This must follow push_back, since moving a string can change where its characters
  // live. An empty menu name ends as null, the same as no menu.
  stored.attributes.lpszClassName = stored.name.c_str();
  stored.attributes.lpszMenuName =
      stored.menu_number ? MAKEINTRESOURCE(stored.menu_number)
                         : (stored.menu_name.empty() ? nullptr : stored.menu_name.c_str());
  return stored.atom;
}

BOOL UnregisterClass(const char* class_name, HINSTANCE) {
  WindowClass* c = FindWindowClass(class_name);
  if (!c || c->window_count > 0) return FALSE;  // a class with windows stays
  auto& list = zan::win::classes();
  // Compared by address, so exactly the entry found above goes. The name can then be registered
  // again, under a new atom.
  list.remove_if([c](const WindowClass& x) { return &x == c; });
  return TRUE;
}

// The two text pointers in the answer still belong to the class entry and are valid only until the
// class is unregistered.
BOOL GetClassInfo(HINSTANCE, const char* class_name, WNDCLASS* out) {
  WindowClass* c = FindWindowClass(class_name);
  if (!c || !out) return FALSE;
  *out = c->attributes;
  return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int size) {
  zan::win::Window* w = FindWindowRecord(hwnd);
  if (!w || !w->window_class || !buffer || size <= 0) return 0;
  // Room is kept for the terminator: with size 5 the name BUTTON is cut to BUTT and the answer is
  // 4.
  int n = std::min<int>(size - 1, static_cast<int>(w->window_class->name.size()));
  std::memcpy(buffer, w->window_class->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

WORD GetClassWord(HWND hwnd, int index) {
  zan::win::Window* w = FindWindowRecord(hwnd);
  if (!w || !w->window_class) return 0;
  WindowClass& c = *w->window_class;
  switch (index) {
    case GCW_HBRBACKGROUND: return c.attributes.hbrBackground;
    case GCW_HCURSOR: return c.attributes.hCursor;
    case GCW_HICON: return c.attributes.hIcon;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c.attributes.cbWndExtra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(c.attributes.cbClsExtra);
    case GCW_STYLE: return c.attributes.style;
    default: break;
  }
  // Both bytes must lie inside the extra bytes: with 4 of them, index 2 is the last one accepted
  // and index 3 answers 0.
  if (index < 0 || index + 2 > static_cast<int>(c.class_extra.size())) return 0;
  // The low byte comes first whatever the host's byte order: bytes 0x34, 0x12 give 0x1234.
  return static_cast<WORD>(c.class_extra[index] | (c.class_extra[index + 1] << 8));
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  zan::win::Window* w = FindWindowRecord(hwnd);
  if (!w || !w->window_class) return 0;
  WindowClass& c = *w->window_class;
  WORD old = GetClassWord(hwnd, index);
  // A change here is seen by all windows of the class. The two extra-byte counts have no case,
  // because class_extra keeps the size it got at registration.
  switch (index) {
    case GCW_HBRBACKGROUND: c.attributes.hbrBackground = value; return old;
    case GCW_HCURSOR: c.attributes.hCursor = value; return old;
    case GCW_HICON: c.attributes.hIcon = value; return old;
    case GCW_STYLE: c.attributes.style = value; return old;
    default: break;
  }
  if (index < 0 || index + 2 > static_cast<int>(c.class_extra.size())) return 0;
  c.class_extra[index] = static_cast<BYTE>(value & 0xFF);
  c.class_extra[index + 1] = static_cast<BYTE>(value >> 8);
  return old;
}

LONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  zan::win::Window* w = FindWindowRecord(hwnd);
  if (!w || !w->window_class) return 0;
  // A procedure address does not fit the 16 bits of GetClassWord. This is the class's procedure,
  // not the one kept in the window's own record.
  if (index == GCL_WNDPROC) return reinterpret_cast<LONG_PTR>(w->window_class->attributes.lpfnWndProc);
  return GetClassWord(hwnd, index);
}
