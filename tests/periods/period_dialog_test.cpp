// The period dates dialog driven as the user works it: set-up of a new company, editing
// rows, and the checks of OK.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/today.h"
#include "platform/display/display.h"

#include "tests/periods/periods_fixture.h"

namespace zan::testing {
namespace {

using ui_test::ActiveItem;
using ui_test::ActiveItemText;

// The proposal of a new company is the fiscal year that holds today (as the program took
// it: App().today, set here), in the rows the generation rules make.
TEST_F(PeriodsTest, NewCompanyProposesTheYearOfTodayAndDerivesThePriorYear) {
  // App() is shared by the whole program, so the date is saved here and put back straight after
  // the dialog, before any ASSERT could leave the test early.
  const Date saved_today = App().today;
  App().today = MakeDate(3, 15, 2031);
  std::vector<std::string> twelve, thirteen, four;
  std::string calendar_year;
  // A step's input takes effect after the step has ended: the count typed in one step is read back
  // as rows in the next. Item 5 holds the number of periods and item 46 the calendar year.
  const bool ok = RunDialogWith(PeriodDatesMode::kNewCompany, {
      [&] {
        twelve = PeriodLines();
        calendar_year = ActiveItemText(46);
        EnterText(5, "13");
      },
      [&] {
        thirteen = PeriodLines();
        EnterText(5, "4");
      },
      [&] {
        four = PeriodLines();
        // For the eye: the dialog as the user sees it (build/periods_snapshots).
        const std::filesystem::path dir = std::filesystem::path(ZAN_BINARY_DIR) / "periods_snapshots";
        // An existing directory is no error here. The picture has to be taken inside the step,
        // while the dialog is still open and is the active window.
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WriteWindowPng(GetActiveWindow(), (dir / "new_company.png").string()));
        ClickButton(IDOK);
      },
  });
  App().today = saved_today;
  ASSERT_TRUE(ok);
  ASSERT_EQ(twelve.size(), 12u);
  // The stars mark the row of the current period, which for a new company is the first one.
  EXPECT_EQ(twelve[0], "* 1    *Jan 1, 2031       *Jan 31, 2031");
  EXPECT_EQ(twelve[1], "  2     Feb 1, 2031        Feb 28, 2031");
  EXPECT_EQ(twelve[11], " 12     Dec 1, 2031        Dec 31, 2031");
  EXPECT_EQ(calendar_year, "2031");
  ASSERT_EQ(thirteen.size(), 13u);
  // A thirteenth row goes on by calendar month, so it falls into the January after the year that
  // the first twelve cover.
  EXPECT_EQ(thirteen[12], " 13     Jan 1, 2032        Jan 31, 2032");
  ASSERT_EQ(four.size(), 4u);
  // Four periods split the twelve months into quarters: 12 / 4 = 3 months a row, January to March
  // first.
  EXPECT_EQ(four[0], "* 1    *Jan 1, 2031       *Mar 31, 2031");
  EXPECT_EQ(four[1], "  2     Apr 1, 2031        Jun 30, 2031");
  EXPECT_EQ(four[2], "  3     Jul 1, 2031        Sep 30, 2031");
  EXPECT_EQ(four[3], "  4     Oct 1, 2031        Dec 31, 2031");
  EXPECT_TRUE(texts_.empty());

