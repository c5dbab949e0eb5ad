// The super list box: its line store, messages, fetching from its owner, keys and mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/memory.h"
#include "tests/ui/superlb_owner.h"
#include "tests/ui/ui_fixture.h"
#include "ui/superlb.h"

namespace {

using ui_test::Commands;
using ui_test::ListOwner;

// The edits on either side of the list in tab order; DialogKeysLeaveTheList tells from them which
// way the focus went.
constexpr int kListId = 30;
constexpr int kBefore = 31;
constexpr int kAfter = 32;

// Fixture with a real dialog around the list, so that keys pass through the dialog manager and
// notifications reach the log. Line numbers passed to and returned by the list start at 1, while
// an owner's records start at 0, so line n is records()[n - 1].
class SuperList : public ui_test::DialogFixture {
 protected:
  // SetUp reads this when the object is fully built, so a derived fixture's override takes effect.
  virtual DWORD ListStyle() const { return 0; }
  void SetUp() override {
    DialogFixture::SetUp();
    Open({
        {"TOV_Edit", "", kBefore, 5, 5, 60, 12, WS_TABSTOP | WS_BORDER},
        {"SuperListBox", "", kListId, 5, 20, 150, 100, WS_TABSTOP | WS_VSCROLL | ListStyle()},
        {"TOV_Edit", "", kAfter, 5, 130, 60, 12, WS_TABSTOP | WS_BORDER},
    });
    list_ = Control(kListId);
  }
  void TearDown() override {
    // The budget outlives a single test, so it goes back to 0 here even when a test ends early
    // after changing it.
    SetGlobalMemoryBudget(0);
    DialogFixture::TearDown();
  }
  // Makes the list show exactly `lines` lines.
  void ShowLines(int lines) {
    RECT r;
    GetWindowRect(list_, &r);
    // MoveWindow places a child in its parent's client coordinates, while GetWindowRect gives
    // screen ones; without the conversion the list would shift.
    POINT p{r.left, r.top};
    ScreenToClient(dialog_, &p);
    RECT client;
    GetClientRect(list_, &client);
    // The frame is the part of the window's height outside the client area. With a line height of
    // 16 and a frame of 2, ten lines would need 10 * 16 + 2 = 162 pixels.
    const int frame = (r.bottom - r.top) - client.bottom;
    MoveWindow(list_, p.x, p.y, r.right - r.left, lines * zan::SuperListLineHeight(list_) + frame, TRUE);
    // A failed ASSERT leaves only this helper; the calling test would still run on.
    ASSERT_EQ(zan::SuperListLinesPerPage(list_), lines);
  }
  void Add(const std::string& text) { SendMessage(list_, zan::SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); }
  std::string Line(int n) {
    char buffer[256] = {};
    return SendMessage(list_, zan::SLB_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buffer)) < 0 ? "<none>" : buffer;
  }
  int Selected() { return static_cast<int>(SendMessage(list_, zan::SLB_GETCURSEL, 0, 0)); }
  // Fills the list as the dialog driver fills an on-demand list: 20 lines, then the total.
  void FillOnDemand(ListOwner& owner) {
    SendMessage(list_, zan::SLB_SETOWNER, owner.hwnd(), 0);
    SendMessage(list_, zan::SLB_SETKEYCOLUMNS, 0, ListOwner::kKeyWidth);
    // The owner needs at least 20 records, since the index is not checked.
    for (int i = 0; i < 20; ++i) Add(owner.records()[static_cast<size_t>(i)]);
    // Raises the count from the 20 lines held to the owner's total; the lines beyond 20 are
    // fetched when they are needed.
    SendMessage(list_, zan::SLB_SETTOTAL, 0, static_cast<LPARAM>(owner.records().size()));
  }

  HWND list_ = 0;
};

class OnDemandList : public SuperList {
 protected:
  DWORD ListStyle() const override { return zan::kSuperListOnDemand; }
};

