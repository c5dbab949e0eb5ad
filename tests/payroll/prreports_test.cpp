// The payroll reports' figures and the exception report's correcting entries: the quarter
// of the reports, a quarter's FICA past the limit, exact withholding, and the booking of
// the corrections as one unit (refused while checks wait, rolled back on any failure).
#include "payroll/prreports.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "company/periods.h"
#include "foundation/amounts.h"
#include "journal/journal_entry_unit.h"
#include "payroll/prreports_corrections.h"
#include "platform/dos/fault_injection.h"
#include "shell/app_state.h"
#include "tests/support/company_files.h"
#include "tests/support/data_root_fixture.h"
#include "tests/support/payroll_definitions.h"

namespace zan::testing {
namespace {

using prreports::BookCorrections;
using prreports::Correction;

// The reference points into the caller's set, so the set must outlive it; the tests here keep
// theirs in a local. ADD_FAILURE marks the test failed but lets it run on, which a helper
// returning a value needs, and the static empty table gives it something valid to return.
const TaxTable& Table(const TaxTableSet& set, const char* tax_id) {
  for (const TaxTable& t : set.tables) {
    if (t.tax_id() == tax_id) return t;
  }
  static const TaxTable none;
  ADD_FAILURE() << "no table " << tax_id;
  return none;
}

// Puts the first pair in quarter 1, the second in quarter 2 and so on, with gross as field 1 and
// FICA as field 2. The FICA goes in with the sign given, so an amount withheld must be passed
// negative, as checks store it.
Employee WithQuarters(std::initializer_list<std::pair<double, double>> gross_and_fica) {
  Employee e;
  int q = 1;
  for (auto [gross, fica] : gross_and_fica) {
    PayrollAmountSet set;
    set.set_amount(1, gross);
    set.set_amount(2, fica);
    e.set_history(q++, set);
  }
  return e;
}

TEST(PayrollReportFigures, FourthQuarterFicaPastTheLimit) {
  // 40,000 in quarters 1-3 and 12,000 in quarter 4: 52,000 for the year, 4,000 over 48,000.
  const PayrollDefinitions defs = SamplePayrollDefinitions();
  const TaxTableSet tables = DefaultTaxTableSet();
  const Employee e = WithQuarters({{15000, 0}, {15000, 0}, {10000, 0}, {12000, 0}});
  // The quarters hold no FICA at all, so the tax can only come from the table's rate and limit.
  // Quarters 1 to 3 use up 40,000 of the 48,000, which leaves 8,000 taxable, while the gross stays
  // the quarter's own 12,000.
  const PayrollTaxFigures f = PayrollTaxOfQuarter(defs, Table(tables, "FICA EE"), e, 4);
  EXPECT_EQ(AmountCents(f.gross), 1200000);
  EXPECT_EQ(AmountCents(f.taxable), 800000);
  EXPECT_EQ(AmountCents(f.excess), 400000);
  EXPECT_EQ(AmountCents(f.tax), 60080);  // 8,000 x 7.51%
  // The first quarter is all under the limit.
  EXPECT_EQ(AmountCents(PayrollTaxOfQuarter(defs, Table(tables, "FICA EE"), e, 1).excess), 0);
}

TEST(PayrollReportFigures, ExceptionOfAQuarterAgainstWhatWasWithheld) {
  const PayrollDefinitions defs = SamplePayrollDefinitions();
  const TaxTableSet tables = DefaultTaxTableSet();
  // 500.00 withholds 37.55 exactly; 1,000.00 with 70.00 withheld is 5.10 under.
  const Employee e = WithQuarters({{500, -37.55}, {1000, -70.00}});
  // The last two arguments are the quarter and the payroll field whose withheld amount is
  // compared, here field 2, FICA.
  const ExceptionFigures exact = ExceptionOfQuarter(defs, Table(tables, "FICA EE"), e, 1, 2);
  EXPECT_EQ(AmountCents(exact.over_under), 0);
  const ExceptionFigures under = ExceptionOfQuarter(defs, Table(tables, "FICA EE"), e, 2, 2);
  EXPECT_EQ(AmountCents(under.calculated), -7510);
  EXPECT_EQ(AmountCents(under.withheld), -7000);
  // Calculated less withheld, both negative as stored: -75.10 - (-70.00) = -5.10. Too little
  // withheld therefore gives a negative figure, which can be booked on the deduction as it stands.
  EXPECT_EQ(AmountCents(under.over_under), -510);
}

TEST(PayrollReportFigures, ReportQuarterFromTheCurrentPeriod) {
  GeneralRecord ledger{};
  PutGeneralWord(ledger, ledger::kPeriodCount, 12);
  PutGeneralWord(ledger, ledger::kPayrollYear, 1989);
  // Period numbers start after 14: January 1989 is period 15 and December is 26.
  for (int m = 1; m <= 12; ++m) SetPeriodDates(ledger, 14 + m, MakeDate(m, 1, 1989), EndOfMonth(MakeDate(m, 1, 1989)));
  // Tuples of the period within the year, the month its quarter ends in and the quarter. Period 4
  // is stored as 18 and ends on 30 April, but the report quarter runs on to 30 June.
  for (auto [period, month, quarter] : {std::tuple{1, 3, 1}, std::tuple{4, 6, 2}, std::tuple{9, 9, 3}, std::tuple{12, 12, 4}}) {
    PutGeneralWord(ledger, ledger::kCurrentPeriod, static_cast<uint16_t>(14 + period));
    const ReportQuarter q = FindReportQuarter(ledger);
    EXPECT_EQ(q.quarter, quarter) << period;
    EXPECT_EQ(q.end, EndOfMonth(MakeDate(month, 1, 1989))) << period;
  }
  // A fiscal year that has run into the next calendar year: 31 December of the payroll year.
  PutGeneralWord(ledger, ledger::kPayrollYear, 1988);
  // Period 15 is January 1989, past the end of payroll year 1988, so the quarter is held at the
  // fourth of 1988 instead of moving to the first of 1989.
  PutGeneralWord(ledger, ledger::kCurrentPeriod, 15);
  EXPECT_EQ(FindReportQuarter(ledger).end, MakeDate(12, 31, 1988));
  EXPECT_EQ(FindReportQuarter(ledger).quarter, 4);
}

// Runs the booking against real company files: a ledger of twelve calendar months with April 1989
// current and an empty journal. The tests read entries and counters back from disk, so they see
// what was stored and not what the booking holds in memory.
class CorrectionBooking : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before going on without a working drive.
    if (HasFatalFailure()) return;
    // The names and handles belong to the whole program, not to this fixture, so they are kept
    // before loading and put back in TearDown for the tests that follow.
    saved_names_ = App().data_file_names;
    saved_handles_ = App().data_file_handles;
    LoadDataFileNames();
    ASSERT_FALSE(dos::Failed(dos::MakeDirectory("C:\\ZAN")));
    ASSERT_TRUE(MakeCompanyFiles("C:\\ZAN\\PAY89", "Pay"));
    GeneralRecord r{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kLedger)));
    PutGeneralWord(r, ledger::kPeriodCount, 12);
    // 14 + 4, the period of April 1989; the entries' period, date and period bit expected below
    // follow from it.
    PutGeneralWord(r, ledger::kCurrentPeriod, 18);
    PutGeneralWord(r, ledger::kPayrollYear, 1989);
    for (int m = 1; m <= 12; ++m) SetPeriodDates(r, 14 + m, MakeDate(m, 1, 1989), EndOfMonth(MakeDate(m, 1, 1989)));
    ASSERT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
  }
  void TearDown() override {
    // The plan goes first, since a test that stopped early may have left one that would make the
    // cleanup itself fail. The journal handle must be closed before the saved handles overwrite
    // it, or the open file could no longer be reached.
    dos::ClearFaultPlan();
    DbClose(&App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]);
    App().data_file_names = saved_names_;
    App().data_file_handles = saved_handles_;
    DataRootTest::TearDown();
  }

  static GeneralRecord Ledger() {
    GeneralRecord r{};
    EXPECT_TRUE(ReadModuleDefaults(r, static_cast<uint16_t>(GeneralModule::kLedger)));
    return r;
  }
  // Reads through a handle of its own, leaving the program's journal handle as the booking left
  // it. The walk ends at the first DbGet that returns false, so an empty journal gives an empty
  // vector.
  static std::vector<JournalEntry> Entries() {
    std::vector<JournalEntry> all;
    FileHandle f = kNoFileHandle;
    EXPECT_TRUE(DbOpen(&f, kJournalFileName, OpenMode::kShared));
    JournalEntry e;
    for (bool more = DbGet(f, GetOp::kFirst, kNoLock, 0, e.bytes); more; more = DbGet(f, GetOp::kNext, kNoLock, 0, e.bytes)) {
      all.push_back(e);
    }
    DbClose(&f);
    return all;
  }
  // Field 2 (FICA) is the tax checked and field 3 (FIT) the one that takes the opposite amount.
  // The result is the number of entries booked, 0 when none were.
  int Book() { return BookCorrections(definitions_, corrections_, 2, 3); }

  PayrollDefinitions definitions_ = SamplePayrollDefinitions();
  // One correction in each direction: M200 had too little FICA withheld, S100 too much.
  std::vector<Correction> corrections_ = {{"M200", "Max Married", -5.10}, {"S100", "Sue Single", 0.42}};

 private:
  std::array<std::string, kDataFileNames> saved_names_;
  std::array<WORD, kDataFileNames> saved_handles_{};
};

