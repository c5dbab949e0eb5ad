// How a list control of a class of its own shows itself to the accessibility mirror. A
// standard list box is read through its messages; a list that fetches its lines from its
// owner (and may hold thousands) registers a reader that answers only the lines in view,
// so that describing the screen never fetches or locks records.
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

// Registers the reader of the windows of `class_name` (a later call replaces it).
void RegisterAccessibleList(const char* class_name, AccessibleListReader reader);
// The reader of `hwnd`'s class, nullptr when none is registered.
[[nodiscard]] AccessibleListReader AccessibleListReaderOf(HWND hwnd);

}  // namespace zan::win
