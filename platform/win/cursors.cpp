// Cursors, icons and the beep. The headless displays show no pointer, so a cursor is only
// a handle and the current one is remembered. Icons are the drawing layer's icon objects,
// made from the icon resources or the system's own.
#include <string>
#include <vector>
#include <strings.h>

#include "platform/gdi/icon.h"
#include "platform/win/resource_icons.h"
#include "platform/win/window_internal.h"

namespace {

// Each icon resource becomes one icon object, handed out again on every LoadIcon.
struct IconTable {
  std::vector<std::pair<std::string, HICON>> loaded;
};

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
  if (instance == 0) return IS_INTRESOURCE(name) ? GetSystemIcon(static_cast<int>(number_of(name))) : 0;
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(number_of(name)) : std::string(name);
  auto& loaded = icons().loaded;
  for (const auto& [n, icon] : loaded)
    if (strcasecmp(n.c_str(), key.c_str()) == 0) return icon;
  const IconResource* resource = FindIconResource(key.c_str());
  if (!resource) return 0;
  HICON icon = CreateIconFromImage(resource->width, resource->height, resource->rgba);
  if (icon) loaded.emplace_back(key, icon);
  return icon;
}

void MessageBeep(UINT) { ++beep_count(); }

namespace zan::win {

unsigned MessageBeepCount() { return beep_count(); }

}  // namespace zan::win
