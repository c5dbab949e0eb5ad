// The resource compiler's table of style and menu option names against the values the
// program's headers define: a style added to a header must reach the compiler too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/win/controls_def.h"
#include "platform/win/menu.h"
#include "platform/win/messages_def.h"
#include "tools/rescomp/style_names.h"

namespace {

// Checks the resource compiler's tables from two sides. A hand-written list is looked up name by
// name and compared with the constants this file is compiled with, and the text of the headers is
// read line by line, so that a style absent from both lists still makes a test fail. The lookups
// tell a hit by their return value and hand the number back through a pointer, so the value tests
// check both. Reading the headers proves only that a name is known; its value is compared only if
// the name also stands in the hand-written list.
struct Expected {
  const char* name;
  DWORD value;
};

// The value beside each name is the header's own constant, so no number is typed here that could
// go stale. A style added to the compiler's table needs a line here as well, because the sizes of
// the two lists are compared.
const Expected kHeaderStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
    {"WS_POPUPWINDOW", WS_POPUPWINDOW},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_LEFTTEXT", BS_LEFTTEXT},
    {"ES_LEFT", ES_LEFT},
    {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT},
    {"ES_MULTILINE", ES_MULTILINE},
    {"ES_UPPERCASE", ES_UPPERCASE},
    {"ES_LOWERCASE", ES_LOWERCASE},
    {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_NOHIDESEL", ES_NOHIDESEL},
    {"ES_READONLY", ES_READONLY},
    {"ES_WANTRETURN", ES_WANTRETURN},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT},
    {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME},
    {"SS_GRAYFRAME", SS_GRAYFRAME},
    {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"LBS_NOTIFY", LBS_NOTIFY},
    {"LBS_SORT", LBS_SORT},
    {"LBS_NOREDRAW", LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    {"LBS_USETABSTOPS", LBS_USETABSTOPS},
    {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
    {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
    {"LBS_STANDARD", LBS_STANDARD},
    {"CBS_SIMPLE", CBS_SIMPLE},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_SORT", CBS_SORT},
    {"SBS_HORZ", SBS_HORZ},
    {"SBS_VERT", SBS_VERT},
    {"DS_ABSALIGN", DS_ABSALIGN},
    {"DS_SYSMODAL", DS_SYSMODAL},
    {"DS_LOCALEDIT", DS_LOCALEDIT},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_NOIDLEMSG", DS_NOIDLEMSG},
    {"DS_CENTER", DS_CENTER},
};

TEST(KernelStyleNames, ValuesMatchTheHeaders) {
  for (const auto& e : kHeaderStyles) {
    // A marker, not zero: if the lookup wrote nothing, a style whose value is 0 would otherwise
    // still compare equal.
    uint32_t value = 0xDEADBEEF;
    EXPECT_TRUE(rescomp::find_style_name(e.name, &value)) << e.name;
    EXPECT_EQ(value, e.value) << e.name;
  }
  // The loop cannot notice entries that exist only in the compiler's table; the sizes can.
  EXPECT_EQ(std::size(rescomp::kStyleNames), std::size(kHeaderStyles));
}

// Every style constant of the headers is in the table, so that a new one cannot be
// forgotten (masks are not styles).
TEST(KernelStyleNames, EveryHeaderStyleIsKnown) {
  // Matched at the start of the name only, so LBS_SORT is found through "LBS_" and not through the
  // "BS_" inside it.
  const std::string kPrefixes[] = {"WS_", "DS_", "BS_", "ES_", "SS_", "LBS_", "CBS_", "SBS_"};
  const std::string kDeclaration = "constexpr DWORD ";
  int seen = 0;
  for (const char* header : {"/platform/win/messages_def.h", "/platform/win/controls_def.h"}) {
    // The headers are read from the source tree while the test runs, so the tree must be there at
    // run time too.
    std::ifstream in(std::string(ZAN_SOURCE_DIR) + header);
    ASSERT_TRUE(in) << header;
    std::string line;
    while (std::getline(in, line)) {
      // Only a declaration that starts in the first column with exactly this text is looked at.
      if (line.rfind(kDeclaration, 0) != 0) continue;
      // The name runs from the end of the 16-character prefix to the next space: in "constexpr
      // DWORD WS_POPUP = ..." that space is at 24, which gives 24 - 16 = 8 characters.
      std::string name = line.substr(kDeclaration.size(), line.find(' ', kDeclaration.size()) - kDeclaration.size());
      bool style = false;
      for (const auto& p : kPrefixes) style = style || name.rfind(p, 0) == 0;
      // The length is tested first because size() - 4 is unsigned and would wrap round for a
      // shorter name.
      if (!style || (name.size() > 4 && name.compare(name.size() - 4, 4, "MASK") == 0)) continue;
      uint32_t value = 0;
      EXPECT_TRUE(rescomp::find_style_name(name, &value)) << name << " is missing from tools/rescomp/style_names.h";
      ++seen;
    }
  }
  // Without a lower limit the test would pass after matching nothing, for instance if the headers
  // changed how they write declarations. The count covers both headers together.
  EXPECT_GT(seen, 50);
}

// The resource word need not resemble the flag: INACTIVE must give MF_DISABLED.
TEST(KernelStyleNames, MenuOptionsMatchMenuFlags) {
  const Expected options[] = {{"GRAYED", MF_GRAYED},
                              {"INACTIVE", MF_DISABLED},
                              {"CHECKED", MF_CHECKED},
                              {"MENUBARBREAK", MF_MENUBARBREAK},
                              {"MENUBREAK", MF_MENUBREAK}};
  for (const auto& o : options) {
    uint32_t value = 0;
    EXPECT_TRUE(rescomp::find_menu_option(o.name, &value)) << o.name;
    EXPECT_EQ(value, o.value) << o.name;
  }
  // These two are plain constants of the compiler, so they are compared directly without a lookup.
  EXPECT_EQ(rescomp::kMenuPopup, MF_POPUP);
  EXPECT_EQ(rescomp::kMenuSeparator, MF_SEPARATOR);
}

}  // namespace
