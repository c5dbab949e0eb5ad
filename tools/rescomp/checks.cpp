/*
 * Runs over the finished resource lists without changing them. check_resources first looks for
 * repeated keys in the dialog, menu, icon and raw lists, then hands each dialog to check_dialog,
 * which looks up the names it uses in the whole set. A fault is passed to report_error and the run
 * goes on, so one pass can show several.
 */
#include "checks.h"

#include <map>
#include <string>

#include "diagnostics.h"

namespace rescomp {

namespace {

constexpr const char* kStandardClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"};

std::string where(const Origin& o) { return o.file + ":" + std::to_string(o.line); }

// Keys compare by number, or by name without regard to case.
std::string key_index(const ResourceKey& k) { return k.number >= 0 ? "#" + std::to_string(k.number) : "$" + upper(k.name); }

// key_of returns two strings: the key that is compared and the text shown in the message. The map
// keeps the first holder of a key, so a third duplicate is also reported against the first. It
// stores pointers into the list, which must not change during the call.
template <typename T, typename KeyOf>
void check_unique(const std::vector<T>& list, const char* what, KeyOf key_of) {
  std::map<std::string, const T*> seen;
  for (const auto& r : list) {
    auto [key, shown] = key_of(r);
    auto [it, inserted] = seen.emplace(key, &r);
    if (!inserted) {
      report_error(r.origin.file, r.origin.line,
                   std::string(what) + " " + shown + " is already defined at " + where(it->second->origin));
    }
  }
}

bool known_class(const Resources& res, const std::string& name) {
  for (const char* c : kStandardClasses) {
    if (same_name(name, c)) return true;
  }
  for (const auto& c : res.known_classes) {
    if (same_name(name, c)) return true;
  }
  return false;
}

bool has_icon(const Resources& res, const std::string& name) {
  for (const auto& i : res.icons) {
    if (same_name(i.name, name)) return true;
  }
  return false;
}

// A numbered menu is matched by its decimal text, so a dialog naming 12 finds the menu whose
// number is 12; a named menu is matched through same_name.
bool has_menu(const Resources& res, const std::string& name) {
  for (const auto& m : res.menus) {
    if (m.key.number >= 0 ? name == std::to_string(m.key.number) : same_name(m.key.name, name)) return true;
  }
  return false;
}

void check_dialog(const Resources& res, const Dialog& d) {
  if (!d.class_name.empty() && !known_class(res, d.class_name)) {
    report_error(d.origin.file, d.origin.line,
                 "dialog " + d.key.describe() + " has unknown window class \"" + d.class_name + "\" (not in resources/classes.txt)");
  }
  if (!d.menu.empty() && !has_menu(res, d.menu)) {
    report_error(d.origin.file, d.origin.line, "dialog " + d.key.describe() + " names unknown menu " + d.menu);
  }
  std::map<long, const DialogItem*> ids;
  for (const auto& item : d.items) {
    const Origin& o = item.origin;
    if (!known_class(res, item.class_name)) {
      report_error(o.file, o.line, "unknown window class \"" + item.class_name + "\" (not standard, not in resources/classes.txt)");
    }
    // Touching the edge is allowed: in a dialog 200 wide, x 150 with width 50 ends at 200 and
    // passes, while x 151 is reported.
    if (item.x < 0 || item.y < 0 || item.x + item.cx > d.cx || item.y + item.cy > d.cy) {
      report_error(o.file, o.line,
                   "control " + std::to_string(item.id) + " at " + std::to_string(item.x) + "," + std::to_string(item.y) +
                       " size " + std::to_string(item.cx) + "x" + std::to_string(item.cy) + " lies outside dialog " +
                       d.key.describe() + " (" + std::to_string(d.cx) + "x" + std::to_string(d.cy) + ")");
    }
    // The low five bits of a STATIC style select its type, and 3 is the value the ICON keyword
    // sets. The text of such a control is an icon name, not a caption.
    if (item.class_name == "STATIC" && (item.style & 0x1F) == 0x03 && !has_icon(res, item.text)) {
      report_error(o.file, o.line, "unknown icon \"" + item.text + "\"");
    }
    // The id -1 may repeat freely, so it never enters the map.
    if (item.id == -1) continue;
    auto [it, inserted] = ids.emplace(item.id, &item);
    // A repeated id passes only when both this control and the first one with that id are marked;
    // one mark is not enough.
    if (!inserted && !(item.shared_id && it->second->shared_id)) {
      report_error(o.file, o.line,
                   "control id " + std::to_string(item.id) + " is already used in dialog " + d.key.describe() + " at " +
                       where(it->second->origin) + " (mark both SHAREDID if meant)");
    }
  }
}

}  // namespace

void check_resources(const Resources& res) {
  check_unique(res.dialogs, "dialog", [](const Dialog& d) { return std::pair{key_index(d.key), d.key.describe()}; });
  check_unique(res.menus, "menu", [](const Menu& m) { return std::pair{key_index(m.key), m.key.describe()}; });
  check_unique(res.icons, "icon", [](const Icon& i) { return std::pair{upper(i.name), i.name}; });
  // The type is part of the key, so two raw resources may share a name if their types differ.
  check_unique(res.raws, "resource", [](const RawResource& r) {
    return std::pair{r.type + "/" + upper(r.name), r.type + " \"" + r.name + "\""};
  });
  for (const auto& d : res.dialogs) check_dialog(res, d);
}

}  // namespace rescomp
