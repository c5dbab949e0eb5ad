// The whole program on the headless display with a small company made for the test:
// C:\ZAN\TEST holding CHART.DAT, GENERAL.DAT (twelve periods of 2026) and JOURNAL.DAT,
// current while the steps run. The user's steps go through the robot's input.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "company/chart_records.h"
#include "journal/journal_records.h"
#include "tests/support/shell_fixture.h"

namespace chart_test {

// What the company starts with, written before the first command.
struct Company {
  std::vector<zan::AccountRecord> accounts;
  std::vector<zan::JournalEntry> entries;
};

zan::AccountRecord Account(const std::string& number, const std::string& description);

// Runs `command` (a menu command id; 0: none) from the main window on `company`, then
// `steps` while its dialog shows (or, without a command, with the company current).
void RunCommand(zan::testing::ShellRun* run, const Company& company, WORD command,
                std::vector<std::function<void()>> steps);

// Reading the company's files afterwards, from a step or after the command.
bool ReadAccount(const std::string& number, zan::AccountRecord* record);
std::string RetainedEarningsAccount();

// The user's input through the robot, into the window the user works in.
void Click(const std::string& control);  // by id ("11") or label ("Save")
void Type(const std::string& text);
void Key(const std::string& chord);      // "TAB", "ESC", ...
// Focuses the control, replaces its text by `text` as typed.
void Enter(const std::string& control, const std::string& text);
std::string Text(const std::string& control);
bool Visible(const std::string& control);
std::vector<std::string> Lines(const std::string& control);
std::string Caption();
// Writes the window the user works in to <build>/snapshots/<name>.png, to be looked at.
void Snapshot(const std::string& name);

}  // namespace chart_test
