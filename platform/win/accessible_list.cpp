/*
 * Keeps, for each window class registered with it, the functions that read its list contents.
 * RegisterAccessibleList fills the table, and the two lookups find a window's entry by its class
 * name, without regard to case.
 */
#include "platform/win/accessible_list.h"

#include <strings.h>

#include <vector>

namespace zan::win {
namespace {

struct Readers {
  std::string class_name;
  AccessibleListReader shown;
  AccessibleLineReader line;
};

// Few classes register, so a list searched in order is enough.
std::vector<Readers>& registered() {
  static std::vector<Readers> readers;
  return readers;
}

// The pointer leads into the vector, so it holds only until a new registration, which may move the
// entries.
const Readers* readers_of(HWND hwnd) {
  char name[64] = {};
  if (GetClassName(hwnd, name, sizeof name) == 0) return nullptr;
  for (const Readers& r : registered()) {
    if (strcasecmp(r.class_name.c_str(), name) == 0) return &r;
  }
  return nullptr;
}

}  // namespace

void RegisterAccessibleList(const char* class_name, AccessibleListReader reader, AccessibleLineReader line_reader) {
  for (Readers& r : registered()) {
    if (strcasecmp(r.class_name.c_str(), class_name) == 0) {
      r.shown = reader;
      // A later call without a line reader clears the earlier one.
      r.line = line_reader;
      return;
    }
  }
  registered().push_back(Readers{class_name, reader, line_reader});
}

AccessibleListReader AccessibleListReaderOf(HWND hwnd) {
  const Readers* r = readers_of(hwnd);
  return r != nullptr ? r->shown : nullptr;
}

AccessibleLineReader AccessibleLineReaderOf(HWND hwnd) {
  const Readers* r = readers_of(hwnd);
  return r != nullptr ? r->line : nullptr;
}

}  // namespace zan::win
