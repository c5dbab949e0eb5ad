// Journal entries: stored bytes and lengths, the keys of JOURNAL.DAT, the insert that
// walks sequence numbers, the next sequence number, titles and transaction numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/amounts.h"
#include "journal/journal_records.h"
#include "storage/data_access.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {
namespace {

// Bytes as hex digits without separators.
std::string PackedHex(const uint8_t* p, size_t n) {
  // Each byte gives two digits, high half first, so a little-endian word reads low byte first: 25
  // appears as "1900".
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

// Builds an entry with its key, line count and party letter set. The letter follows from the kind,
// so a test that changes the kind later keeps the old letter unless it sets that too.
JournalEntry Entry(JournalKind kind, uint16_t period, uint16_t sequence, uint16_t lines = 0) {
  JournalEntry e;
  e.set_kind(kind);
  e.set_period(period);
  e.set_sequence(sequence);
  e.set_line_count(lines);
  e.bytes[journal::kPartyLetter] = static_cast<uint8_t>(PartyLetter(static_cast<uint8_t>(kind)));
  return e;
}

// The data-root fixture with JOURNAL.DAT made and held open.
class JournalFileTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function. Without this check the
    // file would be created even though the data root is not ready.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CreateJournalFile());
    // Held exclusively for the whole test; the functions under test receive this handle instead of
    // opening the file themselves.
    ASSERT_TRUE(DbOpen(&file_, kJournalFileName, OpenMode::kExclusive));
  }

  void TearDown() override {
    // Closed before the base fixture takes down its own state, the reverse of the order in SetUp.
    DbClose(&file_);
    DataRootTest::TearDown();
  }

  // The entries of one kind in key 0 order, as (period, sequence).
  std::vector<std::pair<int, int>> Keys() {
    std::vector<std::pair<int, int>> keys;
    JournalEntry e;
    for (bool ok = DbGet(file_, GetOp::kFirst, kNoLock, 0, e.bytes); ok;
         ok = DbGet(file_, GetOp::kNext, kNoLock, 0, e.bytes)) {
      // Kind and period are packed into one number, so a sales entry (kind 3) in period 17 gives
      // 317. This stays unambiguous because periods are below 100.
      keys.emplace_back(e.kind() * 100 + e.period(), e.sequence());
    }
    return keys;
  }

  FileHandle file_ = kNoFileHandle;
};

TEST(JournalRecords, StoredLengthsByKindAndLines) {
  struct Case {
    JournalKind kind;
    uint16_t lines;
    int length;
  };
  const std::vector<Case> cases = {
      {JournalKind::kGeneral, 0, 230},          {JournalKind::kSales, 3, 244},
      {JournalKind::kCashReceipts, 2, 230},     {JournalKind::kCashDisbursements, 4, 266},
      {JournalKind::kPurchase, 6, 241},         {JournalKind::kPurchase, 5, 230},
      {JournalKind::kPayroll, 4, 253},          {JournalKind::kCashReceipts, 99, 3686},
      {JournalKind::kCashReceipts, 100, 3736},  {JournalKind::kPurchase, 100, 3736},
      {JournalKind::kSales, 100, 3736},         {JournalKind::kSales, 500, 3736},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredLength(Entry(c.kind, 14, 1, c.lines)), c.length)
        << int(c.kind) << " " << c.lines;
  }
  JournalEntry unknown;
  // Set through the byte because 9 is no named kind. Such an entry gets the minimum length,
  // whatever its line count says.
  unknown.bytes[journal::kKind] = 9;
  unknown.set_line_count(50);
  EXPECT_EQ(StoredLength(unknown), 230);
}

