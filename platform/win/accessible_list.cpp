/*
 * Keeps a process-wide table from window class names to reader functions, filled by
 * RegisterAccessibleList and searched by AccessibleListReaderOf, both without regard to case.
 */
#include "platform/win/accessible_list.h"

#include <strings.h>

#include <utility>
#include <vector>

namespace zan::win {
namespace {

// Few classes register, so a list searched in order is enough.
std::vector<std::pair<std::string, AccessibleListReader>>& Readers() {
  // Built on first use, so a class may register even while other static objects are still being
  // initialised.
  static std::vector<std::pair<std::string, AccessibleListReader>> readers;
  return readers;
}

}  // namespace

void RegisterAccessibleList(const char* class_name, AccessibleListReader reader) {
  for (auto& [name, known] : Readers()) {
    if (strcasecmp(name.c_str(), class_name) == 0) {
      // Replacing in place keeps one entry per class name.
      known = reader;
      return;
    }
  }
  Readers().emplace_back(class_name, reader);
}

AccessibleListReader AccessibleListReaderOf(HWND hwnd) {
  char name[64] = {};
  if (GetClassName(hwnd, name, sizeof name) == 0) return nullptr;
  for (const auto& [known, reader] : Readers()) {
    if (strcasecmp(known.c_str(), name) == 0) return reader;
  }
  return nullptr;
}

}  // namespace zan::win
