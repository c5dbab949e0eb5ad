// LoadMenu: builds a menu from a compiled menu template (a pre-order item list in
// which a popup's own items follow it at one depth more).
#include "platform/win/menu_model.h"
#include "platform/win/resource_menus.h"

namespace {

// Appends the items of `tmpl` at `depth` starting at *pos to `menu`; answers false when
// a menu could not be made (the caller destroys what was built).
bool Build(HMENU menu, const MenuResource& tmpl, std::size_t* pos, unsigned depth) {
  while (*pos < tmpl.item_count) {
    const MenuItemResource& item = tmpl.items[*pos];
    if (item.depth < depth) return true;
    ++*pos;
    if (item.depth > depth) continue;  // a stray deeper item (no popup above it): skipped
    const UINT flags = item.flags;
    if (flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      if (!popup) return false;
      if (!AppendMenu(menu, flags, popup, item.text)) {
        DestroyMenu(popup);
        return false;
      }
      if (!Build(popup, tmpl, pos, depth + 1)) return false;
    } else if (!AppendMenu(menu, flags, item.id, item.text)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The instance is not consulted: a process holds one program's resources.
HMENU LoadMenu(HINSTANCE, const char* name) {
  const MenuResource* tmpl = FindMenuResource(name);
  if (!tmpl) return 0;
  HMENU menu = CreateMenu();
  if (!menu) return 0;
  std::size_t pos = 0;
  if (!Build(menu, *tmpl, &pos, 0)) {
    DestroyMenu(menu);
    return 0;
  }
  return menu;
}