TEST(JournalRecords, FieldsLieAtTheirStoredOffsets) {
  JournalEntry e = Entry(JournalKind::kSales, 17, 25, 1);
  e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, "CUST01");
  e.set_date(MakeDate(3, 15, 1991));
  e.set_amount_at(journal::kAmount, 12.5);
  e.set_text(journal::kReference, journal::kReferenceSize, "INV123456789");  // cut to 8
  // The first line of a sales entry starts at 136; line numbers count from 1.
  const int line = JournalLineOffset(e.kind(), 1);
  EXPECT_EQ(line, 136);
  e.set_amount_at(line + journal_line::kAmount, -12.5);
  // Sequence 25, period 17 and kind 3 make up the six key bytes, followed by the party letter 'R'
  // (0x52).
  EXPECT_EQ(PackedHex(e.bytes.data(), 7), "19001100030052");
  // Day 15, month 3 and the year 1991, which is 0x07C7, low byte first.
  EXPECT_EQ(PackedHex(e.bytes.data() + 16, 4), "0f03c707");
  EXPECT_EQ(PackedHex(e.bytes.data() + 62, 8), "0000000000002940");
  EXPECT_EQ(e.text(journal::kReference, journal::kReferenceSize), "INV12345");
  // The reference takes bytes 70 to 78, so the cut to 8 characters leaves the last byte for the
  // terminator.
  EXPECT_EQ(e.bytes[78], 0);
  EXPECT_EQ(PackedHex(e.bytes.data() + 101, 2), "0100");
  // The same 12.5 as above with the sign bit set, which turns the last byte from 0x40 into 0xC0.
  // The line's amount lies 20 bytes into the line, at 136 + 20.
  EXPECT_EQ(PackedHex(e.bytes.data() + 156, 8), "00000000000029c0");
  EXPECT_EQ(JournalLineOffset(static_cast<uint8_t>(JournalKind::kPurchase), 3), 127 + 38);
  EXPECT_EQ(JournalLineOffset(static_cast<uint8_t>(JournalKind::kPayroll), 2), 137 + 29);
  // The general journal has no line area, and offset 0 says so. A caller must not write there:
  // those bytes hold the key.
  EXPECT_EQ(JournalLineOffset(static_cast<uint8_t>(JournalKind::kGeneral), 1), 0);
}

TEST(JournalRecords, TitlesAndPartyLetters) {
  EXPECT_EQ(JournalTitle(0), "General journal");
  EXPECT_EQ(JournalTitle(1), "Cash receipts journal");
  EXPECT_EQ(JournalTitle(2), "Cash disbursements journal");
  EXPECT_EQ(JournalTitle(3), "Sales journal");
  EXPECT_EQ(JournalTitle(4), "Purchase journal");
  EXPECT_EQ(JournalTitle(5), "Payroll journal");
  // The first number past the six kinds gets a placeholder title rather than an empty one.
  EXPECT_EQ(JournalTitle(6), "<unused journal>");
  // Letters in the order of the kinds 0 to 5. Cash receipts and sales share R, cash disbursements
  // and purchases share P, so the letter alone does not identify the kind.
  EXPECT_EQ(std::string("GRPRPY"), std::string({PartyLetter(0), PartyLetter(1), PartyLetter(2),
                                                PartyLetter(3), PartyLetter(4), PartyLetter(5)}));
}

TEST(JournalRecords, TransactionNumberText) {
  struct Case {
    uint16_t period, sequence;
    const char* text;
  };
  // The first part is the period less 14, never below zero: 17 gives 03 and 28 gives 14, while 13
  // and 0 both give 00. The text of a period below 14 therefore does not lead back to that period.
  for (const Case& c : std::vector<Case>{{17, 25, "03-0025"},
                                         {14, 1, "00-0001"},
                                         {13, 9999, "00-9999"},
                                         {0, 7, "00-0007"},
                                         {28, 12, "14-0012"},
                                         {26, 100, "12-0100"}}) {
    EXPECT_EQ(TransactionNumberText(Entry(JournalKind::kGeneral, c.period, c.sequence)), c.text);
  }
}

TEST(JournalRecords, ReadTransactionNumberTakesOneOrTwoRunsOfDigits) {
  struct Case {
    const char* text;
    uint16_t period, sequence;
  };
  // The period of the entry's date is 20 in every case.
  const std::vector<Case> cases = {
      {"3-12", 17, 12},     {"12", 20, 12},        {"03-0025", 17, 25},  {" 14 / 7 ", 28, 7},
      {"abc", 20, 0},       {"", 20, 0},           {"x9y", 20, 9},       {"1-2-3", 15, 2},
      {"0-5", 14, 5},       {"99999", 20, 65535},
  };
  // A single run of digits is the sequence and the period comes from the date; with two runs the
  // first is the period less 14, so "3-12" gives 17 and 12. Other characters only separate the
  // runs, and a third run is ignored. Without digits the sequence is 0, and 99999 stops at 65535
  // instead of wrapping round.
  for (const Case& c : cases) {
    // Starts from period 1 and sequence 1, which no case expects together, so a field left unset
    // would show.
    JournalEntry e = Entry(JournalKind::kSales, 1, 1);
    ReadTransactionNumber(c.text, 20, e);
    EXPECT_EQ(e.period(), c.period) << c.text;
    EXPECT_EQ(e.sequence(), c.sequence) << c.text;
  }
  // Period 28 round-trips through its text.
  JournalEntry late = Entry(JournalKind::kSales, 28, 3);
  JournalEntry back;
  // The text is "14-0003", and 14 + 14 gives 28 again. The 20 passed as the date's period must
  // lose to the period in the text.
  ReadTransactionNumber(TransactionNumberText(late), 20, back);
  EXPECT_EQ(back.period(), 28);
  EXPECT_EQ(back.sequence(), 3);
}

