// The client area follows the menu bar's contents: a bar whose items were deleted,
// removed or appended and then redrawn lays the window out exactly as a window created
// with that bar, and the window hears WM_SIZE with its new client size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win/menu.h"
#include "tests/platform/wincore_fixture.h"

namespace wincore_test {
namespace {

constexpr int kWidth = 180;  // narrow: the full bar wraps to more than one row
constexpr const char* kTitles[] = {"&File", "&Edit", "&View", "&Records", "&Reports", "&Window", "&Help"};

// A bar of `count` popups, each with one item.
HMENU MakeBar(int count) {
  HMENU bar = CreateMenu();
  for (int i = 0; i < count; ++i) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, static_cast<UINT>(100 + i), "&Item");
    AppendMenu(bar, MF_POPUP, static_cast<UINT>(popup), kTitles[i]);
  }
  return bar;
}

HWND MakeFramed(HMENU bar) {
  return CreateWindow("Recorder", "Framed", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 10, 10, kWidth,
                      200, 0, bar, 0, nullptr);
}

// Where the client area lies inside the window: its top-left in window coordinates and
// its size.
struct Placement {
  int left, top, width, height;
  bool operator==(const Placement&) const = default;
};
Placement PlacementOf(HWND hwnd) {
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return Placement{origin.x - window.left, origin.y - window.top, client.right, client.bottom};
}
std::string Text(const Placement& p) {
  return std::to_string(p.left) + "," + std::to_string(p.top) + " " + std::to_string(p.width) + "x" +
         std::to_string(p.height);
}

class MenuBarLayoutTest : public WincoreTest {};

struct BarChange {
  const char* name;
  int popups_before;
  int popups_after;
  std::function<void(HMENU)> change;
};

TEST_F(MenuBarLayoutTest, ARedrawnBarLaysTheClientAreaOutAsAFreshWindowWithThatBar) {
  const BarChange cases[] = {
      {"delete popups by position", 7, 2,
       [](HMENU bar) {
         while (GetMenuItemCount(bar) > 2) DeleteMenu(bar, 2, MF_BYPOSITION);
       }},
      {"remove popups by position", 7, 2,
       [](HMENU bar) {
         while (GetMenuItemCount(bar) > 2) {
           HMENU popup = GetSubMenu(bar, 2);
           RemoveMenu(bar, 2, MF_BYPOSITION);
           DestroyMenu(popup);
         }
       }},
      {"append popups", 2, 7,
       [](HMENU bar) {
         for (int i = 2; i < 7; ++i) {
           HMENU popup = CreatePopupMenu();
           AppendMenu(popup, MF_STRING, static_cast<UINT>(100 + i), "&Item");
           AppendMenu(bar, MF_POPUP, static_cast<UINT>(popup), kTitles[i]);
         }
       }},
      {"delete every popup: the empty bar keeps one row", 7, 0,
       [](HMENU bar) {
         while (GetMenuItemCount(bar) > 0) DeleteMenu(bar, 0, MF_BYPOSITION);
       }},
  };
  for (const BarChange& c : cases) {
    SCOPED_TRACE(c.name);
    HWND reference = MakeFramed(MakeBar(c.popups_after));
    const Placement expected = PlacementOf(reference);
    DestroyWindow(reference);

    HWND changed = MakeFramed(MakeBar(c.popups_before));
    Name(changed, "changed");
    const Placement before = PlacementOf(changed);
    Pump();
    Log().clear();
    c.change(GetMenu(changed));
    ASSERT_TRUE(DrawMenuBar(changed));
    EXPECT_EQ(Text(PlacementOf(changed)), Text(expected)) << "before " << Text(before);
    if (!(before == expected)) {
      EXPECT_EQ(LogLines({WM_SIZE}), std::vector<std::string>{"changed:WM_SIZE"});
      for (const Logged& l : Log()) {
        if (l.message != WM_SIZE) continue;
        EXPECT_EQ(static_cast<int>(LOWORD(static_cast<DWORD>(l.lParam))), expected.width);
        EXPECT_EQ(static_cast<int>(HIWORD(static_cast<DWORD>(l.lParam))), expected.height);
      }
    }
    DestroyWindow(changed);
    Pump();
  }
}

TEST_F(MenuBarLayoutTest, TheFixtureBarsReallyDifferInHeight) {
  // The cases above show the fault only when the bars compared differ in height.
  HWND full = MakeFramed(MakeBar(7)), short_bar = MakeFramed(MakeBar(2)), none = MakeFramed(MakeBar(0));
  EXPECT_GT(PlacementOf(full).top, PlacementOf(short_bar).top);
  EXPECT_EQ(PlacementOf(short_bar).top, PlacementOf(none).top);  // an empty bar keeps its row
}

TEST_F(MenuBarLayoutTest, ARedrawWithTheBarUnchangedSendsNoSize) {
  HWND window = MakeFramed(MakeBar(3));
  Name(window, "window");
  Pump();
  Log().clear();
  ASSERT_TRUE(DrawMenuBar(window));
  EXPECT_TRUE(LogLines({WM_SIZE}).empty());
}

}  // namespace
}  // namespace wincore_test
