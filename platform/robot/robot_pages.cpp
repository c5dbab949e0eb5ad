/*
 * Reads report pages by sending windows the page-lines message, and copies document details from
 * the headless display.
 */
#include "platform/robot/robot_pages.h"

#include "platform/display/headless/headless_display.h"

namespace zan::robot {
namespace {

struct Search {
  HWND found = 0;
};

BOOL FindProc(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  std::vector<std::string> lines;
  if (IsWindowVisible(hwnd) && PageLines(hwnd, &lines)) {
    search->found = hwnd;
    // FALSE stops the enumeration, so the first visible window that answers is kept.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool PageLines(HWND hwnd, std::vector<std::string>* lines) {
  lines->clear();
  // SendMessage returns only after the handler has run, so the lines are filled by then.
  return SendMessage(hwnd, kGetPageLinesMessage, 0, reinterpret_cast<LPARAM>(lines)) == TRUE;
}

HWND FindPageWindow(HWND top) {
  Search search;
  if (top != 0) EnumChildWindows(top, FindProc, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<OfferedDocument> OfferedDocuments() {
  std::vector<OfferedDocument> out;
  auto* headless = dynamic_cast<HeadlessDisplay*>(GetActiveDisplay());
  // Any other display gives an empty list, as if nothing had been offered.
  if (headless == nullptr) return out;
  for (const HeadlessDisplay::Document& d : headless->documents()) out.push_back({d.path, d.title});
  return out;
}

}  // namespace zan::robot