TEST_F(SuperList, TwoHundredAndOneLinesUseTwoChunks) {
  // These 200 lines take only 1692 bytes with their terminators, so it is the limit of 200 lines
  // that fills the chunk, not its text area.
  for (int i = 1; i <= 200; ++i) Add("line " + std::to_string(i));
  EXPECT_EQ(zan::SuperListChunksInUse(list_), 1);
  Add("line 201");
  EXPECT_EQ(zan::SuperListChunksInUse(list_), 2);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETCOUNT, 0, 0), 201);
  EXPECT_EQ(Line(1), "line 1");
  EXPECT_EQ(Line(200), "line 200");
  EXPECT_EQ(Line(201), "line 201");
  EXPECT_EQ(Selected(), 1);  // the first line added became the selected one
}

TEST_F(SuperList, LongLinesFillAChunkBeforeTwoHundred) {
  const std::string text(200, 'x');
  // 24 lines take 4824 bytes and a 25th would make 5025, so the remaining lines go to a second
  // chunk well before the 200-line limit.
  for (int i = 0; i < 30; ++i) Add(text);  // 30 x 201 bytes pass the 5000-byte text area
  EXPECT_EQ(zan::SuperListChunksInUse(list_), 2);
  EXPECT_EQ(Line(30), text);
  const std::string too_long(300, 'y');
  Add(too_long);
  // The list cuts a line to 255 characters. SLB_GETTEXT is given no buffer size, so Line's 256
  // bytes suffice only because of this limit.
  EXPECT_EQ(Line(31), std::string(255, 'y'));
}

TEST_F(SuperList, DiscardedChunksAreAskedForAgain) {
  ListOwner owner(450);
  SendMessage(list_, zan::SLB_SETOWNER, owner.hwnd(), 0);
  SendMessage(list_, zan::SLB_SETKEYCOLUMNS, 0, ListOwner::kKeyWidth);
  for (const std::string& r : owner.records()) Add(r);
  ASSERT_EQ(zan::SuperListChunksInUse(list_), 3);
  GlobalCompact(0xFFFFFF);  // the chunks away from the lines shown are discardable
  // Discarding alone asks for nothing; requests start when a discarded line is needed.
  EXPECT_TRUE(owner.requests().empty());
  SetFocus(list_);
  Pump();
  Key(VK_END);
  EXPECT_EQ(Selected(), 450);
  EXPECT_FALSE(owner.requests().empty());
  EXPECT_EQ(Line(450), owner.records()[449]);
  EXPECT_EQ(Line(300), owner.records()[299]);
  Key(VK_HOME);  // the first chunk stayed: it held the selected line
  EXPECT_EQ(Line(1), owner.records()[0]);
}

TEST_F(OnDemandList, OnDemandListAsksForLinesAsTheUserPages) {
  ListOwner owner(1000);
  FillOnDemand(owner);
  ShowLines(10);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETCOUNT, 0, 0), 1000);
  EXPECT_TRUE(owner.requests().empty());  // 20 lines in: nothing asked yet
  SetFocus(list_);
  Pump();
  Key(VK_NEXT);  // line 11, lines 2..11 shown: all held
  EXPECT_EQ(Selected(), 11);
  EXPECT_TRUE(owner.requests().empty());
  Key(VK_NEXT);  // line 21: the first line beyond, asked after line 20
  EXPECT_EQ(Selected(), 21);
  ASSERT_EQ(owner.requests().size(), 1u);
  EXPECT_EQ(owner.requests()[0], (ui_test::Request{zan::SLN_NEEDNEXT, 21, 20}));
  Key(VK_NEXT);
  EXPECT_EQ(Selected(), 31);
  EXPECT_EQ(owner.requests().size(), 11u);
  EXPECT_EQ(owner.requests().back().wanted, 31);
  EXPECT_EQ(Line(31), owner.records()[30]);

  Key(VK_END);
  EXPECT_EQ(Selected(), 1000);
  EXPECT_EQ(Line(1000), owner.records()[999]);
  EXPECT_LE(zan::SuperListChunksInUse(list_), 12);
  Key(VK_HOME);  // line 1's chunk was given up on the way: asked for again
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Line(1), owner.records()[0]);
  EXPECT_EQ(Line(2), owner.records()[1]);
}

