// The tables that the resource compiler (tools/rescomp) generates from resources/.
// Runtime lookups (LoadString, LoadMenu, FindResource, ...) read only these tables.
//
// Every table may be empty (its count is 0; the array then holds one unused entry).
// Resources are named by a number (`number` >= 0, `name` nullptr) or by a text
// (`number` -1); names are found without regard to case.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zan::resdata {

// String table entry; the table is sorted by id, ids are unique.
struct StringResource {
  uint16_t id;
  const char* text;
};

extern const StringResource kStrings[];
extern const std::size_t kStringCount;

// Dialog templates in dialog units, controls in template order (the tab order).
struct DialogItemResource {
  const char* class_name;  // "BUTTON", "EDIT", ... or a class of resources/classes.txt
  const char* text;        // for SS_ICON statics: the icon's name
  int32_t id;              // -1 for "no id"
  int16_t x, y, cx, cy;
  uint32_t style;          // as written; WS_CHILD | WS_VISIBLE are added when created
};

struct DialogResource {
  int32_t number;
  const char* name;
  const char* caption;
  uint32_t style;
  int16_t x, y, cx, cy;
  const char* class_name;  // "" for the standard dialog class
  const char* menu;        // "" for none
  const DialogItemResource* items;
  uint16_t item_count;
};

extern const DialogResource kDialogs[];
extern const std::size_t kDialogCount;

// Menus as a pre-order list: depth 0 items belong to the menu itself; an item with
// MF_POPUP is followed by its own items at depth + 1. Separators have MF_SEPARATOR, no
// text and id 0; popups have id 0.
struct MenuItemResource {
  uint8_t depth;
  uint16_t flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBREAK, MF_MENUBARBREAK
  uint16_t id;
  const char* text;  // with '&' mnemonics; "" for separators
};

struct MenuResource {
  int32_t number;
  const char* name;
  const MenuItemResource* items;
  uint16_t item_count;
};

extern const MenuResource kMenus[];
extern const std::size_t kMenuCount;

// Icons: width * height pixels of 4 bytes R, G, B, A (straight alpha), rows top-down.
struct IconResource {
  const char* name;
  uint16_t width;
  uint16_t height;
  const uint8_t* rgba;
};

extern const IconResource kIcons[];
extern const std::size_t kIconCount;

// Raw resources of type "FORM" (form programs, lines ended by CR LF) and "ASSET" (files
// embedded byte for byte). `data` holds `size` bytes followed by one NUL not counted.
struct RawResource {
  const char* type;
  const char* name;
  const char* data;
  uint32_t size;
};

extern const RawResource kRawResources[];
extern const std::size_t kRawResourceCount;

}  // namespace zan::resdata
