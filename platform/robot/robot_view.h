// What the robot reads of the screen: windows, controls, list lines, menus and message
// boxes, through the public calls of the windowing layer only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/win/window.h"

namespace zan::robot {

// The window the user works in: the active window, else the topmost visible top-level one.
HWND UserWindow();

// A control of `top` (at any depth) by its id ("12") or by its label ("&Ok" or "Ok"): a
// button or other control whose text is the label, or the control after a static text
// with that label (as its mnemonic would choose). 0 when none.
HWND FindControl(HWND top, const std::string& target);

// Text as the user reads it: "&" marks removed ("&&" is "&"), blanks trimmed.
std::string Readable(const std::string& text);
// An expectation's text: the shown text, read as the user reads it, equals the expected
// text trimmed of blanks, or contains it for "~TEXT".
bool TextMatches(const std::string& shown, const std::string& expected);

std::string WindowTextOf(HWND hwnd);
std::string ClassOf(HWND hwnd);

// The lines of a list control (list box, combo box, or a list of a class of its own that
// registered its readers with platform/win/accessible_list.h); false if `hwnd` is not a
// list.
bool ListLines(HWND hwnd, std::vector<std::string>* lines);
// The client rectangle of line `index` (from 0) of a list as it shows now; none when the
// line is not in view.
std::optional<RECT> ShownLineRect(HWND list, int index);

// A separator line of a menu. A popup item's state carries its item count in the high
// byte, so only an item that is no popup can be one.
bool IsMenuSeparator(HMENU menu, int position);

// The items of the menu bar of `top` (path "") or of the popup at `path` ("File",
// "Maintain/Reports"), texts without "&", separators left out.

bool MenuItems(HWND top, const std::string& path, std::vector<std::string>* items, std::string* error);

// The window tree with captions, ids, classes, texts and states, one window a line.
std::string DumpWindows();

// The screen point at the centre of a window.
POINT CentreOf(HWND hwnd);

}  // namespace zan::robot
