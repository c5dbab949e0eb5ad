// The merge of new tax tables into a company's: exact and family matches, the renamings
// with their one counter, and a merge that is cancelled or fails half-way leaving the
// company's tables record for record as they were.
#include "payroll/taxtable_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>


#include "platform/dos/fault_injection.h"
#include "storage/transaction_recovery.h"
#include "tests/locking/copies.h"
#include "payroll_fixture.h"
#include "tests/support/tax_table_files.h"

namespace zan::testing {
namespace {

struct Merged {
  TaxTableMergeResult result;
  TaxTableMergeCounts counts;
};

class TaxTableMerge : public PayrollTest {
 protected:
  void SetUp() override {
    PayrollTest::SetUp();
    ASSERT_TRUE(CreateDefaultTaxTables());
  }
  void TearDown() override {
    dos::ClearFaultPlan();
    PayrollTest::TearDown();
  }

  // One load: the merge in a transaction, committed when it merged, aborted otherwise.
  Merged Merge(const std::vector<TaxTable>& tables, const TaxTableMergeProgress& progress = nullptr,
               const dos::FaultPlan* fault = nullptr) {
    Merged merged{TaxTableMergeResult::kFailed, {}};
    FileHandle company = kNoFileHandle;
    if (!DbOpen(&company, "TAXTABLE.DAT", OpenMode::kExclusive)) return merged;
    if (DbBeginTransaction()) {
      if (fault != nullptr) dos::SetFaultPlan(*fault);
      merged.result = MergeTaxTables(company, tables, progress, &merged.counts);
      if (merged.result == TaxTableMergeResult::kMerged) {
        EXPECT_TRUE(DbEndTransaction());
      } else {
        EXPECT_TRUE(DbAbortTransaction());
      }
    }
    DbClose(&company);
    if (fault != nullptr && fault->kind == dos::FaultKind::kNone) return merged;  // the count stays readable
    dos::ClearFaultPlan();
    return merged;
  }

  static std::map<std::string, TaxTable> ById(const std::vector<TaxTable>& tables) {
    std::map<std::string, TaxTable> out;
    for (const TaxTable& t : tables) out[t.tax_id()] = t;
    return out;
  }
  static std::vector<std::string> Ids(const std::vector<TaxTable>& tables) {
    std::vector<std::string> ids;
    for (const TaxTable& t : tables) ids.push_back(t.tax_id() + "=" + t.name());
    return ids;
  }
  std::vector<TaxTable> Company() { return ReadTaxTables("TAXTABLE.DAT"); }

  // The company's FICA EE with field 9's subtract flag set, as a user would have it.
  void SetFicaFlag() {
    FileHandle file = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&file, "TAXTABLE.DAT", OpenMode::kShared));
    TaxTable fica;
    ASSERT_TRUE(GetTaxTable(file, "FICA EE", kLockBias, &fica));
    fica.set_subtract(9, true);
    ASSERT_TRUE(DbUpdate(file, fica.bytes));
    DbClose(&file);
  }

  // The 1990 file of the example: FICA EE at 7.65% up to 51,300 and FIT S renamed.
  static std::vector<TaxTable> File1990() {
    TaxTable fica = DefaultTaxTable("FICA EE");
    fica.set_name("FICA EE 90");
    fica.set_gross_percent(7.65);
    fica.set_limit(51300);
    TaxTable fit = DefaultTaxTable("FIT S");
    fit.set_name("FIT 90");
    fit.set_which_gross(kStateGross);  // the company's choice is kept over the file's
    fit.bytes[tax_table_record::kSize - 1] = 0x77;  // a stray byte in the unused tail
    return {fica, fit};
  }
};