TEST_F(CorrectionBooking, BooksEachCorrectionAsANewEntryWithItsCounters) {
  PutGeneralText(definitions_.record, payroll::kCashAccount, general::kAccountSize, "1000");
  EXPECT_EQ(Book(), 2);
  EXPECT_EQ(texts_.back(), "2 correcting entries were booked in the payroll journal.");
  const std::vector<JournalEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  const JournalEntry& e = entries[0];
  EXPECT_EQ(e.period(), 18);
  EXPECT_EQ(e.sequence(), 1);
  EXPECT_EQ(entries[1].sequence(), 2);
  // The last day of the current period, not of the report quarter, which would be 30 June.
  EXPECT_EQ(e.date(), MakeDate(4, 30, 1989));
  EXPECT_EQ(e.text(journal::kReference, journal::kReferenceSize), "ExcptAdj");
  EXPECT_EQ(e.text(journal::kPartyNumber, journal::kPartyNumberSize), "M200");
  EXPECT_EQ(e.bytes[journal::kPartyLetter], 'Y');
  EXPECT_EQ(e.text(journal::kAccount, journal::kAccountSize), "1000");
  // The two lines cancel, -5.10 and +5.10, so the correction moves money between taxes and leaves
  // the check amount at zero.
  EXPECT_EQ(e.amount_at(journal::kAmount), 0.0);
  ASSERT_EQ(e.line_count(), 2);
  const uint8_t* first = e.bytes.data() + JournalLineOffset(e.kind(), 1);
  const uint8_t* second = e.bytes.data() + JournalLineOffset(e.kind(), 2);
  EXPECT_EQ(GetLe16(first + journal_line::kPayrollField), 2);
  EXPECT_EQ(AmountCents(LoadAmount(first + journal_line::kPayrollAmount)), -510);
  EXPECT_STREQ(reinterpret_cast<const char*>(first + journal_line::kAccount), "2310");
  EXPECT_EQ(GetLe16(second + journal_line::kPayrollField), 3);
  EXPECT_EQ(AmountCents(LoadAmount(second + journal_line::kPayrollAmount)), 510);
  const GeneralRecord ledger = Ledger();
  EXPECT_EQ(GetGeneralWord(ledger, ledger::UnpostedEntries(5)), 2);
  // A flag and not a count: it is 1 although two entries wait.
  EXPECT_EQ(ledger[ledger::CurrentPeriodUnposted(5)], 1);
  EXPECT_EQ(GetGeneralWord(ledger, ledger::PeriodMask(5)), ledger::PeriodBit(18));

  // A second run before posting would book the same corrections again: refused.
  EXPECT_EQ(Book(), 0);
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_NE(texts_.back().find("not posted yet"), std::string::npos);
}

