// Journal entry below its dialogs: the counters' rules, saving, moving and erasing as one
// unit with them (also when a write fails on the way), recurring copies, the stored
// fields at their offsets, and two program copies saving at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "company/general_records.h"
#include "company/periods.h"
#include "foundation/amounts.h"
#include "journal/journal_counters.h"
#include "journal/journal_entry.h"
#include "journal/journal_entry_unit.h"
#include "platform/dos/fault_injection.h"
#include "shell/app_state.h"
#include "tests/support/company_files.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {
namespace {

Date D(int day, int month, int year) { return Date{static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)}; }

class JournalEntryTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    if (HasFatalFailure()) return;
    saved_names_ = App().data_file_names;
    saved_handles_ = App().data_file_handles;
    LoadDataFileNames();
    ASSERT_FALSE(dos::Failed(dos::MakeDirectory("C:\\ZAN")));
    ASSERT_TRUE(MakeCompanyFiles("C:\\ZAN\\ACME", "Acme"));
    SetMonthlyYear();
    OpenJournalFiles();
  }
  void TearDown() override {
    CloseJournalFiles();
    App().data_file_names = saved_names_;
    App().data_file_handles = saved_handles_;
    DataRootTest::TearDown();
  }

  static WORD& Slot(DataFile f) { return App().data_file_handles[static_cast<size_t>(f)]; }
  static void OpenJournalFiles() {
    ASSERT_TRUE(DbOpen(&Slot(DataFile::kJournal), kJournalFileName, OpenMode::kShared));
    ASSERT_TRUE(DbOpen(&Slot(DataFile::kSuppJournal), kSupplementFileName, OpenMode::kShared));
  }
  static void CloseJournalFiles() {
    DbClose(&Slot(DataFile::kJournal));
    DbClose(&Slot(DataFile::kSuppJournal));
  }

  // The fiscal year 1987 in 12 calendar months, period 1 current.
  static void SetMonthlyYear() {
    EditLedger([](GeneralRecord& r) {
      PutGeneralWord(r, ledger::kPeriodCount, 12);
      PutGeneralWord(r, ledger::kCurrentPeriod, 15);
      for (int m = 1; m <= 12; ++m) SetPeriodDates(r, 14 + m, D(1, m, 1987), EndOfMonth(D(1, m, 1987)));
    });
  }
  // 13 periods of four weeks from 1 January 1987.
  static void SetFourWeekYear() {
    EditLedger([](GeneralRecord& r) {
      PutGeneralWord(r, ledger::kPeriodCount, 13);
      PutGeneralWord(r, ledger::kCurrentPeriod, 15);
      for (int p = 0; p < 13; ++p) {
        SetPeriodDates(r, 15 + p, AddDays(D(1, 1, 1987), 28 * p), AddDays(D(1, 1, 1987), 28 * p + 27));
      }
    });
  }
  template <typename Edit>
  static void EditLedger(Edit edit) {
    GeneralRecord r{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kLedger)));
    edit(r);
    ASSERT_TRUE(WriteModuleDefaultsBack(r, RecordChanged::kChanged));
  }
  static GeneralRecord Ledger() {
    GeneralRecord r{};
    EXPECT_TRUE(ReadModuleDefaults(r, static_cast<uint16_t>(GeneralModule::kLedger)));
    return r;
  }

  static JournalContext Context(JournalKind kind) {
    JournalContext ctx;
    ctx.setup = &KindSetup(kind);
    ctx.ledger = Ledger();
    ctx.account = kind == JournalKind::kSales ? "1100" : "1000";
    return ctx;
  }
  // A new entry in hand: a general entry of `amount`, or a sales invoice of one line.
  static void NewEntry(JournalContext& ctx, Date date, double amount, const std::string& reference = "") {
    ctx.entry = JournalEntry{};
    ctx.stored = JournalEntry{};
    JournalEntry& e = ctx.entry;
    const JournalKind kind = KindOf(ctx);
    e.set_kind(kind);
    e.bytes[journal::kPartyLetter] = static_cast<uint8_t>(PartyLetter(static_cast<uint8_t>(kind)));
    e.set_date(date);
    e.set_text(journal::kAccount, journal::kAccountSize, ctx.account);
    e.set_text(journal::kReference, journal::kReferenceSize, reference);
    e.set_amount_at(journal::kAmount, amount);
    if (kind == JournalKind::kSales) {
      e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, "C100");
      e.set_line_count(1);
      uint8_t* line = LineAt(e, 1);
      std::memcpy(line + journal_line::kAccount, "4000", 4);
      StoreAmount(-amount, line + journal_line::kAmount);
    }
  }
  // Saves the entry in hand as the dialog does (one unit); afterwards it is the stored one.
  static bool Save(JournalContext& ctx, uint16_t typed_sequence = 0) {
    JournalUnit unit;
    if (!unit.Begin()) return false;
    if (!StoreEntryInHand(ctx, unit, typed_sequence) || !unit.Commit()) return false;
    ctx.ledger = unit.Ledger();
    ctx.stored = ctx.entry;
    return true;
  }

  static std::vector<JournalEntry> Entries(JournalKind kind) {
    std::vector<JournalEntry> out;
    JournalEntry e;
    e.set_kind(kind);
    GetOp op = GetOp::kGreaterOrEqual;
    while (DbGet(Slot(DataFile::kJournal), op, kNoLock, 0, e.bytes) && e.kind() == static_cast<uint8_t>(kind)) {
      out.push_back(e);
      op = GetOp::kNext;
    }
    return out;
  }
  static bool HasSupplement(const JournalEntry& entry) {
    JournalSupplement s;
    s.set_key(entry);
    return DbGet(Slot(DataFile::kSuppJournal), GetOp::kEqual, kNoLock, 0, s.bytes);
  }

  // Runs `check` in this copy while another program copy (a child process with files of
  // its own) holds what `take` took; the files are closed around the fork so that the
  // child shares no open file with this copy.
  template <typename Take, typename Check>
  void WhileAnotherCopyHolds(Take take, Check check) {
    CloseJournalFiles();
    DbCloseAllFiles();
    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      DbInitialise();
      const char got = take() ? 'y' : 'n';
      (void)!::write(held[1], &got, 1);
      char done = 0;
      (void)!::read(release[0], &done, 1);
      ::_exit(0);
    }
    char got = 0;
    EXPECT_EQ(::read(held[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
    OpenJournalFiles();
    if (got == 'y') check();
    (void)!::write(release[1], "x", 1);
    int status = 0;
    EXPECT_EQ(::waitpid(holder, &status, 0), holder);
    for (int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);
  }

  std::array<std::string, kDataFileNames> saved_names_;
  std::array<WORD, kDataFileNames> saved_handles_{};
};

TEST(JournalCountersTest, RulesOfNewChangedAndErased) {
  struct Case {
    const char* what;
    JournalKind kind;
    double old_amount, new_amount;
    uint16_t period;
    CounterMode mode;
    double balance;  // general journal's running balance after (it starts at 100.00)
    uint16_t count;  // the kind's unposted count after (it starts at 1)
    uint8_t flag;    // the kind's current-period flag after (it starts at 0)
    uint16_t mask;   // the kind's period mask after (it starts at 0)
  };
  const Case cases[] = {
      {"general new in the current period", JournalKind::kGeneral, 0, 25, 15, CounterMode::kNew, 125, 2, 1, 0x2},
      {"general new in a later period", JournalKind::kGeneral, 0, 25, 17, CounterMode::kNew, 100, 2, 0, 0x8},
      {"general changed", JournalKind::kGeneral, 40, -10, 15, CounterMode::kChanged, 50, 1, 0, 0x2},
      {"general erased", JournalKind::kGeneral, 100, 0, 15, CounterMode::kErased, 0, 0, 0, 0x2},
      {"sales new leaves the balance", JournalKind::kSales, 0, 199, 15, CounterMode::kNew, 100, 2, 1, 0x2},
      {"period 28 has no mask bit", JournalKind::kSales, 0, 199, 28, CounterMode::kNew, 100, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeneralRecord r{};
    PutGeneralWord(r, ledger::kCurrentPeriod, 15);
    PutGeneralAmount(r, ledger::RunningBalance(0), 100);
    PutGeneralWord(r, ledger::UnpostedEntries(static_cast<int>(c.kind)), 1);
    EXPECT_EQ(ApplyJournalCounters(r, c.kind, c.old_amount, c.new_amount, c.period, c.mode), RecordChanged::kChanged);
    const int j = static_cast<int>(c.kind);
    EXPECT_DOUBLE_EQ(GeneralJournalBalance(r), c.balance);
    EXPECT_EQ(GetGeneralWord(r, ledger::UnpostedEntries(j)), c.count);
    EXPECT_EQ(r[ledger::CurrentPeriodUnposted(j)], c.flag);
    EXPECT_EQ(GetGeneralWord(r, ledger::PeriodMask(j)), c.mask);
  }
  // A count of 0 is never lowered; nothing changed is reported so.
  GeneralRecord r{};
  PutGeneralWord(r, ledger::kCurrentPeriod, 15);
  EXPECT_EQ(ApplyJournalCounters(r, JournalKind::kSales, 5, 0, 28, CounterMode::kErased), RecordChanged::kUnchanged);
  EXPECT_EQ(GetGeneralWord(r, ledger::UnpostedEntries(3)), 0);
}

TEST_F(JournalEntryTest, MixedRunLeavesCountsAndBalanceOfARecount) {
  JournalContext general = Context(JournalKind::kGeneral);
  NewEntry(general, D(5, 1, 1987), 5000);
  ASSERT_TRUE(Save(general));
  NewEntry(general, D(5, 1, 1987), -3000);
  ASSERT_TRUE(Save(general));
  general.entry.set_amount_at(journal::kAmount, -5000);  // changed in its period
  ASSERT_TRUE(Save(general));
  NewEntry(general, D(20, 1, 1987), 700);
  ASSERT_TRUE(Save(general));
  general.entry.set_date(D(3, 2, 1987));  // moved to period 2
  ASSERT_TRUE(Save(general));
  EXPECT_EQ(TransactionNumberText(general.entry), "02-0001");
  JournalContext sales = Context(JournalKind::kSales);
  NewEntry(sales, D(10, 1, 1987), 199, "1001");
  sales.supplement.set_comment("Thank you");
  ASSERT_TRUE(Save(sales));
  NewEntry(sales, D(12, 3, 1987), 80, "1002");
  ASSERT_TRUE(Save(sales));
  ASSERT_TRUE(EraseEntryInHand(sales));
  EXPECT_TRUE(boxes_.empty());

  GeneralRecord kept = Ledger();
  GeneralRecord recount = kept;
  ASSERT_TRUE(CheckJournalsForUnpostedEntries(0, recount));
  for (int j = 0; j < kJournalKindCount; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(GetGeneralWord(kept, ledger::UnpostedEntries(j)), GetGeneralWord(recount, ledger::UnpostedEntries(j)));
  }
  EXPECT_DOUBLE_EQ(GeneralJournalBalance(kept), GeneralJournalBalance(recount));
  EXPECT_DOUBLE_EQ(GeneralJournalBalance(kept), 0);
  EXPECT_EQ(GetGeneralWord(kept, ledger::UnpostedEntries(0)), 3);
  EXPECT_EQ(GetGeneralWord(kept, ledger::UnpostedEntries(3)), 1);
  ASSERT_EQ(Entries(JournalKind::kSales).size(), 1u);
  EXPECT_TRUE(HasSupplement(Entries(JournalKind::kSales)[0]));
}

// A sales invoice with its comment moved from January to February while one mutating
// write after another fails (the disk full, every retry cancelled): whatever fails, the
// invoice is on file exactly once, in one period or the other, its comment with it, and
// the counters still say one entry.
TEST_F(JournalEntryTest, MoveFailingAtAnyWriteLosesNothing) {
  JournalContext sales = Context(JournalKind::kSales);
  NewEntry(sales, D(10, 1, 1987), 199, "1001");
  sales.supplement.set_comment("Net 30");
  ASSERT_TRUE(Save(sales));
  dos::SetFaultPlan({});
  JournalContext probe = sales;
  probe.entry.set_date(D(2, 2, 1987));
  ASSERT_TRUE(Save(probe));
  const uint64_t calls = dos::MutatingCallCount();
  ASSERT_GT(calls, 2u);
  probe.entry.set_date(D(10, 1, 1987));
  ASSERT_TRUE(Save(probe));
  int failed = 0;
  for (uint64_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE(k);
    JournalContext moving = Context(JournalKind::kSales);
    const std::vector<JournalEntry> before = Entries(JournalKind::kSales);
    ASSERT_EQ(before.size(), 1u);
    moving.entry = moving.stored = before[0];
    moving.supplement.set_comment("Net 30");
    moving.entry.set_date(D(2, 2, 1987));
    answers_.assign(16, IDCANCEL);
    dos::SetFaultPlan({dos::FaultKind::kFailOnce, k, ENOSPC});
    const bool moved = Save(moving);
    dos::ClearFaultPlan();
    if (!moved) ++failed;
    const std::vector<JournalEntry> after = Entries(JournalKind::kSales);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].period(), moved ? 16 : 15);
    EXPECT_TRUE(HasSupplement(after[0]));
    EXPECT_EQ(GetGeneralWord(Ledger(), ledger::UnpostedEntries(3)), 1);
    if (moved) {  // back to January for the next round
      moving.stored = moving.entry;
      moving.entry.set_date(D(10, 1, 1987));
      ASSERT_TRUE(Save(moving));
    }
  }
  EXPECT_GT(failed, 0);
}

