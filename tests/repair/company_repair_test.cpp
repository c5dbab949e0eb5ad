// Repair of a company's files: what each file holds afterwards, the new keys of journal
// entries and their supplements, and what stays behind when a file cannot be rebuilt.
#include "company/company_repair.h"

#include <fstream>

#include "tests/repair/repair_fixture.h"
#include "tests/support/robot_steps.h"

namespace zan::testing {
namespace {

using RepairTest = CompanyFilesTest;

std::string KeyText(const Bytes& record, size_t size) {
  return std::string(reinterpret_cast<const char*>(record.data()), strnlen(reinterpret_cast<const char*>(record.data()), size));
}

TEST(KeyBlanks, OuterBlanksBecomeMarksAndTheTailIsCleared) {
  struct Case {
    std::string before;  // the field's bytes up to its capacity of 11
    std::string after;
  };
  const Case cases[] = {
      {"  1000", "!!1000"},
      {"1000  ", "1000!!"},
      {" 10 00 ", "!10 00!"},  // an inner blank stays
      {"   ", "!!!"},
      {"", ""},
      {std::string("12\0junk", 7), "12"},  // bytes after the text become NUL
  };
  for (const Case& c : cases) {
    uint8_t field[11] = {};
    std::memcpy(field, c.before.data(), c.before.size());
    ReplaceKeyBlanks(field, sizeof field);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), c.after.size()), c.after) << c.before;
    for (size_t i = c.after.size(); i < sizeof field; ++i) EXPECT_EQ(field[i], 0) << c.before;
  }
}

TEST_F(RepairTest, EveryRecordIsKeptAndKeysLoseTheirOuterBlanks) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "  1000"));
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "2000"));
  Insert("CUSTOMER.DAT", Record(kCustomerRecordSize, 0, "C1 "));
  Insert("VENDOR.DAT", Record(kVendorRecordSize, 0, "V1"));
  Insert("LINEITEM.DAT", Record(kLineItemRecordSize, 0, " ITEM"));
  Insert("EMPLOYEE.DAT", Record(employee_record::kSize, 0, "E1"));
  Bytes format = Record(report_format_record::kSize, 6, "Balance sheet");
  format[0] = 1;
  Insert("REPORT.DAT", format);
  const auto before = [this] {
    return std::vector<std::vector<Bytes>>{
        Records("GENERAL.DAT", kGeneralRecordSize), Records("REPORT.DAT", report_format_record::kSize),
        Records("TAXTABLE.DAT", tax_table_record::kSize), Records("COMPANY.DAT", 301)};
  };
  const auto unchanged = before();

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kRebuilt);

  EXPECT_TRUE(texts_.empty());
  EXPECT_EQ(before(), unchanged);
  const auto chart = Records("CHART.DAT", kChartRecordSize);
  ASSERT_EQ(chart.size(), 2u);
  EXPECT_EQ(KeyText(chart[0], 11), "!!1000");
  EXPECT_EQ(KeyText(chart[1], 11), "2000");
  const struct {
    const char* file;
    size_t size;
    const char* key;
  } masters[] = {{"CUSTOMER.DAT", kCustomerRecordSize, "C1!"},
                 {"VENDOR.DAT", kVendorRecordSize, "V1"},
                 {"LINEITEM.DAT", kLineItemRecordSize, "!ITEM"},
                 {"EMPLOYEE.DAT", employee_record::kSize, "E1"}};
  for (const auto& m : masters) {
    const auto records = Records(m.file, m.size);
    ASSERT_EQ(records.size(), 1u) << m.file;
    EXPECT_EQ(KeyText(records[0], 9), m.key) << m.file;
  }
  for (const char* old : {"GENERAL.OLD", "CHART.OLD", "CUSTOMER.OLD", "TAXTABLE.OLD",
                          "COMPANY.OLD", "SUPPJRNL.OLD", "JOURNAL.OLD"}) {
    EXPECT_FALSE(Exists(old)) << old;
  }
}

