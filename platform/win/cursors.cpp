// Cursors, icons and the beep. The headless displays show no pointer, so a cursor is only
// a handle and the current one is remembered; icons are handles naming a system icon or an
// icon resource, which the drawing layer resolves (IconResourceName).
#include <string>
#include <vector>
#include <strings.h>

#include "platform/win/window_internal.h"

namespace {

struct IconTable {
  std::vector<std::string> names;  // handle = index + kFirstNamedIcon
};

constexpr HICON kFirstNamedIcon = 0x100;

IconTable& icons() {
  static auto* t = new IconTable();
  return *t;
}

HCURSOR& current_cursor() {
  static HCURSOR c = 0;
  return c;
}

unsigned& beep_count() {
  static unsigned n = 0;
  return n;
}

UINT number_of(const char* name) { return static_cast<UINT>(reinterpret_cast<uintptr_t>(name)); }

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  if (instance != 0 || !name || !IS_INTRESOURCE(name)) return 0;  // no cursor resources exist
  UINT id = number_of(name);
  if (id == number_of(IDC_ARROW)) return 1;
  if (id == number_of(IDC_IBEAM)) return 2;
  if (id == number_of(IDC_WAIT)) return 3;
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = current_cursor();
  current_cursor() = cursor;
  return old;
}

HCURSOR GetCursor() { return current_cursor(); }

HICON LoadIcon(HINSTANCE instance, const char* name) {
  if (!name) return 0;
  if (instance == 0) {
    if (!IS_INTRESOURCE(name)) return 0;
    UINT id = number_of(name);
    return (id >= number_of(IDI_HAND) && id <= number_of(IDI_ASTERISK)) ? static_cast<HICON>(id - 32512 + 1) : 0;
  }
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(number_of(name)) : std::string(name);
  auto& names = icons().names;
  for (size_t i = 0; i < names.size(); ++i)
    if (strcasecmp(names[i].c_str(), key.c_str()) == 0) return static_cast<HICON>(kFirstNamedIcon + i);
  if (names.size() >= 0xFF00 - kFirstNamedIcon) return 0;
  names.push_back(key);
  return static_cast<HICON>(kFirstNamedIcon + names.size() - 1);
}

void MessageBeep(UINT) { ++beep_count(); }

namespace zan::win {

const char* IconResourceName(HICON icon) {
  auto& names = icons().names;
  if (icon < kFirstNamedIcon || icon - kFirstNamedIcon >= static_cast<int>(names.size())) return nullptr;
  return names[icon - kFirstNamedIcon].c_str();
}

int SystemIconNumber(HICON icon) { return (icon >= 1 && icon <= 4) ? 32512 + icon : 0; }

unsigned MessageBeepCount() { return beep_count(); }

}  // namespace zan::win
