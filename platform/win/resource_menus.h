// The raw menu templates compiled from resources/menus, for LoadMenu.
//
// A menu is a pre-order list of items: depth 0 items belong to the menu (the bar);
// an item with MF_POPUP is followed by its own items at depth + 1, up to the next item
// of a depth at most its own. Separators carry MF_SEPARATOR; texts keep their '&'.
#pragma once
#include "platform/win/resource_data.h"

using MenuItemResource = zan::resdata::MenuItemResource;
using MenuResource = zan::resdata::MenuResource;

// The menu resource by name (without regard to case), "#number" or MAKEINTRESOURCE(n);
// nullptr when there is none.
const MenuResource* FindMenuResource(const char* name);
