// A program run over a company's defaults: the shell runs on the headless display with
// GENERAL.DAT and CHART.DAT made in the data path (the current directory), a command runs
// from the message loop, and the steps act on its dialogs as a user would.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "company/general_records.h"
#include "tests/support/shell_fixture.h"

namespace defaults_test {

using Step = std::function<void()>;

// Steps in order, each run when the one before has been handled.
struct Steps {
  Steps& Do(Step step);
  // Focuses control `id` and types `text` over what it holds.
  Steps& Fill(int id, std::string text);
  // Maintain / Default and setup information..., then the chooser's line `line` (from 1).
  Steps& Defaults(int line);
  std::vector<Step> list;
};

struct Session {
  // Runs before the command, after the files are made (to change a record).
  std::function<void()> prepare;
  std::function<void()> command;
  Steps steps;
  // Read after the steps, while the files still exist.
  std::function<void()> check;
  std::deque<int> answers;
};

// Runs the session; answers the message boxes shown.
std::vector<zan::testing::ShownBox> RunSession(Session session);

// Reads a module record unlocked (the test fails on an error).
zan::GeneralRecord Read(zan::GeneralModule module);
// Writes a module record (read for change, change, write back).
void Write(const zan::GeneralRecord& record);

// Keys and text into the focused control.
void Key(WORD vk, bool shift = false);
void Type(const std::string& text);
// Sets a control's text as a user would: focus it, select everything, type.
void Retype(int id, const std::string& text);
void Click(int id);
std::string Text(int id);
bool Checked(int id);
std::string Caption();
// The active window (the dialog on top); its PNG written to the build folder.
void Snapshot(const std::string& name);

}  // namespace defaults_test
