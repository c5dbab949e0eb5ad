// The compiled resources as the program reads them: dialogs, menus, the icon and the
// raw resources, found by name without regard to case or by number.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/resource_icons.h"
#include "platform/win/resource_menus.h"
#include "platform/win/resources.h"

namespace {

// Checks the lookups against the resources compiled into the program, so the expected texts, ids
// and sizes must change together with the resource sources. Lookups that should reach the same
// resource are compared by pointer or handle, which shows that another spelling or a repeated call
// yields the same object. The raw-resource test follows the order find, load, lock and free, where
// loads are counted and the data stays available until the last one is freed.
TEST(KernelResources, DialogTemplatesByNumberAreBuiltOnceAndKept) {
  const DialogTemplate* about = FindDialogTemplate(0, MAKEINTRESOURCE(20));
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->number, 20);
  EXPECT_EQ(about->style & (WS_POPUP | WS_CAPTION | DS_MODALFRAME), WS_POPUP | WS_CAPTION | DS_MODALFRAME);
  // Must stop the test when there are no items, because front() and back() on an empty vector are
  // undefined.
  ASSERT_FALSE(about->items.empty());
  EXPECT_EQ(about->items.front().class_name, "STATIC");
  EXPECT_EQ(about->items.front().text, "ZAN");  // the icon item names the icon
  EXPECT_EQ(about->items.front().style & SS_TYPEMASK, SS_ICON);
  const DialogItemTemplate& ok = about->items.back();
  EXPECT_EQ(ok.id, IDOK);
  EXPECT_EQ(ok.text, "&Ok");
  EXPECT_EQ(ok.style & (BS_TYPEMASK | WS_TABSTOP), BS_DEFPUSHBUTTON | WS_TABSTOP);
  for (const auto& item : about->items) {
    EXPECT_LE(item.x + item.cx, about->cx);
    EXPECT_LE(item.y + item.cy, about->cy);
  }

  EXPECT_EQ(FindDialogTemplate(0, MAKEINTRESOURCE(20)), about);
  // "#20" is the text form of number 20 and reaches the same template as MAKEINTRESOURCE(20).
  EXPECT_EQ(FindDialogTemplate(0, "#20"), about);
  EXPECT_EQ(FindDialogTemplate(0, MAKEINTRESOURCE(65000)), nullptr);
  EXPECT_EQ(FindDialogTemplate(0, "NoSuchDialog"), nullptr);
  EXPECT_EQ(FindDialogTemplate(0, nullptr), nullptr);
}

// Relies on the items being in pre-order. Starting at from, it collects texts at the given depth,
// passes over deeper items and stops at the first shallower one. Starting just behind a popup
// therefore lists that popup's direct children only.
std::vector<std::string> TopTexts(const MenuResource* m, int depth, int from = 0) {
  std::vector<std::string> out;
  for (int i = from; i < m->item_count; ++i) {
    if (m->items[i].depth < depth) break;
    if (m->items[i].depth == depth) out.push_back(m->items[i].text);
  }
  return out;
}

TEST(KernelResources, MenusByNameWithoutCase) {
  const MenuResource* zan = FindMenuResource("zan");
  ASSERT_NE(zan, nullptr);
  EXPECT_EQ(FindMenuResource("ZAN"), zan);
  EXPECT_EQ(TopTexts(zan, 0), std::vector<std::string>{"&File"});
  EXPECT_EQ(zan->items[0].flags & MF_POPUP, MF_POPUP);
  EXPECT_EQ(TopTexts(zan, 1, 1), (std::vector<std::string>{"&Open...", "&New...", "&Delete...", "&Repair...",
                                                            "O&ptions...", "E&xit", "&About..."}));
  std::vector<int> ids;
  // Starts at 1 to leave out the File popup itself; the seven ids then pair with the seven texts
  // above.
  for (int i = 1; i < zan->item_count; ++i) ids.push_back(zan->items[i].id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 275, 5, 6}));

  const MenuResource* zan2 = FindMenuResource("Zan2");
  ASSERT_NE(zan2, nullptr);
  EXPECT_EQ(TopTexts(zan2, 0),
            (std::vector<std::string>{"&File", "&Maintain", "&Journals", "P&ost", "&Display", "&Print", "&System"}));
  for (int i = 0; i < zan2->item_count; ++i) {
    EXPECT_EQ(zan2->items[i].flags & (MF_GRAYED | MF_CHECKED), 0u) << zan2->items[i].text;
  }
  EXPECT_EQ(FindMenuResource("ZAN3"), nullptr);
  // A number in pointer form is not the address of a text, so the lookup has to recognize it
  // before comparing names.
  EXPECT_EQ(FindMenuResource(MAKEINTRESOURCE(7)), nullptr);
}

