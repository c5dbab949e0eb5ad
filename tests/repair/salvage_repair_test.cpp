// Repair of damaged files: every company file truncated, with a page zeroed or with bits
// flipped, is rebuilt with every record that was still whole in it; the damaged bytes
// stay in a kept copy and the user is told how many records came back.
#include <random>
#include <regex>
#include <set>

#include "company/company_file_specs.h"
#include "company/company_repair.h"
#include "storage/page_check.h"
#include "storage/page_format.h"
#include "tests/repair/repair_fixture.h"

namespace zan::testing {
namespace {

using namespace pf::format;

constexpr int kRecordsPerFile = 40;

struct BlockInFile {
  uint32_t position;  // record position
  uint32_t length;
};

// The records of an undamaged keyed file, from its descriptor and chain alone.
std::vector<BlockInFile> ChainOf(const Bytes& file, bool variable) {
  std::vector<BlockInFile> blocks;
  const size_t d = DescriptorOffset(3);
  const uint32_t fixed = Get16(file.data() + d + kDataRecordLength);
  for (uint32_t p = Get32(file.data() + d + kDataFirst); p != 0;
       p = Get32(file.data() + p + kRecNext)) {
    blocks.push_back({p, variable ? Get16(file.data() + p - 2) : fixed});
  }
  return blocks;
}

// Whether the record's data (and a variable record's length word) are unchanged in the
// damaged file.
bool Whole(const Bytes& before, const Bytes& after, const BlockInFile& b, bool variable) {
  const size_t start = variable ? b.position - 2 : b.position + kRecData;
  const size_t end = size_t{b.position} + kRecData + b.length;
  if (end > after.size()) return false;
  return std::equal(before.begin() + start, before.begin() + end, after.begin() + start);
}

// What a record must still hold after a repair: journal entries and supplements get new
// keys, so their first bytes are left out.
Bytes Content(const std::string& stem, const uint8_t* record, size_t length) {
  size_t from = 0;
  if (stem == "JOURNAL") {
    from = 4;  // sequence and period; the kind stays
    length = kJournalMinimumLength;
  } else if (stem == "SUPPJRNL") {
    from = journal::kKeyLength;
  }
  return Bytes(record + from, record + length);
}

struct Damage {
  const char* name;
  void (*apply)(Bytes& file, std::mt19937& random);
};

void Truncate(Bytes& file, int percent) { file.resize(file.size() * percent / 100); }

const Damage kDamages[] = {
    {"cut at 25%", [](Bytes& f, std::mt19937&) { Truncate(f, 25); }},
    {"cut at 50%", [](Bytes& f, std::mt19937&) { Truncate(f, 50); }},
    {"cut at 90%", [](Bytes& f, std::mt19937&) { Truncate(f, 90); }},
    {"a page zeroed",
     [](Bytes& f, std::mt19937&) {
       const size_t at = f.size() / 2 / 512 * 512;
       std::fill(f.begin() + at, f.begin() + std::min(f.size(), at + kPageSize), uint8_t{0});
     }},
    {"20 bits flipped",
     [](Bytes& f, std::mt19937& random) {
       std::uniform_int_distribution<size_t> at(0, f.size() * 8 - 1);
       for (int i = 0; i < 20; ++i) {
         const size_t bit = at(random);
         f[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
       }
     }},
};

const char* const kStems[] = {"GENERAL", "CHART",    "CUSTOMER", "VENDOR",   "LINEITEM", "REPORT",
                              "EMPLOYEE", "TAXTABLE", "COMPANY",  "SUPPJRNL", "JOURNAL"};

class SalvageRepairTest : public CompanyFilesTest {
 protected:
  // Records `1..kRecordsPerFile` of a file with specification `spec`: every key segment
  // holds the record's number (a text for a string key, cleared after its end), every
  // other byte a pattern of it.
  static Bytes MadeRecord(const FileSpec& spec, int number) {
    const KeyLayout layout = *DeriveKeys(spec, SpecCheck::kStored);
    Bytes record(layout.record_length);
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(number * 31 + i * 7);
    for (int k = 0; k < layout.key_count; ++k) {
      for (int s = 0; s < layout.keys[k].segment_count; ++s) {
        const KeySegment& segment = layout.keys[k].segments[s];
        uint8_t* field = record.data() + segment.position - 1;
        std::fill(field, field + segment.length, uint8_t{0});
        if (!(segment.flags & kSegmentExtendedType) || segment.extended_type != kExtendedTypeZString) {
          for (int b = 0; b < segment.length && b < 4; ++b) field[b] = static_cast<uint8_t>((number + 100) >> (8 * b));
        } else {
          const std::string text = "K" + std::to_string(1000 + number) + "-" + std::to_string(k);
          std::memcpy(field, text.data(), std::min<size_t>(text.size(), segment.length - 1u));
        }
      }
    }
    return record;
  }

  void Fill() {
    SetLedger("02.00");
    for (const char* stem : kStems) {
      const std::string name = std::string(stem) + ".DAT";
      if (std::string(stem) == "JOURNAL" || std::string(stem) == "SUPPJRNL") continue;
      for (int i = 1; i <= kRecordsPerFile; ++i) Insert(name.c_str(), MadeRecord(*CompanyFileSpecOf(stem), i));
    }
    for (int i = 1; i <= kRecordsPerFile; ++i) {
      JournalEntry entry = MakeEntry(JournalKind::kGeneral, "", "R" + std::to_string(i),
                                     MakeDate(1 + i % 12, 1 + i % 28, 1990), static_cast<uint16_t>(i), 15);
      entry.set_text(journal::kDescription, journal::kDescriptionSize, "Entry " + std::to_string(i));
      InsertEntry(entry);
      JournalSupplement comment;
      comment.set_key(entry);
      comment.set_comment("Comment of entry " + std::to_string(i));
      Insert(kSupplementFileName, Bytes(comment.bytes.begin(), comment.bytes.end()));
    }
  }

  // The records of `stem`'s new file, as Content gives them.
  std::set<Bytes> Contents(const std::string& stem) {
    const bool journal = stem == "JOURNAL";
    const size_t size = journal ? kJournalEntryMaxLength : DeriveKeys(*CompanyFileSpecOf(stem), SpecCheck::kStored)->record_length;
    std::set<Bytes> contents;
    for (const Bytes& r : Records((stem + ".DAT").c_str(), size)) contents.insert(Content(stem, r.data(), size));
    return contents;
  }

  void RunCase(const std::string& stem, const Damage& damage, unsigned seed) {
    SCOPED_TRACE(stem + ", " + damage.name);
    Fill();
    const std::string data = stem + ".DAT";
    const bool variable = stem == "JOURNAL";
    const Bytes before = FileBytes(data.c_str());
    Bytes damaged = before;
    std::mt19937 random(seed);
    damage.apply(damaged, random);
    std::ofstream(HostPath(data.c_str()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));

    const RepairResult result = RebuildCompanyFiles(0);
    EXPECT_NE(result, RepairResult::kAborted);

    const std::set<Bytes> after = Contents(stem);
    long whole = 0, total = 0;
    for (const BlockInFile& b : ChainOf(before, variable)) {
      ++total;
      if (!Whole(before, damaged, b, variable)) continue;
      ++whole;
      EXPECT_TRUE(after.count(Content(stem, before.data() + b.position + kRecData, b.length)))
          << "the whole record at " << b.position << " is missing";
    }
    // The damaged bytes are kept; the new file is sound.
    const std::string old = stem + ".OLD";
    if (result == RepairResult::kErrors) EXPECT_EQ(FileBytes(old.c_str()), damaged);
    EXPECT_TRUE(pf::CheckPhysicalFile(HostPath(data.c_str()).string()).faults.empty());
    // The user is told how many came back; the message's counts are the file's.
    const std::regex counts("^" + old + " was damaged\\. (\\d+) records were found in it: (\\d+) are back in " +
                                   data + " and (\\d+) were skipped as damaged\\..*");
    std::smatch m;
    std::string told = "no salvage";
    if (getenv("ZAN_SHOW_TEXTS")) for (const std::string& t : texts_) std::printf("  text: %s\n", t.c_str());
    for (const std::string& text : texts_) {
      if (!std::regex_match(text, m, counts)) continue;
      told = text;
      const long found = std::stol(m[1]), salvaged = std::stol(m[2]), skipped = std::stol(m[3]);
      EXPECT_EQ(found, salvaged + skipped) << text;
      EXPECT_EQ(salvaged, static_cast<long>(after.size())) << text;
      EXPECT_GE(salvaged, whole) << text;
      EXPECT_LE(salvaged, total) << text;
      const std::regex lost(".* It held (\\d+), so (\\d+) are lost\\..*");
      if (std::regex_match(text, m, lost)) EXPECT_EQ(std::stol(m[1]) - salvaged, std::stol(m[2]));
    }
    RecordProperty(stem + " " + damage.name, std::to_string(whole) + " of " + std::to_string(total) + " whole; " + told);
  }

  void RunDamage(int damage) {
    unsigned seed = 1;
    for (const char* stem : kStems) {
      TearDown();
      SetUp();
      texts_.clear();
      RunCase(stem, kDamages[damage], seed++);
    }
  }
};

TEST_F(SalvageRepairTest, CutAtAQuarterKeepsEveryWholeRecord) { RunDamage(0); }
TEST_F(SalvageRepairTest, CutAtHalfKeepsEveryWholeRecord) { RunDamage(1); }
TEST_F(SalvageRepairTest, CutAtNineTenthsKeepsEveryWholeRecord) { RunDamage(2); }
TEST_F(SalvageRepairTest, AZeroedPageKeepsEveryWholeRecord) { RunDamage(3); }
TEST_F(SalvageRepairTest, TwentyFlippedBitsKeepEveryWholeRecord) { RunDamage(4); }

}  // namespace
}  // namespace zan::testing
