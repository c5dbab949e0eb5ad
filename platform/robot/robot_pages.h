// What the robot reads of report windows and of the documents the program offered.
//
// Script steps (robot_runner.cpp):
//   expect page N TEXT       line N (from 1) of the page the report window shows
//   expect pagelines N       the number of lines on that page
//   expect documents N       the number of documents offered so far (finished print jobs)
//   expect document N TEXT   the title of the N-th document offered
#pragma once
#include <string>
#include <vector>

#include "platform/win/window.h"

namespace zan::robot {

// A window that shows a page of text lines (the report window) answers this message by
// filling the std::vector<std::string> that lParam points at with the lines of the page it
// shows, in drawing order, and answers TRUE.
constexpr UINT kGetPageLinesMessage = 0x7E50;

// The first window below `top` (at any depth) that answers kGetPageLinesMessage; 0 when none.
HWND FindPageWindow(HWND top);
// The lines of the page `hwnd` shows; false when it shows none.
bool PageLines(HWND hwnd, std::vector<std::string>* lines);

struct OfferedDocument {
  std::string path;
  std::string title;
};
// The documents the headless display was offered, in order.
std::vector<OfferedDocument> OfferedDocuments();

}  // namespace zan::robot