TEST_F(TaxTableMerge, FamilyMatchesReplaceTheOldTablesWhichAreKeptAsOld) {
  SetFicaFlag();
  const Merged first = Merge(File1990());
  ASSERT_EQ(first.result, TaxTableMergeResult::kMerged);
  EXPECT_EQ(first.counts.loaded, 2);
  EXPECT_EQ(first.counts.already_there, 0);
  const std::vector<TaxTable> after = Company();
  EXPECT_EQ(after.size(), 14u);
  auto by_id = ById(after);
  EXPECT_EQ(by_id["old-0000"].name(), "FICA EE 89");
  EXPECT_EQ(by_id["old-0001"].name(), "FIT 89");
  EXPECT_TRUE(by_id["old-0000"].subtract(9));
  const TaxTable& fica = by_id["FICA EE"];
  EXPECT_EQ(fica.name(), "FICA EE 90");
  EXPECT_EQ(fica.gross_percent(), 7.65);
  EXPECT_EQ(fica.limit(), 51300.0);
  EXPECT_TRUE(fica.subtract(9));
  EXPECT_FALSE(fica.subtract(8));
  EXPECT_EQ(fica.which_gross(), kFederalGross);
  const TaxTable& fit = by_id["FIT S"];
  EXPECT_EQ(fit.name(), "FIT 90");
  EXPECT_EQ(fit.which_gross(), kFederalGross);
  EXPECT_EQ(fit.bytes[tax_table_record::kSize - 1], 0);  // merged records get zeroed unused bytes

  // Loading the same file again finds every table loaded already.
  const Merged again = Merge(File1990());
  ASSERT_EQ(again.result, TaxTableMergeResult::kMerged);
  EXPECT_EQ(again.counts.loaded, 0);
  EXPECT_EQ(again.counts.already_there, 2);
  const std::vector<TaxTable> after_again = Company();
  ASSERT_EQ(after_again.size(), after.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after_again[i].bytes, after[i].bytes) << i;
}

TEST_F(TaxTableMerge, ATakenIdAndATakenOldNumberAdvanceTheOneCounter) {
  ASSERT_EQ(Merge(File1990()).result, TaxTableMergeResult::kMerged);  // old-0000, old-0001
  // 1991: FIT 91 updates the live FIT S (FIT 90), never the FIT 89 kept as old-0001; a
  // new tax whose ID is taken by an unrelated table takes the stem and the next number.
  TaxTable fit = DefaultTaxTable("FIT S");
  fit.set_name("FIT 91");
  TaxTable futa = DefaultTaxTable("FUTA");
  futa.set_name("STATE NEW 91");
  const Merged merged = Merge({fit, futa});
  ASSERT_EQ(merged.result, TaxTableMergeResult::kMerged);
  EXPECT_EQ(merged.counts.loaded, 2);
  EXPECT_EQ(Ids(Company()), (std::vector<std::string>{
                                "CASDI=CASDI 89", "CASETT=CASETT 89", "CASIT H=CASIT 89", "CASIT M=CASIT 89",
                                "CASIT S=CASIT 89", "CASUI=CASUI 89", "FICA EE=FICA EE 90", "FICA ER=FICA ER 89",
                                "FIT H=FIT 89", "FIT M=FIT 89", "FIT S=FIT 91", "FUTA=FUTA 89",
                                "FUTA0003=STATE NEW 91", "old-0000=FICA EE 89", "old-0001=FIT 89",
                                "old-0002=FIT 90"}));
}

// A Tax ID ending in a blank (a file's table; no dialog makes one) is set aside and
// replaced under that very key, not under the ID without its blank.
TEST_F(TaxTableMerge, ATableWhoseTaxIdEndsInABlankIsUpdatedUnderItsOwnKey) {
  auto table = [](const char* name) {
    TaxTable t = DefaultTaxTable("FUTA");
    std::fill_n(t.bytes.begin(), tax_table_record::kTaxIdSize, uint8_t{0});
    std::memcpy(t.bytes.data(), "NEW ", 4);
    t.set_name(name);
    return t;
  };
  ASSERT_EQ(Merge({table("NEWTAX 90")}).result, TaxTableMergeResult::kMerged);
  const Merged merged = Merge({table("NEWTAX 91")});
  ASSERT_EQ(merged.result, TaxTableMergeResult::kMerged);
  auto by_id = ById(Company());
  EXPECT_EQ(by_id["NEW "].name(), "NEWTAX 91");
  EXPECT_EQ(by_id["old-0000"].name(), "NEWTAX 90");
  EXPECT_EQ(by_id.count("NEW"), 0u);
  EXPECT_EQ(by_id.size(), 14u);
}