TEST_F(RepairTest, JournalEntriesTakeThePeriodOfTheirDateAndTheirSupplementsFollow) {
  SetLedger("02.00");
  // Stored under stale keys: the period table changed since they were entered.
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "  77", MakeDate(2, 10, 1990), 40, 15));
  InsertEntry(MakeEntry(JournalKind::kSales, "C1", "78", MakeDate(2, 20, 1990), 9, 15));
  InsertEntry(MakeEntry(JournalKind::kGeneral, "", "", MakeDate(1, 5, 1991), 3, 20));
  InsertEntry(MakeEntry(JournalKind::kGeneral, "", "", MakeDate(6, 30, 1989), 1, 15));
  JournalSupplement comment;
  comment.set_key(MakeEntry(JournalKind::kSales, "", "", {}, 40, 15));
  comment.set_comment("Thank you for your order");
  Insert("SUPPJRNL.DAT", Bytes(comment.bytes.begin(), comment.bytes.end()));

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kRebuilt);

  struct Expected {
    uint8_t kind;
    uint16_t period;
    uint16_t sequence;
    const char* reference;
  };
  // Key order: kind, then period, then sequence.
  const Expected expected[] = {{0, 6, 1, ""}, {0, 28, 1, ""}, {3, 16, 1, "!!77"}, {3, 16, 2, "78"}};
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].kind(), expected[i].kind) << i;
    EXPECT_EQ(entries[i].period(), expected[i].period) << i;
    EXPECT_EQ(entries[i].sequence(), expected[i].sequence) << i;
    EXPECT_EQ(entries[i].text(journal::kReference, journal::kReferenceSize), expected[i].reference);
  }
  const auto comments = Records("SUPPJRNL.DAT", supplement::kRecordLength);
  ASSERT_EQ(comments.size(), 1u);
  JournalSupplement moved;
  std::copy(comments[0].begin(), comments[0].end(), moved.bytes.begin());
  EXPECT_EQ(moved.comment(), "Thank you for your order");
  EXPECT_EQ(Hex(moved.bytes.data(), 6), Hex(entries[2].bytes.data(), 6));  // the "  77" invoice
}

TEST_F(RepairTest, AFileThatCannotBeReopenedIsSalvagedAndLeavesItsOldCopy) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "1000"));
  {
    std::ofstream damaged(HostPath("CHART.DAT"), std::ios::binary | std::ios::trunc);
    damaged << "not a keyed file";
  }
  const Bytes damaged_bytes = FileBytes("CHART.DAT");

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kErrors);

  EXPECT_EQ(texts_.at(0).rfind("CHART.OLD was damaged. 0 records were found in it", 0), 0u);
  EXPECT_EQ(FileBytes("CHART.OLD"), damaged_bytes);
  EXPECT_TRUE(Records("CHART.DAT", kChartRecordSize).empty());  // made anew, empty
  // The pass went on; after the error no copy is thrown away.
  EXPECT_TRUE(Exists("CUSTOMER.OLD"));
  EXPECT_EQ(Records("TAXTABLE.DAT", tax_table_record::kSize).size(),
            static_cast<size_t>(kDefaultTaxTableCount));
}

// Two chart accounts that become one key once their blanks are marked: the second
// insert fails with 5104, answered OK (the record is skipped and the pass goes on) or
// Cancel (it stops there).
TEST_F(RepairTest, AnInsertFailureAsksWhetherToGoOn) {
  struct Case {
    int answer;
    RepairResult result;
    bool customer_rebuilt;
  };
  for (const Case c : {Case{IDOK, RepairResult::kErrors, true},
                       Case{IDCANCEL, RepairResult::kAborted, false}}) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    texts_.clear();
    SetLedger("02.00");
    Insert("CHART.DAT", Record(kChartRecordSize, 0, "  1000"));
    Insert("CHART.DAT", Record(kChartRecordSize, 0, "!!1000"));
    Insert("CUSTOMER.DAT", Record(kCustomerRecordSize, 0, " C1"));
    InsertEntry(MakeEntry(JournalKind::kSales, "C1", "77", MakeDate(2, 10, 1990), 40, 15));
    JournalSupplement comment;
    comment.set_key(MakeEntry(JournalKind::kSales, "", "", {}, 40, 15));
    comment.set_comment("Net 30");
    Insert("SUPPJRNL.DAT", Bytes(comment.bytes.begin(), comment.bytes.end()));
    const Bytes customers = FileBytes("CUSTOMER.DAT");
    answers_ = {c.answer};

    EXPECT_EQ(RebuildCompanyFiles(0), c.result);

    EXPECT_EQ(texts_, std::vector<std::string>{"Error inserting record 2 out of 2 in file CHART.DAT."});
    EXPECT_TRUE(Exists("CHART.OLD"));
    EXPECT_FALSE(Exists("GENERAL.OLD"));  // rebuilt before the failure
    EXPECT_EQ(Exists("CUSTOMER.OLD"), c.customer_rebuilt);
    if (!c.customer_rebuilt) {
      EXPECT_EQ(FileBytes("CUSTOMER.DAT"), customers);
      EXPECT_FALSE(Exists("JOURNAL.OLD"));
      continue;
    }
    EXPECT_EQ(KeyText(Records("CUSTOMER.DAT", kCustomerRecordSize).at(0), 9), "!C1");
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].period(), 16);
    EXPECT_EQ(entries[0].sequence(), 1);
    const auto comments = Records("SUPPJRNL.DAT", supplement::kRecordLength);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(Hex(comments[0].data(), 6), Hex(entries[0].bytes.data(), 6));
  }
}

