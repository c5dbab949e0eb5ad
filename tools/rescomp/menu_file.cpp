/*
 * Reads menu sources into flat lists of items, where nesting is kept as a depth number on each
 * item. Every line is handled on its own against the current menu, the count of open popups and
 * the ids used so far. Faults are reported with their line, and reading continues with the next
 * one.
 */
#include "menu_file.h"

#include <map>
#include <vector>

#include "diagnostics.h"
#include "lexer.h"
#include "style_names.h"

namespace rescomp {

namespace {

// ORs the named options from words[first] onwards into *flags. Every unknown name is reported
// before false is returned; *flags may then hold part of the options, and both callers drop the
// item.
bool parse_options(const std::vector<Word>& words, size_t first, const Origin& origin, uint32_t* flags) {
  bool ok = true;
  for (size_t i = first; i < words.size(); ++i) {
    std::string text = words[i].text;
    size_t start = 0;
    while (start <= text.size()) {
      size_t bar = text.find('|', start);
      if (bar == std::string::npos) bar = text.size();
      std::string name = text.substr(start, bar - start);
      uint32_t value = 0;
      // Empty names are skipped, which allows blanks around the bar: in A | B the middle word
      // yields two empty names.
      if (!name.empty()) {
        if (!words[i].quoted && find_menu_option(name, &value)) {
          *flags |= value;
        } else {
          report_error(origin.file, origin.line, "unknown menu option '" + name + "'");
          ok = false;
        }
      }
      start = bar + 1;
    }
  }
  return ok;
}

}  // namespace

void read_menu_file(const std::string& path, Resources* out) {
  std::vector<SourceLine> lines;
  if (!read_source_lines(path, &lines)) return;
  Menu* menu = nullptr;
  int depth = 0;  // open POPUP blocks inside the current menu
  std::map<long, int> id_lines;
  for (const auto& line : lines) {
    const auto& w = line.words;
    const std::string& first = w[0].text;
    Origin origin{path, line.number};
    if (w[0].quoted) {
      report_error(path, line.number, "expected MENU, POPUP, ITEM, SEPARATOR or END");
      continue;
    }
    if (first == "MENU") {
      if (menu != nullptr) report_error(path, line.number, "MENU inside a menu (END missing)");
      long n = 0;
      Menu m;
      m.origin = origin;
      if (w.size() != 2 || w[1].text.empty()) {
        report_error(path, line.number, "expected: MENU name-or-number");
        menu = nullptr;
        continue;
      }
      // Quoting decides the kind of key: MENU 20 gets the number 20, MENU "20" the name 20.
      if (!w[1].quoted && parse_int(w[1].text, &n)) {
        if (n < 0 || n > 65535) {
          report_error(path, line.number, "menu number outside 0..65535");
          continue;
        }
        m.key.number = static_cast<int>(n);
      } else {
        m.key.name = w[1].text;
      }
      out->menus.push_back(std::move(m));
      // The pointer holds until the vector next grows, which happens only at a later MENU line,
      // where it is set again.
      menu = &out->menus.back();
      depth = 0;
      // Ids must be unique within one menu, popups included, but may recur in another menu.
      id_lines.clear();
      continue;
    }
    if (menu == nullptr) {
      // A stray END passes silently, so a MENU line refused for its form does not cause a further
      // error at its END.
      if (first != "END") report_error(path, line.number, first + " outside a MENU ... END block");
      continue;
    }
    MenuItem item;
    item.origin = origin;
    // Taken before a POPUP raises the depth: a top-level popup has depth 0, its items depth 1, and
    // whatever follows its END depth 0 again.
    item.depth = depth;
    if (first == "END" && w.size() == 1) {
      // END closes the innermost open block: a popup while depth is above 0, otherwise the menu
      // itself.
      if (depth == 0) {
        menu = nullptr;
      } else {
        --depth;
      }
      continue;
    }
    if (first == "SEPARATOR" && w.size() == 1) {
      item.flags = kMenuSeparator;
    } else if (first == "POPUP") {
      if (w.size() < 2 || !w[1].quoted) {
        report_error(path, line.number, "expected: POPUP \"text\" [options]");
        continue;
      }
      item.text = w[1].text;
      item.flags = kMenuPopup;
      if (!parse_options(w, 2, origin, &item.flags)) continue;
      ++depth;
    } else if (first == "ITEM") {
      long id = 0;
      if (w.size() < 3 || !w[1].quoted || w[2].quoted || !parse_int(w[2].text, &id)) {
        report_error(path, line.number, "expected: ITEM \"text\" id [options]");
        continue;
      }
      if (id < 0 || id > 65535) {
        report_error(path, line.number, "menu item id outside 0..65535");
        continue;
      }
      // emplace keeps the first entry, so each repeat is reported against the line that used the
      // id first.
      auto [it, inserted] = id_lines.emplace(id, line.number);
      if (!inserted) {
        report_error(path, line.number,
                     "menu item id " + std::to_string(id) + " is already used at " + path + ":" + std::to_string(it->second));
      }
      item.text = w[1].text;
      item.id = static_cast<uint16_t>(id);
      if (!parse_options(w, 3, origin, &item.flags)) continue;
    } else {
      report_error(path, line.number, "expected POPUP, ITEM, SEPARATOR or END, not '" + first + "'");
      continue;
    }
    menu->items.push_back(std::move(item));
  }
  if (menu != nullptr) report_error(path, menu->origin.line, "menu " + menu->key.describe() + " has no END");
}

}  // namespace rescomp