TEST_F(CorrectionBooking, NoneNeededIsSaid) {
  corrections_.clear();
  EXPECT_EQ(Book(), 0);
  EXPECT_EQ(texts_, std::vector<std::string>{"No correcting entries were needed: every withholding matches its calculation."});
  EXPECT_TRUE(Entries().empty());
}

// A write failing at any mutating call of the booking: either every correction is booked,
// each entry on file as a booking without faults leaves it, with its counters, or none is
// and the counters are as before.
TEST_F(CorrectionBooking, FailingAtAnyWriteBooksNothingAndLeavesTheCountersAlone) {
  const GeneralRecord before = Ledger();
  // An empty plan makes nothing fail; the count read after the booking is taken as the calls made
  // since this line.
  dos::SetFaultPlan({});
  ASSERT_EQ(Book(), 2);
  const uint64_t calls = dos::MutatingCallCount();
  ASSERT_GT(calls, 2u);
  const std::vector<JournalEntry> whole = Entries();  // the entries of a booking without faults
  ASSERT_EQ(whole.size(), 2u);
  int failed = 0;
  // Fails one call per round, from the first to the last that a whole booking makes, so each point
  // where it could be cut short is tried.
  for (uint64_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE(k);
    // Start again from no entries and the counters as they were.
    dos::ClearFaultPlan();
    // The handle is closed before its file is deleted, so that the next booking opens the new
    // journal and not the old one.
    DbClose(&App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]);
    ASSERT_FALSE(dos::Failed(dos::Delete(kJournalFileName)));
    ASSERT_TRUE(CreateJournalFile());
    GeneralRecord r{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kLedger)));
    // Writes back the record saved at the start, not the one just read; the read is there only to
    // pair with this write.
    ASSERT_TRUE(WriteModuleDefaultsBack(before, RecordChanged::kChanged));
    // Answers Cancel to whatever boxes the failure brings up. The fault strikes only once, so a
    // retry would succeed and hide it.
    answers_.assign(16, IDCANCEL);
    dos::SetFaultPlan({dos::FaultKind::kFailOnce, k, ENOSPC});
    const int booked = Book();
    texts_.clear();
    // Cleared before reading back, because opening a file also writes: a fault the booking never
    // reached would otherwise strike the check.
    dos::ClearFaultPlan();
    const std::vector<JournalEntry> entries = Entries();
    const GeneralRecord after = Ledger();
    // The returned count decides which state must be on disk; a single entry, or a counter that
    // disagrees with the entries, fails in either branch.
    if (booked == 0) {
      ++failed;
      EXPECT_TRUE(entries.empty());
      EXPECT_EQ(GetGeneralWord(after, ledger::UnpostedEntries(5)), 0);
    } else {
      ASSERT_EQ(entries.size(), 2u);
      for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].bytes, whole[i].bytes) << i;
      EXPECT_EQ(GetGeneralWord(after, ledger::UnpostedEntries(5)), 2);
    }
  }
  // Without this the test would pass even if no fault ever stopped a booking.
  EXPECT_GT(failed, 0);
}

