// Menu objects: loading the program's menus, and changing items the ways the modules do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/menu.h"
#include "platform/win/menu_model.h"

namespace {

// Exercises menu objects through their handles alone, with no window and no menu loop. The helpers
// turn a menu into its item texts in order, so a test can compare the whole contents at once. The
// first tests load menus by name; the others build them by hand, change items by position or by
// command id, and check what is left and which handles still name a menu. Each test destroys its
// top menu, and attached popups go with it.
std::string Text(HMENU menu, int pos) {
  char buf[100];
  GetMenuString(menu, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
  return buf;
}

// Separators come out as "". A handle that is no menu has a count of -1, so the list is then
// empty.
std::vector<std::string> Texts(HMENU menu) {
  std::vector<std::string> out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) out.push_back(Text(menu, i));
  return out;
}

TEST(MenuLoad, ZanHasTheFilePopupWithItsSevenCommands) {
  HMENU menu = LoadMenu(0, "zan");  // names are found without regard to case
  ASSERT_NE(menu, 0);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_EQ(Text(menu, 0), "&File");
  // An item that opens a popup has no command id and answers 0xFFFF.
  EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFF);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_NE(file, 0);
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"&Open...", "&New...", "&Delete...", "&Repair...",
                                                    "O&ptions...", "E&xit", "&About..."}));
  const UINT ids[] = {1, 2, 3, 4, 275, 5, 6};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(file, i), ids[i]) << i;
  // For a popup item the high byte holds the number of items inside and the low byte the flags, so
  // seven commands give 7 << 8, or 0x700, with MF_POPUP added.
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), (7u << 8) | MF_POPUP);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(file));  // popups go with their menu
}

TEST(MenuLoad, Zan2HasItsPopupsInOrderAndUnknownNamesFail) {
  HMENU menu = LoadMenu(0, "ZAN2");
  ASSERT_NE(menu, 0);
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"&File", "&Maintain", "&Journals", "P&ost", "&Display",
                                                   "&Print", "&System"}));
  HMENU post = GetSubMenu(menu, 3);
  EXPECT_EQ(GetMenuItemCount(post), 7);
  EXPECT_EQ(GetMenuItemID(post, 0), 40u);
  // By command the search descends into popups.
  char buf[64];
  // The answer is the length of the text without the ending null but with the '&': "&Load tax
  // tables..." has 19 characters.
  EXPECT_EQ(GetMenuString(menu, 96, buf, sizeof buf, MF_BYCOMMAND), 19);
  EXPECT_STREQ(buf, "&Load tax tables...");
  DestroyMenu(menu);
  EXPECT_EQ(LoadMenu(0, "NOSUCHMENU"), 0);
}

TEST(ChangeMenu, AppendInsertChangeDeleteRemove) {
  HMENU menu = CreatePopupMenu();
  // When appending, the second argument is not needed to find an item and is given as 0; the
  // fourth is the new item's id.
  ASSERT_TRUE(ChangeMenu(menu, 0, "&Close", SC_CLOSE, MF_APPEND | MF_STRING));
  // The system menu additions of the shell: a separator with id 999 and About with id 6.
  ASSERT_TRUE(ChangeMenu(menu, 0, nullptr, 999, MF_APPEND | MF_SEPARATOR));
  ASSERT_TRUE(ChangeMenu(menu, 0, "&About...", 6, MF_APPEND | MF_STRING));
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(menu, 2), 6u);

  ASSERT_TRUE(ChangeMenu(menu, 6, "&Help", 7, MF_INSERT));  // before the item with id 6
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"&Close", "", "&Help", "&About..."}));
  // The text and the id are both replaced while the item keeps its place, so from here on it is
  // found as 8.
  ASSERT_TRUE(ChangeMenu(menu, 7, "&Help index", 8, MF_CHANGE));
  EXPECT_EQ(Text(menu, 2), "&Help index");
  EXPECT_EQ(GetMenuItemID(menu, 2), 8u);
  EXPECT_FALSE(ChangeMenu(menu, 7, "gone", 9, MF_CHANGE));  // id 7 no longer exists

  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 50, "&Inner");
  ASSERT_TRUE(ChangeMenu(menu, 0, "&More", sub, MF_APPEND | MF_POPUP));
  // Four items stand before it, so the popup just appended is at position 4. Removing only
  // detaches it, which is why the same handle can be appended again below.
  ASSERT_TRUE(ChangeMenu(menu, 4, nullptr, 0, MF_REMOVE | MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));  // removed, not destroyed
  ASSERT_TRUE(ChangeMenu(menu, 0, "&More", sub, MF_APPEND | MF_POPUP));
  ASSERT_TRUE(ChangeMenu(menu, 4, nullptr, 0, MF_DELETE | MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));  // deleted with its popup
  ASSERT_TRUE(ChangeMenu(menu, 8, nullptr, 0, MF_DELETE));  // by command
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"&Close", "", "&About..."}));
  EXPECT_FALSE(ChangeMenu(menu, 0, "x", 0xBEEF, MF_APPEND | MF_POPUP));  // not a menu
  DestroyMenu(menu);
}

TEST(MenuItems, EnableAndCheckAnswerThePreviousStateOrMinusOne) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 21, "&Edit");
  AppendMenu(popup, MF_STRING | MF_GRAYED, 22, "&Next");
  AppendMenu(bar, MF_POPUP, popup, "&List");
  // The answer is the state before the call. The search starts at the bar and goes down into its
  // popups.
  EXPECT_EQ(EnableMenuItem(bar, 22, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));  // found inside the popup
  EXPECT_EQ(GetMenuState(popup, 22, MF_BYCOMMAND), 0u);
  EXPECT_EQ(EnableMenuItem(bar, 22, MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_GRAYED);
  // Failure is -1 because 0 is already taken as the answer for an enabled item.
  EXPECT_EQ(EnableMenuItem(bar, 99, MF_GRAYED), -1);
  // The bar has one item, so position 5 is out of range.
  EXPECT_EQ(EnableMenuItem(bar, 5, MF_GRAYED | MF_BYPOSITION), -1);
  EXPECT_EQ(CheckMenuItem(bar, 21, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 21, MF_UNCHECKED), MF_CHECKED);
  // Given the bar, the call removes the item from the popup that holds it, and the second attempt
  // by the same id finds nothing.
  EXPECT_TRUE(DeleteMenu(bar, 21, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(popup), 1);
  EXPECT_FALSE(RemoveMenu(bar, 21, MF_BYCOMMAND));
  DestroyMenu(bar);
  // A destroyed handle is still answered, with the same values as for something that is no menu.
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFF);
}

TEST(MenuItems, MnemonicIsTheLetterAfterASingleAmpersand) {
  struct Case {
    const char* text;
    char mnemonic;
  };
  // "&&" stands for a literal ampersand and is skipped as a pair: in "Tom && &Jerry" the search
  // goes on to the single '&' and answers 'j', and "&&Only" has none. Letters are answered in
  // lower case, digits as they are, and 0 means no mnemonic, as when nothing follows the '&'.
  const Case cases[] = {{"&File", 'f'},        {"E&xit", 'x'},         {"Pa&yroll...", 'y'},
                        {"Tom && &Jerry", 'j'}, {"No mnemonic", 0},     {"Trailing&", 0},
                        {"&&Only", 0},          {"&1 Recent", '1'},     {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(zan::menus::MnemonicOf(c.text), c.mnemonic) << c.text;
}

}  // namespace
