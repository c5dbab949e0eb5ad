// The LISTBOX model: lines, order, selection, search and keyboard movement.
#include "platform/win/listbox_state.h"

#include <algorithm>
#include <cstring>

#include "platform/win/messages_def.h"
#include "platform/win/standard_controls_text.h"

namespace zan::controls {

namespace {

// Keeps a LISTBOX's state consistent while lines, selection and scroll position change, working on
// a ListState that the caller owns and passes in. Additions funnel through InsertAt, which shifts
// the stored indexes, and ListDelete shifts them back. Keys, typed characters and single-selection
// clicks end in MoveTo, which sets the caret, scrolls through ListShow and reports whether the
// selection changed. A multiple-selection list keeps its choices in per-line flags and leaves the
// single selection index at -1. The select mode therefore has to agree with the flags before lines
// are added, because each edit consults it to decide whether to touch them.
bool Valid(const ListState& s, int index) { return index >= 0 && index < ListCount(s); }
bool Multi(const ListState& s) { return s.select == ListSelect::Multiple; }

int InsertAt(ListState& s, int index, std::string_view text) {
  // Text stops at its first zero byte, so the stored length agrees with what a reader of the
  // zero-terminated copy from ListCopyLine sees.
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  s.lines.insert(s.lines.begin() + index, ListLine{std::string(text), 0});
  if (Multi(s)) s.selected.insert(s.selected.begin() + index, false);
  if (s.selection >= index) ++s.selection;
  // The count already includes the new line, so the first line of an empty list leaves the caret
  // at 0 instead of pushing it past the end.
  if (ListCount(s) > 1 && s.caret >= index) ++s.caret;
  return index;
}

// Moves the caret (and a single selection) to `index`; true if the selection changed.
bool MoveTo(ListState& s, int index) {
  if (ListCount(s) == 0) return false;
  // Callers may overshoot, as Page Down near the end does; clamping turns that into the first or
  // last line. The empty list has to leave earlier, since its upper bound would be -1.
  index = std::clamp(index, 0, ListCount(s) - 1);
  s.caret = index;
  ListShow(s, index);
  if (Multi(s)) return false;
  const bool changed = s.selection != index;
  s.selection = index;
  return changed;
}

}  // namespace

int ListCount(const ListState& s) { return static_cast<int>(s.lines.size()); }

LRESULT ListCopyLine(const ListState& s, int index, LPARAM buffer) {
  if (index < 0 || index >= ListCount(s)) return -1;
  const std::string& text = s.lines[static_cast<size_t>(index)].text;
  // The buffer needs room for the length plus one byte; its size is not known here. A zero buffer
  // only asks for the length.
  if (buffer != 0) {
    auto* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
  }
  return static_cast<LRESULT>(text.size());
}

int ListAdd(ListState& s, std::string_view text) {
  if (s.order == ListOrder::Insertion) return InsertAt(s, ListCount(s), text);
  const auto at = std::upper_bound(s.lines.begin(), s.lines.end(), text,
                                   [](std::string_view t, const ListLine& line) {
                                     return CompareNoCase(t, line.text) < 0;
                                   });
  return InsertAt(s, static_cast<int>(at - s.lines.begin()), text);
}

int ListInsert(ListState& s, int index, std::string_view text) {
  if (index == -1) index = ListCount(s);
  if (index < 0 || index > ListCount(s)) return -1;
  return InsertAt(s, index, text);
}

int ListDelete(ListState& s, int index) {
  if (!Valid(s, index)) return -1;
  // The indexes below are adjusted after the erase, so ListCount is already the new count.
  s.lines.erase(s.lines.begin() + index);
  if (Multi(s)) s.selected.erase(s.selected.begin() + index);
  if (s.selection == index) s.selection = -1;
  else if (s.selection > index) --s.selection;
  // The second test covers deleting the last line while the caret is on it: of 5 lines with the
  // caret at 4, 4 remain and the caret becomes 3.
  if (s.caret > index || s.caret >= ListCount(s)) s.caret = std::max(0, s.caret - 1);
  s.top = std::min(s.top, ListMaxTop(s));
  return ListCount(s);
}

void ListReset(ListState& s) {
  s.lines.clear();
  s.selected.clear();
  s.selection = -1;
  s.caret = 0;
  s.top = 0;
}

int ListFind(const ListState& s, int start, std::string_view text, ListMatch match) {
  const int n = ListCount(s);
  if (n == 0) return -1;
  if (!Valid(s, start)) start = n - 1;  // so that the search begins at line 0
  // Steps run from 1 to n, so the start line is tried last: with n = 4 and start = 2 the order is
  // 3, 0, 1, 2.
  for (int step = 1; step <= n; ++step) {
    const int i = (start + step) % n;
    const std::string& line = s.lines[static_cast<size_t>(i)].text;
    const bool hit = match == ListMatch::Prefix ? StartsWithNoCase(line, text)
                                                : CompareNoCase(line, text) == 0;
    if (hit) return i;
  }
  return -1;
}

int ListSetCurSel(ListState& s, int index) {
  if (Multi(s)) return -1;
  // Unlike MoveTo, a bad index is not clamped; it clears the selection and leaves caret and scroll
  // position alone.
  if (!Valid(s, index)) {
    s.selection = -1;
    return -1;
  }
  s.selection = s.caret = index;
  ListShow(s, index);
  return index;
}

int ListGetCurSel(const ListState& s) { return Multi(s) ? s.caret : s.selection; }

int ListSetSel(ListState& s, bool select, int index) {
  if (!Multi(s)) return -1;
  if (index == -1) {
    std::fill(s.selected.begin(), s.selected.end(), select);
    return 0;
  }
  if (!Valid(s, index)) return -1;
  s.selected[static_cast<size_t>(index)] = select;
  return 0;
}

int ListGetSel(const ListState& s, int index) {
  if (!Valid(s, index)) return -1;
  if (Multi(s)) return s.selected[static_cast<size_t>(index)] ? 1 : 0;
  return s.selection == index ? 1 : 0;
}

// With 10 lines and 4 visible this is 6, which puts the last line at the bottom; a list that fits
// gives 0.
int ListMaxTop(const ListState& s) { return std::max(0, ListCount(s) - std::max(1, s.visible)); }

void ListShow(ListState& s, int index) {
  const int visible = std::max(1, s.visible);
  if (index < s.top) s.top = index;
  else if (index >= s.top + visible) s.top = index - visible + 1;
  s.top = std::clamp(s.top, 0, ListMaxTop(s));
}

int ListSetTop(ListState& s, int index) {
  if (ListCount(s) > 0 && !Valid(s, index)) return -1;
  s.top = std::clamp(index, 0, ListMaxTop(s));
  return 0;
}

bool ListKeyDown(ListState& s, WPARAM key, bool* handled) {
  *handled = true;
  const int n = ListCount(s);
  // A page is one line less than what is visible, so one line of the old view stays in sight; it
  // is at least 1 so that the key still moves.
  const int page = std::max(1, s.visible - 1);
  // With nothing selected yet, the first movement key selects the caret line itself
  // (the user sees where the list starts) rather than skipping past it.
  const int from = (!Multi(s) && s.selection < 0) ? -1 : s.caret;
  switch (key) {
    case VK_UP: return MoveTo(s, from < 0 ? 0 : from - 1);
    case VK_DOWN: return MoveTo(s, from < 0 ? 0 : from + 1);
    case VK_PRIOR: return MoveTo(s, from < 0 ? 0 : from - page);
    case VK_NEXT: return MoveTo(s, from < 0 ? std::min(page, n - 1) : from + page);
    case VK_HOME: return MoveTo(s, 0);
    case VK_END: return MoveTo(s, n - 1);
    case VK_SPACE:
      if (Multi(s)) return ListClick(s, s.caret);
      break;
    default:
      break;
  }
  *handled = false;
  return false;
}

bool ListChar(ListState& s, char c) {
  if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return false;
  const int from = (!Multi(s) && s.selection < 0) ? -1 : s.caret;
  const int hit = ListFind(s, from, std::string_view(&c, 1), ListMatch::Prefix);
  return hit >= 0 && MoveTo(s, hit);
}

bool ListClick(ListState& s, int index) {
  if (!Valid(s, index)) return false;
  if (!Multi(s)) return MoveTo(s, index);
  s.caret = index;
  ListShow(s, index);
  // The Space key also arrives here through ListKeyDown, so it toggles exactly as a click does.
  s.selected[static_cast<size_t>(index)] = !s.selected[static_cast<size_t>(index)];
  return true;
}

bool ListCheck(const ListState& s) {
  const int n = ListCount(s);
  if (s.selection != -1 && !Valid(s, s.selection)) return false;
  if (n > 0 && !Valid(s, s.caret)) return false;
  // The flags must match the mode as well as the count: one per line for multiple selection, none
  // at all for single.
  if (Multi(s) ? static_cast<int>(s.selected.size()) != n : !s.selected.empty()) return false;
  if (Multi(s) && s.selection != -1) return false;
  return s.top >= 0 && s.top < std::max(1, n) && s.visible >= 1;
}

}  // namespace zan::controls
