// The data version update: which versions are converted, how the journal of old data is
// converted, and that a conversion that cannot finish leaves the journal as it was.
#include "company/version_update.h"

#include "tests/repair/repair_fixture.h"

namespace zan::testing {
namespace {

using VersionUpdateTest = CompanyFilesTest;

constexpr Date kFebruary = MakeDate(2, 10, 1990);

std::string Reference(const JournalEntry& entry) {
  return entry.text(journal::kReference, journal::kReferenceSize);
}

// A cash receipt with one line in use and leftovers in lines 2 and 3.
JournalEntry CashReceiptWithLeftovers() {
  JournalEntry entry = MakeEntry(JournalKind::kCashReceipts, "C1", "501", kFebruary, 1);
  entry.set_line_count(1);
  for (int line = 1; line <= 3; ++line) {
    const int at = JournalLineOffset(entry.kind(), line);
    entry.set_text(at + journal_line::kAccount, journal::kAccountSize, "1100");
    entry.set_amount_at(at + journal_line::kAmount, -10.0 * line);
  }
  return entry;
}

TEST_F(VersionUpdateTest, OldJournalDataGetsUniqueInvoicesAndClearedCashLines) {
  SetLedger("01.05");
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "1001", kFebruary, 1));
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "1001", kFebruary, 2));
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "12345678", kFebruary, 3));
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "12345678", kFebruary, 4));
  InsertEntry(MakeEntry(JournalKind::kSales, "C2", "1001", kFebruary, 5));     // another customer
  InsertEntry(MakeEntry(JournalKind::kPurchase, "C1", "1001", kFebruary, 1));  // another journal
  InsertEntry(CashReceiptWithLeftovers());

  EXPECT_TRUE(UpdateDataVersion(0));

  EXPECT_TRUE(texts_.empty());
  EXPECT_EQ(LedgerVersion(), "02.00");
  EXPECT_FALSE(Exists(kInvoiceIndexFileName));
  const auto entries = Entries();  // key order: cash receipt, sales 1..5, purchase
  ASSERT_EQ(entries.size(), 7u);
  std::vector<std::string> references;
  for (const JournalEntry& e : entries) references.push_back(Reference(e));
  EXPECT_EQ(references, (std::vector<std::string>{"501", "1001", "1001A", "12345678",
                                                  "12345679", "1001", "1001"}));
  const JournalEntry& cash = entries[0];
  EXPECT_EQ(cash.amount_at(JournalLineOffset(1, 1) + journal_line::kAmount), -10.0);
  for (int line = 2; line <= 3; ++line) {
    const int at = JournalLineOffset(1, line);
    EXPECT_EQ(Hex(cash.bytes.data() + at, journal_line::kCashLineSize),
              "00" + ZeroHex(journal_line::kCashLineSize - 1)) << line;
  }
}

TEST_F(VersionUpdateTest, OnlyOlderVersionsAreConverted) {
  struct Case {
    const char* stored;
    const char* after;
    bool converted;
  };
  for (const Case c : {Case{"", "02.00", true}, Case{"01.00", "02.00", true},
                       Case{"1.06", "02.00", false}, Case{"01.06", "01.06", false},
                       Case{"02.00", "02.00", false}}) {
    SCOPED_TRACE(c.stored);
    TearDown();
    SetUp();
    SetLedger(c.stored);
    InsertEntry(MakeEntry(JournalKind::kSales, "C1", "1001", kFebruary, 1));
    InsertEntry(MakeEntry(JournalKind::kSales, "C1", "1001", kFebruary, 2));

    EXPECT_TRUE(UpdateDataVersion(0));

    EXPECT_EQ(LedgerVersion(), c.after);
    EXPECT_EQ(Reference(Entries().at(1)), c.converted ? "1001A" : "1001");
  }
}

// The second "}}}}}}}}" cannot be made unique: the update fails and the changes made
// before it (the first pair's "A") are taken back with the version.
TEST_F(VersionUpdateTest, AConversionThatCannotFinishLeavesTheJournalAsItWas) {
  SetLedger("01.00");
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "1001", kFebruary, 1));
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "1001", kFebruary, 2));
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "}}}}}}}}", kFebruary, 3));
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "}}}}}}}}", kFebruary, 4));

  EXPECT_FALSE(UpdateDataVersion(0));

  EXPECT_EQ(LedgerVersion(), "01.00");
  EXPECT_EQ(Reference(Entries().at(1)), "1001");
  EXPECT_FALSE(Exists(kInvoiceIndexFileName));
  EXPECT_FALSE(Exists("DONOTUSE.TRN"));
}

}  // namespace
}  // namespace zan::testing
