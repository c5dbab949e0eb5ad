/*
 * Builds a small company on the emulated disk, runs the program on it and gives tests short calls
 * for driving and reading its windows. RunCommand queues the company's making and the menu command
 * as one step, adds the caller's steps behind it and then runs the shell. The input and reading
 * helpers look controls up by name in the window the robot reports as the user's, so they belong
 * inside those steps. ReadAccount and RetainedEarningsAccount go to the stored data instead of the
 * windows.
 */
#include "tests/chart/chart_shell.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "company/general_records.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/robot/robot_input.h"
#include "platform/robot/robot_view.h"
#include "platform/win/window.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace chart_test {
namespace {

constexpr char kCompanyDirectory[] = "C:\\ZAN\\TEST";

// The function returns void because a failing ASSERT leaves through a plain return. That ends only
// this function, not the step that called it.
void make_company(const Company& company) {
  using namespace zan;
  ASSERT_FALSE(dos::Failed(dos::MakeDirectory(kCompanyDirectory)));
  // The files below are opened by bare name, so the directory has to be current before any of them
  // is opened.
  ASSERT_FALSE(dos::Failed(dos::ChangeDirectory(kCompanyDirectory)));
  ASSERT_TRUE(CreateChartFile());
  ASSERT_TRUE(CreateGeneralFile());
  ASSERT_TRUE(CreateJournalFile());
  FileHandle file = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&file, "CHART.DAT", OpenMode::kShared));
  for (const AccountRecord& a : company.accounts) EXPECT_TRUE(DbInsert(file, a));
  DbClose(&file);
  ASSERT_TRUE(DbOpen(&file, "JOURNAL.DAT", OpenMode::kShared));
  // Each entry is a copy, so the insert can work on it while the company stays const.
  for (JournalEntry e : company.entries) EXPECT_TRUE(InsertJournalEntry(file, e));
  DbClose(&file);
  // Twelve monthly periods of 2026.
  GeneralRecord ledger{};
  // The ledger defaults are read first and written back whole, so settings other than the periods
  // keep their values.
  ASSERT_TRUE(ReadModuleDefaultsForChange(ledger, static_cast<uint16_t>(GeneralModule::kLedger)));
  PutGeneralWord(ledger, ledger::kPeriodCount, 12);
  constexpr int kLastDay[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    // Month m goes to period 14 + m: January is period 15 and December 26. February, period 16,
    // ends on kLastDay[1], the 28th.
    PutGeneralDate(ledger, ledger::PeriodStart(14 + m), MakeDate(m, 1, 2026));
    PutGeneralDate(ledger, ledger::PeriodEnd(14 + m), MakeDate(m, kLastDay[m - 1], 2026));
  }
  ASSERT_TRUE(WriteModuleDefaultsBack(ledger, RecordChanged::kChanged));
}

// A missing control is recorded as a test failure but does not stop the step, so callers must
// check for 0 before using the handle.
HWND control(const std::string& name) {
  const HWND hwnd = zan::robot::FindControl(zan::robot::UserWindow(), name);
  EXPECT_NE(hwnd, 0) << "no control " << name;
  return hwnd;
}

}  // namespace

zan::AccountRecord Account(const std::string& number, const std::string& description) {
  zan::AccountRecord record{};
  zan::SetAccountNumber(record.data(), number);
  zan::SetAccountDescription(record.data(), description);
  return record;
}

void RunCommand(zan::testing::ShellRun* run, const Company& company, WORD command,
                std::vector<std::function<void()>> steps) {
  run->steps.push_back([company, command] {
    zan::testing::RunFromLoop([company, command] {
      make_company(company);
      if (command != 0) SendMessage(zan::App().main_window, WM_COMMAND, command, 0);
    });
  });
  for (auto& step : steps) run->steps.push_back(std::move(step));
  zan::testing::RunShell(run);
}

// If the file cannot be opened, the caller's record stays untouched. Once it is open, the record
// is overwritten even when the account is not found.
bool ReadAccount(const std::string& number, zan::AccountRecord* record) {
  using namespace zan;
  FileHandle file = kNoFileHandle;
  if (!DbOpen(&file, std::string(kCompanyDirectory) + "\\CHART.DAT", OpenMode::kShared)) return false;
  *record = Account(number, "");
  // The record carries the number in as the key and receives the stored account.
  const bool found = DbGet(file, GetOp::kEqual, kNoLock, 0, *record);
  DbClose(&file);
  return found;
}

std::string RetainedEarningsAccount() {
  zan::GeneralRecord ledger{};
  if (!zan::ReadModuleDefaults(ledger, static_cast<uint16_t>(zan::GeneralModule::kLedger))) return "?";
  return zan::GetGeneralText(ledger, zan::ledger::kRetainedEarnings, zan::general::kAccountSize);
}

void Click(const std::string& name) {
  const HWND hwnd = control(name);
  if (hwnd != 0) zan::robot::Click(zan::robot::CentreOf(hwnd), InputEvent::Button::Left);
}

void Type(const std::string& text) { zan::robot::TypeText(text); }

void Key(const std::string& chord) {
  zan::robot::KeyChord k;
  ASSERT_TRUE(zan::robot::ParseKeyChord(chord, &k));
  zan::robot::PressChord(k);
}

// As the robot's "set": focus the control, select its text, delete it, type.
void Enter(const std::string& name, const std::string& text) {
  const HWND hwnd = control(name);
  if (hwnd == 0) return;
  if (GetFocus() != hwnd) Click(name);
  zan::robot::PressChord(zan::robot::KeyChord{VK_HOME, false, false, false});
  // Shift+End after Home selects the whole line, so the Delete that follows clears it in one
  // stroke.
  zan::robot::PressChord(zan::robot::KeyChord{VK_END, true, false, false});
  zan::robot::PressChord(zan::robot::KeyChord{VK_DELETE, false, false, false});
  Type(text);
}

std::string Text(const std::string& name) {
  const HWND hwnd = control(name);
  return hwnd != 0 ? zan::robot::Readable(zan::robot::WindowTextOf(hwnd)) : "";
}

// A control that does not exist also fails the test, so a false result expected by a caller means
// present but hidden.
bool Visible(const std::string& name) {
  const HWND hwnd = control(name);
  return hwnd != 0 && IsWindowVisible(hwnd);
}

std::vector<std::string> Lines(const std::string& name) {
  std::vector<std::string> lines;
  const HWND hwnd = control(name);
  if (hwnd != 0) {
    EXPECT_TRUE(zan::robot::ListLines(hwnd, &lines));
  }
  return lines;
}

std::string Caption() { return zan::robot::WindowTextOf(zan::robot::UserWindow()); }

void Snapshot(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(ZAN_BINARY_DIR) / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WriteWindowPng(zan::robot::UserWindow(), (folder / (name + ".png")).string()));
}

}  // namespace chart_test
