/*
 * Turns the lines of a dialog source into Dialog entries with their controls. read_dialog_file
 * walks the lines as a small state machine: outside a dialog, inside an open one, or skipping one
 * with a bad header. parse_header and parse_control each handle one line by word position, and
 * both pass style text to parse_styles. Faults are reported where they are found and reading
 * continues, so a bad control is left out while the rest of its dialog is kept.
 */
#include "dialog_file.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "diagnostics.h"
#include "lexer.h"
#include "style_names.h"

namespace rescomp {

namespace {

// One row per control keyword: the window class it stands for, the style bits it starts with, and
// whether a quoted text comes before the id.
struct ControlKind {
  const char* keyword;
  const char* class_name;
  uint32_t type_style;
  bool has_text;
};

constexpr ControlKind kControlKinds[] = {
    {"LTEXT", "STATIC", 0x00, true},          {"CTEXT", "STATIC", 0x01, true},
    {"RTEXT", "STATIC", 0x02, true},          {"ICON", "STATIC", 0x03, true},
    {"PUSHBUTTON", "BUTTON", 0x00, true},     {"DEFPUSHBUTTON", "BUTTON", 0x01, true},
    {"CHECKBOX", "BUTTON", 0x02, true},       {"AUTOCHECKBOX", "BUTTON", 0x03, true},
    {"RADIOBUTTON", "BUTTON", 0x04, true},    {"AUTORADIOBUTTON", "BUTTON", 0x09, true},
    {"GROUPBOX", "BUTTON", 0x07, true},       {"EDITTEXT", "EDIT", 0x00, false},
    {"LISTBOX", "LISTBOX", 0x00, false},      {"COMBOBOX", "COMBOBOX", 0x00, false},
    {"SCROLLBAR", "SCROLLBAR", 0x00, false},
};

const ControlKind* find_kind(const std::string& keyword) {
  for (const auto& k : kControlKinds) {
    if (keyword == k.keyword) return &k;
  }
  return nullptr;
}

// An unquoted number becomes a numeric key and anything else a name, so 12 is a number but "12" in
// quotes is a name. A number outside 0..65535 fails instead of falling back to a name.
bool parse_key(const Word& w, ResourceKey* key) {
  long n = 0;
  if (!w.quoted && parse_int(w.text, &n)) {
    if (n < 0 || n > 65535) return false;
    key->number = static_cast<int>(n);
    return true;
  }
  if (w.text.empty()) return false;
  key->name = w.text;
  return true;
}

// Reads `count` numbers starting at words[first]; false when one is not a number.
bool parse_numbers(const std::vector<Word>& words, size_t first, long* const* values, size_t count) {
  // Checked first so that the loop cannot index past the last word. On a later failure some of the
  // values may already be written.
  if (words.size() < first + count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (words[first + i].quoted || !parse_int(words[first + i].text, values[i])) return false;
  }
  return true;
}

// Dialog units are stored in 16 bits.
bool fits16(std::initializer_list<long> values) {
  for (long v : values) {
    if (v < -32768 || v > 32767) return false;
  }
  return true;
}

// Joins without separators, so the words A, | and B become A|B, ready to be split at the bars.
std::string join(const std::vector<Word>& words, size_t first, size_t last) {
  std::string s;
  for (size_t i = first; i < last; ++i) s += words[i].text;
  return s;
}

bool parse_header(const std::string& path, const SourceLine& line, Dialog* d) {
  const auto& w = line.words;
  d->origin = {path, line.number};
  long* geometry[] = {&d->x, &d->y, &d->cx, &d->cy};
  // Seven words are the minimum: the keyword, key, caption and four numbers. The size test must
  // stay first because the later ones index into the words.
  if (w.size() < 7 || !parse_key(w[1], &d->key) || !w[2].quoted || !parse_numbers(w, 3, geometry, 4)) {
    report_error(path, line.number, "expected: DIALOG number-or-name \"caption\" x y cx cy [STYLE styles] [CLASS \"class\"] [MENU name]");
    return false;
  }
  d->caption = w[2].text;
  if (d->cx <= 0 || d->cy <= 0 || !fits16({d->x, d->y, d->cx, d->cy})) {
    report_error(path, line.number, "dialog size must be positive and every value within -32768..32767");
    return false;
  }
  size_t i = 7;
  bool ok = true;
  while (i < w.size()) {
    const std::string& option = w[i].text;
    if (option == "STYLE" && !w[i].quoted) {
      // Style names run up to the next CLASS or MENU, or to the end of the line.
      size_t end = i + 1;
      while (end < w.size() && !(w[end].text == "CLASS" || w[end].text == "MENU")) ++end;
      if (end == i + 1) {
        report_error(path, line.number, "STYLE needs style names");
        return false;
      }
      // parse_styles comes before ok in the expression so that it still runs, and reports, after
      // an earlier STYLE has failed.
      ok = parse_styles(join(w, i + 1, end), d->origin, &d->style) && ok;
      i = end;
    } else if ((option == "CLASS" || option == "MENU") && !w[i].quoted && i + 1 < w.size()) {
      (option == "CLASS" ? d->class_name : d->menu) = w[i + 1].text;
      i += 2;
    } else {
      report_error(path, line.number, "unexpected '" + option + "' in the dialog header");
      return false;
    }
  }
  return ok;
}

bool parse_control(const std::string& path, const SourceLine& line, DialogItem* item) {
  const auto& w = line.words;
  item->origin = {path, line.number};
  // Index of the id word, which depends on the form: 3 after CONTROL with class and text, 2 after
  // a keyword with text, 1 after one without, such as EDITTEXT.
  size_t next = 1;
  if (w[0].text == "CONTROL") {
    if (w.size() < 3 || !w[1].quoted || !w[2].quoted) {
      report_error(path, line.number, "expected: CONTROL \"class\" \"text\" id x y cx cy [styles]");
      return false;
    }
    item->class_name = w[1].text;
    item->text = w[2].text;
    next = 3;
  } else {
    const ControlKind* kind = find_kind(w[0].text);
    if (kind == nullptr || w[0].quoted) {
      report_error(path, line.number, "unknown control keyword '" + w[0].text + "'");
      return false;
    }
    item->class_name = kind->class_name;
    item->style = kind->type_style;
    if (kind->has_text) {
      if (w.size() < 2 || !w[1].quoted) {
        report_error(path, line.number, std::string("expected: ") + kind->keyword + " \"text\" id x y cx cy [styles]");
        return false;
      }
      item->text = w[1].text;
      next = 2;
    }
  }
  long* numbers[] = {&item->id, &item->x, &item->y, &item->cx, &item->cy};
  if (!parse_numbers(w, next, numbers, 5)) {
    report_error(path, line.number, "expected the control's id x y cx cy");
    return false;
  }
  // -1 is accepted as the id of controls that need none of their own; check_dialog lets it repeat.
  if (item->id < -1 || item->id > 65535) {
    report_error(path, line.number, "control id outside -1..65535");
    return false;
  }
  if (item->cx < 0 || item->cy < 0 || !fits16({item->x, item->y, item->cx, item->cy})) {
    report_error(path, line.number, "control size must not be negative and every value within -32768..32767");
    return false;
  }
  size_t end = w.size();
  // SHAREDID counts only as the last word after the five numbers. It is cut off here so that it is
  // not read as a style name.
  if (end > next + 5 && w[end - 1].text == "SHAREDID" && !w[end - 1].quoted) {
    item->shared_id = true;
    --end;
  }
  if (end > next + 5) {
    uint32_t styles = 0;
    if (!parse_styles(join(w, next + 5, end), item->origin, &styles)) return false;
    // Written styles are added to those of the keyword and cannot clear them: CTEXT starts at 1
    // and keeps that bit.
    item->style |= styles;
  }
  return true;
}

}  // namespace

// Adds each part to *value by OR, so the caller must set the starting value. A bad part is
// reported and the remaining ones are still read; numbers and names may be mixed.
bool parse_styles(const std::string& expression, const Origin& origin, uint32_t* value) {
  bool ok = true;
  size_t start = 0;
  // The test is <= so that a bar at the end yields one more, empty name: "A|" has size 2, start
  // becomes 2, and the empty part is reported.
  while (start <= expression.size()) {
    size_t bar = expression.find('|', start);
    if (bar == std::string::npos) bar = expression.size();
    std::string name = expression.substr(start, bar - start);
    long number = 0;
    uint32_t style = 0;
    if (name.empty()) {
      report_error(origin.file, origin.line, "empty style name in '" + expression + "'");
      ok = false;
    } else if (parse_int(name, &number) && number >= 0 && number <= 0xFFFFFFFFL) {
      *value |= static_cast<uint32_t>(number);
    } else if (find_style_name(name, &style)) {
      *value |= style;
    } else {
      report_error(origin.file, origin.line, "unknown style '" + name + "'");
      ok = false;
    }
    start = bar + 1;
  }
  return ok;
}

void read_dialog_file(const std::string& path, Resources* out) {
  std::vector<SourceLine> lines;
  if (!read_source_lines(path, &lines)) return;
  Dialog* open = nullptr;
  bool skipping = false;  // inside a dialog whose header was bad: skip to its END
  for (const auto& line : lines) {
    // Relies on every line having at least one word.
    const std::string& first = line.words[0].text;
    if (first == "DIALOG" && !line.words[0].quoted) {
      if (open != nullptr || skipping) {
        report_error(path, line.number, "DIALOG inside a dialog (END missing)");
      }
      Dialog d;
      skipping = !parse_header(path, line, &d);
      out->dialogs.push_back(std::move(d));
      // Points into the vector, so it holds only until the next push_back. That happens only at
      // another DIALOG line, which sets open anew.
      open = skipping ? nullptr : &out->dialogs.back();
      if (skipping) out->dialogs.pop_back();
    } else if (first == "END" && !line.words[0].quoted && line.words.size() == 1) {
      if (open == nullptr && !skipping) report_error(path, line.number, "END without DIALOG");
      open = nullptr;
      skipping = false;
    } else if (skipping) {
      // Controls of a rejected dialog are dropped unread, so one bad header does not cause an
      // error for each of them.
      continue;
    } else if (open == nullptr) {
      report_error(path, line.number, "control outside a DIALOG ... END block");
    } else {
      DialogItem item;
      if (parse_control(path, line, &item)) open->items.push_back(std::move(item));
    }
  }
  if (open != nullptr) report_error(path, open->origin.line, "dialog " + open->key.describe() + " has no END");
  // lines cannot be empty here, since skipping is set only while handling a line.
  if (skipping) report_error(path, lines.back().number, "END missing at the end of the file");
}

}  // namespace rescomp