  const GeneralRecord ledger = Ledger();
  EXPECT_EQ(StoredPeriodCount(ledger), 4);
  // The record numbers the current year's periods from 15, so row n of the dialog is stored period
  // n + 14: row 1 is 15 and row 4 is 18.
  EXPECT_EQ(StoredCurrentPeriod(ledger), 15);
  EXPECT_EQ(PayrollYear(ledger), 2031);
  EXPECT_EQ(PeriodFirstDate(ledger, 15), MakeDate(1, 1, 2031));
  EXPECT_EQ(PeriodLastDate(ledger, 18), MakeDate(12, 31, 2031));
  // The dialog showed twelve and then thirteen rows before it came down to four, so this also
  // checks that no dates of the dropped rows reach the record.
  EXPECT_EQ(PeriodFirstDate(ledger, 19), Date{});
  // The prior year is stored from period 1 on. The user never typed it: its four quarters are
  // those of 2031 moved back to 2030, and period 5 stays without dates.
  EXPECT_EQ(PeriodFirstDate(ledger, 1), MakeDate(1, 1, 2030));
  EXPECT_EQ(PeriodLastDate(ledger, 4), MakeDate(12, 31, 2030));
  EXPECT_EQ(PeriodFirstDate(ledger, 5), Date{});
}

// Before the program has taken a date the clock gives today; the year is computed here
// from the same clock around the run, so a run across New Year still agrees.
TEST_F(PeriodsTest, NewCompanyWithoutATakenDateProposesTheClocksYear) {
  const Date saved_today = App().today;
  App().today = Date{};
  const uint16_t before = Today().year;
  std::string first_line;
  const bool ok = RunDialogWith(PeriodDatesMode::kNewCompany, {
      [&] {
        first_line = PeriodLines()[0];
        ClickButton(IDCANCEL);
      },
  });
  const uint16_t after = Today().year;
  App().today = saved_today;
  EXPECT_FALSE(ok);
  const auto line_of = [](uint16_t year) {
    return "* 1    *Jan 1, " + std::to_string(year) + "       *Jan 31, " + std::to_string(year);
  };
  EXPECT_TRUE(first_line == line_of(before) || first_line == line_of(after)) << first_line;
}

// A record already holding other dates keeps them for a new company; an existing company
// (maintain) shows its stored dates as they are, whatever today is.
TEST_F(PeriodsTest, StoredDatesAreKeptAndShownAsStored) {
  const Date saved_today = App().today;
  App().today = MakeDate(6, 1, 2031);
  // The returned record is also what the fixture has stored, so comparing Ledger() with it after
  // Cancel shows that opening the dialog wrote nothing.
  const GeneralRecord stored = MonthlyCompany(1990, 15);
  for (const PeriodDatesMode mode : {PeriodDatesMode::kNewCompany, PeriodDatesMode::kMaintain}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::vector<std::string> lines;
    const bool ok = RunDialogWith(mode, {
        [&] {
          lines = PeriodLines();
          ClickButton(IDCANCEL);
        },
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "* 1    *Jan 1, 1990       *Jan 31, 1990");
    EXPECT_EQ(lines[11], " 12     Dec 1, 1990        Dec 31, 1990");
    EXPECT_EQ(Ledger(), stored);
  }
  // The table a new record is made with, opened for maintenance: still 1987, as stored.
  StoreLedger(InitialGeneralRecord(GeneralModule::kLedger));
  std::vector<std::string> lines;
  (void)RunDialogWith(PeriodDatesMode::kMaintain, {
      [&] {
        lines = PeriodLines();
        ClickButton(IDCANCEL);
      },
  });
  App().today = saved_today;
  // Without this stop an empty result, from a step that did not run, would be indexed on the next
  // line.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "* 1    *Jan 1, 1987       *Jan 31, 1987");
}

}  // namespace
}  // namespace zan::testing

