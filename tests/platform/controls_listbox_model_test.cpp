// The LISTBOX model without a window: order, index effects of insert and delete, the
// prefix and exact searches with their wrap-round, selection, and keyboard movement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/listbox_state.h"
#include "platform/win/messages_def.h"

namespace zan::controls {
namespace {

// Exercises the list box model through its functions and through direct looks at its lines, top
// line and visible count. Texts and Filled are the helpers: one reads the lines out for
// comparison, the other builds a list by repeated adding. Most tests set `visible` before moving
// the selection, because scrolling depends on it, and then call ListCheck to confirm that
// selection and top line still fit the lines. An index of -1 stands for failure or no selection in
// answers, while as an argument its meaning depends on the function.
std::vector<std::string> Texts(const ListState& s) {
  std::vector<std::string> out;
  for (const ListLine& line : s.lines) out.push_back(line.text);
  return out;
}

// The order is set before the first add, because ListAdd places each line by it.
ListState Filled(ListOrder order, std::vector<std::string> lines) {
  ListState s;
  s.order = order;
  for (const std::string& line : lines) (void)ListAdd(s, line);
  return s;
}

// ListAdd answers with the index where the line landed. "BETA" goes to 3, behind its equal "beta"
// at 2, and pushes "Gamma" to 4.
TEST(ListModel, SortedAddIsCaseInsensitiveAndAfterEqualLines) {
  ListState s;
  s.order = ListOrder::Sorted;
  EXPECT_EQ(ListAdd(s, "beta"), 0);
  EXPECT_EQ(ListAdd(s, "Alpha"), 0);
  EXPECT_EQ(ListAdd(s, "alpha"), 1);  // equal without case: after the first
  EXPECT_EQ(ListAdd(s, "Gamma"), 3);
  EXPECT_EQ(ListAdd(s, "BETA"), 3);
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"Alpha", "alpha", "beta", "BETA", "Gamma"}));
  // Insert puts a line where it is told even in a sorted list.
  EXPECT_EQ(ListInsert(s, 0, "zulu"), 0);
  EXPECT_EQ(s.lines[0].text, "zulu");
  // Still true although "zulu" now stands first, so sorted order is not among the things ListCheck
  // demands.
  EXPECT_TRUE(ListCheck(s));
}

TEST(ListModel, InsertionOrderKeepsTheOrderOfAddition) {
  ListState s = Filled(ListOrder::Insertion, {"c", "a", "b"});
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"c", "a", "b"}));
  // Index -1 appends, and an index equal to the count does too. Anything beyond that, or below -1,
  // fails and leaves the list unchanged.
  EXPECT_EQ(ListInsert(s, -1, "end"), 3);
  EXPECT_EQ(ListInsert(s, 4, "also end"), 4);
  EXPECT_EQ(ListInsert(s, 6, "too far"), -1);
  EXPECT_EQ(ListInsert(s, -2, "negative"), -1);
  EXPECT_EQ(ListCount(s), 5);
}

// Insert and delete keep the selection on its line.
struct IndexCase {
  const char* name;
  int selected;       // before
  bool insert;        // insert (true) or delete (false)
  int index;
  int want_selected;
  // An insert answers with the new line's index, a delete with the number of lines left, and
  // either with -1 on failure.
  int want_answer;    // the answer of the insert or delete
};

TEST(ListModel, InsertAndDeleteIndexEffects) {
  const IndexCase cases[] = {
      {"insert before selection moves it down", 2, true, 1, 3, 1},
      {"insert at selection moves it down", 2, true, 2, 3, 2},
      {"insert after selection leaves it", 2, true, 3, 2, 3},
      {"delete before selection moves it up", 2, false, 0, 1, 3},
      {"delete the selection removes it", 2, false, 2, -1, 3},
      {"delete after selection leaves it", 2, false, 3, 2, 3},
      {"delete a bad index fails", 2, false, 4, 2, -1},
      {"delete -1 fails", 2, false, -1, 2, -1},
  };
  for (const IndexCase& c : cases) {
    ListState s = Filled(ListOrder::Insertion, {"a", "b", "c", "d"});
    s.visible = 2;
    EXPECT_EQ(ListSetCurSel(s, c.selected), c.selected) << c.name;
    const int answer = c.insert ? ListInsert(s, c.index, "new") : ListDelete(s, c.index);
    EXPECT_EQ(answer, c.want_answer) << c.name;
    EXPECT_EQ(ListGetCurSel(s), c.want_selected) << c.name;
    EXPECT_TRUE(ListCheck(s)) << c.name;
  }
}

