// The salvage reader on its own: what it finds in a sound file (the chain, in chain
// order), what vouches for a record whose own links are damaged, what it never takes
// for a record, and the inputs kept from fuzzing (fuzz/salvage_inputs), which must be
// read without a read outside them.
#include "storage/record_salvage.h"

#include <filesystem>
#include <set>

#include "company/company_file_specs.h"
#include "storage/page_format.h"
#include "tests/repair/repair_fixture.h"

namespace zan::testing {
namespace {

using namespace pf::format;

class SalvageReaderTest : public CompanyFilesTest {
 protected:
  static std::string Key(std::span<const uint8_t> record) {
    return std::string(reinterpret_cast<const char*>(record.data()), strnlen(reinterpret_cast<const char*>(record.data()), 11));
  }
  // The keys salvage offers from `bytes`, in its order.
  static std::vector<std::string> Offered(const Bytes& bytes) {
    const FileSpec chart = ChartFileSpec();
    std::vector<std::string> keys;
    for (const SalvagedRecord& r : SalvageRecords(bytes, &chart).records) {
      if (r.plausible) keys.push_back(Key(r.data));
    }
    return keys;
  }
  void DeleteAccount(const char* number) {
    FileHandle handle = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&handle, "CHART.DAT", OpenMode::kExclusive));
    Bytes buffer = Record(kChartRecordSize, 0, number);
    ASSERT_TRUE(DbGet(handle, GetOp::kEqual, kNoLock, 0, buffer));
    EXPECT_TRUE(DbDelete(handle));
    DbClose(&handle);
  }
};

// Deleted blocks are reused by later inserts, so chain order is not the order of
// positions; salvage of a sound file gives the chain exactly.
TEST_F(SalvageReaderTest, ASoundFileGivesItsChainInChainOrder) {
  for (int i = 10; i < 30; ++i) Insert("CHART.DAT", Record(kChartRecordSize, 0, std::to_string(i * 100)));
  DeleteAccount("1200");
  DeleteAccount("2000");
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "9100"));
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "9200"));
  std::vector<std::string> chain;
  FileHandle handle = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&handle, "CHART.DAT", OpenMode::kReadOnly));
  Bytes buffer(kChartRecordSize);
  while (DbStep(handle, buffer)) chain.push_back(Key(buffer));
  DbClose(&handle);

  EXPECT_EQ(Offered(FileBytes("CHART.DAT")), chain);
}

// A record whose next and previous links are both damaged is still vouched for by its
// index entry; with its index page gone as well nothing vouches for it and it is lost,
// but nothing that was never written is ever offered.
TEST_F(SalvageReaderTest, ARecordWithBothLinksDamagedIsFoundThroughItsIndexEntry) {
  const std::vector<std::string> written = {"1000", "2000", "3000", "4000", "5000"};
  for (const std::string& n : written) Insert("CHART.DAT", Record(kChartRecordSize, 0, n));
  Bytes bytes = FileBytes("CHART.DAT");
  const uint32_t first = Get32(bytes.data() + DescriptorOffset(3) + kDataFirst);
  const uint32_t second = Get32(bytes.data() + first + kRecNext);
  const uint32_t third = Get32(bytes.data() + second + kRecNext);
  Put32(bytes.data() + third + kRecNext, 0xDEADBEEF);
  Put32(bytes.data() + third + kRecPrevious, 0x12345678);
  std::vector<std::string> offered = Offered(bytes);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, written);

  const uint32_t root = Get32(bytes.data() + DescriptorOffset(4) + kIdxRoot);
  std::fill(bytes.begin() + root, bytes.begin() + root + kPageSize, uint8_t{0});
  offered = Offered(bytes);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{"1000", "2000", "4000", "5000"}));
}

// A block whose key holds a control character is read (its neighbours vouch for it) but
// reported damaged, never offered.
TEST_F(SalvageReaderTest, ARecordThatDoesNotFitItsSpecificationIsReportedDamaged) {
  for (const char* n : {"1000", "2000", "3000"}) Insert("CHART.DAT", Record(kChartRecordSize, 0, n));
  Bytes bytes = FileBytes("CHART.DAT");
  const uint32_t first = Get32(bytes.data() + DescriptorOffset(3) + kDataFirst);
  const uint32_t second = Get32(bytes.data() + first + kRecNext);
  bytes[second + kRecData + 1] = 0x07;
  const FileSpec chart = ChartFileSpec();
  const SalvageResult result = SalvageRecords(bytes, &chart);
  ASSERT_EQ(result.records.size(), 3u);
  EXPECT_FALSE(result.records[1].plausible);
  EXPECT_EQ(result.plausible_count(), 2);
  EXPECT_EQ(result.stated_count, std::optional<uint32_t>(3));
  EXPECT_TRUE(result.spec_from_file);
}

// Every input kept from fuzzing: with no specification to fall back on, the chart's and
// the journal's, every record lies inside the bytes and none is answered twice.
TEST(SalvageInputs, EveryKeptInputIsReadInsideItsBytes) {
  const FileSpec chart = ChartFileSpec();
  const FileSpec journal = *CompanyFileSpecOf("JOURNAL");
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZAN_SOURCE_DIR) + "/fuzz/salvage_inputs")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    ++inputs;
    for (const FileSpec* fallback : {static_cast<const FileSpec*>(nullptr), &chart, &journal}) {
      const SalvageResult result = SalvageRecords(bytes, fallback);
      std::set<uint32_t> positions;
      for (const SalvagedRecord& r : result.records) {
        EXPECT_GE(r.data.data(), bytes.data());
        EXPECT_LE(r.data.data() + r.data.size(), bytes.data() + bytes.size());
        EXPECT_TRUE(positions.insert(r.position).second) << r.position;
      }
    }
  }
  EXPECT_GE(inputs, 2);
}

// Two of the kept inputs with what they must give: the chart of three accounts whose
// first 512 bytes are zero, and a journal of 30 entries cut at 60% of its length.
TEST(SalvageInputs, TheKeptDamagedFilesGiveTheirWholeRecords) {
  const auto read = [](const char* name) {
    std::ifstream in(std::string(ZAN_SOURCE_DIR) + "/fuzz/salvage_inputs/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
  };
  const FileSpec chart = ChartFileSpec();
  const Bytes chart_bytes = read("chart_header_zeroed");
  const SalvageResult accounts = SalvageRecords(chart_bytes, &chart);
  EXPECT_EQ(accounts.plausible_count(), 3);
  EXPECT_EQ(accounts.stated_count, std::optional<uint32_t>(3));

  const FileSpec journal = *CompanyFileSpecOf("JOURNAL");
  const Bytes journal_bytes = read("journal_cut_at_60");
  const SalvageResult entries = SalvageRecords(journal_bytes, &journal);
  EXPECT_EQ(entries.stated_count, std::optional<uint32_t>(30));
  EXPECT_EQ(entries.plausible_count(), 5);  // the entries wholly before the cut
  uint16_t sequence = 0;
  for (const SalvagedRecord& r : entries.records) {
    EXPECT_EQ(r.data.size(), static_cast<size_t>(kJournalMinimumLength));
    EXPECT_EQ(GetLe16(r.data.data()), ++sequence);  // in chain order, none left out before the cut
  }
}

}  // namespace
}  // namespace zan::testing
