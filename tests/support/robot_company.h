// Tests that work a company through the program itself: robot scripts run the program as
// its own process on a data root of the test's, and between the runs the test's own
// process reads or writes the company's files through drive C:, as the program does.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/robot/robot_process.h"
#include "platform/win/message_box.h"

namespace zan::testing {

using Script = std::vector<std::string>;

// Steps of a script put one after another.
Script Join(std::initializer_list<Script> parts);

// Runs `script` in the program on `folders`; answers its exit code, its output in `output`.
int RunScript(const robot::ProgramFolders& folders, const Script& script, std::string* output);

// Lets the test's process reach the company folder `company` (e.g. "C:\\ZAN\\ACME") of
// `folders` as the program does: drive C: mapped and current, the program's profile, the
// data-access layer initialised. A message box in the test's own process is a failure of
// the test. Answers the presenter that was in force, for `LeaveCompanyFiles`.
MessageBoxPresenter ReachCompanyFiles(const robot::ProgramFolders& folders, const std::string& company);
// Closes every data file, puts `previous` back and unmaps the drives.
void LeaveCompanyFiles(MessageBoxPresenter previous);

}  // namespace zan::testing
