// The progress box and the file name box, used as a user meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/memory_table.h"
#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "tests/support/robot_steps.h"
#include "tests/ui/ui_fixture.h"
#include "ui/getfnbox.h"
#include "ui/progress.h"

namespace {

using ui_test::ActiveItem;
using ui_test::ActiveItemText;
using ui_test::ListLines;
using ui_test::PressKey;
using ui_test::TypeText;

// Opens a small dialog with one edit field to act as the owner of the boxes under test. Items of a
// box are read by their id, straight from the window, so the tests check what the user would see.
class Boxes : public ui_test::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Open({{"EDIT", "", 10, 5, 5, 60, 12, WS_TABSTOP | WS_BORDER}});
  }
  static std::string ItemText(HWND box, int id) {
    char buffer[256] = {};
    GetDlgItemText(box, id, buffer, sizeof buffer);
    return buffer;
  }
  static std::string Caption(HWND box) {
    char buffer[256] = {};
    GetWindowText(box, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(Boxes, PrintProgressCountsPagesUntilCancelled) {
  zan::SetMessageCaption("Zantrel");
  // Baseline for the table count: the open box must add one entry, and closing it must bring the
  // count back to this number.
  const int entries = zan::MemoryTableEntriesInUse();
  const HWND box = zan::OpenProgressBox(dialog_, "Aged Receivables", 0, zan::CancelAllowed::kYes,
                                        zan::ProgressKind::kPrint);
  ASSERT_NE(box, 0);
  // The owner is disabled while the box is open, which keeps the user out of it although no modal
  // loop runs; closing the box must enable it again.
  EXPECT_FALSE(IsWindowEnabled(dialog_));
  EXPECT_EQ(Caption(box), "Print Job: Zantrel");
  EXPECT_EQ(ItemText(box, 5), "Printing Aged Receivables");
  // A print box starts on page 1 as soon as it opens, so after n advances it shows page n + 1.
  EXPECT_EQ(ItemText(box, 6), "  Page  1");
  EXPECT_EQ(GetFocus(), GetDlgItem(box, IDCANCEL));
  EXPECT_TRUE(zan::AdvanceProgressBox(box));
  EXPECT_EQ(ItemText(box, 6), "  Page  2");
  PressKey(VK_SPACE, ' ');  // the user presses Cancel while page 3 prints
  // The space bar is still waiting in the queue at this point. The same call moves the count to
  // page 3 and handles the waiting key, so the cancel shows in its own return value and not one
  // step later.
  EXPECT_FALSE(zan::AdvanceProgressBox(box));
  EXPECT_EQ(ItemText(box, 6), "  Page  3");
  EXPECT_FALSE(zan::AdvanceProgressBox(box));  // it stays cancelled
  EXPECT_EQ(zan::MemoryTableEntriesInUse(), entries + 1);  // its data, keyed by the box
  zan::CloseProgressBox(box);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_TRUE(IsWindowEnabled(dialog_));
  EXPECT_EQ(zan::MemoryTableEntriesInUse(), entries);
}

TEST_F(Boxes, ProgressBarGrowsWithTheCount) {
  const HWND box = zan::OpenProgressBox(dialog_, "Posting", 4, zan::CancelAllowed::kNo,
                                        zan::ProgressKind::kProgress);
  ASSERT_NE(box, 0);
  EXPECT_EQ(Caption(box), "Posting");
  EXPECT_EQ(ItemText(box, 5), "");
  // With a total given, item 6 holds a fixed message text, where the print box has its page
  // number.
  EXPECT_EQ(ItemText(box, 6), zan::LoadText(zan::Msg(20800)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDCANCEL)));
  RECT frame;
  GetWindowRect(GetDlgItem(box, 7), &frame);
  // Item 7 is the frame and item 8 the bar inside it. The frame's width less 2 is the room a full
  // bar takes.
  const int inner = frame.right - frame.left - 2;
  // Five steps on a total of 4 go one past the end. With an inner width of 100 the bar must
  // measure 25, 50, 75, 100 and again 100. The product is taken before the division, so the
  // rounding matches only if the box does the same.
  for (int step = 1; step <= 5; ++step) {
    EXPECT_TRUE(zan::AdvanceProgressBox(box));
    RECT bar;
    GetWindowRect(GetDlgItem(box, 8), &bar);
    EXPECT_EQ(bar.right - bar.left, inner * std::min(step, 4) / 4) << step;  // never past the end
  }
  PressKey(VK_ESCAPE, '\x1b');  // no Cancel offered: Escape changes nothing
  EXPECT_TRUE(zan::AdvanceProgressBox(box));
  zan::CloseProgressBox(box);
}

// A peer that fills the queue again as fast as a step empties it (each message bringing
// the next, as a client asking again the moment it is answered busy) slows a step but
// cannot hold it: every step returns, and the stream goes on a part per step.
TEST_F(Boxes, AStepReturnsWhileMessagesKeepComing) {
  // Static because a lambda without captures, as a window procedure must be, cannot reach an
  // ordinary local. It is set to 0 again below since a static keeps its value when the test is
  // repeated in one process.
  static int handled = 0;
  constexpr int kStreamEnd = 100000;  // so that even an unbounded step would return
  handled = 0;
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg != WM_USER) return DefWindowProc(hwnd, msg, wParam, lParam);
    // The next message is posted before this one returns, so the queue is not empty again until
    // the limit is reached.
    if (++handled < kStreamEnd) PostMessage(hwnd, WM_USER, 0, 0);
    return 0;
  };
  wc.hInstance = GetProgramInstance();
  wc.lpszClassName = "ZanTestStream";
  WNDCLASS existing;
  // The class stays registered after the test, so a repeated run in the same process finds it and
  // must not register it twice.
  if (!GetClassInfo(wc.hInstance, wc.lpszClassName, &existing)) {
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  const HWND stream = CreateWindow("ZanTestStream", "", WS_POPUP, 0, 0, 1, 1, 0, 0, GetProgramInstance(), nullptr);
  ASSERT_NE(stream, 0);
  const HWND box = zan::OpenProgressBox(dialog_, "Posting", 4, zan::CancelAllowed::kYes,
                                        zan::ProgressKind::kProgress);
  ASSERT_NE(box, 0);
  // One message starts the chain; from here on it feeds itself.
  PostMessage(stream, WM_USER, 0, 0);
  EXPECT_TRUE(zan::AdvanceProgressBox(box));
  const int first = handled;
  EXPECT_GT(first, 0);
  // A step that drained the queue would come back with 100000 handled. The limits of 1000 for one
  // step and 2000 for both leave room for the size of a part and still catch that.
  EXPECT_LT(first, 1000);
  EXPECT_TRUE(zan::AdvanceProgressBox(box));
  // The second step must take messages as well: a box that stopped handling them would pass the
  // upper limits.
  EXPECT_GT(handled, first);
  EXPECT_LT(handled, 2000);
  zan::CloseProgressBox(box);
  DestroyWindow(stream);
}