TEST_F(OnDemandList, KeySearchStopsPastTheKeyWanted) {
  ListOwner owner(1000);  // keys R000003, R000006, ...
  FillOnDemand(owner);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SELECTKEY, 0, reinterpret_cast<LPARAM>("R000090")), 30);
  const size_t asked = owner.requests().size();
  EXPECT_EQ(asked, 10u);  // lines 21..30
  EXPECT_EQ(SendMessage(list_, zan::SLB_SELECTKEY, 0, reinterpret_cast<LPARAM>("R000091")), -1);
  EXPECT_EQ(owner.requests().size(), asked + 1);  // line 31 shows the key is not there
  // A failed search leaves the selection where it was.
  EXPECT_EQ(Selected(), 30);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SEARCHEXACT, 0, reinterpret_cast<LPARAM>("R000099")), 33);
}

TEST_F(OnDemandList, OwnerWithFewerLinesEndsTheList) {
  ListOwner owner(25);
  FillOnDemand(owner);
  // Must follow FillOnDemand, which sets the total to the true 25.
  SendMessage(list_, zan::SLB_SETTOTAL, 0, 40);  // announced more than there are
  SetFocus(list_);
  Pump();
  Key(VK_END);
  // The count drops from the announced 40 to what the owner could supply, and End lands on the
  // last real line.
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETCOUNT, 0, 0), 25);
  EXPECT_EQ(Selected(), 25);
}

TEST_F(SuperList, PageKeysMoveByAPage) {
  for (int i = 1; i <= 30; ++i) Add("line " + std::to_string(i));
  ShowLines(10);
  SetFocus(list_);
  Pump();
  struct Move {
    int from;
    WORD key;
    int to;
  };
  // A page is ten lines and the target is clamped to 1..30: Page Up from 3 would give -7 and stops
  // at 1, Page Down from 25 would give 35 and stops at 30.
  const Move moves[] = {{3, VK_PRIOR, 1}, {15, VK_PRIOR, 5}, {3, VK_NEXT, 13}, {25, VK_NEXT, 30},
                        {1, VK_UP, 1},    {7, VK_DOWN, 8},   {30, VK_DOWN, 30}, {12, VK_HOME, 1},
                        {12, VK_END, 30}};
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.from << " key " << m.key);
    SendMessage(list_, zan::SLB_SETCURSEL, static_cast<WPARAM>(m.from), 0);
    // Drops the notifications of the previous move, so the count below belongs to this key alone.
    Clear();
    Key(m.key);
    EXPECT_EQ(Selected(), m.to);
    EXPECT_EQ(Logged({zan::SLN_SELCHANGE}).size(), m.from == m.to ? 0u : 1u);
    // Together with the next check: the selected line must lie within the ten lines shown, top to
    // top + 9.
    EXPECT_LE(zan::SuperListTopLine(list_), m.to);
    EXPECT_GT(zan::SuperListTopLine(list_) + 10, m.to);
  }
}

TEST_F(SuperList, KeyMatchPadsAShortId) {
  SendMessage(list_, zan::SLB_SETKEYCOLUMNS, 0, 6);
  for (const char* line : {"AB    Alpha Supply", "ABC   Beta Goods", "ABCDEFGamma"}) Add(line);
  const std::pair<const char*, int> cases[] = {{"AB", 1}, {"ABC", 2}, {"ABCDEF", 3}, {"A", -1}, {"ABCD", -1}};
  for (const auto& [id, line] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SendMessage(list_, zan::SLB_SELECTKEY, 0, reinterpret_cast<LPARAM>(id)), line);
    if (line > 0) {
      EXPECT_EQ(Selected(), line);
    }
  }
  char key[256] = {};
  SendMessage(list_, zan::SLB_SETCURSEL, 1, 0);
  // SLB_GETSELKEY returns the selected line's number, whereas SLB_GETKEY below returns the key's
  // length, 6. Both copy the key with its padding.
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETSELKEY, 0, reinterpret_cast<LPARAM>(key)), 1);
  EXPECT_STREQ(key, "AB    ");
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETKEY, 3, reinterpret_cast<LPARAM>(key)), 6);
  EXPECT_STREQ(key, "ABCDEF");
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETKEY, 4, reinterpret_cast<LPARAM>(key)), -1);
}