TEST_F(JournalEntryTest, PostedEntryIsNeverChanged) {
  JournalContext general = Context(JournalKind::kGeneral);
  NewEntry(general, D(5, 1, 1987), 100);
  ASSERT_TRUE(Save(general));
  JournalEntry posted = Entries(JournalKind::kGeneral)[0];
  ASSERT_TRUE(DbGet(Slot(DataFile::kJournal), GetOp::kEqual, kLockBias, 0, posted.bytes));
  posted.bytes[journal::kPosted] = 1;
  ASSERT_TRUE(WriteBackJournalEntry(Slot(DataFile::kJournal), posted));
  ASSERT_TRUE(DbUnlock(Slot(DataFile::kJournal)));
  // Typed as the ID of the dialog, the posted entry is not taken in hand: the read fails
  // with a status that is not "not found", so no new entry starts under its number.
  JournalContext* address = &general;
  MaintenanceBlock block{};
  std::memcpy(block.module_data, &address, sizeof address);
  std::strcpy(block.current_id, "01-0001");
  EXPECT_FALSE(JOURNAL_JRNLCALLBACKPROC(MaintenanceStep::kRead, &block, 0, 0, 0));
  EXPECT_NE(DbLastStatus(Slot(DataFile::kJournal)), kStatusNotFound);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_.back(), "Entry 01-0001 has been posted and can no longer be changed.");
  // Nor is an entry in hand written over it when it was posted meanwhile.
  general.entry.set_amount_at(journal::kAmount, 999);
  EXPECT_FALSE(Save(general));
  EXPECT_EQ(texts_.size(), 2u);
  EXPECT_DOUBLE_EQ(Entries(JournalKind::kGeneral)[0].amount_at(journal::kAmount), 100);
}

