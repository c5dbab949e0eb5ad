// A company's ledger and journal files in C:\ for the period tests, and a way to run the
// period dates dialog with robot steps.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "company/general_records.h"
#include "company/periods.h"
#include "journal/journal_records.h"
#include "report/opt.h"
#include "shell/app_state.h"
#include "tests/support/data_root_fixture.h"
#include "tests/support/robot_steps.h"
#include "ui/controls.h"
#include "ui/superlb.h"

namespace zan::testing {

// Each test starts from newly created general and journal files and from default options with
// kForceJournals and kForceLedger set to 0. A test stores a ledger, adds entries dated into its
// periods, runs the dialog with robot steps and reads the ledger back through Ledger(). Options()
// is shared by the whole program, so SetUp keeps a copy before changing it and TearDown puts that
// copy back.
class PeriodsTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(RegisterFrameworkClasses(GetProgramInstance()));
    App().instance = GetProgramInstance();
    saved_options_ = Options();
    Options() = DefaultOptions();
    Options()[options_record::kForceJournals] = 0;
    Options()[options_record::kForceLedger] = 0;
    ASSERT_TRUE(CreateGeneralFile());
    ASSERT_TRUE(CreateJournalFile());
  }
  void TearDown() override {
    Options() = saved_options_;
    DataRootTest::TearDown();
  }

  // A failed read is recorded but does not stop the test, because ASSERT_TRUE cannot be used in a
  // function that returns a value; the caller then goes on with whatever the zeroed record holds.
  GeneralRecord Ledger() {
    GeneralRecord ledger{};
    EXPECT_TRUE(ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger)));
    return ledger;
  }
  void StoreLedger(const GeneralRecord& ledger) {
    // The write names no module, so the read for change has to come first. What it reads into held
    // is dropped, and the whole of `ledger` is written in its place.
    GeneralRecord held{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(held, static_cast<uint16_t>(GeneralModule::kLedger)));
    ASSERT_TRUE(WriteModuleDefaultsBack(ledger, RecordChanged::kChanged));
  }
  // A company in `year` with twelve monthly periods (and the year before as prior year)
  // whose current period is `current` (15..26).
  GeneralRecord MonthlyCompany(int year, int current) {
    GeneralRecord ledger = Ledger();
    PutGeneralWord(ledger, ledger::kPeriodCount, 12);
    for (int p = 1; p <= ledger::kLastPeriod; ++p) SetPeriodDates(ledger, p, Date{}, Date{});
    for (int j = 1; j <= 12; ++j) {
      const Date first = MakeDate(j, 1, year);
      // March (j = 3) gives period 17 in `year` and period 3 in the year before. Periods 13 and 14
      // keep the empty dates set above.
      SetPeriodDates(ledger, 14 + j, first, EndOfMonth(first));
      const Date prior = MakeDate(j, 1, year - 1);
      SetPeriodDates(ledger, j, prior, EndOfMonth(prior));
    }
    PutGeneralWord(ledger, ledger::kCurrentPeriod, static_cast<uint16_t>(current));
    PutGeneralWord(ledger, ledger::kPayrollYear, static_cast<uint16_t>(year));
    StoreLedger(ledger);
    return ledger;
  }
  void AddEntry(JournalKind kind, int period, Date date, double amount, bool posted,
                const char* reference = "") {
    FileHandle journal = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&journal, kJournalFileName, OpenMode::kShared));
    JournalEntry entry;
    entry.set_kind(kind);
    entry.set_sequence(1);
    entry.set_period(static_cast<uint16_t>(period));
    entry.set_date(date);
    entry.bytes[journal::kPartyLetter] = static_cast<uint8_t>(PartyLetter(static_cast<uint8_t>(kind)));
    entry.set_amount_at(journal::kAmount, amount);
    entry.set_text(journal::kReference, journal::kReferenceSize, reference);
    entry.bytes[journal::kPosted] = posted ? 1 : 0;
    // EXPECT rather than ASSERT, so that a failed insert still reaches DbClose.
    EXPECT_TRUE(InsertJournalEntry(journal, entry));
    DbClose(&journal);
  }

  // Runs the dialog in `mode` with the steps acting as the user; answers its result.
  bool RunDialogWith(PeriodDatesMode mode, std::vector<std::function<void()>> steps) {
    // A named local, so the steps stay alive until RunPeriodDates has returned.
    ui_test::RobotSteps robot(std::move(steps));
    return RunPeriodDates(0, mode);
  }

  OptionsRecord saved_options_{};
};

// User actions inside the dialog.
inline void EnterText(int item, const std::string& text) {
  // Focus comes first because typed keys go to the focused control; the Tab then leaves the field
  // as a user would.
  SetFocus(ui_test::ActiveItem(item));
  ui_test::TypeText(text);
  ui_test::PressKey(VK_TAB, '\t');
}
inline void ClickButton(int id) { ui_test::ClickAt(ui_test::ActiveItem(id), 4, 4); }
inline std::vector<std::string> PeriodLines() { return ui_test::SuperListLines(ui_test::ActiveItem(22)); }

}  // namespace zan::testing
