// The maintenance cycle between two program copies on one company, over the real chart
// file: a record one copy has in hand is refused to the other until it is let go, and a
// record the other copy added meanwhile turns Save into the 21101 question. Each copy is
// the program itself driven by the robot; `touch` and `waitfor` let them meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/robot/robot_process.h"
#include "platform/win/message_box.h"
#include "storage/data_access.h"
#include "tests/support/company_files.h"

namespace {

using zan::robot::ProgramFolders;
using zan::robot::ProgramProcess;
using Script = std::vector<std::string>;

// The data root after a first run, with the company ACME made in it.
ProgramFolders company_folders(const std::string& tag) {
  ProgramFolders folders = zan::robot::MakeFolders(tag);
  ProgramProcess first;
  EXPECT_TRUE(first.Start(zan::robot::ProgramPath(), folders, {"menu File/Exit", "expect exit 0"}));
  EXPECT_EQ(first.Wait(), 0) << first.output();
  zan::dos::ResetDrives();
  EXPECT_FALSE(zan::dos::Failed(zan::dos::MapDrive('C', folders.root)));
  EXPECT_FALSE(zan::dos::Failed(zan::dos::SetCurrentDrive('C')));
  zan::DbInitialise();
  const MessageBoxPresenter previous = SetMessageBoxPresenter(StderrMessageBoxPresenter(IDOK));
  EXPECT_TRUE(zan::testing::MakeCompanyFiles("C:\\ZAN\\ACME", "Acme Tools"));
  zan::DbCloseAllFiles();
  SetMessageBoxPresenter(previous);
  zan::dos::ResetDrives();
  return folders;
}

// After `first` (a wait for the other copy), opens ACME and its chart of accounts; then
// `steps`; then leaves the program.
Script in_chart(const Script& steps, const Script& first = {}) {
  Script script = first;
  script.insert(script.end(), {"menu File/Open...", "select 3 ACME", "click 1", "expect caption \"Zantrel: ACME\"",
                   "menu \"Maintain/Chart of accounts...\"", "expect caption \"Chart of Accounts Maintenance\""});
  script.insert(script.end(), steps.begin(), steps.end());
  script.insert(script.end(), {"key ESCAPE", "menu File/Exit", "expect exit 0"});
  return script;
}

void run_side_by_side(const ProgramFolders& folders, const Script& first, const Script& second) {
  ProgramProcess a, b;
  ASSERT_TRUE(a.Start(zan::robot::ProgramPath(), folders, first));
  ASSERT_TRUE(b.Start(zan::robot::ProgramPath(), folders, second));
  const int a_code = a.Wait();
  const int b_code = b.Wait();
  EXPECT_EQ(a_code, 0) << "first copy:\n" << a.output();
  EXPECT_EQ(b_code, 0) << "second copy:\n" << b.output();
}

TEST(MaintenanceCopies, ARecordInHandIsRefusedToTheOtherCopyUntilLetGo) {
  const ProgramFolders folders = company_folders("copies_lock");
  run_side_by_side(folders,
                   in_chart({"set 11 1000", "set 12 Cash", "click Save", "key ESCAPE",
                             "menu \"Maintain/Chart of accounts...\"", "set 11 1000", "key TAB",
                             "expect text 12 Cash", "touch a_holds", "waitfor b_refused", "key ESCAPE",
                             "touch a_let_go", "waitfor b_done"}),
                   in_chart({"set 11 1000", "key TAB", "expect box \"~currently in use\"", "answer Cancel",
                             "expect text 12 \"\"", "touch b_refused", "waitfor a_let_go", "set 11 1000",
                             "key TAB", "expect text 12 Cash", "touch b_done"},
                            {"waitfor a_holds"}));
  zan::robot::RemoveFolders(folders);
}

TEST(MaintenanceCopies, ARecordTheOtherCopyAddedMeanwhileTurnsSaveIntoAQuestion) {
  const ProgramFolders folders = company_folders("copies_added");
  run_side_by_side(folders,
                   in_chart({"set 11 2000", "key TAB", "set 12 \"Bank A\"", "touch a_ready", "waitfor b_saved",
                             "click Save", "expect box \"Someone else has already added this record.  Do you want "
                                           "to review it?\"",
                             "answer Yes", "expect text 12 \"Bank B\"", "expect lines 13 1"}),
                   in_chart({"set 11 2000", "key TAB", "set 12 \"Bank B\"", "click Save", "expect lines 13 1",
                             "touch b_saved"},
                            {"waitfor a_ready"}));
  zan::robot::RemoveFolders(folders);
}

}  // namespace
