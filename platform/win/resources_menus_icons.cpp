/*
 * Finds compiled menus and icons by scanning their tables; the first match wins, and the answer
 * points into the table itself.
 */
#include "platform/win/resource_icons.h"
#include "platform/win/resource_lookup.h"
#include "platform/win/resource_menus.h"

const MenuResource* FindMenuResource(const char* name) {
  for (std::size_t i = 0; i < zan::resdata::kMenuCount; ++i) {
    const auto& m = zan::resdata::kMenus[i];
    if (zan::resdata::resource_matches(m.number, m.name, name)) return &m;
  }
  return nullptr;
}

const IconResource* FindIconResource(const char* name) {
  // A number passed as a pointer must stop here, because the name comparison would read it as
  // text.
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;  // icons are named
  for (std::size_t i = 0; i < zan::resdata::kIconCount; ++i) {
    const auto& icon = zan::resdata::kIcons[i];
    if (zan::resdata::same_name_nocase(icon.name, name)) return &icon;
  }
  return nullptr;
}
