// The super list box as a top-level browse window: its menu, its keys and the search
// dialog, which the robot fills in as a user would.
#include <gtest/gtest.h>

#include "platform/win/menu.h"
#include "tests/support/robot_steps.h"
#include "tests/ui/superlb_owner.h"
#include "tests/ui/ui_fixture.h"
#include "ui/superlb.h"

namespace {

using ui_test::PressKey;
using ui_test::TypeText;

// Menu commands of the browse window, sent as WM_COMMAND. kNext is grayed until a search has found
// something, and again after one that has not.
constexpr UINT kSearch = 40;
constexpr UINT kNext = 41;

// Opens the list as a window of its own, with a menu, under a ListOwner without records. The owner
// serves here for its log of notifications, which the tests compare with what they did.
class BrowseWindow : public ui_test::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    owner_ = std::make_unique<ui_test::ListOwner>(0);
    ShowWindow(owner_->hwnd(), SW_SHOW);
  }
  void TearDown() override {
    // The list goes first because its parent is the owner's window. The check covers a list that
    // was never opened or is already destroyed.
    if (IsWindow(list_)) DestroyWindow(list_);
    owner_.reset();
    DialogFixture::TearDown();
  }
  // Opens the list with four lines, the first of which becomes the selected one. The keep bits are
  // added to the window style and decide which menus remain.
  void OpenBrowse(DWORD keep) {
    list_ = CreateWindow("SuperListBox", "Customers", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE | keep, 20, 20,
                         300, 200, owner_->hwnd(), 0, GetProgramInstance(), nullptr);
    ASSERT_NE(list_, 0);
    for (const char* line : {"C100  Alpha Supply", "C200  Beta Goods", "C300  Gamma Tools", "C400  Beta Parts"}) {
      SendMessage(list_, zan::SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    SetActiveWindow(list_);
    SetFocus(list_);
    Pump();
    // Notifications from opening and activating are dropped, so the log starts with the test's own
    // actions.
    owner_->notes().clear();
  }
  // GetMenuState answers -1 for a command that is not in the menu. That value has every bit set,
  // so Grayed tells something only about a command that Has finds.
  bool Has(UINT command) { return GetMenuState(GetMenu(list_), command, MF_BYCOMMAND) != static_cast<UINT>(-1); }
  bool Grayed(UINT command) { return (GetMenuState(GetMenu(list_), command, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  int Selected() { return static_cast<int>(SendMessage(list_, zan::SLB_GETCURSEL, 0, 0)); }

  std::unique_ptr<ui_test::ListOwner> owner_;
  HWND list_ = 0;
};

TEST_F(BrowseWindow, StyleBitsKeepTheirMenus) {
  OpenBrowse(zan::kSuperListKeepPrint);
  EXPECT_EQ(GetMenuItemCount(GetMenu(list_)), 4);  // List, Search, Print, Help
  EXPECT_FALSE(Has(zan::SLN_EDIT));
  EXPECT_FALSE(Has(zan::SLN_ADD));
  EXPECT_TRUE(Has(zan::SLN_OK));
  // Command 231 comes with the print menu: it is here with kSuperListKeepPrint and gone below,
  // where that bit is left out.
  EXPECT_TRUE(Has(231));
  EXPECT_FALSE(Has(zan::SLN_RANGEON));
  EXPECT_FALSE(Has(zan::SLN_INDEXKEY));
  DestroyWindow(list_);
  OpenBrowse(zan::kSuperListKeepEditAdd | zan::kSuperListKeepRange | zan::kSuperListKeepIndex);
  EXPECT_TRUE(Has(zan::SLN_EDIT));
  EXPECT_TRUE(Has(zan::SLN_RANGEON));
  EXPECT_TRUE(Has(zan::SLN_INDEXDESCRIPT));
  EXPECT_FALSE(Has(231));
}

TEST_F(BrowseWindow, KeysAndMenuCommandsReachTheOwner) {
  OpenBrowse(zan::kSuperListKeepPrint | zan::kSuperListKeepEditAdd | zan::kSuperListKeepRange);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN, '\r');
  PressKey(VK_F1);
  PressKey(VK_ESCAPE, '\x1b');
  Pump();
  SendMessage(list_, WM_COMMAND, 232, 0);  // Print / Range
  SendMessage(list_, WM_COMMAND, zan::SLN_RANGEON, 0);
  SendMessage(list_, WM_COMMAND, zan::SLN_ADD, 0);
  // Order counts as well as content. The first number is wParam: the print command passes its
  // choice there, so 232 arrives as 2 with SLN_PRINT, while the others carry 0.
  EXPECT_EQ(owner_->notes(), (std::vector<std::pair<int, WORD>>{{0, zan::SLN_SELCHANGE},
                                                               {0, zan::SLN_OK},
                                                               {0, zan::SLN_HELP},
                                                               {0, zan::SLN_EXIT},
                                                               {2, zan::SLN_PRINT},
                                                               {0, zan::SLN_RANGEON},
                                                               {0, zan::SLN_ADD}}));
  EXPECT_TRUE(IsWindow(list_));  // the owner decides what Exit does
}

TEST_F(BrowseWindow, SearchFindsFromTheSelectionAndNextRepeatsIt) {
  OpenBrowse(0);
  EXPECT_TRUE(Grayed(kNext));
  std::string caption;
  {
    // The robot is set up before the command is sent, because SendMessage returns only after the
    // search dialog has closed. The inner block ends this robot before the next one is made.
    ui_test::RobotSteps robot({[&] {
      char text[64] = {};
      GetWindowText(GetActiveWindow(), text, sizeof text);
      caption = text;
      TypeText("beta");
      PressKey(VK_RETURN, '\r');
    }});
    SendMessage(list_, WM_COMMAND, kSearch, 0);
    EXPECT_TRUE(robot.finished());
  }
  EXPECT_EQ(caption, "Enter Search Text");
  EXPECT_EQ(Selected(), 2);
  EXPECT_FALSE(Grayed(kNext));
  SendMessage(list_, WM_COMMAND, kNext, 0);
  EXPECT_EQ(Selected(), 4);
  SendMessage(list_, WM_COMMAND, kNext, 0);  // past the last match: again from the top
  EXPECT_EQ(Selected(), 2);
  {
    ui_test::RobotSteps robot({[] {
      TypeText("nothing9");
      TypeText("x");  // the field takes 8 characters
      PressKey(VK_RETURN, '\r');
    }});
    SendMessage(list_, WM_COMMAND, kSearch, 0);
  }
  // A search without a match leaves the selection where it was and grays Next again.
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(Grayed(kNext));
}

}  // namespace
