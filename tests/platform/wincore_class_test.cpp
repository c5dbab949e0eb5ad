// Window classes and window data: what derived classes rely on.
#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

class WincoreClass : public WincoreTest {};

// Answers WM_USER with 1000 plus wParam, so a result shows which procedure handled the message: 5
// gives 1005 here, while 7 can only come from derived_proc with wParam 0.
LRESULT base_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER) return 1000 + wParam;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Must be set before a window with derived_proc is created, since the messages sent during
// creation already go through it to the base.
WNDPROC g_base = nullptr;
LRESULT derived_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER && wParam == 0) return 7;
  return CallWindowProc(g_base, hwnd, msg, wParam, lParam);
}

TEST_F(WincoreClass, NamesIgnoreCaseAndADerivedClassCopiesItsBase) {
  WNDCLASS base;
  base.lpfnWndProc = base_proc;
  base.cbWndExtra = 4;
  base.cbClsExtra = 2;
  base.hCursor = LoadCursor(0, IDC_ARROW);
  base.lpszClassName = "Base_Edit";
  ASSERT_NE(RegisterClass(&base), 0);
  EXPECT_EQ(RegisterClass(&base), 0);  // once per process
  WNDCLASS copy;
  ASSERT_TRUE(GetClassInfo(0, "BASE_EDIT", &copy));
  EXPECT_EQ(copy.lpfnWndProc, base_proc);
  EXPECT_EQ(copy.cbWndExtra, 4);
  EXPECT_EQ(copy.hCursor, LoadCursor(0, IDC_ARROW));
  g_base = copy.lpfnWndProc;
  copy.lpfnWndProc = derived_proc;
  // The base asked for 4 bytes, so the total becomes 6 and the derived class's word lies at offset
  // 4. Writing at a lower offset would overwrite the base's data.
  copy.cbWndExtra += 2;  // its own word after the base's bytes
  copy.lpszClassName = "Derived_Edit";
  ASSERT_NE(RegisterClass(&copy), 0);
  HWND w = CreateWindow("derived_edit", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 7);
  EXPECT_EQ(SendMessage(w, WM_USER, 5, 0), 1005);
  SetWindowWord(w, 4, 0xBEEF);
  EXPECT_EQ(GetWindowWord(w, 4), 0xBEEF);
  // The last valid word starts at offset 4 and ends with byte 5, so offset 6 is outside the 6
  // extra bytes and reads as 0.
  EXPECT_EQ(GetWindowWord(w, 6), 0);  // past the extra bytes: nothing
  EXPECT_EQ(GetClassWord(w, GCW_CBWNDEXTRA), 6);
  EXPECT_EQ(GetClassLongPtr(w, GCL_WNDPROC), reinterpret_cast<LONG_PTR>(derived_proc));
  char name[32];
  // The name comes back as it was registered, 12 characters with its capitals, although the window
  // was created with "derived_edit".
  EXPECT_EQ(GetClassName(w, name, sizeof name), 12);
  EXPECT_STREQ(name, "Derived_Edit");
  EXPECT_FALSE(UnregisterClass("Derived_Edit", 0));  // a window still uses it
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("Derived_Edit", 0));
  EXPECT_TRUE(UnregisterClass("Base_Edit", 0));
  // The name is unknown again once its class is unregistered, so creation fails instead of finding
  // the old entry.
  EXPECT_EQ(CreateWindow("Derived_Edit", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
}

TEST_F(WincoreClass, SystemClassesAreThereBeforeAnyRegistration) {
  WNDCLASS wc;
  // The mixed spelling also checks that built-in classes are found without regard to case.
  for (const char* name : {"BUTTON", "edit", "Static", "LISTBOX", "COMBOBOX", "SCROLLBAR", "#32770"})
    EXPECT_TRUE(GetClassInfo(0, name, &wc)) << name;
}

TEST_F(WincoreClass, ChildWithoutParentAndUnknownClassFail) {
  // A WS_CHILD window needs a parent, and the parent passed here is 0.
  EXPECT_EQ(CreateWindow("Recorder", "", WS_CHILD, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
}

LRESULT refuses_create(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Logged before the refusal, so the log keeps WM_CREATE itself as well as the messages that
  // follow from it.
  Log().push_back(Logged{hwnd, msg, wParam, lParam});
  if (msg == WM_CREATE) return -1;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WincoreClass, CreateAnsweringMinusOneDestroysTheWindow) {
  WNDCLASS wc;
  wc.lpfnWndProc = refuses_create;
  wc.lpszClassName = "RefusesCreate";
  RegisterClass(&wc);
  EXPECT_EQ(CreateWindow("RefusesCreate", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
  std::vector<UINT> seen;
  // Creation sends other messages too. Only these three are kept, since the test is about their
  // order: the refused window still gets its full teardown.
  for (const Logged& l : Log())
    if (l.message == WM_CREATE || l.message == WM_DESTROY || l.message == WM_NCDESTROY) seen.push_back(l.message);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

class WincoreMenuKeys : public WincoreTest {};

TEST_F(WincoreMenuKeys, AltF10AndAltLetterAskTheTopLevelWindowForItsMenu) {
  HWND main = MakeTopLevel("main");
  HWND child = MakeChild(main, "child", 1);
  struct Case {
    const char* what;
    std::function<void()> keys;
    LPARAM expected;
  };
  // `expected` is the lParam of SC_KEYMENU. A menu letter or a space arrives as its character, Alt
  // alone as 0, and F10 with its key code in the high byte: 0x79 shifted by 8 gives 0x7900.
  const std::vector<Case> cases = {
      {"Alt alone", [] { Key(VK_MENU, 0); }, 0},
      {"F10", [] { Key(VK_F10, 0); }, VK_F10 << 8},
      {"Alt+F", [] { Key('F', 'f', false, true); }, 'f'},
      {"Alt+Space", [] { Key(VK_SPACE, ' ', false, true); }, ' '},
  };
  for (const Case& c : cases) {
    // Every round starts with the focus on the child, so the keys go to a window other than the
    // one that must get the command. The log is cleared after Pump, which keeps the focus messages
    // out of it.
    SetFocus(child);
    Pump();
    Log().clear();
    c.keys();
    Key(VK_ESCAPE, 0x1B);  // closes the system menu that Alt+Space opens
    Pump();
    std::vector<LPARAM> keymenu;
    for (const Logged& l : Log())
      if (l.message == WM_SYSCOMMAND && l.wParam == SC_KEYMENU) {
        EXPECT_EQ(l.hwnd, main) << c.what;
        keymenu.push_back(l.lParam);
      }
    // Comparing the whole list also demands exactly one request per case; a second one from the
    // key's release would fail.
    EXPECT_EQ(keymenu, (std::vector<LPARAM>{c.expected})) << c.what;
  }
}

}  // namespace
