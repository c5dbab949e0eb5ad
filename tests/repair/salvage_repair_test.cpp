// Repair of damaged files: every company file truncated, with a page zeroed or with bits
// flipped, is rebuilt with every record that was still whole in it; the damaged bytes
// stay in a kept copy and the user is told how many records came back.
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <set>

#include "company/company_file_specs.h"
#include "company/company_repair.h"
#include "platform/display/display.h"
#include "platform/dos/fault_injection.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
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
    if (result == RepairResult::kErrors) {
      EXPECT_EQ(FileBytes(old.c_str()), damaged);
    }
    EXPECT_TRUE(pf::CheckPhysicalFile(HostPath(data.c_str()).string()).faults.empty());
    // The user is told how many came back; the message's counts are the file's.
    const std::regex counts("^" + old + " was damaged\\. (\\d+) records were found in it: (\\d+) are back in " +
                            data + " and (\\d+) were skipped as damaged\\..*");
    std::smatch m;
    std::string told = "no salvage";
    for (const std::string& text : texts_) {
      if (!std::regex_match(text, m, counts)) continue;
      told = text;
      const long found = std::stol(m[1]), salvaged = std::stol(m[2]), skipped = std::stol(m[3]);
      EXPECT_EQ(found, salvaged + skipped) << text;
      EXPECT_EQ(salvaged, static_cast<long>(after.size())) << text;
      EXPECT_GE(salvaged, whole) << text;
      EXPECT_LE(salvaged, total) << text;
      const std::regex lost(".* It held (\\d+), so (\\d+) are lost\\..*");
      if (std::regex_match(text, m, lost)) {
        EXPECT_EQ(std::stol(m[1]) - salvaged, std::stol(m[2]));
      }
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

// A chart whose header page lost its first 512 bytes, as the issue found it.
class DamagedChartTest : public CompanyFilesTest {
 protected:
  void ZeroHeader(const char* name) {
    Bytes bytes = FileBytes(name);
    std::fill(bytes.begin(), bytes.begin() + 512, uint8_t{0});
    Write(name, bytes);
  }
  void Write(const char* name, const Bytes& bytes) {
    std::ofstream(HostPath(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> Accounts() {
    std::vector<std::string> accounts;
    for (const Bytes& r : Records("CHART.DAT", kChartRecordSize)) accounts.emplace_back(reinterpret_cast<const char*>(r.data()));
    return accounts;
  }
};

// The progress box counts as the records come back, and still shows the counts when the
// end message is up (snapshot: build/snapshots/salvage_progress.png).
TEST_F(DamagedChartTest, TheProgressBoxAndTheEndMessageShowTheCounts) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "1000"));
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "4000"));
  ZeroHeader("CHART.DAT");
  const Bytes damaged = FileBytes("CHART.DAT");
  std::string progress;
  const auto previous = SetMessageBoxPresenter([&](HWND, const std::string& text, const std::string&, UINT style) {
    texts_.push_back(text);
    if (text.rfind("CHART.OLD was damaged", 0) == 0) {
      HWND box = 0;
      EnumWindows([](HWND w, LPARAM found) {
        char caption[32] = {};
        GetWindowText(w, caption, sizeof caption);
        if (std::string(caption) == "Repair") *reinterpret_cast<HWND*>(found) = w;
        return static_cast<BOOL>(*reinterpret_cast<HWND*>(found) == 0);
      }, reinterpret_cast<LPARAM>(&box));
      char line[128] = {};
      GetDlgItemText(box, 5, line, sizeof line);
      progress = line;
      std::filesystem::create_directories(std::string(ZAN_BINARY_DIR) + "/snapshots");
      (void)WriteWindowPng(box, std::string(ZAN_BINARY_DIR) + "/snapshots/salvage_progress.png");
    }
    return DefaultMessageBoxAnswer(style);
  });

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kErrors);
  SetMessageBoxPresenter(previous);

  EXPECT_EQ(progress, "CHART.OLD: 2 read, 2 salvaged, 0 damaged");
  EXPECT_NE(std::find(texts_.begin(), texts_.end(),
                      "CHART.OLD was damaged. 2 records were found in it: 2 are back in CHART.DAT and 0 were "
                      "skipped as damaged. It held 2, so 0 are lost. The damaged copy stays as CHART.OLD."),
            texts_.end());
  EXPECT_EQ(Accounts(), (std::vector<std::string>{"1000", "4000"}));
  EXPECT_EQ(FileBytes("CHART.OLD"), damaged);
}

