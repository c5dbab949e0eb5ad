// Menu objects: creating, changing and querying menus and their items.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/win/menu_model.h"

namespace zan::menus {
namespace {

// Menu handles live in their own range, apart from the small values windows and memory
// blocks start at, so that a window handle passed as a menu is refused.
constexpr HMENU kFirstHandle = 0x2001;
// Both ends are usable, so 0xFFF0 - 0x2001 + 1 = 57328 menus can exist at once.
constexpr HMENU kLastHandle = 0xFFF0;

// The table owns every menu. Items refer to submenus by handle, never by pointer, so a handle
// whose menu is gone simply fails the lookup.
struct MenuTable {
  std::map<HMENU, std::unique_ptr<MenuObject>> menus;
  HMENU next = kFirstHandle;
};

MenuTable& table() {
  static MenuTable t;
  return t;
}

// Only these bits are stored in an item. Bits that merely steer a call, such as MF_BYPOSITION, are
// dropped here.
constexpr UINT kItemStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK |
                                 MF_POPUP | MF_SEPARATOR;

// Searches depth first in item order, so a match inside a submenu wins over a later item of the
// outer menu. When a command id occurs twice, the first one met is the one found.
bool LocateByCommand(HMENU handle, UINT id, ItemRef* out, int depth) {
  MenuObject* menu = FindMenu(handle);
  if (!menu || depth > 16) return false;  // depth bound: a menu made to contain itself
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& item = menu->items[i];
    // A popup item is entered but its own id is not compared, so a search by command cannot return
    // it; it has to be addressed by position.
    if (item.flags & MF_POPUP) {
      if (LocateByCommand(item.popup, id, out, depth + 1)) return true;
    } else if (item.id == id) {
      *out = ItemRef{menu, handle, static_cast<int>(i)};
      return true;
    }
  }
  return false;
}

MenuItem MakeItem(UINT flags, UINT id_or_popup, const char* text) {
  MenuItem item;
  item.flags = flags & kItemStateFlags;
  // Tested before MF_POPUP, so a separator never takes a submenu even when both bits are given.
  // ValidNewItem relies on this when it lets such a pair through without checking the handle.
  if (flags & MF_SEPARATOR) {
    item.id = id_or_popup;
    item.flags = MF_SEPARATOR | (flags & (MF_MENUBARBREAK | MF_MENUBREAK));
    return item;
  }
  if (flags & MF_POPUP) {
    item.popup = id_or_popup;
    item.id = 0xFFFF;
  } else {
    item.id = id_or_popup;
  }
  item.text = text ? text : "";
  return item;
}

// Callers run this before they change anything, so a popup handle that names no menu makes the
// call fail with the menu untouched.
bool ValidNewItem(UINT flags, UINT id_or_popup) {
  return !(flags & MF_POPUP) || (flags & MF_SEPARATOR) || FindMenu(id_or_popup) != nullptr;
}

void DestroyTree(HMENU handle, int depth) {
  auto& menus = table().menus;
  auto it = menus.find(handle);
  if (it == menus.end() || depth > 16) return;
  // The menu leaves the table before its submenus are visited, so one that contains itself is not
  // found a second time. The local pointer keeps its items alive for the loop below.
  std::unique_ptr<MenuObject> menu = std::move(it->second);
  menus.erase(it);
  for (const MenuItem& item : menu->items)
    if (item.flags & MF_POPUP) DestroyTree(item.popup, depth + 1);
}

BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroy_popup) {
  ItemRef ref = LocateItem(menu, position, flags);
  if (!ref) return FALSE;
  // A copy, because the erase below invalidates the reference into the vector and the popup handle
  // is still needed after it.
  MenuItem item = *ref.item();
  ref.menu->items.erase(ref.menu->items.begin() + ref.index);
  if (destroy_popup && (item.flags & MF_POPUP)) DestroyTree(item.popup, 0);
  return TRUE;
}

}  // namespace

MenuObject* FindMenu(HMENU menu) {
  auto& menus = table().menus;
  auto it = menus.find(menu);
  return it == menus.end() ? nullptr : it->second.get();
}

// By position only the given menu is looked at. By command its submenus are searched too, so
// ref.menu may be a submenu and callers must change that one, not the menu they passed in.
ItemRef LocateItem(HMENU handle, UINT item, UINT flags) {
  ItemRef ref;
  if (flags & MF_BYPOSITION) {
    MenuObject* menu = FindMenu(handle);
    if (menu && item < menu->items.size()) ref = ItemRef{menu, handle, static_cast<int>(item)};
    return ref;
  }
  LocateByCommand(handle, item, &ref, 0);
  return ref;
}

// Answers the lower-case character after the first single '&', or 0 when there is none. A doubled
// '&&' is a literal ampersand and is skipped: "Save && E&xit" gives 'x'. An '&' at the very end is
// ignored.
char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

bool IsSelectable(const MenuItem& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

HMENU NewMenu() {
  MenuTable& t = table();
  // Starts after the last handle given out and tries each value once, so a destroyed menu's handle
  // comes back only after the range has wrapped. Answers 0 when all are taken.
  for (unsigned tries = 0; tries <= kLastHandle - kFirstHandle; ++tries) {
    HMENU h = t.next;
    t.next = h >= kLastHandle ? kFirstHandle : static_cast<HMENU>(h + 1);
    if (!t.menus.count(h)) {
      t.menus.emplace(h, std::make_unique<MenuObject>());
      return h;
    }
  }
  return 0;
}

}  // namespace zan::menus

