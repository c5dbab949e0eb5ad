// The journal sort by account: which entries and lines give sort records, their order,
// and the failures that must leave nothing behind (a full temporary drive, Cancel, an
// entry gone between building and reading).
#include <gtest/gtest.h>

#include <filesystem>

#include "journal/account_sort.h"
#include "platform/dos/fault_injection.h"
#include "shell/app_state.h"
#include "tests/support/company_files.h"
#include "tests/support/data_root_fixture.h"
#include "tests/support/posting_books.h"

namespace zan::testing {
namespace {

constexpr Date kJan10 = MakeDate(1, 10, 1987);
constexpr Date kJan20 = MakeDate(1, 20, 1987);

class AccountSortTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(MakeCompanyDataFiles("Acme Tools"));
    ASSERT_TRUE(SetPeriods1987());
  }

  // Writes `e` already posted (the sort reads only the posted flag).
  static void Posted(JournalEntry e, bool posted = true) {
    e.bytes[journal::kPosted] = posted ? 1 : 0;
    ASSERT_TRUE(WriteEntry(e));
  }

  struct Record {
    std::string account;
    uint8_t kind;
    uint16_t sequence;
    bool operator==(const Record&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << r.account << "/" << int(r.kind) << "/" << r.sequence;
  }

  std::vector<Record> Sorted(const AccountSelection& selection = {"", 0, "~~~~~~~~~~", 10, ""},
                             Date from = MakeDate(1, 1, 1987), Date to = MakeDate(1, 31, 1987)) {
    SortHandle sort = 0;
    std::vector<Record> records;
    if (!BuildAccountSort(0, &sort, selection, from, to)) return {{"(failed)", 0, 0}};
    JournalEntry e;
    std::string account;
    for (SortRead r = FirstSortedEntry(sort, e, &account); r == SortRead::kEntry; r = NextSortedEntry(sort, e, &account)) {
      records.push_back({account, e.kind(), e.sequence()});
    }
    CloseAccountSort(&sort);
    EXPECT_EQ(sort, 0);
    return records;
  }

  std::vector<std::string> SortFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& f : std::filesystem::directory_iterator(folder_ / "drive")) {
      if (f.path().filename().string().rfind("~SRT", 0) == 0) left.push_back(f.path().filename().string());
    }
    return left;
  }
};

TEST_F(AccountSortTest, EachAccountOncePerEntryZeroLinesSkippedDiscountAccountIndexed) {
  // A sales invoice whose header and two lines all use 4000: one record.
  JournalEntry sale = NewEntry(JournalKind::kSales, kJan10, "C1", "1", "4000", 30.00);
  AddLine(sale, "4000", -10.00);
  AddLine(sale, "4000", -20.00);
  Posted(sale);
  // A zero line does not index 5000, its other line with an amount does; 5100 only has a zero line.
  JournalEntry purchase = NewEntry(JournalKind::kPurchase, kJan10, "V1", "2", "2000", -40.00);
  AddLine(purchase, "5100", 0.004);
  AddLine(purchase, "5000", 0.00);
  AddLine(purchase, "5000", 40.00);
  Posted(purchase);
  // A receipt paying with a discount indexes the discount account no line names.
  JournalEntry receipt = NewEntry(JournalKind::kCashReceipts, kJan20, "C1", "3", "1000", 98.00);
  receipt.set_text(journal::kCashDiscountAccount, journal::kAccountSize, "4100");
  AddLine(receipt, "1200", -100.00, "1", 2.00);
  Posted(receipt);
  EXPECT_EQ(Sorted(), (std::vector<Record>{{"1000", 1, 1}, {"1200", 1, 1}, {"2000", 4, 1}, {"4000", 3, 1},
                                           {"4100", 1, 1}, {"5000", 4, 1}}));
  EXPECT_TRUE(SortFilesLeft().empty());
}

TEST_F(AccountSortTest, SameAccountAndDateInJournalOrderAndOnlyPostedEntriesOfTheRange) {
  // Written in reverse kind order; the sort gives them by kind, then sequence.
  for (JournalKind kind : {JournalKind::kPurchase, JournalKind::kCashDisbursements, JournalKind::kGeneral}) {
    JournalEntry e = NewEntry(kind, kJan10, kind == JournalKind::kGeneral ? "" : "V1", "R", "1000", 5.00);
    Posted(e);
    Posted(e);
  }
  Posted(NewEntry(JournalKind::kGeneral, kJan10, "", "U", "1000", 1.00), /*posted=*/false);
  Posted(NewEntry(JournalKind::kGeneral, MakeDate(2, 1, 1987), "", "F", "1000", 1.00));
  // The open invoice posting makes from a prepayment never appears; a prepayment check does.
  JournalEntry open_invoice = NewEntry(JournalKind::kSales, kJan10, "C1", "P", "1000", 7.00);
  open_invoice.bytes[journal::kPrepayment] = 1;
  Posted(open_invoice);
  JournalEntry prepayment = NewEntry(JournalKind::kCashReceipts, kJan10, "C1", "P", "1000", 7.00);
  prepayment.bytes[journal::kPrepayment] = 1;
  Posted(prepayment);
  EXPECT_EQ(Sorted(), (std::vector<Record>{{"1000", 0, 1}, {"1000", 0, 2}, {"1000", 1, 1}, {"1000", 2, 1},
                                           {"1000", 2, 2}, {"1000", 4, 1}, {"1000", 4, 2}}));
}

