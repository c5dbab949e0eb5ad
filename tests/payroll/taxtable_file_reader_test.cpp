// The whole-file read of a tax table file to load: what it accepts, how it refuses, and
// that it refuses quietly (the load words the refusal once, naming the file).
#include "payroll/taxtable_file_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "company/general_records.h"
#include "payroll/taxtable_load.h"
#include "payroll_fixture.h"
#include "tests/support/tax_table_files.h"

namespace zan::testing {
namespace {

namespace r = tax_table_record;

class TaxTableFileReader : public PayrollTest {
 protected:
  std::vector<TaxTable> Defaults() {
    std::vector<TaxTable> tables;
    for (const TaxTableRecord& record : DefaultTaxTables()) {
      TaxTable t;
      t.bytes = record;
      tables.push_back(t);
    }
    return tables;
  }
  std::string Refusal(const TaxTableFileReading& reading) { return TaxTableFileRefusal("C:\\NEW.DAT", reading).text; }
};

TEST_F(TaxTableFileReader, TheDefaultFileReadsWholeInKeyOrder) {
  ASSERT_TRUE(WriteTaxTableFile("NEW.DAT", Defaults()));
  const TaxTableFileReading reading = ReadTaxTableFile("C:\\NEW.DAT");
  ASSERT_EQ(reading.verdict, TaxTableFileVerdict::kReadable);
  std::vector<std::string> ids;
  for (const TaxTable& t : reading.tables) ids.push_back(t.tax_id());
  EXPECT_EQ(ids, (std::vector<std::string>{"CASDI", "CASETT", "CASIT H", "CASIT M", "CASIT S", "CASUI", "FICA EE",
                                           "FICA ER", "FIT H", "FIT M", "FIT S", "FUTA"}));
  EXPECT_TRUE(Refusal(reading).empty());
  // Read-only: another open of the file works while nothing holds it.
  FileHandle handle = kNoFileHandle;
  EXPECT_TRUE(DbOpen(&handle, "NEW.DAT", OpenMode::kExclusive));
  DbClose(&handle);
}

TEST_F(TaxTableFileReader, EachKindOfFileIsRefusedWithItsOwnMessage) {
  std::vector<TaxTable> type7 = Defaults();
  type7[2].set_type(7);  // CASUI, sixth in key order
  std::vector<TaxTable> nan = Defaults();
  nan[9].set_gross_percent(std::numeric_limits<double>::quiet_NaN());  // FICA EE
  std::vector<TaxTable> control = Defaults();
  control[11].set_tax_id("FU\x01TA");
  std::fill_n(control[11].bytes.begin() + r::kName, r::kNameSize, 'N');
  ASSERT_TRUE(WriteTaxTableFile("TYPE7.DAT", type7));
  ASSERT_TRUE(WriteTaxTableFile("NAN.DAT", nan));
  ASSERT_TRUE(WriteTaxTableFile("CTRL.DAT", control));
  ASSERT_TRUE(WriteTaxTableFile("EMPTY.DAT", {}));
  ASSERT_TRUE(CreateGeneralFile());
  ASSERT_TRUE(WriteFileBytes("TEXT.DAT", {'n', 'o', 't', ' ', 'k', 'e', 'y', 'e', 'd'}));
  struct Case {
    const char* path;
    TaxTableFileVerdict verdict;
    const char* message;
  };
  const Case cases[] = {
      {"C:\\NONE.DAT", TaxTableFileVerdict::kCannotOpen, "Cannot open file 'C:\\NEW.DAT'.  File not found."},
      {"C:\\TEXT.DAT", TaxTableFileVerdict::kNotTaxTableFile, "C:\\NEW.DAT is not a tax table file."},
      {"C:\\GENERAL.DAT", TaxTableFileVerdict::kNotTaxTableFile, "C:\\NEW.DAT is not a tax table file."},
      {"C:\\EMPTY.DAT", TaxTableFileVerdict::kEmpty, "C:\\NEW.DAT holds no tax tables."},
      {"C:\\TYPE7.DAT", TaxTableFileVerdict::kBadRecord,
       "C:\\NEW.DAT holds a bad tax table at place 6, Tax ID \"CASUI\": its type is neither 10 nor 12.  "
       "Nothing was loaded."},
      {"C:\\NAN.DAT", TaxTableFileVerdict::kBadRecord,
       "C:\\NEW.DAT holds a bad tax table at place 7, Tax ID \"FICA EE\": an amount is not a number.  "
       "Nothing was loaded."},
      // The unprintable byte of the Tax ID is shown as "?".
      {"C:\\CTRL.DAT", TaxTableFileVerdict::kBadRecord,
       "C:\\NEW.DAT holds a bad tax table at place 12, Tax ID \"FU?TA\": its Name does not end within 31 bytes.  "
       "Nothing was loaded."},
  };
  for (const Case& c : cases) {
    const TaxTableFileReading reading = ReadTaxTableFile(c.path);
    EXPECT_EQ(reading.verdict, c.verdict) << c.path;
    EXPECT_TRUE(reading.tables.empty()) << c.path;
    EXPECT_EQ(Refusal(reading), c.message) << c.path;
  }
  EXPECT_TRUE(texts_.empty()) << texts_.front();
}

// A new company's file cut at every 97 bytes: refused every time, quietly, as "not a tax
// table file" while too short to open and as damaged once the first records read.
TEST_F(TaxTableFileReader, EveryTruncationIsRefusedQuietly) {
  ASSERT_TRUE(WriteTaxTableFile("NEW.DAT", Defaults()));
  const std::vector<uint8_t> whole = ReadFileBytes("NEW.DAT");
  ASSERT_GT(whole.size(), 9000u);
  std::map<TaxTableFileVerdict, int> verdicts;
  for (size_t cut = 0; cut < whole.size(); cut += 97) {
    ASSERT_TRUE(WriteFileBytes("CUT.DAT", std::vector<uint8_t>(whole.begin(), whole.begin() + cut)));
    const TaxTableFileReading reading = ReadTaxTableFile("C:\\CUT.DAT");
    EXPECT_NE(reading.verdict, TaxTableFileVerdict::kReadable) << cut;
    ++verdicts[reading.verdict];
  }
  EXPECT_GT(verdicts[TaxTableFileVerdict::kNotTaxTableFile], 0);
  EXPECT_GT(verdicts[TaxTableFileVerdict::kDamaged], 0);
  EXPECT_TRUE(texts_.empty()) << texts_.front();
}

}  // namespace
}  // namespace zan::testing