TEST_F(SuperList, MessagesAnswerAsDocumented) {
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETCURSEL, 0, 0), -1);
  char buffer[256] = {};
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer)), -1);
  for (const char* line : {"1000 Cash", "1100 Petty cash", "2000 Payables"}) Add(line);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETTEXTLEN, 2, 0), 15);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETTEXTLEN, 0, 0), -1);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), -1);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SETSTRING, 2, reinterpret_cast<LPARAM>("1100 Petty")), 2);
  EXPECT_EQ(Line(2), "1100 Petty");
  EXPECT_EQ(SendMessage(list_, zan::SLB_INSERTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("3000 Equity")), 4);
  // SLB_SEARCH ignores case and matches inside the line; SLB_SEARCHEXACT also matches inside the
  // line but heeds case, so "payab" fails and "Equity" succeeds.
  EXPECT_EQ(SendMessage(list_, zan::SLB_SEARCH, 1, reinterpret_cast<LPARAM>("payab")), 3);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SEARCHEXACT, 1, reinterpret_cast<LPARAM>("payab")), -1);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SEARCHEXACT, 1, reinterpret_cast<LPARAM>("Equity")), 4);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>("CASH")), 1);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SELECTSTRING, 2, reinterpret_cast<LPARAM>("CASH")), -1);
  EXPECT_EQ(SendMessage(list_, zan::SLB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "2000 Payables");
  // A list filled at once keeps its lines on delete: the line's text becomes empty.
  EXPECT_EQ(SendMessage(list_, zan::SLB_DELETESTRING, 2, 0), 4);
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETREQUEST, 0, 0), 0);
  EXPECT_TRUE(Logged({zan::SLN_SELCHANGE}).empty());  // messages select without notifying
  SendMessage(list_, zan::SLB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(zan::SuperListChunksInUse(list_), 0);
}

TEST_F(OnDemandList, OnDemandDeleteMovesTheLinesUp) {
  ListOwner owner(30);
  FillOnDemand(owner);
  SendMessage(list_, zan::SLB_SETCURSEL, 5, 0);
  EXPECT_EQ(SendMessage(list_, zan::SLB_DELETESTRING, 3, 0), 29);
  EXPECT_EQ(Line(3), owner.records()[3]);
  EXPECT_EQ(Selected(), 4);  // the selected line moved up with the others
}

TEST_F(OnDemandList, RequestBlockNamesTheLineAndItsKey) {
  ListOwner owner(100);
  FillOnDemand(owner);
  owner.check_request = [&](const zan::LineRequest& r) {
    EXPECT_EQ(r.wanted, 21u);
    EXPECT_EQ(r.key_line, 20u);
    EXPECT_EQ(std::string(r.key), owner.records()[19].substr(0, ListOwner::kKeyWidth));
    EXPECT_EQ(r.answer[0], 0);
  };
  EXPECT_EQ(Line(21), owner.records()[20]);
  EXPECT_EQ(owner.requests().size(), 1u);
  EXPECT_EQ(SendMessage(list_, zan::SLB_GETREQUEST, 0, 0), 0);  // freed after the request
}

