/*
 * Runs robot scripts in a separate program process, and sets up and takes down the test process's
 * own access to the same company files. Reach and Leave are used as a pair around that access,
 * because the drives, the message box presenter and the open data files are state of the whole
 * process.
 */
#include "tests/support/robot_company.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos.h"
#include "platform/win/profile.h"
#include "storage/data_access.h"

namespace zan::testing {

Script Join(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// On -1 from a failed start, `output` is left as it was.
int RunScript(const robot::ProgramFolders& folders, const Script& script, std::string* output) {
  robot::ProgramProcess program;
  if (!program.Start(robot::ProgramPath(), folders, script)) return -1;
  const int code = program.Wait();
  *output = program.output();
  return code;
}

MessageBoxPresenter ReachCompanyFiles(const robot::ProgramFolders& folders, const std::string& company) {
  dos::ResetDrives();
  EXPECT_FALSE(dos::Failed(dos::MapDrive('C', folders.root)));
  EXPECT_FALSE(dos::Failed(dos::SetCurrentDrive('C')));
  EXPECT_FALSE(dos::Failed(dos::ChangeDirectory(company.c_str())));
  SetProfileFolder((std::filesystem::path(folders.work) / "config").string());
  const MessageBoxPresenter previous =
      SetMessageBoxPresenter([](HWND, const std::string& text, const std::string&, UINT style) {
        ADD_FAILURE() << "a message box in the test's own process: " << text;
        // The default answer lets the code that raised the box carry on after the failure is
        // recorded.
        return DefaultMessageBoxAnswer(style);
      });
  DbInitialise();
  return previous;
}

void LeaveCompanyFiles(MessageBoxPresenter previous) {
  // Files are closed while drive C: is still mapped.
  DbCloseAllFiles();
  SetMessageBoxPresenter(previous);
  dos::ResetDrives();
}

}  // namespace zan::testing