// What another program reads: every field at its offset, the stored lengths.
TEST_F(JournalEntryTest, StoredFieldsLieAtTheirOffsets) {
  JournalContext sales = Context(JournalKind::kSales);
  NewEntry(sales, D(10, 1, 1987), 150, "1001");
  JournalEntry& e = sales.entry;
  e.set_line_count(4);
  for (int i = 2; i <= 4; ++i) {
    uint8_t* line = LineAt(e, i);
    std::memcpy(line + journal_line::kAccount, "4000", 4);
    StoreAmount(-10.0 * i, line + journal_line::kAmount);
  }
  StoreDate(D(9, 2, 1987), e.bytes.data() + journal::kSalesDateDue);
  StoreAmount(3.98, e.bytes.data() + journal::kSalesDiscountAmount);
  ASSERT_TRUE(Save(sales));
  JournalContext general = Context(JournalKind::kGeneral);
  NewEntry(general, D(5, 1, 1987), 5000);
  ASSERT_TRUE(Save(general));

  JournalEntry raw = Entries(JournalKind::kSales)[0];
  const uint8_t* b = raw.bytes.data();
  EXPECT_EQ(GetLe16(b + 0), 1);
  EXPECT_EQ(GetLe16(b + 2), 15);
  EXPECT_EQ(b[4], 3);
  EXPECT_EQ(b[6], 'R');
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 7), "C100");
  EXPECT_EQ(Hex(b + 16, 4), "0a 01 c3 07");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 20), "1100");
  EXPECT_DOUBLE_EQ(LoadAmount(b + 62), 150);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 70), "1001");
  EXPECT_EQ(GetLe16(b + 101), 4);
  EXPECT_EQ(Hex(b + 112, 4), "09 02 c3 07");
  EXPECT_DOUBLE_EQ(LoadAmount(b + 120), 3.98);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 136 + 3 * 36), "4000");
  EXPECT_DOUBLE_EQ(LoadAmount(b + 136 + 3 * 36 + 20), -40);
  EXPECT_EQ(StoredLength(raw), 280);
  EXPECT_EQ(StoredLength(Entries(JournalKind::kGeneral)[0]), 230);
}

