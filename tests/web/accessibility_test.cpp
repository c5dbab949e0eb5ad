// The window tree as the page mirrors it: roles, names from labels, values and states of
// the standard controls and of the program's own controls derived from them, the lines in
// view of a long list, and the menu bar with its items where they are drawn.
#include "platform/display/web/accessibility.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/win/controls_def.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "tests/support/message_pump.h"
#include "ui/controls.h"
#include "ui/superlb.h"

namespace zan::web {
namespace {

using nlohmann::json;

// Leaves all handling to the default procedure, so the top window is a bare frame and the tests
// see only what the tree makes of its caption, its menu and its children.
LRESULT TopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

void Pump() { ui_test::PumpMessages(); }

// Searches depth first, testing a node before its children, and returns the first match in
// document order, or null when there is none. A node without a role or name compares as the empty
// string instead of throwing. The pointer leads into `nodes`, so it is good only while that JSON
// value lives and is not assigned anew.
const json* Find(const json& nodes, const std::string& role, const std::string& name) {
  for (const json& node : nodes) {
    if (node.value("role", "") == role && node.value("name", "") == name) return &node;
    if (node.contains("children")) {
      if (const json* found = Find(node["children"], role, name)) return found;
    }
  }
  return nullptr;
}

class WebAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc;
    wc.lpfnWndProc = TopProc;
    wc.lpszClassName = "WebA11yTop";
    // The result is not tested because each test registers the same name again; the assertion on
    // the window below catches a class that is really absent.
    RegisterClass(&wc);
    top_ = CreateWindow("WebA11yTop", "Customers", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 30, 400, 300, 0, 0,
                        GetProgramInstance(), nullptr);
    // A fatal failure here keeps the test body from running, so the tests can use top_ without
    // checking it again.
    ASSERT_NE(top_, 0);
  }
  // Destroying the top window takes its child windows with it, so the tests do not destroy the
  // controls they create.
  void TearDown() override { DestroyWindow(top_); }

  // Creates a visible child 150 wide and 20 high at x 10; callers choose only y and step it by 20,
  // which stacks the controls without overlap. The order of the calls matters too: a label has to
  // be created just before the control it names. For a child window the menu argument carries the
  // control id.
  HWND Child(const char* cls, const char* text, DWORD style, int id, int y) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 150, 20, top_, static_cast<HMENU>(id),
                        GetProgramInstance(), nullptr);
  }

  HWND top_ = 0;
};