TEST(JournalRecords, EntryListLine) {
  JournalEntry e = Entry(JournalKind::kSales, 17, 25);
  e.set_date(MakeDate(3, 5, 1991));
  e.set_text(journal::kReference, journal::kReferenceSize, "1042");
  e.set_amount_at(journal::kAmount, -1234.5);
  e.set_text(journal::kDescription, journal::kDescriptionSize, "Acme Tools");
  const DateSettings settings{'/', DateOrder::kMonthDayYear};
  // Day and month are padded with blanks to two places and the amount is right-aligned with
  // thousands separators, so the columns line up from row to row.
  EXPECT_EQ(EntryListLine(e, settings),
            "03-0025   3/ 5/91   1042          -1,234.50  Acme Tools");
}

TEST(JournalRecords, NonInvoiceTotalCountsLinesWithoutInvoice) {
  JournalEntry e = Entry(JournalKind::kCashReceipts, 17, 1, 3);
  const double amounts[] = {-100.0, -40.25, -9.75};
  const char* invoices[] = {"1001", "", ""};
  for (int i = 1; i <= 3; ++i) {
    const int line = JournalLineOffset(e.kind(), i);
    e.set_text(line + journal_line::kCashInvoice, 9, invoices[i - 1]);
    e.set_amount_at(line + journal_line::kAmount, amounts[i - 1]);
  }
  EXPECT_DOUBLE_EQ(NonInvoiceTotal(e), 50.0);
  // Only the kind changes here, so the same bytes must give the same total for disbursements; a
  // sales entry then gives 0, whatever its lines hold.
  e.set_kind(JournalKind::kCashDisbursements);
  EXPECT_DOUBLE_EQ(NonInvoiceTotal(e), 50.0);
  e.set_kind(JournalKind::kSales);
  EXPECT_DOUBLE_EQ(NonInvoiceTotal(e), 0.0);
  // A damaged line count reads no further than the buffer.
  JournalEntry damaged = Entry(JournalKind::kCashReceipts, 17, 1, 60000);
  EXPECT_DOUBLE_EQ(NonInvoiceTotal(damaged), 0.0);
}

