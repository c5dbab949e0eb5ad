// Message order of creation, destruction, sent and posted messages.
#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

class WincoreMessages : public WincoreTest {};

std::vector<UINT> messages_among(const std::vector<UINT>& wanted) {
  std::vector<UINT> out;
  for (const Logged& l : Log())
    for (UINT w : wanted)
      if (l.message == w) out.push_back(l.message);
  return out;
}

TEST_F(WincoreMessages, CreateSendsNcCreateCreateSizeMoveAndKeepsTheTitle) {
  HWND top = MakeTopLevel("top", WS_OVERLAPPED | WS_CAPTION);
  EXPECT_EQ(messages_among({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  char title[16];
  EXPECT_EQ(GetWindowText(top, title, sizeof title), 3);
  EXPECT_STREQ(title, "top");
}

TEST_F(WincoreMessages, DestroyGoesParentsFirstThenFreesChildrenFirst) {
  HWND top = MakeTopLevel("top", WS_OVERLAPPED | WS_CAPTION);
  HWND child = MakeChild(top, "child", 3, WS_CHILD);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  EXPECT_EQ(LogLines({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::string>{"top:WM_DESTROY", "child:WM_DESTROY", "child:WM_NCDESTROY",
                                      "top:WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
}

}  // namespace
