// The load's promises over files from outside: the seeds of the fuzz target (the default
// file, its truncations, bad records, another keyed file) and every finding the fuzz
// target has kept in fuzz/regressions/taxtable_load. With ZAN_EXPORT_TAXTABLE_SEEDS set to
// a folder, the seeds are also written there as the fuzz target's corpus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "company/general_records.h"
#include "foundation/amounts.h"
#include "fuzz/taxtable_load_check.h"
#include "payroll_fixture.h"
#include "tests/support/tax_table_files.h"

namespace zan::testing {
namespace {

namespace r = tax_table_record;
using taxtable_load_check::Outcome;

struct Seed {
  std::string name;
  std::vector<uint8_t> bytes;
};

class TaxTableLoadRegression : public PayrollTest {
 protected:
  // A keyed tax table file of `tables`, as bytes.
  std::vector<uint8_t> FileOf(const std::vector<TaxTable>& tables) {
    EXPECT_TRUE(WriteTaxTableFile("C:\\SEED.DAT", tables));
    std::vector<uint8_t> bytes = ReadFileBytes("C:\\SEED.DAT");
    (void)dos::Delete("C:\\SEED.DAT");
    return bytes;
  }

  std::vector<TaxTable> Defaults() {
    std::vector<TaxTable> tables;
    for (const TaxTableRecord& record : DefaultTaxTables()) {
      TaxTable t;
      t.bytes = record;
      tables.push_back(t);
    }
    return tables;
  }

  // The default tables with table `place` (from 0, insertion order) changed by `change`.
  std::vector<uint8_t> DefaultsWith(int place, const std::function<void(TaxTable&)>& change) {
    std::vector<TaxTable> tables = Defaults();
    change(tables[static_cast<size_t>(place)]);
    return FileOf(tables);
  }

  std::vector<Seed> Seeds() {
    std::vector<Seed> seeds;
    const std::vector<uint8_t> whole = FileOf(Defaults());
    seeds.push_back({"default", whole});
    for (size_t cut = 97; cut < whole.size(); cut += 97) {
      seeds.push_back({"cut_" + std::to_string(cut), std::vector<uint8_t>(whole.begin(), whole.begin() + cut)});
    }
    seeds.push_back({"type_7", DefaultsWith(2, [](TaxTable& t) { t.set_type(7); })});
    seeds.push_back({"nan_limit", DefaultsWith(0, [](TaxTable& t) {
                       t.set_limit(std::numeric_limits<double>::quiet_NaN());
                     })});
    seeds.push_back({"nan_bracket", DefaultsWith(6, [](TaxTable& t) {
                       t.set_bracket(3, {std::numeric_limits<double>::quiet_NaN(), 0, 0});
                     })});
    seeds.push_back({"unterminated_name", DefaultsWith(4, [](TaxTable& t) {
                       std::fill_n(t.bytes.begin() + r::kName, r::kNameSize, 'N');
                     })});
    seeds.push_back({"unterminated_tax_id", DefaultsWith(5, [](TaxTable& t) {
                       std::fill_n(t.bytes.begin() + r::kTaxId, r::kTaxIdSize, 'T');
                     })});
    seeds.push_back({"status_3", DefaultsWith(7, [](TaxTable& t) { t.set_filing_status(3); })});
    seeds.push_back({"subtract_flag_2", DefaultsWith(9, [](TaxTable& t) { t.bytes[r::kSubtractFlags + 3] = 2; })});
    seeds.push_back({"empty", FileOf({})});
    EXPECT_TRUE(CreateGeneralFile());
    seeds.push_back({"general", ReadFileBytes("GENERAL.DAT")});
    seeds.push_back({"zero_bytes", {}});
    seeds.push_back({"text", {'T', 'A', 'X', '\n'}});
    return seeds;
  }

  Outcome Load(const std::vector<uint8_t>& bytes, std::string* why) {
    return taxtable_load_check::Run(bytes.data(), bytes.size(), why);
  }
};

TEST_F(TaxTableLoadRegression, SeedsAreRefusedOrLoadedNeverBroken) {
  const char* export_folder = std::getenv("ZAN_EXPORT_TAXTABLE_SEEDS");
  int loaded = 0;
  for (const Seed& seed : Seeds()) {
    if (export_folder != nullptr) {
      std::ofstream out(std::filesystem::path(export_folder) / seed.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    }
    std::string why;
    const Outcome outcome = Load(seed.bytes, &why);
    EXPECT_NE(outcome, Outcome::kBroken) << seed.name << ": " << why;
    if (outcome == Outcome::kLoaded) ++loaded;
    // Only the whole default file is a tax table file; it is all there already.
    EXPECT_EQ(outcome == Outcome::kLoaded, seed.name == "default") << seed.name;
  }
  EXPECT_EQ(loaded, 1);
}

// ZAN_TAXTABLE_FINDINGS names another folder to load (a fuzz corpus, say); the counts of
// refused and loaded inputs are printed.
TEST_F(TaxTableLoadRegression, KeptFindingsStayHarmless) {
  const char* other = std::getenv("ZAN_TAXTABLE_FINDINGS");
  const std::filesystem::path folder =
      other != nullptr ? std::filesystem::path(other)
                       : std::filesystem::path(ZAN_SOURCE_DIR) / "fuzz/regressions/taxtable_load";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  int refused = 0, loaded = 0, broken = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    const Outcome outcome = Load(bytes, &why);
    EXPECT_NE(outcome, Outcome::kBroken) << entry.path().filename() << ": " << why;
    (outcome == Outcome::kLoaded ? loaded : outcome == Outcome::kRefused ? refused : broken)++;
  }
  std::printf("%s: %d refused, %d loaded, %d broken\n", folder.c_str(), refused, loaded, broken);
}

}  // namespace
}  // namespace zan::testing