TEST_F(WebAccessibilityTest, ControlsHaveRolesNamesValuesAndStates) {
  Child("STATIC", "&Name:", SS_LEFT, -1, 10);
  // The byte E9 is an accented e in the program's Windows-1252 text and must come out as the two
  // UTF-8 bytes C3 A9. The lone ampersand checks that mnemonic marks are dropped from names but
  // not from values.
  HWND name = Child("EDIT", "Smith & Sons \xE9", WS_BORDER | ES_AUTOHSCROLL, 101, 30);
  Child("STATIC", "&Password:", SS_LEFT, -1, 50);
  Child("EDIT", "secret", WS_BORDER | ES_PASSWORD, 102, 70);
  HWND paid = Child("BUTTON", "&Paid", BS_AUTOCHECKBOX, 103, 90);
  HWND ok = Child("BUTTON", "&Ok", BS_DEFPUSHBUTTON, IDOK, 110);
  Child("STATIC", "&Lines:", SS_LEFT, -1, 130);
  // Created directly because Child makes windows 20 high, and this list needs 60 to have both of
  // its lines in view.
  HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 150, 150, 60, top_, static_cast<HMENU>(104),
                           GetProgramInstance(), nullptr);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("First"));
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Second"));
  // LB_SETCURSEL counts from zero, so 1 selects "Second".
  SendMessage(list, LB_SETCURSEL, 1, 0);
  SendMessage(paid, BM_SETCHECK, 1, 0);
  EnableWindow(ok, FALSE);
  SetFocus(name);
  Pump();

  const json tree = json::parse(DescribeWindowTree());
  const json* window = Find(tree["windows"], "region", "Customers");
  ASSERT_NE(window, nullptr);
  // A rect is left, top, width and height, not two corners: the window reaches from 20 to 420
  // across, yet the third number is 400.
  EXPECT_EQ((*window)["rect"], json::array({20, 30, 400, 300}));

  const json* edit = Find(tree["windows"], "textbox", "Name:");
  ASSERT_NE(edit, nullptr) << "an edit is named by the static before it";
  EXPECT_EQ((*edit)["value"], "Smith & Sons \xC3\xA9") << "values are UTF-8";
  EXPECT_EQ(tree["focus"], (*edit)["id"]);
  const json* password = Find(tree["windows"], "textbox", "Password:");
  ASSERT_NE(password, nullptr);
  EXPECT_FALSE(password->contains("value")) << "a password is never mirrored";
  const json* check = Find(tree["windows"], "checkbox", "Paid");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ((*check)["checked"], true);
  const json* button = Find(tree["windows"], "button", "Ok");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ((*button)["disabled"], true);
  const json* lines = Find(tree["windows"], "listbox", "Lines:");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ((*lines)["options"].size(), 2u);
  EXPECT_EQ((*lines)["options"][0]["name"], "First");
  // An unselected line leaves the key out instead of carrying false, so the test asks whether the
  // key is there.
  EXPECT_FALSE((*lines)["options"][0].contains("selected"));
  EXPECT_EQ((*lines)["options"][1]["name"], "Second");
  EXPECT_EQ((*lines)["options"][1]["selected"], true);
  // Each line lies where it is drawn: inside the list, the second below the first.
  const json& list_rect = (*lines)["rect"];
  const json& first = (*lines)["options"][0]["rect"];
  const json& second = (*lines)["options"][1]["rect"];
  // Index 1 of a rect is the top and index 3 the height, so the second line must begin exactly
  // where the first one ends.
  EXPECT_GE(first[1].get<int>(), list_rect[1].get<int>());
  EXPECT_EQ(second[1].get<int>(), first[1].get<int>() + first[3].get<int>());
  EXPECT_NE(Find(tree["windows"], "text", "Name:"), nullptr) << "static texts are read too";
}