TEST_F(RepairTest, AFileMissingBesideAnOldCopyIsRebuiltFromThatCopy) {
  Insert("VENDOR.DAT", Record(kVendorRecordSize, 0, "V1"));
  std::filesystem::rename(HostPath("VENDOR.DAT"), HostPath("VENDOR.OLD"));

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kRebuilt);

  EXPECT_TRUE(texts_.empty());
  EXPECT_EQ(Records("VENDOR.DAT", kVendorRecordSize).size(), 1u);
  EXPECT_FALSE(Exists("VENDOR.OLD"));
}

// The user presses Cancel in the progress box while the first file is read: that file
// keeps its .OLD copy and no later file is touched.
TEST_F(RepairTest, CancelInTheProgressBoxStopsThePass) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, " 1000"));
  const Bytes chart = FileBytes("CHART.DAT");
  ui_test::PressKey(VK_SPACE, ' ');  // reaches the box's focused Cancel button once it is up

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kAborted);

  EXPECT_TRUE(texts_.empty());
  EXPECT_TRUE(Exists("GENERAL.OLD"));
  EXPECT_EQ(FileBytes("CHART.DAT"), chart);
  EXPECT_FALSE(Exists("CHART.OLD"));
}

// Another program copy has the chart open: moving it aside would lose what that copy
// writes, so the pass stops there once the user gives up waiting.
TEST_F(RepairTest, AFileInUseByAnotherCopyStopsThePassBeforeItIsMoved) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, " 1000"));
  FileHandle other = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&other, "CHART.DAT", OpenMode::kShared));
  answers_ = {IDRETRY, IDCANCEL};

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kAborted);

  const std::string in_use = "File 'CHART.DAT' is currently in use.  Please try again when it is available.";
  EXPECT_EQ(texts_, (std::vector<std::string>{in_use, in_use}));
  DbClose(&other);
  EXPECT_FALSE(Exists("CHART.OLD"));
  EXPECT_EQ(KeyText(Records("CHART.DAT", kChartRecordSize).at(0), 11), " 1000");
  EXPECT_FALSE(Exists("CUSTOMER.OLD"));
}

// The second insert was cut short by a crash: its pre-images are put back before the
// file is read, so that the rebuilt chart holds what the file held before it.
TEST_F(RepairTest, AnOperationCutShortIsPutBackBeforeTheFileIsRead) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "1000"));
  const Bytes whole = FileBytes("CHART.DAT");
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "2000"));
  {
    Bytes pre = {'Z', 'P', 'R', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLe32(pre.data() + 4, static_cast<uint32_t>(whole.size()));
    PutLe32(pre.data() + 12, static_cast<uint32_t>(whole.size()));
    pre.insert(pre.end(), whole.begin(), whole.end());
    std::ofstream(HostPath("CHART.PRE"), std::ios::binary)
        .write(reinterpret_cast<const char*>(pre.data()), static_cast<std::streamsize>(pre.size()));
  }

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kRebuilt);

  const auto chart = Records("CHART.DAT", kChartRecordSize);
  ASSERT_EQ(chart.size(), 1u);
  EXPECT_EQ(KeyText(chart[0], 11), "1000");
  EXPECT_FALSE(Exists("CHART.PRE"));
}

// A run another copy left half done must be rolled back before keys change; when that
// cannot be done nothing is touched.
TEST_F(RepairTest, ARunLeftHalfDoneThatCannotBeRolledBackStopsTheRepair) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, " 1000"));
  const Bytes chart = FileBytes("CHART.DAT");
  { std::ofstream(HostPath("DONOTUSE.TRN"), std::ios::binary) << "left by another copy"; }

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kNotStarted);

  EXPECT_FALSE(texts_.empty());
  EXPECT_EQ(FileBytes("CHART.DAT"), chart);
  EXPECT_FALSE(Exists("GENERAL.OLD"));
  EXPECT_FALSE(Exists("CHART.OLD"));
}

}  // namespace
}  // namespace zan::testing
