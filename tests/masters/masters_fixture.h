// A small company for the master-file tests: the whole program runs on the headless
// display (RunShell); the first step makes C:\ZAN\TEST with every file of a new company
// (tests/support/company_files.h) current, as an opened company is, seeds it and runs
// one menu command; the following steps act on the command's dialog through input
// events, as a user would.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "company/general_records.h"
#include "journal/journal_records.h"
#include "shell/app_state.h"
#include "tests/support/shell_fixture.h"

namespace masters_test {

// Seeding, from inside the program (the current directory is the company's).
void AddAccount(const std::string& number, const std::string& description);
void SetStandardTerms(zan::GeneralModule module, const zan::StandardTerms& terms);
// A journal entry naming a party (letter and number); for sales entries `item` names
// the line item of its one line.
void AddJournalEntry(zan::JournalKind kind, char letter, const std::string& number,
                     const std::string& item = "");
// A record written straight into a master file (number and name at their offsets, the
// rest as `fill` leaves it).
void AddRecord(zan::DataFile file, const std::string& number,
               const std::function<void(uint8_t*)>& fill);

// Reading the company's files after the dialog is done.
std::vector<std::string> Numbers(zan::DataFile file);
// The record of `number`, empty when it is not on file.
std::vector<uint8_t> Record(zan::DataFile file, const std::string& number);

// Input, as a user gives it, to the control `id` of the dialog in front.
void Click(int id);
void Fill(int id, const std::string& text);  // focus the field, replace its text

struct MasterRun {
  std::function<void()> seed;  // runs in the company directory before the command
  WORD command = 0;
  zan::testing::ShellRun shell;  // its steps act on the command's dialog
};
void RunCommand(MasterRun* run);

// The texts of the message boxes shown.
std::vector<std::string> Texts(const MasterRun& run);
// Writes a PNG of the dialog in front to the build folder (masters_NAME.png), to look at.
void Snapshot(const std::string& name);

// The lines of the super list box `id` of the dialog in front.
std::vector<std::string> ListLines(int id);

}  // namespace masters_test