TEST_F(TaxTableMerge, StatusMattersOnlyForWithholdingTables) {
  // FIT H of 1990 with the single status matches FIT S's family, not FIT H's.
  TaxTable fit = DefaultTaxTable("FIT H");
  fit.set_name("FIT 90");
  fit.set_filing_status(kFilingSingle);
  // An "Other" table of another which-gross and flags still matches its family.
  TaxTable casdi = DefaultTaxTable("CASDI");
  casdi.set_name("CASDI 90");
  casdi.set_which_gross(kFederalGross);
  casdi.bytes[tax_table_record::kFilingStatus] = 2;  // gross % bytes of an Other table
  const Merged merged = Merge({casdi, fit});
  ASSERT_EQ(merged.result, TaxTableMergeResult::kMerged);
  auto by_id = ById(Company());
  EXPECT_EQ(by_id["FIT S"].name(), "FIT 90");
  EXPECT_EQ(by_id["FIT S"].filing_status(), kFilingSingle);
  EXPECT_EQ(by_id["FIT H"].name(), "FIT 89");
  EXPECT_EQ(by_id["old-0001"].tax_id(), "old-0001");
  EXPECT_EQ(by_id["old-0001"].name(), "FIT 89");
  EXPECT_EQ(by_id["CASDI"].name(), "CASDI 90");
  EXPECT_EQ(by_id["CASDI"].which_gross(), kStateGross);
}

TEST_F(TaxTableMerge, CancelLeavesEveryTableAsItWas) {
  const std::vector<TaxTable> before = Company();
  int calls = 0;
  const Merged merged = Merge(File1990(), [&] { return ++calls < 2; });
  EXPECT_EQ(merged.result, TaxTableMergeResult::kCancelled);
  const std::vector<TaxTable> after = Company();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].bytes, before[i].bytes) << i;
}

// Every number taken: the renaming gives up after 9999 instead of looping for good.
TEST_F(TaxTableMerge, ACounterPast9999EndsTheMergeAsFailed) {
  {
    FileHandle file = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&file, "TAXTABLE.DAT", OpenMode::kExclusive));
    TaxTable old = DefaultTaxTable("FUTA");
    old.set_name("FUTA 80");
    char id[12];
    for (int n = 0; n <= kMaxRenameCounter; ++n) {
      std::snprintf(id, sizeof id, "old-%04d", n);
      old.set_tax_id(id);
      ASSERT_TRUE(DbInsert(file, old.bytes)) << id;
    }
    DbClose(&file);
  }
  const size_t before = Company().size();
  TaxTable futa = DefaultTaxTable("FUTA");
  futa.set_name("FUTA 90");
  const Merged merged = Merge({futa});
  EXPECT_EQ(merged.result, TaxTableMergeResult::kCounterExhausted);
  const std::vector<TaxTable> after = Company();
  EXPECT_EQ(after.size(), before);
  EXPECT_EQ(ById(after)["FUTA"].name(), "FUTA 89");
}

// A program copy killed at each mutating call of the merge in turn (a crash, or the fatal
// end a page write error takes): the next copy's recovery brings the company's tables
// back record for record, or, past the commit, leaves the whole load.
TEST_F(TaxTableMerge, ALoadCutShortAtAnyPointRollsBackAtTheNextOpen) {
  const std::vector<uint8_t> pristine = ReadFileBytes("TAXTABLE.DAT");
  const std::vector<TaxTable> before = Company();
  ASSERT_EQ(Merge(File1990()).result, TaxTableMergeResult::kMerged);
  const std::vector<TaxTable> loaded = Company();
  // The mutating calls of one load, from its Begin to its End.
  ASSERT_TRUE(WriteFileBytes("TAXTABLE.DAT", pristine));
  const dos::FaultPlan count_only{dos::FaultKind::kNone, 0, 0};
  ASSERT_EQ(Merge(File1990(), nullptr, &count_only).result, TaxTableMergeResult::kMerged);
  const uint64_t calls = dos::MutatingCallCount();
  ASSERT_GT(calls, 2u);
  int restored = 0, committed = 0;
  for (uint64_t at = 1; at <= calls; ++at) {
    ASSERT_TRUE(WriteFileBytes("TAXTABLE.DAT", pristine));
    Copy copy([&] {
      const dos::FaultPlan stop{dos::FaultKind::kStop, at, 0};
      return Merge(File1990(), nullptr, &stop).result == TaxTableMergeResult::kMerged ? 0 : 1;
    });
    (void)copy.Join();
    if (dos::FileExists("DONOTUSE.TRN")) {
      ASSERT_TRUE(RecoverInterruptedTransaction()) << "call " << at;
    }
    const std::vector<TaxTable> after = Company();
    const std::vector<TaxTable>& expected = after.size() == before.size() ? before : loaded;
    (after.size() == before.size() ? restored : committed)++;
    ASSERT_EQ(after.size(), expected.size()) << "call " << at;
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i].bytes, expected[i].bytes) << "call " << at;
  }
  EXPECT_GT(restored, 0);
}

}  // namespace
}  // namespace zan::testing
