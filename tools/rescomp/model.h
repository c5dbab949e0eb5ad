// What the resource compiler reads from resources/, before it is written out as tables.
// Every entry keeps the file and line it came from, so that each later check (duplicates
// across files, references between resources) can name both places.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "string_table.h"

namespace rescomp {

struct Origin {
  std::string file;
  int line = 0;
};

// A resource is named by a number (0..65535) or by a text; texts compare without case.
struct ResourceKey {
  int number = -1;  // -1: named
  std::string name;
  std::string describe() const { return number >= 0 ? std::to_string(number) : "\"" + name + "\""; }
};

struct DialogItem {
  Origin origin;
  std::string class_name;
  std::string text;
  long id = 0;
  long x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = 0;
  bool shared_id = false;  // SHAREDID: this id may repeat within the dialog
};

struct Dialog {
  Origin origin;
  ResourceKey key;
  std::string caption;
  uint32_t style = 0;
  long x = 0, y = 0, cx = 0, cy = 0;
  std::string class_name;
  std::string menu;
  std::vector<DialogItem> items;
};

struct MenuItem {
  Origin origin;
  int depth = 0;       // 0: an item of the menu itself; popups' items are one deeper
  uint32_t flags = 0;  // MF_ values (MF_POPUP, MF_SEPARATOR, MF_GRAYED, ...)
  uint16_t id = 0;
  std::string text;
};

struct Menu {
  Origin origin;
  ResourceKey key;
  std::vector<MenuItem> items;  // pre-order: a popup is followed by its items
};

struct Icon {
  Origin origin;
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top-down, straight alpha
};

// FORM programs and ASSET files: named bytes.
struct RawResource {
  Origin origin;
  std::string type;  // "FORM" or "ASSET"
  std::string name;
  std::string data;
};

struct Resources {
  StringTable strings;
  std::vector<Dialog> dialogs;
  std::vector<Menu> menus;
  std::vector<Icon> icons;
  std::vector<RawResource> raws;
  std::vector<std::string> known_classes;  // from classes.txt, besides the standard ones
  std::vector<std::string> inputs;         // files read beyond the listed sources (depfile)
  std::string build_dir;                   // what ${BUILD}/ in an asset path stands for
};

// Case-insensitive comparison of ASCII names.
bool same_name(const std::string& a, const std::string& b);
std::string upper(std::string s);

}  // namespace rescomp
