// The closing checks over a company's ledger record and journal: which message refuses,
// and that they all pass when nothing is left to do.
#include <gtest/gtest.h>

#include <filesystem>

#include "journal/closing_checks.h"
#include "tests/periods/periods_fixture.h"

namespace zan::testing {
namespace {

// Runs ClosingChecks over a table of ledger and journal states and compares the boxes it shows
// with the expected ones. Each case starts from fresh options, a new journal file and a company in
// March 1990, and its prepare function then adds the one thing that should refuse, or something
// that should not. The checks ask two questions first, whether to proceed and whether a backup was
// made, and look for unfinished work only after both are answered Yes. This phrase is worked into
// the first question and into the refusals.
constexpr char kAction[] = "close the current accounting period";

TEST_F(PeriodsTest, ClosingChecksRefuseWithTheFirstUnfinishedWork) {
  struct Case {
    const char* what;
    std::function<void(GeneralRecord&)> prepare;  // may also write journal entries
    // Replies in the order asked: proceed, then backup.
    std::vector<int> answers;
    // An empty string means the user's own answer stopped the closing, without a refusal text to
    // compare.
    const char* refusal;  // nullptr: the checks pass
  };
  // Period numbers of the current year start at 15 for January, so March is 17.
  const Date in_period = MakeDate(3, 15, 1990);  // the current period 17 is March 1990
  const Case cases[] = {
      {"all done", [](GeneralRecord&) {}, {IDYES, IDYES}, nullptr},
      {"not proceeding", [](GeneralRecord&) {}, {IDNO}, ""},
      {"no backup", [](GeneralRecord&) {}, {IDYES, IDCANCEL}, ""},
      {"unposted entries", [](GeneralRecord& l) { l[ledger::CurrentPeriodUnposted(2)] = 1; },
       {IDYES, IDYES}, "You must post and print all reports before you can close the current accounting period."},
      {"journal not printed",
       [](GeneralRecord& l) {
         Options()[options_record::kForceJournals] = 1;
         // Mask 4 belongs to the Purchase journal, and a set bit means that period still has to be
         // printed. Bit 17 is the current period.
         PutGeneralWord(l, ledger::PeriodMask(4), ledger::PeriodBit(17));
       },
       {IDYES, IDYES}, "The Purchase journal must be printed before you can close the current accounting period."},
      {"journal printed for this period", [](GeneralRecord& l) {
         Options()[options_record::kForceJournals] = 1;
         // Only the bit of the current period counts here: February's bit 16 does not stop the
         // closing of 17.
         PutGeneralWord(l, ledger::PeriodMask(4), ledger::PeriodBit(16));
       }, {IDYES, IDYES}, nullptr},
      {"journal printing not required",
       [](GeneralRecord& l) { PutGeneralWord(l, ledger::PeriodMask(4), ledger::PeriodBit(17)); },
       {IDYES, IDYES}, nullptr},
      {"ledger not printed",
       [](GeneralRecord& l) {
         Options()[options_record::kForceLedger] = 1;
         // The general ledger has a single word of such bits, apart from the masks of the
         // journals.
         PutGeneralWord(l, ledger::kPostedPeriods, ledger::PeriodBit(17));
       },
       {IDYES, IDYES}, "The General Ledger must be printed before you can close the current accounting period."},
      {"invoice not printed",
       [&](GeneralRecord&) { AddEntry(JournalKind::kSales, 17, in_period, 10, true); },
       {IDYES, IDYES}, "You must print invoices before you can close the current accounting period."},
      {"payroll check not printed",
       [&](GeneralRecord&) { AddEntry(JournalKind::kPayroll, 16, MakeDate(2, 2, 1990), 10, true); },
       {IDYES, IDYES}, "You must print payroll checks before you can close the current accounting period."},
      {"disbursement check not printed",
       [&](GeneralRecord&) { AddEntry(JournalKind::kCashDisbursements, 17, in_period, 10, false); },
       {IDYES, IDYES}, "You must print disbursement checks before you can close the current accounting period."},
      {"printed, unprinted later, and other kinds",
       [&](GeneralRecord&) {
         // The number 1001 marks this invoice as printed; the refused sales entry above differs
         // only in having none.
         AddEntry(JournalKind::kSales, 17, in_period, 10, true, "1001");
         // Unprinted, but in period 18, after the one being closed. An earlier period does count,
         // as the payroll case in period 16 shows.
         AddEntry(JournalKind::kSales, 18, MakeDate(4, 1, 1990), 10, false);
         // General and purchase entries print no invoice or check, so a missing number is no
         // obstacle.
         AddEntry(JournalKind::kGeneral, 17, in_period, 10, false);
         AddEntry(JournalKind::kPurchase, 17, in_period, 10, false);
       },
       {IDYES, IDYES}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Options are global and some cases turn one on, so they are set back before each case.
    Options() = DefaultOptions();
    Options()[options_record::kForceJournals] = 0;
    Options()[options_record::kForceLedger] = 0;
    // Removes the entries of the previous case, which would otherwise refuse this one.
    std::filesystem::remove(HostPath(kJournalFileName));
    ASSERT_TRUE(CreateJournalFile());
    GeneralRecord ledger = MonthlyCompany(1990, 17);
    // Must follow the creation of the journal file, because some cases write entries into it.
    c.prepare(ledger);
    texts_.clear();
    answers_.assign(c.answers.begin(), c.answers.end());
    const bool passed = ClosingChecks(ledger, kAction);
    EXPECT_EQ(passed, c.refusal == nullptr);
    ASSERT_GE(texts_.size(), 1u);
    EXPECT_EQ(texts_[0], "This procedure will close the current accounting period.  Do you want to proceed?");
    if (c.refusal != nullptr && c.refusal[0] != '\0') {
      // The two questions and the refusal. Exactly three boxes means the checks stop at the first
      // unfinished work.
      ASSERT_EQ(texts_.size(), 3u);
      EXPECT_EQ(texts_[2], c.refusal);
    } else if (c.refusal == nullptr) {
      EXPECT_EQ(texts_.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace zan::testing