// A copy kept by a failed repair is moved to the next free NAME.Onn, never deleted; when
// every name is taken the file is left as it is and the user is told which to move.
TEST_F(DamagedChartTest, KeptCopiesMoveToTheNextFreeNameAndAFullSetStopsTheFile) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "1000"));
  ZeroHeader("CHART.DAT");
  const Bytes damaged = FileBytes("CHART.DAT");
  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kErrors);
  Write("CHART.O01", Bytes{'k', 'e', 'p', 't'});

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kRebuilt);
  EXPECT_EQ(FileBytes("CHART.O02"), damaged);
  EXPECT_EQ(FileBytes("CHART.O01"), (Bytes{'k', 'e', 'p', 't'}));
  EXPECT_FALSE(Exists("CHART.OLD"));  // the repair's own copy, of a sound file
  EXPECT_TRUE(Exists("CUSTOMER.O01"));  // kept by the first repair after its error

  for (int n = 3; n <= 99; ++n) {
    const std::string name = std::string("CHART.O") + char('0' + n / 10) + char('0' + n % 10);
    Write(name.c_str(), Bytes{1});
  }
  Write("CHART.OLD", Bytes{2});
  const Bytes chart = FileBytes("CHART.DAT");
  texts_.clear();
  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kErrors);
  EXPECT_EQ(texts_.at(0), "CHART.DAT was not rebuilt: CHART.OLD and CHART.O01 to CHART.O99 are copies kept "
                          "by earlier repairs. Move them out of the company's directory, then repair again.");
  EXPECT_EQ(FileBytes("CHART.DAT"), chart);
  EXPECT_EQ(FileBytes("CHART.OLD"), Bytes{2});
  EXPECT_EQ(Records("CUSTOMER.DAT", kCustomerRecordSize).size(), 0u);  // the pass went on
  EXPECT_TRUE(Exists("CUSTOMER.OLD"));
}

// Two salvaged accounts that become one key once their blanks are marked: the second is
// refused by the new file, skipped and counted; the rest of the file still comes back.
TEST_F(DamagedChartTest, ARecordTheNewFileRefusesIsSkippedAndCounted) {
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "  1000"));
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "!!1000"));
  Insert("CHART.DAT", Record(kChartRecordSize, 0, "2000"));
  ZeroHeader("CHART.DAT");

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kErrors);

  EXPECT_EQ(texts_.at(0), "CHART.OLD was damaged. 3 records were found in it: 2 are back in CHART.DAT and 1 were "
                          "skipped as damaged. It held 3, so 1 are lost. The damaged copy stays as CHART.OLD.");
  EXPECT_EQ(Accounts(), (std::vector<std::string>{"!!1000", "2000"}));
}

