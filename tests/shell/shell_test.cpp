// The shell as the user and the windowing system meet it: commands, the quit question,
// the About box, the submenu chooser and the second-copy rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "tests/support/shell_fixture.h"

namespace {

using zan::App;
using zan::testing::RunShell;
using zan::testing::ShellRun;
using zan::testing::VisibleTopLevelWindows;

// The buffer starts zeroed, so a window without text gives an empty string. Text is cut at 255
// characters, since the terminator takes the last byte.
std::string caption_of(HWND hwnd) {
  char text[256] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

TEST(Shell, StartsWithTheNoCompanyMenuAndTitle) {
  ShellRun run;
  HMENU bar = 0;
  run.steps.push_back([&] {
    bar = GetMenu(App().main_window);
    EXPECT_EQ(caption_of(App().main_window), "Zantrel");
    ASSERT_NE(bar, 0);
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    char text[32] = {};
    GetMenuString(bar, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&File");
    HMENU system = GetSystemMenu(App().main_window, FALSE);
    int count = GetMenuItemCount(system);
    // The checks below read the last two items by position. With fewer than two items, count - 2
    // would go negative and wrap in the UINT cast, so the step stops here.
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(system, count - 1), zan::kCmdAbout);
    GetMenuString(system, static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About...");
    EXPECT_TRUE(GetMenuState(system, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
    // Sent and not posted, so the command is handled before this step returns.
    SendMessage(App().main_window, WM_COMMAND, zan::kCmdExit, 0);
  });
  RunShell(&run);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.boxes.empty()) << "File/Exit asks no question";
}

// The window count is taken one step after each command. Had the command opened a modal box, the
// next step would run inside that box's loop and count two windows instead of one.
TEST(Shell, ChildNotificationsAreNotCommands) {
  ShellRun run;
  run.steps.push_back([&] {
    // WM_COMMAND with a control window in the low word: not the About command.
    SendMessage(App().main_window, WM_COMMAND, zan::kCmdAbout, MAKELPARAM(77, 0));
  });
  run.steps.push_back([&] {
    EXPECT_EQ(VisibleTopLevelWindows().size(), 1u);
    // An id that is in no table does nothing.
    SendMessage(App().main_window, WM_COMMAND, 4711, 0);
  });
  run.steps.push_back([&] { EXPECT_EQ(VisibleTopLevelWindows().size(), 1u); });
  RunShell(&run);
  EXPECT_EQ(run.exit_code, 0);
}

TEST(Shell, SystemCommandSixOpensTheAboutBoxWhateverSendsIt) {
  ShellRun run;
  // Posted so that this step returns first. The box then opens from the message loop, and the next
  // step runs while it is the active window.
  run.steps.push_back([&] { PostMessage(App().main_window, WM_SYSCOMMAND, zan::kCmdAbout, 0); });
  run.steps.push_back([&] {
    HWND about = GetActiveWindow();
    EXPECT_EQ(caption_of(about), "About Zantrel");
    EXPECT_FALSE(IsWindowEnabled(App().main_window)) << "the owner is disabled while the box shows";
    // Sending IDOK closes the box, but the owner is checked in the next step, after the modal call
    // has had the chance to return and enable it again.
    SendMessage(about, WM_COMMAND, IDOK, 0);
  });
  run.steps.push_back([&] {
    EXPECT_TRUE(IsWindowEnabled(App().main_window));
    EXPECT_EQ(VisibleTopLevelWindows().size(), 1u);
  });
  RunShell(&run);
  EXPECT_EQ(run.exit_code, 0);
}

TEST(Shell, SessionEndAsksTheQuitQuestionAndCancelRefuses) {
  ShellRun run;
  // The answers are used from the front: the first query meets Cancel and must return 0, the
  // second meets OK and must return nonzero.
  run.answers = {IDCANCEL, IDOK};
  LRESULT refused = -1, agreed = -1;
  run.steps.push_back([&] {
    refused = SendMessage(App().main_window, WM_QUERYENDSESSION, 0, 0);
    EXPECT_TRUE(IsWindow(App().main_window));
    EXPECT_NE(GetMenu(App().main_window), 0) << "a refused end leaves everything open";
    agreed = SendMessage(App().main_window, WM_QUERYENDSESSION, 0, 0);
    // Agreeing to the query is just an answer here, so the step destroys the window itself to end
    // the program.
    DestroyWindow(App().main_window);
  });
  RunShell(&run);
  EXPECT_EQ(refused, 0);
  EXPECT_NE(agreed, 0);
  ASSERT_EQ(run.boxes.size(), 2u);
  EXPECT_EQ(run.boxes[0].text, "Do you really want to QUIT Zantrel?");
  EXPECT_EQ(run.boxes[0].style, 49u);
  EXPECT_EQ(run.exit_code, 0);
}

TEST(Shell, ChooserListsTheDefaultsItemsAndCancelInTheReminderEndsIt) {
  ShellRun run;
  run.answers = {IDCANCEL};  // message 201: Cancel ends the chooser
  // Starts at a value the chooser is not expected to give, so the 0 checked at the end proves that
  // the call returned and that Cancel answers 0.
  WORD chosen = 99;
  run.steps.push_back([&] {
    // The chooser runs modally; its own steps follow.
    zan::testing::RunFromLoop([&] { chosen = zan::ChooseSubmenu(App().main_window, 240, 270); });
  });
  run.steps.push_back([&] {
    HWND chooser = GetActiveWindow();
    EXPECT_EQ(caption_of(chooser), "Default and setup information");
    // Six items have the indexes 0 to 5, so the text read at index 5 below is the last one.
    EXPECT_EQ(SendDlgItemMessage(chooser, 0, LB_GETCOUNT, 0, 0), 6);
    char last[64] = {};
    SendDlgItemMessage(chooser, 0, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(last));
    EXPECT_STREQ(last, "Global Options");
    SendMessage(chooser, WM_COMMAND, IDOK, 0);  // nothing selected: 201, answered Cancel
  });
  RunShell(&run);
  EXPECT_EQ(chosen, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "Please make a selection or press Cancel!");
}

TEST(Shell, ChooserAnswersTheNumberOfTheChosenText) {
  ShellRun run;
  WORD chosen = 0;
  run.steps.push_back(
      [&] { zan::testing::RunFromLoop([&] { chosen = zan::ChooseSubmenu(App().main_window, 240, 270); }); });
  run.steps.push_back([&] {
    HWND chooser = GetActiveWindow();
    // Selecting by LB_SETCURSEL sets the row without any notification, so the OK that follows must
    // read the selection from the list itself.
    SendDlgItemMessage(chooser, 0, LB_SETCURSEL, 2, 0);
    SendMessage(chooser, WM_COMMAND, IDOK, 0);
  });
  RunShell(&run);
  // Rows count from 0, so row 2 is the third item and the expected answer is 270 + 2 = 272, where
  // 270 is the last argument of the call.
  EXPECT_EQ(chosen, 272);
}

TEST(Shell, SecondCopyWithoutSharedAccessIsRefused) {
  ShellRun run;
  // A nonzero previous instance is what makes this run a second copy. The setting below takes
  // shared access away from it.
  run.previous_instance = 1;
  run.settings = {{"ZAN", "Share", "no"}};
  RunShell(&run);
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.boxes.size(), 1u);
  // rfind with position 0 can match at the start alone, so this pins the opening words and leaves
  // the rest of the message free to change.
  EXPECT_EQ(run.boxes[0].text.rfind("You must set Options to Shared Access Mode", 0), 0u);
  EXPECT_FALSE(IsWindow(App().main_window)) << "the window already shown is destroyed with it";
}

TEST(Shell, SecondCopyInSharedModeRuns) {
  ShellRun run;
  run.previous_instance = 1;
  // Set inside the step, so the test also fails when the program ends before its loop reaches that
  // step.
  bool ran = false;
  run.steps.push_back([&] { ran = IsWindowVisible(App().main_window); });
  RunShell(&run);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(run.boxes.empty());
}

}  // namespace

namespace {

TEST(Shell, MissingHelpFileAsksForTheDataPathAndCancelEnds) {
  ShellRun run;
  run.prepare = [](const std::string& root) { std::filesystem::remove(std::filesystem::path(root) / "ZAN" / "HELP.DAT"); };
  run.steps.push_back([&] {
    // Message 5200 was answered; dialog 154 asks for the path. Cancel ends the program.
    HWND dialog = GetActiveWindow();
    EXPECT_EQ(caption_of(dialog), "System wide options");
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  RunShell(&run);
  EXPECT_EQ(run.exit_code, 0);
  // Stops the test when no box came up, because boxes[0] on an empty list would be undefined.
  ASSERT_FALSE(run.boxes.empty());
  EXPECT_EQ(run.boxes[0].text, "Could not find HELP.DAT in the default data path.");
  // Cancel in the path dialog must take the main window down too, not just the dialog.
  EXPECT_FALSE(IsWindow(App().main_window));
}

}  // namespace