TEST_F(Boxes, ProgressWithoutATotalShowsNoScale) {
  // A total of 0 means no known end here: the scale text is empty and the frame hidden, while
  // Cancel stays on offer.
  const HWND box = zan::OpenProgressBox(dialog_, "Importing", 0, zan::CancelAllowed::kYes,
                                        zan::ProgressKind::kProgress);
  ASSERT_NE(box, 0);
  EXPECT_EQ(ItemText(box, 6), "");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, 7)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDCANCEL)));
  zan::CloseProgressBox(box);
}

// Adds a real directory tree, mapped as drive C, to the owner dialog, so that the file name box
// lists true files.
class FileNameBox : public Boxes {
 protected:
  void SetUp() override {
    Boxes::SetUp();
    // mkdtemp writes the final name over the X's, so the template must be a writable array.
    char tmpl[] = "/tmp/ui_fnboxXXXXXX";
    root_ = mkdtemp(tmpl);
    std::filesystem::create_directory(root_ + "/SUB");
    for (const char* name : {"REPORT.CSV", "NOTES.TXT", "SUB/INNER.CSV"}) std::ofstream(root_ + "/" + name) << "x";
    zan::dos::ResetDrives();
    ASSERT_EQ(zan::dos::MapDrive('C', root_), zan::dos::DosError::kOk);
  }
  void TearDown() override {
    // The mapping goes before the directory it points to is deleted.
    zan::dos::ResetDrives();
    std::filesystem::remove_all(root_);
    Boxes::TearDown();
  }
  std::string root_;
};