TEST(ListModel, DeletingTheLastLinesKeepsTheInvariants) {
  ListState s = Filled(ListOrder::Insertion, {"a", "b", "c"});
  s.visible = 2;
  (void)ListSetCurSel(s, 2);
  EXPECT_EQ(s.top, 1);
  EXPECT_EQ(ListDelete(s, 2), 2);
  EXPECT_TRUE(ListCheck(s));
  // Two lines are left and both fit, so the top line has to come back to 0.
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(ListDelete(s, 0), 1);
  EXPECT_EQ(ListDelete(s, 0), 0);
  EXPECT_TRUE(ListCheck(s));
  EXPECT_EQ(ListGetCurSel(s), -1);
}

struct FindCase {
  // The search begins with the line after this one; -1 or an index out of range searches from the
  // top.
  int start;
  const char* text;
  ListMatch match;
  int want;
};

TEST(ListModel, FindByPrefixAndExactlyWithWrapRound) {
  const ListState s = Filled(ListOrder::Insertion, {"Apple", "banana", "apricot", "Banana split", "cherry"});
  const FindCase cases[] = {
      {-1, "ap", ListMatch::Prefix, 0},       // whole list from the top
      {0, "ap", ListMatch::Prefix, 2},        // after line 0
      {2, "ap", ListMatch::Prefix, 0},        // wraps round
      {3, "BANANA", ListMatch::Prefix, 1},    // case-insensitive, wraps
      {1, "banana", ListMatch::Prefix, 3},
      {1, "banana", ListMatch::Exact, 1},     // ends with the start line itself
      {-1, "banana s", ListMatch::Exact, -1},
      {-1, "CHERRY", ListMatch::Exact, 4},
      {-1, "x", ListMatch::Prefix, -1},
      {99, "apple", ListMatch::Prefix, 0},    // out of range: whole list
      {-1, "", ListMatch::Prefix, 0},         // the empty prefix matches the first line
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(ListFind(s, c.start, c.text, c.match), c.want) << c.start << " " << c.text;
  }
  // An empty list has nothing to wrap round to and must simply answer -1.
  EXPECT_EQ(ListFind(ListState{}, -1, "a", ListMatch::Prefix), -1);
}

// A bad index is not ignored: it answers -1 and also clears the selection that was there.
// ListGetSel tells an unselected line, 0, from one that does not exist, -1.
TEST(ListModel, SetCurSelRemovesTheSelectionForBadIndexes) {
  ListState s = Filled(ListOrder::Insertion, {"a", "b"});
  EXPECT_EQ(ListSetCurSel(s, 1), 1);
  EXPECT_EQ(ListGetSel(s, 1), 1);
  EXPECT_EQ(ListGetSel(s, 0), 0);
  EXPECT_EQ(ListGetSel(s, 5), -1);
  EXPECT_EQ(ListSetCurSel(s, -1), -1);
  EXPECT_EQ(ListGetCurSel(s), -1);
  EXPECT_EQ(ListSetCurSel(s, 1), 1);
  EXPECT_EQ(ListSetCurSel(s, 7), -1);
  EXPECT_EQ(ListGetCurSel(s), -1);
  EXPECT_EQ(ListSetSel(s, true, 0), -1);  // single selection lists refuse LB_SETSEL
}

TEST(ListModel, MultipleSelection) {
  ListState s;
  s.select = ListSelect::Multiple;
  for (const char* t : {"a", "b", "c"}) (void)ListAdd(s, t);
  EXPECT_EQ(ListSetSel(s, true, 1), 0);
  EXPECT_EQ(ListGetSel(s, 1), 1);
  // Here -1 means the whole list, not a failure.
  EXPECT_EQ(ListSetSel(s, true, -1), 0);
  EXPECT_EQ(ListGetSel(s, 0) + ListGetSel(s, 2), 2);
  EXPECT_TRUE(ListClick(s, 2));
  EXPECT_EQ(ListGetSel(s, 2), 0);
  // The single selection call is refused in this mode.
  EXPECT_EQ(ListSetCurSel(s, 0), -1);
  EXPECT_TRUE(ListCheck(s));
}