TEST_F(JournalEntryTest, AHundredLinesThenTheHundredAndFirstIsRefused) {
  JournalContext sales = Context(JournalKind::kSales);
  uint8_t line[journal_line::kCashLineSize] = {};
  for (int i = 0; i < kMaxJournalLines; ++i) ASSERT_TRUE(AppendLine(sales, line, 0));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(AppendLine(sales, line, 0));
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], "You cannot add any more distributions.");
  EXPECT_EQ(LineCountOf(sales.entry), kMaxJournalLines);
}

// Twelve monthly copies of an invoice of November 15: December, then January 1988 beyond
// the year in period 28 is the last; each copy's due date follows its own date.
TEST_F(JournalEntryTest, MonthlyCopiesEndBeyondTheYear) {
  JournalContext sales = Context(JournalKind::kSales);
  sales.party.terms.net_days = 30;
  NewEntry(sales, D(15, 11, 1987), 199);
  JournalUnit unit;
  ASSERT_TRUE(unit.Begin());
  ASSERT_TRUE(MakeRecurringCopies(sales, unit, 12, RecurInterval::kMonth));
  ASSERT_TRUE(StoreEntryInHand(sales, unit, 0));
  ASSERT_TRUE(unit.Commit());
  std::vector<std::string> numbers;
  std::vector<std::string> due;
  for (const JournalEntry& e : Entries(JournalKind::kSales)) {
    numbers.push_back(TransactionNumberText(e));
    due.push_back(Hex(e.bytes.data() + journal::kSalesDateDue, 4));
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"11-0001", "12-0001", "14-0001"}));
  EXPECT_EQ(due[1], "0e 01 c4 07");  // Dec 15 + 30 = Jan 14, 1988
  EXPECT_EQ(due[2], "0e 02 c4 07");  // Jan 15, 1988 + 30 = Feb 14, 1988
  EXPECT_EQ(GetGeneralWord(Ledger(), ledger::UnpostedEntries(3)), 3);
}