TEST_F(WebAccessibilityTest, TheProgramsOwnControlsAreDescribedByWhatTheyAre) {
  // The classes must be registered before the children below are created, since CreateWindow fails
  // for a class name it does not know.
  ASSERT_TRUE(RegisterFrameworkClasses(GetProgramInstance()));
  Child("STATIC", "&Account:", SS_LEFT, -1, 10);
  HWND account = Child("TOV_Edit", "1000", WS_BORDER, 101, 30);
  Child("STATIC", "&Credit limit:", SS_LEFT, -1, 50);
  Child("TOV_Real", "2,500.00", WS_BORDER, 102, 70);
  HWND standard = Child("TOV_CHECK", "&Use Standard", BS_AUTOCHECKBOX, 103, 90);
  Child("DefButton", "&Save", BS_PUSHBUTTON, 104, 110);
  Child("STATIC", "&Accounts:", SS_LEFT, -1, 130);
  // A list of 30 lines showing about five: only those in view are described.
  HWND list = CreateWindow("SuperListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 150, 150, 80, top_,
                           static_cast<HMENU>(105), GetProgramInstance(), nullptr);
  ASSERT_NE(list, 0);
  for (int n = 1; n <= 30; ++n) {
    const std::string line = "Line " + std::to_string(n);
    SendMessage(list, SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessage(list, SLB_SETCURSEL, 2, 0);
  SendMessage(standard, BM_SETCHECK, 1, 0);
  SetFocus(account);
  Pump();

  json tree = json::parse(DescribeWindowTree());
  const json* edit = Find(tree["windows"], "textbox", "Account:");
  ASSERT_NE(edit, nullptr) << "an edit of the program's own is a text box named by its label";
  EXPECT_EQ((*edit)["value"], "1000");
  EXPECT_EQ(tree["focus"], (*edit)["id"]);
  const json* amount = Find(tree["windows"], "textbox", "Credit limit:");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ((*amount)["value"], "2,500.00");
  const json* check = Find(tree["windows"], "checkbox", "Use Standard");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ((*check)["checked"], true);
  EXPECT_NE(Find(tree["windows"], "button", "Save"), nullptr);

  const json* lines = Find(tree["windows"], "listbox", "Accounts:");
  ASSERT_NE(lines, nullptr);
  // The count covers the whole list, while the options hold just the lines in view, so a reader of
  // the page can still learn that there are 30.
  EXPECT_EQ((*lines)["count"], 30);
  const json& shown = (*lines)["options"];
  // Fatal because indexes 0 and 1 are read below. The bounds are loose, from three to nine lines,
  // so the test does not hang on the exact line height.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_LT(shown.size(), 10u) << "only the lines in view";
  EXPECT_EQ(shown[0]["name"], "Line 1");
  // A position counts from one within the whole list, not within the options shown, which is why
  // the last line has position 30 after the scroll below.
  EXPECT_EQ(shown[0]["position"], 1);
  EXPECT_EQ(shown[1]["selected"], true);
  EXPECT_EQ(shown[1]["name"], "Line 2");
  EXPECT_GE(shown[0]["rect"][1].get<int>(), (*lines)["rect"][1].get<int>()) << "lines lie inside the list";

  // Selecting the last line scrolls it into view; the description follows.
  SendMessage(list, SLB_SETCURSEL, 30, 0);
  Pump();
  // Assigning the tree frees the nodes that the earlier pointers and `shown` refer to, so the list
  // is looked up again and none of the old ones may be used from here on.
  tree = json::parse(DescribeWindowTree());
  lines = Find(tree["windows"], "listbox", "Accounts:");
  ASSERT_NE(lines, nullptr);
  const json& last = (*lines)["options"].back();
  EXPECT_EQ(last["name"], "Line 30");
  EXPECT_EQ(last["position"], 30);
  EXPECT_EQ(last["selected"], true);
  EXPECT_NE((*lines)["options"][0]["position"], 1);
}

TEST_F(WebAccessibilityTest, TheMenuBarIsMirroredWithItsItemsWhereTheyAreDrawn) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 1, "&Open...");
  AppendMenu(file, MF_STRING | MF_GRAYED, 2, "&Delete...\tDel");
  // With MF_POPUP the id argument carries the submenu's handle. The submenu then belongs to the
  // bar and goes with it, so `file` is not destroyed separately at the end.
  AppendMenu(bar, MF_POPUP, file, "&File");
  AppendMenu(bar, MF_STRING, 3, "&Help");
  ASSERT_TRUE(SetMenu(top_, bar));
  Pump();

  const json tree = json::parse(DescribeWindowTree());
  ASSERT_EQ(tree["menus"].size(), 1u) << "no popup is open";
  const json& menubar = tree["menus"][0];
  EXPECT_EQ(menubar["role"], "menubar");
  ASSERT_EQ(menubar["items"].size(), 2u);
  const json& first = menubar["items"][0];
  EXPECT_EQ(first["name"], "File");
  EXPECT_EQ(first["popup"], true);
  EXPECT_EQ(menubar["items"][1]["name"], "Help");
  // The items lie inside the window, below its caption, left to right.
  RECT window{};
  GetWindowRect(top_, &window);
  const json& r0 = first["rect"];
  const json& r1 = menubar["items"][1]["rect"];
  EXPECT_GE(r0[0].get<int>(), window.left);
  // Strictly greater, because the caption lies between the window's top edge and the bar; the left
  // edges may coincide.
  EXPECT_GT(r0[1].get<int>(), window.top);
  EXPECT_GT(r0[2].get<int>(), 0);
  // "Help" may start no further left than where "File" ends, its left plus its width, so the two
  // never overlap.
  EXPECT_GE(r1[0].get<int>(), r0[0].get<int>() + r0[2].get<int>());
  // The bar is detached before it is destroyed, so the window is not left holding a dead handle
  // when TearDown destroys it.
  SetMenu(top_, 0);
  DestroyMenu(bar);
}

// A single ampersand marks the next letter and is dropped, while a doubled one stands for a real
// ampersand: "Save && &Close" gives "Save & Close". One at the very end marks nothing and is
// dropped as well. The result is UTF-8, so the single byte E9 becomes two.
TEST(WebAccessibleName, MnemonicMarksAreDropped) {
  EXPECT_EQ(AccessibleName("&File"), "File");
  EXPECT_EQ(AccessibleName("Save && &Close"), "Save & Close");
  EXPECT_EQ(AccessibleName("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(AccessibleName("trailing&"), "trailing");
}

}  // namespace
}  // namespace zan::web