TEST_F(CorrectionBooking, FailureReportedByTheEngineBooksNothing) {
  const GeneralRecord before = Ledger();
  dos::SetFaultPlan({});
  ASSERT_EQ(Book(), 2);
  const uint64_t calls = dos::MutatingCallCount();
  // The booking first opens the journal and the ledger's record, whose opens write their
  // stamps: a failure there is the engine's own message, before anything is booked.
  // Counted once here, so that the booking's own calls are told from them.
  DbClose(&App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]);
  // Repeats the two opens a booking begins with, from the same closed journal, so that their calls
  // can be counted alone.
  dos::SetFaultPlan({});
  ASSERT_TRUE(DbOpen(&App().data_file_handles[static_cast<size_t>(DataFile::kJournal)], kJournalFileName,
                     OpenMode::kShared));
  GeneralRecord held{};
  ASSERT_TRUE(ReadModuleDefaultsForChange(held, static_cast<uint16_t>(GeneralModule::kLedger)));
  const uint64_t opens = dos::MutatingCallCount();
  // Gives the record back unchanged, after the count is taken so that this call is not in it.
  ASSERT_TRUE(WriteModuleDefaultsBack(held, RecordChanged::kUnchanged));
  ASSERT_LT(opens, calls);
  int failed = 0;
  for (uint64_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE(k);
    dos::ClearFaultPlan();
    DbClose(&App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]);
    ASSERT_FALSE(dos::Failed(dos::Delete(kJournalFileName)));
    ASSERT_TRUE(CreateJournalFile());
    GeneralRecord r{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kLedger)));
    ASSERT_TRUE(WriteModuleDefaultsBack(before, RecordChanged::kChanged));
    answers_.assign(16, IDCANCEL);
    texts_.clear();
    dos::SetFaultPlan({dos::FaultKind::kFailOnce, k, ENOSPC});
    const int booked = Book();
    dos::ClearFaultPlan();
    // Rounds that booked in spite of the fault are checked by the test above; here only the
    // refusals and their messages matter.
    if (booked != 0) continue;
    ++failed;
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(GetGeneralWord(Ledger(), ledger::UnpostedEntries(5)), 0);
    ASSERT_FALSE(texts_.empty()) << "the failure was not shown";
    // The engine's message is looked for first in the list and the booking's own last, since a
    // failure after the opens may show both.
    if (k <= opens) {
      EXPECT_NE(texts_.front().find("Not enough space"), std::string::npos) << texts_.front();
    } else {
      EXPECT_EQ(texts_.back(), "The correcting entries could not be booked; none were made.");
    }
  }
  // At most `opens` rounds can fail during the opens, so a larger number proves that the booking's
  // own message was checked at least once.
  EXPECT_GT(failed, static_cast<int>(opens));
}

}  // namespace
}  // namespace zan::testing