TEST_F(SuperList, MouseSelectsScrollsAndDoubleClickNotifies) {
  for (int i = 1; i <= 40; ++i) Add("line " + std::to_string(i));
  const int h = zan::SuperListLineHeight(list_);
  RECT line3;
  ASSERT_TRUE(zan::SuperListLineRect(list_, 3, &line3));
  EXPECT_EQ(line3.top, 2 * h);
  EXPECT_FALSE(zan::SuperListLineRect(list_, 40, &line3));  // not in view
  // The line highlighted from the start reports a click as any other line does.
  ASSERT_EQ(Selected(), 1);
  // Unlike an arrow key that cannot move, a click on the line already selected still notifies.
  Click(list_, 10, 2, 500);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Logged({zan::SLN_SELCHANGE}), (Commands{{kListId, zan::SLN_SELCHANGE}}));
  Clear();
  // Two pixels below the top of the third line.
  Click(list_, 10, 2 * h + 2, 1000);
  EXPECT_EQ(GetFocus(), list_);
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(Logged({zan::SLN_SELCHANGE}), (Commands{{kListId, zan::SLN_SELCHANGE}}));
  Clear();
  // The times decide what counts as a double click: 3000 is far from the click at 1000, and 3100
  // follows it by 100 ms on the same line. The second click reports SLN_SELCHANGE again before
  // SLN_DBLCLK.
  Click(list_, 10, 4 * h + 2, 3000);
  Click(list_, 10, 4 * h + 2, 3100);
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(Logged({zan::SLN_SELCHANGE, zan::SLN_DBLCLK}),
            (Commands{{kListId, zan::SLN_SELCHANGE}, {kListId, zan::SLN_SELCHANGE}, {kListId, zan::SLN_DBLCLK}}));

  RECT r;
  GetWindowRect(list_, &r);
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::Wheel;
  // Input events take screen coordinates, hence the window's own corner plus ten.
  wheel.x = r.left + 10;
  wheel.y = r.top + 10;
  wheel.wheel_delta = -120;
  PostInputEvent(wheel);
  Pump();
  EXPECT_EQ(zan::SuperListTopLine(list_), 4);
  EXPECT_EQ(Selected(), 5);  // the wheel scrolls, the selection stays
  SendMessage(list_, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(zan::SuperListTopLine(list_), 4 + zan::SuperListLinesPerPage(list_));
  SendMessage(list_, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(zan::SuperListTopLine(list_), 1);
  SendMessage(list_, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(20, 0));
  EXPECT_EQ(zan::SuperListTopLine(list_), 21);
  EXPECT_EQ(GetScrollPos(list_, SB_VERT), 20);
}

TEST_F(SuperList, DialogKeysLeaveTheList) {
  Add("one");
  struct Step {
    WORD key;
    char character;
    bool shift;
    int focus;
  };
  // Enter moves the focus as Tab does, and Shift reverses both.
  const Step steps[] = {{VK_RETURN, '\r', false, kAfter}, {VK_RETURN, '\r', true, kBefore},
                        {VK_TAB, '\t', false, kAfter}, {VK_TAB, '\t', true, kBefore}};
  for (const Step& s : steps) {
    SetFocus(list_);
    Pump();
    Clear();
    Key(s.key, s.character, s.shift);
    EXPECT_EQ(GetFocus(), Control(s.focus));
    // Enter also chooses the highlighted line, so that its owner can show its record.
    const Commands chosen = s.key == VK_RETURN ? Commands{{kListId, zan::SLN_OK}} : Commands{};
    EXPECT_EQ(Logged({zan::SLN_OK}), chosen);
  }
  SetFocus(list_);
  Pump();
  Clear();
  Key(VK_ESCAPE, '\x1b');
  Key(VK_F1);
  // Compares the whole log, so any further notification would fail too. Escape arrives as the
  // dialog's IDCANCEL, F1 as the list's own help notification.
  EXPECT_EQ(log_, (Commands{{IDCANCEL, 0}, {kListId, zan::SLN_HELP}}));
}

TEST_F(SuperList, ListWithoutAParentIsAProgramBug) {
  const HWND orphan = CreateWindow("SuperListBox", "", WS_POPUP, 0, 0, 100, 100, 0, 0, GetProgramInstance(), nullptr);
  EXPECT_EQ(orphan, 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Program Bug.  Super List Box must have a parent.");
}

TEST_F(SuperList, NoMemoryForAChunkShowsTheMessage) {
  Add("held");
  SetGlobalMemoryBudget(1);
  // "held" and 199 of these fill the first chunk's 200 lines; the last one needs a second chunk,
  // which the budget of 1 refuses.
  for (int i = 0; i < 200; ++i) Add("more");
  EXPECT_FALSE(Shown().empty());
  EXPECT_EQ(Shown()[0], "Not enough memory to use List Box.  Please close another Application and try again.");
  SetGlobalMemoryBudget(0);
  // The failed allocation must leave the lines already held intact.
  EXPECT_EQ(Line(1), "held");
}

}  // namespace