namespace zan::testing {
namespace {

// The two questions asked, in this order, before the current period moves. Each needs its own
// entry in answers_.
constexpr char kProceed[] =
    "This procedure will close the current accounting period.  Do you want to proceed?";
constexpr char kBackup[] = "Have you backed up all of your data?";

// Going forward and going back must both ask the two closing questions. The company is made once,
// so the second case starts where the first ended: 17 to 19 (period 3 to 5), then 19 to 16 (period
// 5 to 2).
TEST_F(PeriodsTest, MovingTheCurrentPeriodRunsTheClosingChecksBothWays) {
  MonthlyCompany(1990, 17);
  struct Case {
    const char* typed;
    int stored;
  };
  for (const Case c : {Case{"5", 19}, Case{"2", 16}}) {
    SCOPED_TRACE(c.typed);
    // The fixture collects texts over the whole test, so they are emptied for each case, or the
    // second would also see the first one's questions.
    texts_.clear();
    answers_ = {IDYES, IDYES};
    std::string marked;
    const bool ok = RunDialogWith(PeriodDatesMode::kMaintain, {
        [&] {
          // In maintenance the dialog opens with the focus on the number of periods, not on the
          // current period in item 44.
          EXPECT_EQ(GetFocus(), ui_test::ActiveItem(5));
          EnterText(44, c.typed);
        },
        [&] {
          // Read before OK is clicked: the mark must follow the typed period at once, not only
          // after saving. Rows count from 0, hence the - 1.
          marked = PeriodLines()[std::stoi(c.typed) - 1];
          ClickButton(IDOK);
        },
    });
    EXPECT_TRUE(ok);
    // Eight characters reach from the mark in front of the number to the star before the first
    // date, as in "* 5    *".
    EXPECT_EQ(marked.substr(0, 8), std::string("*") + (c.typed[0] == '5' ? " 5" : " 2") + "    *");
    EXPECT_EQ(texts_, (std::vector<std::string>{kProceed, kBackup}));
    EXPECT_EQ(StoredCurrentPeriod(Ledger()), c.stored);
  }
}

// Yes to the first question and No to the second is still a refusal. The dialog then stays open
// with the typed period in place and the focus on it, and nothing is written until the user
// decides again.
TEST_F(PeriodsTest, RefusedClosingChecksKeepTheDialogAndTheRecord) {
  const GeneralRecord before = MonthlyCompany(1990, 17);
  answers_ = {IDYES, IDNO};
  const bool ok = RunDialogWith(PeriodDatesMode::kMaintain, {
      [&] { EnterText(44, "4"); },
      [&] { ClickButton(IDOK); },
      [&] {
        EXPECT_EQ(GetFocus(), ui_test::ActiveItem(44));
        EXPECT_EQ(ui_test::ActiveItemText(44), "4");
        ClickButton(IDCANCEL);
      },
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(texts_, (std::vector<std::string>{kProceed, kBackup}));
  EXPECT_EQ(Ledger(), before);
}

TEST_F(PeriodsTest, MaintainRefusesChangedDatesWithoutSavingAnything) {
  const GeneralRecord before = MonthlyCompany(1990, 17);
  // Item 6 chooses the row to edit, and items 7 and 8 are its first and last date, typed as month,
  // day and two-digit year: "042090" is April 20, 1990. The row must be chosen in an earlier step
  // than its date.
  const bool ok = RunDialogWith(PeriodDatesMode::kMaintain, {
      [&] { EnterText(6, "4"); },
      [&] { EnterText(8, "042090"); },
      [&] {
        EXPECT_EQ(PeriodLines()[3], "  4     Apr 1, 1990        Apr 20, 1990");
        ClickButton(IDOK);
      },
  });
  // No step clicks Cancel here, unlike in the tests where the dialog stays: OK alone must end the
  // run with false.
  EXPECT_FALSE(ok);
  // The current period was left alone, so the closing questions must not appear beside this
  // message.
  EXPECT_EQ(texts_, (std::vector<std::string>{"You cannot change the dates (yet)"}));
  EXPECT_EQ(Ledger(), before);
}

// Period 4 begins on April 1, so a last date of March 25 lies before its first. OK must refuse it
// and put whole months back in the rows, where the user can go on editing.
TEST_F(PeriodsTest, ReversedDatesAreRegeneratedAndTheDialogStays) {
  MonthlyCompany(1990, 17);
  std::vector<std::string> after_ok;
  const bool ok = RunDialogWith(PeriodDatesMode::kMaintain, {
      [&] { EnterText(6, "4"); },
      [&] { EnterText(8, "032590"); },
      [&] { ClickButton(IDOK); },
      [&] {
        after_ok = PeriodLines();
        ClickButton(IDCANCEL);
      },
  });
  EXPECT_FALSE(ok);
  ASSERT_FALSE(texts_.empty());
  // Just the first text is compared, so the test does not settle whether others follow it.
  EXPECT_EQ(texts_[0], "Please check your dates and try again.");
  ASSERT_EQ(after_ok.size(), 12u);
  EXPECT_EQ(after_ok[3], "  4     Apr 1, 1990        Apr 30, 1990");
  EXPECT_EQ(after_ok[4], "  5     May 1, 1990        May 31, 1990");
}

// The user asks for period 6 (20), but the earliest unposted entry is the sales entry in 16, so
// the company ends up in period 2. The entry in 15 is posted: if it counted, the result would be
// period 1.
TEST_F(PeriodsTest, UnpostedEntriesLowerTheCurrentPeriod) {
  MonthlyCompany(1990, 19);
  AddEntry(JournalKind::kGeneral, 15, MakeDate(1, 10, 1990), 40.0, /*posted=*/true);
  AddEntry(JournalKind::kGeneral, 17, MakeDate(3, 10, 1990), 100.0, false);
  AddEntry(JournalKind::kGeneral, 17, MakeDate(3, 12, 1990), 25.5, false);
  AddEntry(JournalKind::kSales, 16, MakeDate(2, 3, 1990), 80.0, false, "1001");
  AddEntry(JournalKind::kPurchase, 20, MakeDate(6, 3, 1990), 70.0, false);
  answers_ = {IDYES, IDYES};
  const bool ok = RunDialogWith(PeriodDatesMode::kMaintain, {
      [&] { EnterText(44, "6"); },
      [&] { ClickButton(IDOK); },
  });
  ASSERT_TRUE(ok);
  ASSERT_EQ(texts_.size(), 3u);
  // The warning comes third, after the two closing questions have been answered.
  EXPECT_EQ(texts_[2], "WARNING.  Period changed to 2 due to unposted journal entries there.");
  const GeneralRecord ledger = Ledger();
  EXPECT_EQ(StoredCurrentPeriod(ledger), 16);
  // Index 0 is the general journal, 3 the sales journal and 4 the purchase journal. The general
  // count is 2, not 3, because the posted entry is left out.
  EXPECT_EQ(GetGeneralWord(ledger, ledger::UnpostedEntries(0)), 2);
  EXPECT_EQ(GetGeneralWord(ledger, ledger::UnpostedEntries(3)), 1);
  EXPECT_EQ(GetGeneralWord(ledger, ledger::UnpostedEntries(4)), 1);
  // Both unposted general entries lie in period 17 and share one bit; the posted entry in 15 sets
  // none.
  EXPECT_EQ(GetGeneralWord(ledger, ledger::PeriodMask(0)), ledger::PeriodBit(17));
  EXPECT_EQ(GetGeneralWord(ledger, ledger::PeriodMask(3)), ledger::PeriodBit(16));
  EXPECT_EQ(GetGeneralWord(ledger, ledger::PeriodMask(4)), ledger::PeriodBit(20));
  // Only the sales journal has unposted work in the period the company is now in.
  EXPECT_EQ(ledger[ledger::CurrentPeriodUnposted(0)], 0);
  EXPECT_EQ(ledger[ledger::CurrentPeriodUnposted(3)], 1);
  // The general entries of 100.00 and 25.50 belong to period 17, not to the period now current, so
  // they add nothing to the balance.
  EXPECT_EQ(GetGeneralAmount(ledger, ledger::RunningBalance(0)), 0.0);
}

// Moving from period 2 to 3 makes 17 current, where both entries lie: 100.00 - 25.50 = 74.50. A
// sum that ignored signs would give 125.50.
TEST_F(PeriodsTest, UnpostedGeneralEntriesOfTheCurrentPeriodMakeItsBalance) {
  MonthlyCompany(1990, 16);
  AddEntry(JournalKind::kGeneral, 17, MakeDate(3, 10, 1990), 100.0, false);
  AddEntry(JournalKind::kGeneral, 17, MakeDate(3, 12, 1990), -25.5, false);
  answers_ = {IDYES, IDYES};
  ASSERT_TRUE(RunDialogWith(PeriodDatesMode::kMaintain, {
      [&] { EnterText(44, "3"); },
      [&] { ClickButton(IDOK); },
  }));
  const GeneralRecord ledger = Ledger();
  EXPECT_EQ(StoredCurrentPeriod(ledger), 17);
  EXPECT_EQ(ledger[ledger::CurrentPeriodUnposted(0)], 1);
  EXPECT_DOUBLE_EQ(GetGeneralAmount(ledger, ledger::RunningBalance(0)), 74.5);
  // The two texts are the closing questions. Nothing unposted lies before period 17, so there is
  // no warning and the period stays as typed.
  EXPECT_EQ(texts_.size(), 2u);  // no 5105
}

// Checks of OK that keep the dialog open: each refusal shows its message and the record
// stays as it was.
TEST_F(PeriodsTest, OkRefusesUntilEarlierPeriodsArePrintedAndNumbersAreInRange) {
  struct Case {
    const char* what;
    int force_offset;       // option turned on, 0 none
    int mask_offset;        // ledger word given bit 16 (period 2), 0 none
    int item;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"journal not printed", options_record::kForceJournals, ledger::PeriodMask(3), 44, "4",
       "Sales journal must be printed for period 2 before you can go past that period."},
      {"ledger not printed", options_record::kForceLedger, ledger::kPostedPeriods, 44, "4",
       "The General Ledger must be printed for period 2 before you can go past that period."},
      {"period beyond the periods", 0, 0, 44, "13", "Number must be between 1 and 12."},
      {"no periods", 0, 0, 5, "0", "Number must be between 1 and 13."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options() = DefaultOptions();
    // Both options are turned off first, so that a case meets just the check it turns on itself
    // and the two range cases meet neither.
    Options()[options_record::kForceJournals] = 0;
    Options()[options_record::kForceLedger] = 0;
    if (c.force_offset != 0) Options()[c.force_offset] = 1;
    // This copy is kept in step with the file, mask included, because the last check of the loop
    // compares the record with it.
    GeneralRecord ledger = MonthlyCompany(1990, 17);
    if (c.mask_offset != 0) {
      PutGeneralWord(ledger, c.mask_offset, ledger::PeriodBit(16));
      StoreLedger(ledger);
    }
    texts_.clear();
    // The answers are ready in case the closing questions come before a refusal. For the same
    // reason only the last text is compared with the message.
    answers_ = {IDYES, IDYES};
    const bool ok = RunDialogWith(PeriodDatesMode::kMaintain, {
        [&] { EnterText(c.item, c.typed); },
        [&] { ClickButton(IDOK); },
        [&] {
          // A refusal puts the focus on the item at fault, which differs by case: 44 for the
          // current period, 5 for the number of periods.
          EXPECT_EQ(GetFocus(), ui_test::ActiveItem(c.item));
          ClickButton(IDCANCEL);
        },
    });
    EXPECT_FALSE(ok);
    ASSERT_FALSE(texts_.empty());
    EXPECT_EQ(texts_.back(), c.message);
    EXPECT_EQ(Ledger(), ledger);
  }
}

// A first date of July 1, 1990 makes a fiscal year that ends on June 30, 1991, so 1990 and 1991
// are the calendar years allowed. 1989 is refused, and the same dialog then accepts 1991.
TEST_F(PeriodsTest, NewCompanyCalendarYearMustLieInTheFiscalYear) {
  std::vector<std::string> shown;
  const bool ok = RunDialogWith(PeriodDatesMode::kNewCompany, {
      [&] { EnterText(7, "070190"); },
      [&] {
        EXPECT_EQ(PeriodLines()[11], " 12     Jun 1, 1991        Jun 30, 1991");
        EnterText(46, "1989");
      },
      [&] { ClickButton(IDOK); },
      [&] {
        // Copied between the two clicks of OK, so that it holds what the first one showed and
        // nothing from the second.
        shown = texts_;
        EnterText(46, "1991");
      },
      [&] { ClickButton(IDOK); },
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(shown, (std::vector<std::string>{"Number must be between 1990 and 1991."}));
  const GeneralRecord ledger = Ledger();
  EXPECT_EQ(PayrollYear(ledger), 1991);
  EXPECT_EQ(PeriodFirstDate(ledger, 15), MakeDate(7, 1, 1990));
  // The prior year follows the typed start, not the calendar: it begins on July 1, 1989.
  EXPECT_EQ(PeriodFirstDate(ledger, 1), MakeDate(7, 1, 1989));
}

TEST_F(PeriodsTest, AfterCalendarClosingOnlyTheYearCanBeEdited) {
  const GeneralRecord before = MonthlyCompany(1990, 17);
  const bool ok = RunDialogWith(PeriodDatesMode::kAfterCalendarClose, {
      [&] {
        EXPECT_EQ(GetFocus(), ui_test::ActiveItem(46));
        for (int item : {5, 6, 7, 8, 22, 44}) {
          EXPECT_FALSE(IsWindowEnabled(ui_test::ActiveItem(item))) << item;
        }
        // The current period is shown in item 44 but locked. Item 42, which takes its place after
        // a fiscal closing, stays hidden in this mode.
        EXPECT_TRUE(IsWindowVisible(ui_test::ActiveItem(44)));
        EXPECT_FALSE(IsWindowVisible(ui_test::ActiveItem(42)));
        EnterText(46, "1991");
      },
      [&] { ClickButton(IDOK); },
  });
  ASSERT_TRUE(ok);
  EXPECT_TRUE(texts_.empty());
  // The expected record is the old one with a single word replaced, so the comparison also fails
  // if OK touches a date, a mask or the current period.
  GeneralRecord expected = before;
  PutGeneralWord(expected, ledger::kPayrollYear, 1991);
  EXPECT_EQ(Ledger(), expected);
}

}  // namespace
}  // namespace zan::testing

namespace zan::testing {
namespace {

// After the fiscal closing the user may move the new year's dates: every entry then gets
// the period of its date, and the journal counters are counted afresh.
TEST_F(PeriodsTest, NewDatesAfterFiscalClosingMoveEntriesToTheirPeriods) {
  ASSERT_TRUE(CreateSupplementFile());
  GeneralRecord ledger = MonthlyCompany(1990, 15);
  // These marks are leftovers that the rebuild must replace: a posted period 15, and general
  // journal work in 17, where the entry will no longer belong.
  PutGeneralWord(ledger, ledger::kPostedPeriods, ledger::PeriodBit(15));
  PutGeneralWord(ledger, ledger::PeriodMask(0), ledger::PeriodBit(17));
  StoreLedger(ledger);
  AddEntry(JournalKind::kGeneral, 17, MakeDate(3, 15, 1990), 12.0, false);
  // The edits move the border between periods 2 and 3 from the end of February to March 20. The
  // entry of March 15 thereby passes from period 3 (17) to period 2 (16).
  const bool ok = RunDialogWith(PeriodDatesMode::kAfterFiscalClose, {
      [&] {
        EXPECT_TRUE(IsWindowVisible(ui_test::ActiveItem(42)));
        EXPECT_FALSE(IsWindowEnabled(ui_test::ActiveItem(46)));
        EnterText(6, "2");
      },
      [&] { EnterText(8, "032090"); },
      [&] { EnterText(6, "3"); },
      [&] { EnterText(7, "032190"); },
      [&] { ClickButton(IDOK); },
  });
  ASSERT_TRUE(ok);
  EXPECT_TRUE(texts_.empty());
  const GeneralRecord after = Ledger();
  EXPECT_EQ(PeriodLastDate(after, 16), MakeDate(3, 20, 1990));
  EXPECT_EQ(PeriodFirstDate(after, 17), MakeDate(3, 21, 1990));
  // The posted mark is gone, and the general journal's bit has moved from 17 to 16 with its entry,
  // which is still counted once.
  EXPECT_EQ(GetGeneralWord(after, ledger::kPostedPeriods), 0);
  EXPECT_EQ(GetGeneralWord(after, ledger::PeriodMask(0)), ledger::PeriodBit(16));
  EXPECT_EQ(GetGeneralWord(after, ledger::UnpostedEntries(0)), 1);

  // The entry is read back from the file itself, since right counters in the ledger would not show
  // that its own period was rewritten. It is the only entry, so the first record is the one
  // wanted.
  FileHandle journal = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&journal, kJournalFileName, OpenMode::kShared));
  JournalEntry entry;
  ASSERT_TRUE(DbGet(journal, GetOp::kFirst, kNoLock, 0, std::span<uint8_t>(entry.bytes)));
  EXPECT_EQ(entry.period(), 16);
  DbClose(&journal);
}

// The rebuild clears the journals' period masks, so marks left from before the closing
// do not hold the new current period back.
TEST_F(PeriodsTest, NewDatesAfterFiscalClosingIgnoreMarksTheRebuildClears) {
  ASSERT_TRUE(CreateSupplementFile());
  Options()[options_record::kForceJournals] = 1;
  GeneralRecord ledger = MonthlyCompany(1990, 15);
  // With journals forced, a mark on period 1 would normally refuse a move to period 3, as in the
  // refusal cases above. Here the dates change too, and the rebuild drops the mark.
  PutGeneralWord(ledger, ledger::PeriodMask(0), ledger::PeriodBit(15));
  StoreLedger(ledger);
  const bool ok = RunDialogWith(PeriodDatesMode::kAfterFiscalClose, {
      [&] { EnterText(6, "2"); },
      [&] { EnterText(8, "032090"); },
      [&] { EnterText(42, "3"); },
      [&] { ClickButton(IDOK); },
  });
  EXPECT_TRUE(ok);
  // The message after << is evaluated only when the check fails, that is when texts_ has an entry,
  // so front() is not called on an empty vector.
  EXPECT_TRUE(texts_.empty()) << texts_.front();
  EXPECT_EQ(CurrentPeriod(Ledger()), 17);
  // The test adds no journal entries, so the rebuild finds nothing that would set a bit again.
  EXPECT_EQ(GetGeneralWord(Ledger(), ledger::PeriodMask(0)), 0);
}

}  // namespace
}  // namespace zan::testing