TEST_F(FileNameBox, ChecksTheNameMovesIntoDirectoriesAndAnswersTheChoice) {
  std::vector<std::string> first_listing, sub_listing;
  std::string path_in_sub;
  // GetFileName blocks until its box closes, so the robot must stand ready before the call. The
  // listings are copied out because the list is gone by the time they are compared.
  ui_test::RobotSteps robot({
      [&] {
        first_listing = ListLines(ActiveItem(zan::kFileNameListItem));
        EXPECT_EQ(ActiveItemText(zan::kFileNamePromptItem), "Export to:");
        EXPECT_EQ(ActiveItemText(zan::kFileNameEditItem), "CHART.CSV");
        EXPECT_EQ(ActiveItemText(zan::kFileNamePathItem), "C:\\");
        // The '*' must be refused with the first of the two messages checked at the end. The box
        // stays open, and the next step finds the focus back in the edit field.
        TypeText("A*B");
        PressKey(VK_RETURN, '\r');
      },
      [&] {
        EXPECT_EQ(GetFocus(), ActiveItem(zan::kFileNameEditItem));
        // Twelve characters stand before the dot, where a DOS name allows eight, so this gives the
        // second message.
        TypeText("VERYLONGNAME.CSV");
        PressKey(VK_RETURN, '\r');
      },
      [&] {
        PressKey(VK_TAB, '\t');  // to the list
        PressKey(VK_DOWN);       // report.csv
        PressKey(VK_DOWN);       // [sub]
        // Return on a directory line moves into it and does not answer the box.
        PressKey(VK_RETURN, '\r');
      },
      [&] {
        sub_listing = ListLines(ActiveItem(zan::kFileNameListItem));
        path_in_sub = ActiveItemText(zan::kFileNamePathItem);
        // The key is only queued here, so its effect on the edit field is checked in the next
        // step.
        PressKey(VK_DOWN);  // inner.csv
      },
      [&] {
        EXPECT_EQ(ActiveItemText(zan::kFileNameEditItem), "INNER.CSV");
        PressKey(VK_RETURN, '\r');
      },
  });
  zan::FileNameRequest request;
  request.directory = "C:\\";
  request.pattern = "*.CSV";
  request.prompt = "Export to:";
  request.proposed_name = "chart.csv";
  const std::optional<zan::FileNameChoice> choice = zan::GetFileName(dialog_, request);
  EXPECT_TRUE(robot.finished());
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->name, "INNER.CSV");
  // The directory comes back without a closing backslash, unlike the root, which was passed as
  // C:\.
  EXPECT_EQ(choice->directory, "C:\\SUB");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"No punctuation allowed.  Please try again.", "File name is too long."}));
  EXPECT_NE(std::find(first_listing.begin(), first_listing.end(), "report.csv"), first_listing.end());
  EXPECT_NE(std::find(first_listing.begin(), first_listing.end(), "[sub]"), first_listing.end());
  EXPECT_NE(std::find(first_listing.begin(), first_listing.end(), "[-c-]"), first_listing.end());
  // The pattern *.CSV filters files alone: directories and drives are still listed, NOTES.TXT is
  // not.
  EXPECT_EQ(std::find(first_listing.begin(), first_listing.end(), "notes.txt"), first_listing.end());
  EXPECT_EQ(path_in_sub, "C:\\SUB");
  EXPECT_NE(std::find(sub_listing.begin(), sub_listing.end(), "[..]"), sub_listing.end());
}

TEST_F(FileNameBox, CancelAnswersNothing) {
  ui_test::RobotSteps robot({[] { PressKey(VK_ESCAPE, '\x1b'); }});
  zan::FileNameRequest request;
  request.directory = "C:\\";
  // Escape gives an empty optional, so a caller must test it before reading a name.
  EXPECT_FALSE(zan::GetFileName(dialog_, request).has_value());
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
