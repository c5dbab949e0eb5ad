// Message order of creation, destruction, sent and posted messages.
#include "tests/platform/wincore_fixture.h"

using namespace wincore_test;

namespace {

class WincoreMessages : public WincoreTest {};

// Returns the ids in log order across all windows, without names. An id listed twice in `wanted`
// would come out twice per match.
std::vector<UINT> messages_among(const std::vector<UINT>& wanted) {
  std::vector<UINT> out;
  for (const Logged& l : Log())
    for (UINT w : wanted)
      if (l.message == w) out.push_back(l.message);
  return out;
}

TEST_F(WincoreMessages, CreateSendsNcCreateCreateSizeMoveAndKeepsTheTitle) {
  // Created without WS_VISIBLE, so that showing and painting stay out of the test.
  HWND top = MakeTopLevel("top", WS_OVERLAPPED | WS_CAPTION);
  EXPECT_EQ(messages_among({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  char title[16];
  // The length returned leaves out the terminator.
  EXPECT_EQ(GetWindowText(top, title, sizeof title), 3);
  EXPECT_STREQ(title, "top");
}

// WM_DESTROY reaches the parent while its children still exist, and WM_NCDESTROY reaches it once
// they are gone. A parent that needs its children for clean-up must therefore use them in
// WM_DESTROY.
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

namespace {

TEST_F(WincoreMessages, SentRunsAtOncePostedInOrderAfterwards) {
  HWND a = MakeTopLevel("a", WS_OVERLAPPED);
  HWND b = MakeTopLevel("b", WS_OVERLAPPED);
  Log().clear();
  ASSERT_TRUE(PostMessage(a, WM_USER, 1, 0));
  ASSERT_TRUE(PostMessage(b, WM_USER + 1, 2, 0));
  // Goes straight to the window procedure and so overtakes the two messages already waiting.
  SendMessage(b, WM_USER + 2, 3, 0);
  EXPECT_EQ(LogLines({WM_USER, WM_USER + 1, WM_USER + 2}), (std::vector<std::string>{"b:WM_USER+2"}));
  Pump();
  EXPECT_EQ(LogLines({WM_USER, WM_USER + 1, WM_USER + 2}),
            (std::vector<std::string>{"b:WM_USER+2", "a:WM_USER", "b:WM_USER+1"}));
}

TEST_F(WincoreMessages, PeekFiltersByWindowAndRangeAndLeavesTheRest) {
  HWND a = MakeTopLevel("a", WS_OVERLAPPED);
  HWND b = MakeTopLevel("b", WS_OVERLAPPED);
  PostMessage(a, WM_USER, 0, 0);
  PostMessage(b, WM_USER + 1, 0, 0);
  MSG msg;
  // Filters by window: b's message is taken although a's was posted first. The range 0, 0 sets no
  // limit on the message number.
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  // a's WM_USER is still queued, but lies just below this range.
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER + 1, WM_USER + 5, PM_REMOVE));
  // PM_NOREMOVE leaves the message in place, which is why the next call finds it again.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
}

TEST_F(WincoreMessages, QuitEndsGetMessageAfterPostedMessagesWithItsCode) {
  HWND a = MakeTopLevel("a", WS_OVERLAPPED);
  Pump();
  // The quit is posted first and still comes out last, because it is held back until no posted
  // message is left. GetMessage then returns 0, and msg carries the exit code in wParam.
  PostQuitMessage(7);
  PostMessage(a, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7);
}

TEST_F(WincoreMessages, MessagesToADestroyedWindowAreDropped) {
  HWND a = MakeTopLevel("a", WS_OVERLAPPED);
  // Queued while the window is alive. Destroying the window must also take this message out of the
  // queue, which the final PeekMessage checks without a window filter.
  PostMessage(a, WM_USER, 0, 0);
  DestroyWindow(a);
  EXPECT_EQ(SendMessage(a, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(WincoreMessages, IdleHookRunsWhenTheQueueIsEmptyBeforeWaiting) {
  HWND a = MakeTopLevel("a", WS_OVERLAPPED);
  Pump();
  int calls = 0;
  // GetMessage calls the hook when it finds nothing, then looks at the queue again. Call 1 posts
  // the message that the first GetMessage returns, and call 2 posts the quit that ends the second;
  // without them GetMessage would go on waiting. The lambda holds `calls` and `a` by reference, so
  // it mustn't run after this test; TearDown removes it.
  SetIdleHook([&] {
    ++calls;
    if (calls == 1) PostMessage(a, WM_USER, 0, 0);
    if (calls == 2) PostQuitMessage(0);
  });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(calls, 2);
}

TEST_F(WincoreMessages, CloseBoxAndSysCloseDestroyTheWindow) {
  HWND top = MakeTopLevel("top");
  Pump();
  Log().clear();
  // The whole chain from SC_CLOSE through WM_CLOSE to WM_DESTROY runs inside this one SendMessage,
  // so no Pump is needed before the checks.
  SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(LogLines({WM_CLOSE, WM_DESTROY}), (std::vector<std::string>{"top:WM_CLOSE", "top:WM_DESTROY"}));
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(WincoreMessages, EndSessionAsksEveryTopLevelWindowThenTellsTheOutcome) {
  HWND a = MakeTopLevel("a");
  HWND b = MakeTopLevel("b");
  (void)a;
  (void)b;
  Pump();
  Log().clear();
  InputEvent end;
  end.kind = InputEvent::Kind::EndSession;
  PostInputEvent(end);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  DispatchMessage(&msg);
  auto lines = LogLines({WM_QUERYENDSESSION, WM_ENDSESSION});
  ASSERT_EQ(lines.size(), 4u);
  // Both window names are one letter long, so substr(1) strips them and the check doesn't depend
  // on which window is asked first. With two windows, the two rounds begin at indexes 0 and 2.
  EXPECT_EQ(lines[0].substr(1), ":WM_QUERYENDSESSION");
  EXPECT_EQ(lines[2].substr(1), ":WM_ENDSESSION");
  EXPECT_TRUE(Log().back().wParam);  // DefWindowProc lets the session end
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));  // and the program quits
}

}  // namespace

namespace {

LRESULT refuses_end(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Logged{hwnd, msg, wParam, lParam});
  // FALSE is the refusal. The message is logged first, so the query still shows up in the log.
  if (msg == WM_QUERYENDSESSION) return FALSE;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WincoreMessages, ARefusedEndOfSessionEndsNothing) {
  WNDCLASS wc;
  wc.lpfnWndProc = refuses_end;
  wc.lpszClassName = "RefusesEnd";
  RegisterClass(&wc);
  HWND w = CreateWindow("RefusesEnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
  Pump();
  // Drops the creation and paint messages, since the next check counts every entry in the log.
  Log().clear();
  RequestEndSession();
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].message, WM_QUERYENDSESSION);
  EXPECT_EQ(Log()[1].message, WM_ENDSESSION);
  // FALSE tells the window that the session goes on after all.
  EXPECT_EQ(Log()[1].wParam, FALSE);
  EXPECT_TRUE(IsWindow(w));
  // Gives GetMessage something to return; on an empty queue it would wait.
  PostMessage(w, WM_USER, 0, 0);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, 0, 0, 0));  // no quit was posted
  EXPECT_EQ(msg.message, WM_USER);
}

}  // namespace