TEST_F(AccountSortTest, RangeComparedOverTheGivenLengthsAndTheMask) {
  for (const char* account : {"1000", "10001", "1100", "2000-10", "2000-20"}) {
    Posted(NewEntry(JournalKind::kGeneral, kJan10, "", "R", account, 1.00));
  }
  auto accounts = [&](const AccountSelection& s) {
    std::vector<std::string> out;
    for (const Record& r : Sorted(s)) out.push_back(r.account);
    return out;
  };
  struct Case {
    AccountSelection selection;
    std::vector<std::string> expected;
  } cases[] = {
      {{"1000", 4, "1000", 4, ""}, {"1000", "10001"}},  // the report stops the walk at 1000 itself
      {{"1001", 4, "~~~~~~~~~~", 10, ""}, {"1100", "2000-10", "2000-20"}},
      {{"", 0, "~~~~~~~~~~", 10, "****-10"}, {"2000-10"}},
  };
  for (const Case& c : cases) EXPECT_EQ(accounts(c.selection), c.expected) << c.selection.start << " " << c.selection.mask;
}

TEST_F(AccountSortTest, AFullTemporaryDriveAtAnyWriteLeavesNoSortFileAndNoHandle) {
  for (int i = 0; i < 40; ++i) Posted(NewEntry(JournalKind::kGeneral, kJan10, "", "R", std::to_string(1000 + i), 1.00));
  int failed = 0;
  // Calls 1..30 reserve the name and make the keyed file. (Some writes of the page layer
  // when the file is written out, its header's, are fatal by the engine's rule: the
  // program ends; they are left to the engine's own tests.)
  for (uint64_t call = 1; call <= 30; ++call) {
    answers_.assign(4, IDCANCEL);  // the disk-full message offers Retry: the user cancels
    texts_.clear();
    dos::SetFaultPlan({dos::FaultKind::kFailOnce, call, ENOSPC});
    SortHandle sort = 0;
    const bool built =
        BuildAccountSort(0, &sort, {"", 0, "~~~~~~~~~~", 10, ""}, MakeDate(1, 1, 1987), MakeDate(1, 31, 1987));
    dos::ClearFaultPlan();
    if (built) {
      EXPECT_NE(sort, 0) << call;
      CloseAccountSort(&sort);
    } else {
      ++failed;
      EXPECT_EQ(sort, 0) << call;
      EXPECT_FALSE(texts_.empty()) << "a failure at call " << call << " was not shown";
    }
    EXPECT_TRUE(SortFilesLeft().empty()) << call;
  }
  EXPECT_GT(failed, 5);
}

TEST_F(AccountSortTest, AnEntryGoneBeforeItIsReadIsAFailureNotTheEnd) {
  Posted(NewEntry(JournalKind::kGeneral, kJan10, "", "R", "1000", 1.00));
  Posted(NewEntry(JournalKind::kGeneral, kJan10, "", "R", "2000", -1.00));
  SortHandle sort = 0;
  ASSERT_TRUE(BuildAccountSort(0, &sort, {"", 0, "~~~~~~~~~~", 10, ""}, MakeDate(1, 1, 1987), MakeDate(1, 31, 1987)));
  // Another copy's purge, as it were: the journal is made again with the first entry only.
  DbClose(&App().data_file_handles[static_cast<size_t>(DataFile::kJournal)]);
  ASSERT_EQ(dos::Delete(kJournalFileName), dos::DosError::kOk);
  ASSERT_TRUE(CreateJournalFile());
  Posted(NewEntry(JournalKind::kGeneral, kJan10, "", "R", "1000", 1.00));
  JournalEntry e;
  std::string account;
  EXPECT_EQ(FirstSortedEntry(sort, e, &account), SortRead::kEntry);
  EXPECT_EQ(NextSortedEntry(sort, e, &account), SortRead::kFailed);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_NE(texts_[0].find("could not be read"), std::string::npos) << texts_[0];
  CloseAccountSort(&sort);
  EXPECT_TRUE(SortFilesLeft().empty());
  EXPECT_EQ(FirstSortedEntry(0, e, &account), SortRead::kEnd);
}

}  // namespace
}  // namespace zan::testing