// What is no copy of the chart at all: bytes of no keyed file, and a vendor file renamed
// to CHART.DAT (its records are read by its own specification and refused by the
// chart's length). The chart is made anew and the bytes stay as CHART.OLD.
TEST_F(DamagedChartTest, AForeignFileNamedLikeTheChartIsKeptAndNothingOfItIsTaken) {
  struct Case {
    const char* what;
    std::string message;
  };
  const Case cases[] = {
      {"text", "CHART.OLD was damaged. 0 records were found in it: 0 are back in CHART.DAT and 0 were skipped as "
               "damaged. How many it held cannot be told. The damaged copy stays as CHART.OLD."},
      {"vendors", "CHART.OLD was damaged. 1 records were found in it: 0 are back in CHART.DAT and 1 were skipped as "
                  "damaged. It held 1, so 1 are lost. The damaged copy stays as CHART.OLD."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    texts_.clear();
    Insert("CHART.DAT", Record(kChartRecordSize, 0, "1000"));
    if (std::string(c.what) == "text") {
      Write("CHART.DAT", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'});
    } else {
      Insert("VENDOR.DAT", Record(kVendorRecordSize, 0, "V1"));
      Write("CHART.DAT", FileBytes("VENDOR.DAT"));
    }
    const Bytes foreign = FileBytes("CHART.DAT");

    EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kErrors);

    EXPECT_NE(std::find(texts_.begin(), texts_.end(), c.message), texts_.end());
    EXPECT_EQ(FileBytes("CHART.OLD"), foreign);
    EXPECT_TRUE(Accounts().empty());
    EXPECT_TRUE(pf::CheckPhysicalFile(HostPath("CHART.DAT").string()).faults.empty());
  }
}

// The chain runs in a ring and the count is more than the file could hold: neither the
// record manager's read nor the salvage follows the ring for ever, each record comes
// back once and the count is not believed.
TEST_F(DamagedChartTest, AChainInARingWithAnImpossibleCountGivesEachRecordOnce) {
  for (const char* number : {"1000", "2000", "3000"}) Insert("CHART.DAT", Record(kChartRecordSize, 0, number));
  Bytes bytes = FileBytes("CHART.DAT");
  const uint32_t first = Get32(bytes.data() + DescriptorOffset(3) + kDataFirst);
  const uint32_t last = Get32(bytes.data() + DescriptorOffset(3) + kDataLast);
  Put32(bytes.data() + last + kRecNext, first);
  Put32(bytes.data() + DescriptorOffset(3) + kDataCount, 0xFFFFFFF0);
  Write("CHART.DAT", bytes);

  EXPECT_EQ(RebuildCompanyFiles(0), RepairResult::kErrors);

  EXPECT_EQ(Accounts(), (std::vector<std::string>{"1000", "2000", "3000"}));
  EXPECT_EQ(texts_.at(0), "CHART.OLD was damaged. 3 records were found in it: 3 are back in CHART.DAT and 0 were "
                          "skipped as damaged. How many it held cannot be told. The damaged copy stays as CHART.OLD.");
}

// The disk fills while salvaged records go in: the new file stays sound with what it
// took, the damaged bytes stay in CHART.OLD, and the user hears of both (the disk-full
// message, answered Cancel, then 5104). The failing write is searched back from the end
// of the chart's salvage in a run without faults, so that it falls among the salvage's
// inserts; each try runs in a child process, because a failure of some other write
// (one the engine treats as fatal) ends the process.
TEST_F(DamagedChartTest, AFullDiskDuringSalvageKeepsTheDamagedCopyAndASoundNewFile) {
  const auto prepare = [this] {
    TearDown();
    SetUp();
    texts_.clear();
    for (const char* number : {"1000", "2000", "3000"}) Insert("CHART.DAT", Record(kChartRecordSize, 0, number));
    ZeroHeader("CHART.DAT");
    DbCloseAllFiles();
    return FileBytes("CHART.DAT");
  };
  prepare();
  uint64_t salvage_done = 0;
  const auto previous = SetMessageBoxPresenter([&](HWND, const std::string& text, const std::string&, UINT style) {
    if (text.rfind("CHART.OLD was damaged", 0) == 0) salvage_done = dos::MutatingCallCount();
    return DefaultMessageBoxAnswer(style);
  });
  dos::SetFaultPlan({});
  (void)RebuildCompanyFiles(0);
  SetMessageBoxPresenter(previous);
  ASSERT_GT(salvage_done, 0u);

  // A child answers how the pass ended plus the number of the salvaged record whose insert
  // failed (1..3), or that the failing call was none of the chart's inserts.
  enum Outcome { kStoppedThere = 20, kWentOn = 40, kNotAnInsert = 12 };
  const std::string insert_error = "Error inserting record ";
  bool reached = false;
  for (uint64_t at = salvage_done; at > salvage_done - 40 && !reached; --at) {
    const Bytes damaged = prepare();
    const pid_t child = fork();
    if (child == 0) {
      answers_.assign(40, IDCANCEL);
      dos::SetFaultPlan({dos::FaultKind::kFailOnce, at, ENOSPC});
      const RepairResult result = RebuildCompanyFiles(0);
      const bool full = std::find(texts_.begin(), texts_.end(),
                                  "Not enough space on fixed disk for CHART.DAT.  Please erase some files "
                                  "and try again.") != texts_.end();
      const auto failed_insert = std::find_if(texts_.begin(), texts_.end(), [&](const std::string& t) {
        return t.rfind(insert_error, 0) == 0 && t.find("CHART.DAT") != std::string::npos;
      });
      if (!full || failed_insert == texts_.end()) _exit(kNotAnInsert);
      const int record = std::atoi(failed_insert->c_str() + insert_error.size());
      _exit((result == RepairResult::kAborted ? kStoppedThere : kWentOn) + record);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == kNotAnInsert) continue;
    SCOPED_TRACE("a write failing at call " + std::to_string(at));
    const int outcome = WEXITSTATUS(status);
    EXPECT_TRUE(outcome > kStoppedThere && outcome <= kStoppedThere + 3) << outcome;
    const size_t record = static_cast<size_t>(outcome % 20);
    EXPECT_EQ(FileBytes("CHART.OLD"), damaged);
    EXPECT_TRUE(pf::CheckPhysicalFile(HostPath("CHART.DAT").string()).faults.empty());
    // The records before the failing one are in. The failing one is not, unless the call
    // that failed came after its bytes were all written (the commit closing the insert):
    // the engine then answers the failure with the file either before or after it.
    const size_t taken = Accounts().size();
    EXPECT_TRUE(taken + 1 == record || taken == record) << taken << " with record " << record << " failing";
    EXPECT_FALSE(Exists("CUSTOMER.OLD"));  // the pass stopped there
    // Searched on until a failure leaves the new file short of the record that failed.
    reached = taken < record;
  }
  EXPECT_TRUE(reached);
}

}  // namespace
}  // namespace zan::testing