TEST(KernelResources, ProgramIconIsA32By32PictureWithTransparentCorners) {
  const IconResource* icon = FindIconResource("zan");
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->width, 32);
  ASSERT_EQ(icon->height, 32);
  // Pixels are stored row by row with four bytes each, alpha last: for 16,16 the index is (16*32 +
  // 16)*4 + 3 = 2115. The size checks above must hold first, as the 32 is fixed here.
  auto alpha = [&](int x, int y) { return icon->rgba[(y * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(16, 16), 255);
  EXPECT_EQ(FindIconResource("NOICON"), nullptr);
  EXPECT_EQ(FindIconResource(MAKEINTRESOURCE(1)), nullptr);
}

TEST(KernelResources, RawResourcesAreFoundLoadedAndFreedByCount) {
  // Opened in binary so that no line end is translated before the byte comparison.
  std::ifstream in(std::string(ZAN_SOURCE_DIR) + "/resources/assets/favicon.svg", std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  ASSERT_FALSE(file.str().empty());

  HRSRC found = FindResource(0, "FAVICON.SVG", "asset");
  ASSERT_NE(found, 0);
  EXPECT_EQ(FindResource(0, "favicon.svg", RT_ASSET), found);
  EXPECT_EQ(SizeofResource(0, found), file.str().size());

  HGLOBAL first = LoadResource(0, found);
  HGLOBAL second = LoadResource(0, found);
  ASSERT_NE(first, 0);
  // Resource handles start at this value and the global memory tests expect block handles below
  // it, so the two kinds cannot be confused.
  EXPECT_GE(first, kFirstResourceHandle);
  const char* bytes = static_cast<const char*>(LockResource(first));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, SizeofResource(0, found)), file.str());  // byte for byte
  // A zero byte follows the data without being counted in its size, so a text resource can also be
  // read as a C string.
  EXPECT_EQ(bytes[SizeofResource(0, found)], '\0');
  std::size_t size = 0;
  // The same pointer comes back as from LockResource, so both ways read one copy of the data.
  EXPECT_EQ(ResourceBytes("ASSET", "Favicon.svg", &size), bytes);
  EXPECT_EQ(size, file.str().size());

  // FALSE means the free succeeded. After two loads it takes two frees before locking fails, and a
  // third free reports TRUE.
  EXPECT_EQ(FreeResource(first), FALSE);
  EXPECT_NE(LockResource(second), nullptr);  // one load still stands
  EXPECT_EQ(FreeResource(second), FALSE);
  EXPECT_EQ(LockResource(first), nullptr);
  EXPECT_EQ(FreeResource(first), TRUE);  // nothing left to free

  EXPECT_EQ(FindResource(0, "favicon.svg", RT_FORM), 0);  // the type counts
  EXPECT_EQ(FindResource(0, "nothing", RT_FORM), 0);
  EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(1), RT_FORM), 0);
  EXPECT_EQ(LoadResource(0, 0), 0);
  EXPECT_EQ(LockResource(0), nullptr);
  EXPECT_EQ(SizeofResource(0, 0), 0u);
}

TEST(KernelResources, LoadStringCopiesAtMostTheBuffer) {
  char buf[5];
  // Five bytes hold four characters and the terminator, and the count returned leaves the
  // terminator out.
  EXPECT_EQ(LoadString(0, 0, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "Zant");
  // A number without a string returns 0 and also empties the buffer, so the text of the call
  // before does not remain.
  EXPECT_EQ(LoadString(0, 65535, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

}  // namespace
