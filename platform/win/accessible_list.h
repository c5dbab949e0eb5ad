// How a list control of a class of its own shows itself to the accessibility mirror and to
// the robot. A standard list box is read through its messages; a list that fetches its
// lines from its owner (and may hold thousands) registers a reader that answers only the
// lines in view, so that describing the screen never fetches or locks records, and a
// reader of any one line, for the robot, which reads a whole list as a user scrolling
// through it would.
#pragma once
#include <string>
#include <vector>

#include "platform/win/window.h"

namespace zan::win {

struct AccessibleLine {
  std::string text;  // as drawn, in the program's character set
  RECT rect{};       // in the list's client coordinates
  int position = 0;  // 1 for the first line of the whole list
  bool selected = false;
};

struct AccessibleListView {
  int count = 0;                     // lines in the whole list, as far as it knows
  std::vector<AccessibleLine> shown;  // the lines in view, top first
};

using AccessibleListReader = void (*)(HWND list, AccessibleListView* view);
// Line `position` (1 for the first) of the whole list into *text, fetched from the list's
// owner when the list does not hold it; false when there is no such line.
using AccessibleLineReader = bool (*)(HWND list, int position, std::string* text);

// Registers the readers of the windows of `class_name` (a later call replaces them).
void RegisterAccessibleList(const char* class_name, AccessibleListReader reader,
                            AccessibleLineReader line_reader = nullptr);
// The readers of `hwnd`'s class, nullptr when none is registered.
[[nodiscard]] AccessibleListReader AccessibleListReaderOf(HWND hwnd);
[[nodiscard]] AccessibleLineReader AccessibleLineReaderOf(HWND hwnd);

}  // namespace zan::win