TEST_F(JournalEntryTest, OncePerPeriodOverFourWeekPeriods) {
  SetFourWeekYear();
  const GeneralRecord r = Ledger();
  struct Case {
    Date previous;
    RecurInterval interval;
    Date next;
  };
  const Case cases[] = {
      {D(10, 1, 1987), RecurInterval::kPeriod, D(10, 2, 1987)},   // period 1 -> 2
      {D(28, 1, 1987), RecurInterval::kPeriod, D(29, 1, 1987)},   // Feb 28 would skip period 2
      {D(28, 1, 1987), RecurInterval::kMonth, D(28, 2, 1987)},
      {D(30, 12, 1987), RecurInterval::kPeriod, D(30, 1, 1988)},  // past period 13: kept, period 28
  };
  for (const Case& c : cases) {
    const Date next = NextRecurrenceDate(r, c.previous, PeriodOfDateIn(r, c.previous), c.interval);
    EXPECT_EQ(Hex(reinterpret_cast<const uint8_t*>(&next), 4), Hex(reinterpret_cast<const uint8_t*>(&c.next), 4));
  }
  EXPECT_EQ(PeriodOfDateIn(r, D(30, 1, 1988)), kAfterCurrentYear);
}

// Two program copies save twenty entries each at the same time: every entry gets its
// own number and the count holds all forty. An entry one copy holds is in use for the
// other; while one holds the general-ledger record the other's save stores nothing.
TEST_F(JournalEntryTest, TwoCopiesSavingAtOnce) {
  CloseJournalFiles();
  DbCloseAllFiles();
  std::vector<pid_t> children;
  for (int copy = 0; copy < 2; ++copy) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      DbInitialise();
      int code = 0;
      if (!DbOpen(&Slot(DataFile::kJournal), kJournalFileName, OpenMode::kShared) ||
          !DbOpen(&Slot(DataFile::kSuppJournal), kSupplementFileName, OpenMode::kShared)) {
        code = 2;
      }
      JournalContext ctx = Context(JournalKind::kGeneral);
      for (int i = 0; i < 20 && code == 0; ++i) {
        NewEntry(ctx, D(5, 1, 1987), 1);
        if (!Save(ctx)) code = 3;
      }
      DbCloseAllFiles();
      ::_exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  OpenJournalFiles();
  std::set<int> sequences;
  for (const JournalEntry& e : Entries(JournalKind::kGeneral)) sequences.insert(e.sequence());
  EXPECT_EQ(sequences.size(), 40u);
  EXPECT_EQ(*sequences.rbegin(), 40);
  EXPECT_EQ(GetGeneralWord(Ledger(), ledger::UnpostedEntries(0)), 40);
  EXPECT_DOUBLE_EQ(GeneralJournalBalance(Ledger()), 40);

  // Another copy holds entry 1: this copy's locking read finds it in use.
  const JournalEntry wanted = Entries(JournalKind::kGeneral)[0];
  answers_.assign(64, IDCANCEL);
  WhileAnotherCopyHolds(
      [&] {
        FileHandle file = kNoFileHandle;
        JournalEntry e = wanted;
        return DbOpen(&file, kJournalFileName, OpenMode::kShared) && DbGet(file, GetOp::kEqual, kLockBias, 0, e.bytes);
      },
      [&] {
        JournalEntry again = wanted;
        EXPECT_FALSE(DbGet(Slot(DataFile::kJournal), GetOp::kEqual, kLockBias, 0, again.bytes));
        EXPECT_EQ(DbLastStatus(Slot(DataFile::kJournal)), 84);
      });
  // Another copy holds the general-ledger record: a save stores nothing.
  WhileAnotherCopyHolds(
      [] {
        GeneralRecord r{};
        return ReadModuleDefaultsForChange(r, static_cast<uint16_t>(GeneralModule::kLedger));
      },
      [&] {
        JournalContext ctx = Context(JournalKind::kGeneral);
        NewEntry(ctx, D(6, 1, 1987), 5);
        EXPECT_FALSE(Save(ctx));
        EXPECT_EQ(Entries(JournalKind::kGeneral).size(), 40u);
      });
  EXPECT_EQ(GetGeneralWord(Ledger(), ledger::UnpostedEntries(0)), 40);
}

}  // namespace
}  // namespace zan::testing
