// The model of the LISTBOX control (and of the COMBOBOX's list), apart from painting.
//
// Lines are Windows-1252 texts with a 32-bit item value (LB_SETITEMDATA). A sorted list
// (LBS_SORT) places LB_ADDSTRING lines in case-insensitive order, after equal lines;
// LB_INSERTSTRING places a line where it is told even in a sorted list (as classic).
//
// Invariants (ListCheck verifies them):
//  1. selection is -1 or a valid line index; so is caret when the list is not empty;
//  2. in a multiple-selection list `selected` has one flag per line, otherwise it is
//     empty and `selection` is the selected line;
//  3. 0 <= top < max(1, count).
// Indexes in and out are ints; -1 (LB_ERR) is "none".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

namespace zan::controls {

enum class ListOrder : uint8_t { Insertion, Sorted };
enum class ListSelect : uint8_t { Single, Multiple };

struct ListLine {
  std::string text;
  LPARAM data = 0;
};

struct ListState {
  std::vector<ListLine> lines;
  ListOrder order = ListOrder::Insertion;
  ListSelect select = ListSelect::Single;
  int selection = -1;  // single selection: the selected line
  int caret = 0;       // the line with the focus rectangle (and, single, the selection)
  int top = 0;         // the first visible line
  int visible = 1;     // lines that fit in the height (the control sets it); >= 1
  std::vector<bool> selected;  // multiple selection only
};

int ListCount(const ListState& s);
// LB_GETTEXT / CB_GETLBTEXT: copies line `index` with its zero into `buffer` (none when
// null) and answers its length, or -1 (LB_ERR, CB_ERR) for a line that is not there.
LRESULT ListCopyLine(const ListState& s, int index, LPARAM buffer);
// LB_ADDSTRING: the index the line got.
int ListAdd(ListState& s, std::string_view text);
// LB_INSERTSTRING: index -1 appends; past the end is LB_ERR.
int ListInsert(ListState& s, int index, std::string_view text);
// LB_DELETESTRING: answers the count left, or -1 for a bad index. A selection after the
// deleted line moves up with its line; the deleted line's selection is gone.
int ListDelete(ListState& s, int index);
void ListReset(ListState& s);

// LB_FINDSTRING (prefix) and LB_FINDSTRINGEXACT (whole text), without regard to case:
// the search begins after `start` (-1 or out of range: at the first line), wraps round
// and ends with `start` itself. Answers -1 when no line matches.
enum class ListMatch : uint8_t { Prefix, Exact };
int ListFind(const ListState& s, int start, std::string_view text, ListMatch match);

// LB_SETCURSEL: -1 or a bad index removes the selection (and answers -1); otherwise
// selects and shows the line. Single selection lists only (multiple: -1).
int ListSetCurSel(ListState& s, int index);
int ListGetCurSel(const ListState& s);
// LB_SETSEL / LB_GETSEL: multiple selection lists; index -1 sets every line.
int ListSetSel(ListState& s, bool select, int index);
int ListGetSel(const ListState& s, int index);

// Scrolls so that `index` is visible.
void ListShow(ListState& s, int index);
// LB_SETTOPINDEX: clamps so that the list shows as many lines as it can.
int ListSetTop(ListState& s, int index);
// The highest useful top line.
int ListMaxTop(const ListState& s);

// Keys (Up, Down, Page Up/Down, Home, End) and a typed character (the next line after
// the caret, wrapping, that starts with it). They move the caret and, in a single
// selection list, the selection; answer true when the selection changed (LBN_SELCHANGE).
// `handled` is set false for keys that are not the list's.
bool ListKeyDown(ListState& s, WPARAM key, bool* handled);
bool ListChar(ListState& s, char c);
// A click on line `index` (from the mouse): selects it (single) or toggles it
// (multiple); true when the selection changed.
bool ListClick(ListState& s, int index);

bool ListCheck(const ListState& s);

}  // namespace zan::controls