struct KeyCase {
  const char* name;
  int selected;  // before (-1 none)
  WPARAM key;    // 0: type `ch`
  char ch;
  int want;
  // Whether the selection moved, which is separate from whether the key was handled.
  bool want_changed;
};

TEST(ListModel, KeysMoveTheSelection) {
  // Ten lines, four visible (a page moves three).
  const KeyCase cases[] = {
      {"down", 0, VK_DOWN, 0, 1, true},
      {"down at the end stays", 9, VK_DOWN, 0, 9, false},
      {"up at the top stays", 0, VK_UP, 0, 0, false},
      {"first down selects the first line", -1, VK_DOWN, 0, 0, true},
      {"page down", 1, VK_NEXT, 0, 4, true},
      {"page down stops at the end", 8, VK_NEXT, 0, 9, true},
      {"page up", 5, VK_PRIOR, 0, 2, true},
      {"page up stops at the top", 1, VK_PRIOR, 0, 0, true},
      {"home", 5, VK_HOME, 0, 0, true},
      {"end", 5, VK_END, 0, 9, true},
      {"letter finds the next line with it", 0, 0, 'b', 2, true},
      {"letter again moves to the following one", 2, 0, 'B', 7, true},
      {"letter wraps round", 7, 0, 'b', 2, true},
      {"letter with no line", 3, 0, 'z', 3, false},
  };
  for (const KeyCase& c : cases) {
    ListState s = Filled(ListOrder::Insertion,
                         {"alpha", "apple", "beta", "cat", "dog", "eel", "fox", "bee", "gnu", "hen"});
    s.visible = 4;
    (void)ListSetCurSel(s, c.selected);
    bool changed = false;
    if (c.key != 0) {
      bool handled = false;
      changed = ListKeyDown(s, c.key, &handled);
      // Keys that cannot move any further, such as Down on the last line, still count as handled.
      EXPECT_TRUE(handled) << c.name;
    } else {
      changed = ListChar(s, c.ch);
    }
    EXPECT_EQ(ListGetCurSel(s), c.want) << c.name;
    EXPECT_EQ(changed, c.want_changed) << c.name;
    EXPECT_TRUE(ListCheck(s)) << c.name;
    if (c.want >= 0) {
      // The selected line must be in view, that is, between top and top + visible - 1.
      EXPECT_LE(s.top, c.want) << c.name;
      EXPECT_LT(c.want, s.top + s.visible) << c.name;
    }
  }
}

TEST(ListModel, KeysThatAreNotTheLists) {
  ListState s = Filled(ListOrder::Insertion, {"a"});
  // Starts as true to show that ListKeyDown clears the flag itself for keys it does not use.
  bool handled = true;
  EXPECT_FALSE(ListKeyDown(s, VK_RETURN, &handled));
  EXPECT_FALSE(handled);
  EXPECT_FALSE(ListKeyDown(s, VK_TAB, &handled));
  EXPECT_FALSE(handled);
}

// With no lines there is nothing to select, so neither a key nor a letter may report a change.
TEST(ListModel, KeysOnAnEmptyListDoNothing) {
  ListState s;
  bool handled = false;
  EXPECT_FALSE(ListKeyDown(s, VK_DOWN, &handled));
  EXPECT_FALSE(ListChar(s, 'a'));
  EXPECT_TRUE(ListCheck(s));
}

TEST(ListModel, TopIndexIsClamped) {
  ListState s = Filled(ListOrder::Insertion, {"a", "b", "c", "d", "e"});
  s.visible = 3;
  // Index 4 exists, so the call succeeds with 0, but with five lines and three visible the top can
  // be at most 5 - 3 = 2.
  EXPECT_EQ(ListSetTop(s, 4), 0);
  EXPECT_EQ(s.top, 2);  // shows the last three lines, not one line and a gap
  // An index past the lines fails and leaves the top where it was.
  EXPECT_EQ(ListSetTop(s, 9), -1);
  EXPECT_EQ(s.top, 2);
}

}  // namespace
}  // namespace zan::controls