TEST_F(JournalFileTest, SpecificationsAsCreated) {
  FileSpec spec{};
  ASSERT_TRUE(DbStat(file_, &spec));
  // Record length 230, the least an entry takes, then 512 and 3 keys. Four segments follow because
  // the party and date segments together form one key.
  EXPECT_EQ(PackedHex(spec.data(), 6), "e60000020300");
  EXPECT_EQ(GetLe16(spec.data() + file_spec::kFileFlags), 1);
  EXPECT_EQ(PackedHex(spec.data() + 16, 6), "010006000400");                     // key 0
  // Positions count from 1: the party segment starts at offset 6 with the party letter, the date
  // at 16 and the reference at 70.
  EXPECT_EQ(PackedHex(spec.data() + 32, 6), "07000a001301");                     // party
  EXPECT_EQ(spec[32 + segment_spec::kExtendedType], kExtendedTypeZString);
  EXPECT_EQ(PackedHex(spec.data() + 48, 6), "110004000700");                     // date
  EXPECT_EQ(PackedHex(spec.data() + 64, 6), "470009000301");                     // reference
  ASSERT_TRUE(CreateSupplementFile());
  FileHandle supp = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&supp, kSupplementFileName, OpenMode::kExclusive));
  ASSERT_TRUE(DbStat(supp, &spec));
  EXPECT_EQ(PackedHex(spec.data(), 6), "900700080100");
  // The same position and length as key 0 of the journal, so the six key bytes of an entry find
  // its supplement unchanged.
  EXPECT_EQ(PackedHex(spec.data() + 16, 6), "010006000400");
  DbClose(&supp);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(JournalFileTest, SupplementCarriesTheSalesEntryKey) {
  ASSERT_TRUE(CreateSupplementFile());
  FileHandle supp = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&supp, kSupplementFileName, OpenMode::kExclusive));
  const JournalEntry sales = Entry(JournalKind::kSales, 17, 25);
  JournalSupplement s;
  s.set_key(sales);
  s.set_placement(CommentPlacement::kAfterItems);
  // 1795 + 2 + 7 = 1804 characters, four too many, so "Thanks!" loses its last four and "Tha"
  // remains.
  s.set_comment(std::string(1795, 'x') + "\r\nThanks!");  // cut to 1800
  // Six key bytes, the placement, then the comment from byte 7. With 1800 characters it ends at
  // byte 1806, which leaves 1807 for the terminator checked below.
  EXPECT_EQ(PackedHex(s.bytes.data(), 8), "1900110003000178");
  ASSERT_TRUE(DbInsert(supp, s.bytes));
  JournalSupplement got;
  // Only the key is filled in; placement and comment must come from the file.
  got.set_key(sales);
  ASSERT_TRUE(DbGet(supp, GetOp::kEqual, kNoLock, 0, got.bytes));
  EXPECT_EQ(got.placement(), CommentPlacement::kAfterItems);
  EXPECT_EQ(got.comment(), std::string(1795, 'x') + "\r\nTha");
  EXPECT_EQ(got.bytes[1807], 0);
  DbClose(&supp);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(JournalFileTest, EntriesAreStoredWithTheirLengthAndOrderedByKindPeriodSequence) {
  JournalEntry sales = Entry(JournalKind::kSales, 17, 2, 3);
  ASSERT_TRUE(InsertJournalEntry(file_, sales));
  JournalEntry general = Entry(JournalKind::kGeneral, 18, 300);
  ASSERT_TRUE(InsertJournalEntry(file_, general));
  JournalEntry sales_earlier = Entry(JournalKind::kSales, 16, 400, 1);
  ASSERT_TRUE(InsertJournalEntry(file_, sales_earlier));
  JournalEntry sales_first = Entry(JournalKind::kSales, 17, 1, 1);
  ASSERT_TRUE(InsertJournalEntry(file_, sales_first));
  // The key bytes hold sequence, period and kind in that order but compare as one little-endian
  // number, so the kind counts most and the sequence least. General 18 comes before every sales
  // entry, and sales 16 with sequence 400 before sales 17 with sequence 1.
  EXPECT_EQ(Keys(), (std::vector<std::pair<int, int>>{{18, 300}, {316, 400}, {317, 1}, {317, 2}}));
  JournalEntry short_entry = Entry(JournalKind::kGeneral, 18, 300);
  // Fills everything behind the key with a marker. The get overwrites just the stored bytes, so
  // the first 0xAA left standing shows the stored length, here 230.
  std::memset(short_entry.bytes.data() + journal::kKeyLength, 0xAA,
              short_entry.bytes.size() - journal::kKeyLength);
  ASSERT_TRUE(DbGet(file_, GetOp::kEqual, kNoLock, 0, short_entry.bytes));
  EXPECT_EQ(short_entry.bytes[229], 0);
  EXPECT_EQ(short_entry.bytes[230], 0xAA);

  // The stored record is as long as the kind needs (a get fills only its bytes); write
  // back keeps that rule.
  JournalEntry got = Entry(JournalKind::kSales, 17, 2);
  std::memset(got.bytes.data() + journal::kKeyLength, 0xAA, got.bytes.size() - journal::kKeyLength);
  ASSERT_TRUE(DbGet(file_, GetOp::kEqual, kNoLock, 0, got.bytes));
  // 136 + 3 * 36 = 244 bytes were stored, so byte 243 comes from the file and byte 244 is still
  // the marker.
  EXPECT_EQ(got.bytes[243], 0);
  EXPECT_EQ(got.bytes[244], 0xAA);
  std::memset(got.bytes.data() + 244, 0, got.bytes.size() - 244);
  got.set_line_count(4);
  got.set_amount_at(JournalLineOffset(got.kind(), 4) + journal_line::kAmount, 7.0);
  ASSERT_TRUE(WriteBackJournalEntry(file_, got));
  JournalEntry again = Entry(JournalKind::kSales, 17, 2);
  std::memset(again.bytes.data() + journal::kKeyLength, 0xAA, again.bytes.size() - journal::kKeyLength);
  ASSERT_TRUE(DbGet(file_, GetOp::kEqual, kNoLock, 0, again.bytes));
  // The fourth line raises the stored length to 136 + 4 * 36 = 280.
  EXPECT_EQ(again.bytes[279], 0);
  EXPECT_EQ(again.bytes[280], 0xAA);
  EXPECT_EQ(again.line_count(), 4);
  EXPECT_DOUBLE_EQ(again.amount_at(JournalLineOffset(again.kind(), 4) + journal_line::kAmount), 7.0);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(JournalFileTest, InsertWalksPastTakenSequenceNumbersAndWrapsAfter9999) {
  // Leaves two taken stretches, 5 to 6 and, across the wrap, 9998, 9999 and 1. Inserted while
  // free, each number must be kept as given.
  for (uint16_t s : {5, 6, 9998, 9999, 1}) {
    JournalEntry e = Entry(JournalKind::kPurchase, 20, s);
    ASSERT_TRUE(InsertJournalEntry(file_, e));
    ASSERT_EQ(e.sequence(), s);
  }
  JournalEntry taken = Entry(JournalKind::kPurchase, 20, 5);
  ASSERT_TRUE(InsertJournalEntry(file_, taken));
  // 5 and 6 are taken, so the entry gets 7. The number finally used is written back into the
  // caller's entry.
  EXPECT_EQ(taken.sequence(), 7);
  JournalEntry wraps = Entry(JournalKind::kPurchase, 20, 9998);
  ASSERT_TRUE(InsertJournalEntry(file_, wraps));
  // 9998 and 9999 are taken, the walk goes on at 1 and not 0, finds that taken as well and stops
  // at 2.
  EXPECT_EQ(wraps.sequence(), 2);
  // The same numbers are free in another period and another kind.
  JournalEntry other_period = Entry(JournalKind::kPurchase, 21, 5);
  ASSERT_TRUE(InsertJournalEntry(file_, other_period));
  EXPECT_EQ(other_period.sequence(), 5);
  JournalEntry other_kind = Entry(JournalKind::kSales, 20, 5);
  ASSERT_TRUE(InsertJournalEntry(file_, other_kind));
  EXPECT_EQ(other_kind.sequence(), 5);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(JournalFileTest, NextSequenceNumber) {
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kSales, 17), 1);  // empty file
  for (uint16_t s : {1, 2, 41}) {
    JournalEntry e = Entry(JournalKind::kSales, 17, s);
    ASSERT_TRUE(InsertJournalEntry(file_, e));
  }
  JournalEntry later = Entry(JournalKind::kSales, 18, 9999);
  ASSERT_TRUE(InsertJournalEntry(file_, later));
  JournalEntry payroll = Entry(JournalKind::kPayroll, 16, 77);
  ASSERT_TRUE(InsertJournalEntry(file_, payroll));
  // One more than the highest number in use, 41. The gap from 3 to 40 is not filled.
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kSales, 17), 42);
  // There is no number after 9999, so the answer starts over at 1; if that is taken, the insert
  // walks on to a free one.
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kSales, 18), 1);   // last is 9999
  // The nearest entry below belongs to another period, so its 9999 must not count. For purchase 16
  // further down it belongs to another kind.
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kSales, 19), 1);   // below is period 18
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kSales, 16), 1);   // nothing below
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kPayroll, 16), 78);
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kPayroll, 28), 1);
  EXPECT_EQ(NextSequenceNumber(file_, JournalKind::kPurchase, 16), 1);  // below is sales
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(JournalFileTest, InsertFailsOnlyWhenAll9999AreTaken) {
  // One transaction around all 9999 inserts, ended before the checks so that they run on the
  // completed file.
  ASSERT_TRUE(DbBeginTransaction());
  for (int s = 1; s <= kMaxSequence; ++s) {
    // Every number is still free when its turn comes, so no insert has to walk and the loop fills
    // 1 to 9999 exactly.
    JournalEntry e = Entry(JournalKind::kGeneral, 28, static_cast<uint16_t>(s));
    ASSERT_TRUE(InsertJournalEntry(file_, e)) << s;
  }
  ASSERT_TRUE(DbEndTransaction());
  JournalEntry full = Entry(JournalKind::kGeneral, 28, 4000);
  EXPECT_FALSE(InsertJournalEntry(file_, full));
  // After trying every number once the insert gives up without a message and leaves the entry with
  // the number it came with.
  EXPECT_EQ(full.sequence(), 4000);
  EXPECT_EQ(DbRecordCount(file_), 9999u);
  // The limit holds for one kind and period: period 27 still takes 4000 while period 28 is full.
  JournalEntry other = Entry(JournalKind::kGeneral, 27, 4000);
  EXPECT_TRUE(InsertJournalEntry(file_, other));
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace zan::testing
