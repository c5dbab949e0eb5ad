// Robot scripts: one step a line, '#' comments, arguments with blanks in double quotes.
//
//   menu File/Open...            key TAB | SHIFT+TAB | ALT+F | CTRL+HOME | F1 ...
//   type TEXT                    click ID|"Label" [LINE-TEXT]   dblclick ID [LINE-TEXT]
//   rclick ID  rdblclick ID  mclick ID (right, right double, middle button)
//   select ID LINE-TEXT          set ID TEXT
//   answer OK|Cancel|Yes|No|Retry|Abort|Ignore
//   expect menu PATH "A,B,..."   expect box TEXT      expect caption TEXT
//   expect text ID TEXT          expect focus ID      expect lines ID N
//   expect line ID N TEXT        expect enabled|disabled|visible|hidden|checked|unchecked ID
//   expect exit CODE             expect file DOS-PATH   expect nofile DOS-PATH
//   expect page N TEXT  expect pagelines N  expect documents N  expect document N TEXT
//                                (report windows and offered documents: robot_pages.h)
//   dump   snapshot FILE.png [desktop]   touch PATH   waitfor PATH [SECONDS]   sleep MS
//   delete DOS-PATH              copy DOS-FROM DOS-TO   (a test's own changes to the data)
//   zero DOS-PATH OFFSET COUNT   (COUNT bytes from OFFSET made zero: a test's own damage)
//   await box TEXT [SECONDS]     (lets the program run until a message box with TEXT shows,
//                                 for what comes from outside the script: a signal, a peer)
//   include FILE                 (the steps of FILE, a path from the script's folder, in
//                                 place: a set-up several scenarios share)
//   await exit [SECONDS]         (lets the program run until it ends from outside, a
//                                 termination signal; the steps after it are checked then)
//   await file PATH [SECONDS]    (lets the program run until the host file PATH exists)
//
// A snapshot shows the window the user works in, or the whole desktop (with any open
// menu) when "desktop" follows the file name.
//
// Text arguments of expect match when the shown text equals them after '&' is removed
// and blanks are trimmed at both ends; "~TEXT" matches when the shown text contains TEXT.
// List lines are numbered from 1. A click with a line text clicks that line of a list (it
// must be in view); select clicks the line when it is in view, else walks to it with the
// keys.
//
// The window the user works in is the one holding the focus: the active window, or a
// visible top-level popup that has the focus while its owner stays active (a record
// picker's list). An ID may also be that window's own caption, for a window that is itself
// a list:  expect lines "Select Account" 4   expect line "Select Account" 1 "~1000".
#pragma once
#include <string>
#include <vector>

namespace zan::robot {

struct Step {
  int line = 0;               // line number in the script, from 1
  std::string source;         // the line as written (for the report)
  std::string verb;           // "menu", "key", ..., "expect"
  std::vector<std::string> args;
};

// Parses a whole script; on a malformed line answers false with *error naming it.
bool ParseScript(const std::string& text, std::vector<Step>* steps, std::string* error);

// Splits one line into words (quotes group; \" and \\ escape inside quotes).
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* error);

}  // namespace zan::robot
