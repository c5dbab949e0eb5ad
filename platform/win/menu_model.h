// Menu objects as the menu layer keeps them: a table of 16-bit handles, each naming a
// menu (a bar or a popup) with its items in order. Internal to platform/win: the public
// calls are in menu.h.
//
// Invariants:
//  1. A handle is non-zero and names at most one live menu; freed handles are reused only
//     after every other free value has been handed out once (so a stale handle is
//     unlikely to name a new menu).
//  2. An item's `popup` is non-zero exactly when MF_POPUP is in its flags; a popup is
//     destroyed with the menu that holds it (DestroyMenu, DeleteMenu), never by RemoveMenu.
//  3. Item texts are kept as given, "&" marking the mnemonic ("&&" a plain "&"), "\t"
//     separating the accelerator text shown at the right.
#pragma once
#include <string>
#include <vector>

#include "platform/win/menu.h"

namespace zan::menus {

struct MenuItem {
  std::string text;
  UINT id = 0;     // command id (0xFFFF reported for popups)
  UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_*BREAK
  HMENU popup = 0;
};

struct MenuObject {
  std::vector<MenuItem> items;
  HWND system_owner = 0;  // non-zero for a window's system menu
};

// The live menu of `menu`, nullptr when the handle names none.
MenuObject* FindMenu(HMENU menu);

// An item located by command (searching popups depth-first) or by position.
struct ItemRef {
  MenuObject* menu = nullptr;
  HMENU handle = 0;
  int index = -1;
  MenuItem* item() const { return menu ? &menu->items[static_cast<size_t>(index)] : nullptr; }
  explicit operator bool() const { return menu != nullptr; }
};
ItemRef LocateItem(HMENU menu, UINT item, UINT flags);

// The mnemonic of an item text (the character after a single "&"), lower-cased; 0 if none.
char MnemonicOf(const std::string& text);

// True when the item can be chosen (not a separator, neither grayed nor disabled).
bool IsSelectable(const MenuItem& item);

// Allocates a handle for a new, empty menu (0 when the table is full).
HMENU NewMenu();

}  // namespace zan::menus