using namespace zan::menus;

HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  if (!FindMenu(menu)) return FALSE;
  DestroyTree(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int position) {
  MenuObject* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0;
  const MenuItem& item = m->items[static_cast<size_t>(position)];
  return (item.flags & MF_POPUP) ? item.popup : 0;
}

// An empty menu answers 0, an unknown handle -1.
int GetMenuItemCount(HMENU menu) {
  MenuObject* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// 0xFFFF stands for a popup item as well as for a bad menu or position.
UINT GetMenuItemID(HMENU menu, int position) {
  MenuObject* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFF;
  const MenuItem& item = m->items[static_cast<size_t>(position)];
  return (item.flags & MF_POPUP) ? 0xFFFF : item.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  ItemRef ref = LocateItem(menu, item, flags);
  if (!ref) return 0xFFFF;
  const MenuItem& it = *ref.item();
  UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK |
                           MF_SEPARATOR | MF_POPUP);
  if (it.flags & MF_POPUP) {
    // A popup answers its item count in the high byte, as the classic call does.
    int count = GetMenuItemCount(it.popup);
    // The count is cut to 8 bits, so 300 items read as 44. A popup already destroyed counts -1,
    // which is raised to 0.
    state = static_cast<UINT>((std::max(count, 0) & 0xFF) << 8) | (state & 0xFF);
  }
  return state;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  ItemRef ref = LocateItem(menu, item, flags);
  // Done before the lookup result is tested, so a missing item leaves the caller an empty string.
  if (buffer && size > 0) buffer[0] = 0;
  if (!ref) return 0;
  const std::string& text = ref.item()->text;
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  // One byte is kept for the terminator: "Open" with size 3 copies "Op" and answers 2. Without a
  // buffer the full length was answered above.
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id_or_popup, const char* text) {
  MenuObject* m = FindMenu(menu);
  if (!m || !ValidNewItem(flags, id_or_popup)) return FALSE;
  m->items.push_back(MakeItem(flags, id_or_popup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, const char* text) {
  if (!ValidNewItem(flags, id_or_popup)) return FALSE;
  // Position -1 (or past the end) by position appends, as the classic call does.
  if ((flags & MF_BYPOSITION)) {
    MenuObject* m = FindMenu(menu);
    if (!m) return FALSE;
    size_t at = position >= m->items.size() ? m->items.size() : position;
    m->items.insert(m->items.begin() + static_cast<long>(at), MakeItem(flags, id_or_popup, text));
    return TRUE;
  }
  // By command the new item goes into whichever submenu holds the named one, and an unknown
  // command fails instead of appending.
  ItemRef ref = LocateItem(menu, position, flags);
  if (!ref) return FALSE;
  ref.menu->items.insert(ref.menu->items.begin() + ref.index, MakeItem(flags, id_or_popup, text));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, const char* text) {
  ItemRef ref = LocateItem(menu, position, flags);
  if (!ref || !ValidNewItem(flags, id_or_popup)) return FALSE;
  MenuItem& item = *ref.item();
  // A popup replaced by something else is destroyed, unless it stays the item's popup.
  if ((item.flags & MF_POPUP) && !((flags & MF_POPUP) && item.popup == id_or_popup))
    DestroyTree(item.popup, 0);
  // The whole item is replaced, so a check mark or grayed state not repeated in flags is lost, and
  // a null text leaves it blank.
  item = MakeItem(flags, id_or_popup, text);
  return TRUE;
}

// The older one-call form: the operation is one of MF_APPEND, MF_CHANGE, MF_DELETE,
// MF_REMOVE, else an insert before `item`. For MF_CHANGE and MF_INSERT the item is named
// by command unless MF_BYPOSITION is given; MF_CHANGE shares its bit with MF_HILITE, so
// the highlight state cannot be set through this call.
BOOL ChangeMenu(HMENU menu, UINT item, const char* text, UINT id_or_popup, UINT flags) {
  // The operation bits are stripped so that they do not reach the item calls. If several are set,
  // the order of the tests below decides.
  const UINT rest = flags & ~(MF_APPEND | MF_CHANGE | MF_DELETE | MF_REMOVE);
  if (flags & MF_APPEND) return AppendMenu(menu, rest, id_or_popup, text);
  if (flags & MF_DELETE) return DeleteMenu(menu, item, rest & MF_BYPOSITION);
  if (flags & MF_REMOVE) return RemoveMenu(menu, item, rest & MF_BYPOSITION);
  if (flags & MF_CHANGE) return ModifyMenu(menu, item, rest, id_or_popup, text);
  return InsertMenu(menu, item, rest, id_or_popup, text);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }
// The submenu of a removed item stays in the table with its handle valid, so the caller can attach
// it again or must destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

// Answers the previous MF_GRAYED/MF_DISABLED state, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  ItemRef ref = LocateItem(menu, item, flags);
  if (!ref) return -1;
  MenuItem& it = *ref.item();
  BOOL previous = it.flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so passing neither enables the item.
  it.flags = static_cast<UINT>((it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED)));
  return previous;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  ItemRef ref = LocateItem(menu, item, flags);
  // 0xFFFF rather than 0, since 0 means the item was unchecked.
  if (!ref) return 0xFFFF;
  MenuItem& it = *ref.item();
  UINT previous = it.flags & MF_CHECKED;
  it.flags = static_cast<UINT>((it.flags & ~MF_CHECKED) | (flags & MF_CHECKED));
  return previous;
}
