// The creators of the master files, EMPLOYEE.DAT, TAXTABLE.DAT and REPORT.DAT: each file's stored
// specification, the key order REPORT.DAT relies on, and the failures when a file of
// that name is already there.
#include <cstring>
#include <fstream>
#include <functional>

#include "creators_fixture.h"
#include "company/chart_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "statements/glrptgen.h"

namespace zan::testing {
namespace {

// One row pairs a creator with the specification its new file must report and the boxes it must
// show when creation fails. Both creator tests walk the same rows.
struct Creator {
  const char* file;
  std::function<bool()> create;
  // The 96 bytes are a 16-byte header and five 16-byte key slots. Rows with one key slot in use
  // end in 64 zero bytes, rows with two in 48.
  std::string spec_hex;  // all 96 bytes, the record count included
  // Empty for REPORT.DAT, whose creator adds no box of its own, so only the data-access layer's
  // two are expected there.
  std::vector<std::string> failure_texts;  // after the data-access layer's two boxes
};

std::vector<Creator> creators() {
  const std::string header_end = " 00 00 00 00 00 00 00 00 00 00";  // count 0, flags, reserved
  // A unique number key of 9 bytes, then the 31-byte name with duplicates, modifiable.
  const std::string party_keys =
      " 01 00 09 00 00 01 00 00 00 00 0b 00 00 00 00 00"
      " 0a 00 1f 00 03 01 00 00 00 00 0b 00 00 00 00 00" + ZeroHex(48);
  // Numbers are stored low byte first. TAXTABLE.DAT spells out its header instead of using
  // header_end because its creator also inserts the twelve default tables, so its record count is
  // 0c and not 0.
  return {
      {"CHART.DAT", [] { return CreateChartFile(); },
       "aa 03 00 04 01 00" + header_end +
           " 01 00 0b 00 00 01 00 00 00 00 0b 00 00 00 00 00" + ZeroHex(64),
       {"Unable to create Chart of Accounts file"}},
      {"CUSTOMER.DAT", [] { return CreateCustomerFile(); },
       "54 03 00 04 02 00" + header_end + party_keys, {"Unable to create Customer file."}},
      {"VENDOR.DAT", [] { return CreateVendorFile(); },
       "49 03 00 04 02 00" + header_end + party_keys, {"Unable to create Vendor file."}},
      {"LINEITEM.DAT", [] { return CreateLineItemFile(); },
       "a0 00 00 02 01 00" + header_end +
           " 01 00 09 00 00 01 00 00 00 00 0b 00 00 00 00 00" + ZeroHex(64),
       {"Unable to create Line Item file."}},
      {"EMPLOYEE.DAT", [] { return CreateEmployeeFile(); },
       "87 02 00 06 01 00" + header_end +
           " 01 00 09 00 00 01 00 00 00 00 0b 00 00 00 00 00" + ZeroHex(64),
       {"Unable to create Employee file."}},
      {"TAXTABLE.DAT", [] { return CreateDefaultTaxTables(); },
       "58 01 00 02 01 00 0c 00 00 00 00 00 00 00 00 00"
       " 01 00 09 00 00 01 00 00 00 00 0b 00 00 00 00 00" + ZeroHex(64),
       {"Unable to create Tax Table file"}},
      {"REPORT.DAT", [] { return CreateReportFile(); },
       "8c 01 00 06 01 00" + header_end +
           " 01 00 02 00 14 00 00 00 00 00 00 00 00 00 00 00"
           " 03 00 02 00 04 00 00 00 00 00 00 00 00 00 00 00" + ZeroHex(48),
       {}},
  };
}

TEST_F(CreatorsTest, EachFileIsCreatedWithItsSpecificationAndLeftClosed) {
  for (const Creator& c : creators()) {
    EXPECT_TRUE(c.create()) << c.file;
    EXPECT_EQ(StatHex(c.file), c.spec_hex) << c.file;
    // Left closed: an exclusive open succeeds at once.
    FileHandle handle = kNoFileHandle;
    // A handle the creator had left open would stand in the way of exclusive use, so this open
    // checks the close without looking inside the creator.
    EXPECT_TRUE(DbOpen(&handle, c.file, OpenMode::kExclusive)) << c.file;
    DbClose(&handle);
  }
  // Checked once after the loop: no creator showed a box on success.
  EXPECT_TRUE(texts_.empty());
}

TEST_F(CreatorsTest, AnExistingFileIsKeptAndTheCreatorFailsWithItsMessage) {
  const std::string kCreateFailed =
      "I/O Error during create of file '$$$'.  Delete company and re-create.";
  const std::string kDiskSpace =
      "This may be caused by lack of disk space.  Please clear some space and try again.";
  for (const Creator& c : creators()) {
    { std::ofstream(HostPath(c.file)) << "not a keyed file"; }
    // The recorded texts build up from row to row, so they are cleared before each creator runs.
    texts_.clear();
    // OK dismisses the first box and Cancel answers the disk-space question. Retry there would run
    // the create again and show both boxes a second time.
    answers_ = {IDOK, IDCANCEL};
    EXPECT_FALSE(c.create()) << c.file;
    std::vector<std::string> expected = {kCreateFailed, kDiskSpace};
    // Puts the row's file name into the copied text, so the first box for CHART.DAT must read
    // "create of file 'CHART.DAT'". The shared constant keeps its '$$$' for the next row.
    expected[0].replace(expected[0].find("$$$"), 3, c.file);
    expected.insert(expected.end(), c.failure_texts.begin(), c.failure_texts.end());
    EXPECT_EQ(texts_, expected) << c.file;
    // The placeholder line must still be there, which shows that the failing creator neither
    // truncated nor replaced the file.
    std::ifstream in(HostPath(c.file));
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not a keyed file") << c.file;
  }
}

// Both key segments compare as unsigned little-endian integers: 256 (bytes 00 01) sorts
// after 2 (bytes 02 00), by format number first.
TEST_F(CreatorsTest, ReportFormatsAreOrderedByFormatNumberThenLineNumber) {
  ASSERT_TRUE(CreateReportFile());
  FileHandle handle = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&handle, "REPORT.DAT", OpenMode::kShared));
  // Inserted out of order on purpose, so physical order cannot pass for key order. The pairs {1,
  // 256} and {1, 2} test the second segment in the way 256 and 2 test the first.
  const std::vector<std::pair<uint16_t, uint16_t>> inserted = {
      {256, 0}, {1, 256}, {2, 0}, {1, 2}, {1, 0}};
  for (auto [format, line] : inserted) {
    ReportFormatRecord record{};
    PutLe16(record.data() + report_format_record::kFormatNumber, format);
    PutLe16(record.data() + report_format_record::kLineNumber, line);
    ASSERT_TRUE(DbInsert(handle, record));
  }
  ReportFormatRecord duplicate{};
  PutLe16(duplicate.data() + report_format_record::kFormatNumber, 1);
  EXPECT_FALSE(DbInsert(handle, duplicate));  // format 1, line 0 again
  EXPECT_EQ(DbLastStatus(handle), 5);
  std::vector<std::pair<uint16_t, uint16_t>> order;
  ReportFormatRecord record{};
  for (bool found = DbGet(handle, GetOp::kFirst, kNoLock, 0, record); found;
       found = DbGet(handle, GetOp::kNext, kNoLock, 0, record)) {
    // Offsets 0 and 2 are where the key segments start, given as positions 1 and 3 in the
    // specification, which counts from 1.
    order.emplace_back(GetLe16(record.data()), GetLe16(record.data() + 2));
  }
  DbClose(&handle);
  const std::vector<std::pair<uint16_t, uint16_t>> expected = {
      {1, 0}, {1, 2}, {1, 256}, {2, 0}, {256, 0}};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace zan::testing
