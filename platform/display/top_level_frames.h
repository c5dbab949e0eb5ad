// How the desktop learns which top-level windows to show, and where.
//
// The window manager installs an enumerator once at start-up; ComposeDesktop asks it for
// the visible top-level windows bottom first (the last one is drawn on top) with their
// screen rectangles, and takes each window's frame from the frame table
// (platform/gdi/surface.h). Without an enumerator the desktop shows only its background.
#pragma once
#include <functional>
#include <vector>

#include "platform/win/win_types.h"

struct TopLevelPlacement {
  HWND hwnd = 0;
  RECT screen;  // the window rectangle in desktop pixels
};
using TopLevelEnumerator = std::function<std::vector<TopLevelPlacement>()>;

// Replaces the enumerator (an empty one removes it); answers the one it replaced.
TopLevelEnumerator SetTopLevelEnumerator(TopLevelEnumerator enumerator);
