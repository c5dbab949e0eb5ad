// The default tax tables of a new company as TAXTABLE.DAT holds them: their order, the
// fields that identify each table, pinned values and the zero bytes around them.
#include <algorithm>
#include <cstring>
#include <string>

#include "creators_fixture.h"
#include "foundation/amounts.h"
#include "payroll/taxtable.h"

namespace zan::testing {
namespace {

namespace r = tax_table_record;

// Each test starts with a new TAXTABLE.DAT written by the creator, so no test depends on records
// another one changed.
class TaxTablesTest : public CreatorsTest {
 protected:
  void SetUp() override {
    CreatorsTest::SetUp();
    // Needs the data root that the base SetUp prepares, so the order of these two calls matters.
    ASSERT_TRUE(CreateDefaultTaxTables());
  }

  // The records in the file's physical order.
  std::vector<TaxTableRecord> Stored() {
    std::vector<TaxTableRecord> records;
    FileHandle handle = kNoFileHandle;
    // A failed open gives an empty list, which is why each test asserts on the size or on
    // emptiness before it indexes the result.
    if (!DbOpen(&handle, "TAXTABLE.DAT", OpenMode::kReadOnly)) return records;
    TaxTableRecord record{};
    while (DbStep(handle, record)) records.push_back(record);
    DbClose(&handle);
    return records;
  }

  // The length is bounded by the field size, so a text that fills its field with no zero byte does
  // not run on into the next field.
  static std::string Text(const TaxTableRecord& record, int offset, int size) {
    const char* field = reinterpret_cast<const char*>(record.data() + offset);
    return std::string(field, strnlen(field, size));
  }
  static double Real(const TaxTableRecord& record, int offset) {
    return LoadAmount(record.data() + offset);
  }
  // Runs to the end of the record, so it covers every byte after the last field in use.
  static bool ZeroFrom(const TaxTableRecord& record, int offset) {
    return std::all_of(record.begin() + offset, record.end(), [](uint8_t b) { return b == 0; });
  }
};

// The two kinds of table share the columns first and second, and the type decides which record
// fields they are compared with. For CASDI they are 0.9 percent and a limit of 21900; for FIT S
// they are 2000 per allowance and a minimum of 0.
struct Expected {
  const char* tax_id;
  const char* name;
  uint8_t which_gross;
  uint16_t type;
  // The rows that are not withholding tables carry -1, which is never compared with the record.
  int filing_status;  // withholding tables only
  double first;       // gross % or deduction per allowance
  double second;      // limit or minimum taxable income
  int brackets;       // withholding tables: brackets in use
};

// In insertion order, which a new file keeps as its physical order.
const Expected kExpected[] = {
    {"CASDI", "CASDI 89", 0, 10, -1, 0.9, 21900.0, 0},
    {"CASETT", "CASETT 89", 0, 10, -1, 0.1, 7000.0, 0},
    {"CASUI", "CASUI 89", 0, 10, -1, 3.4, 7000.0, 0},
    {"CASIT S", "CASIT 89", 0, 12, 0, 0, 6110, 6},
    {"CASIT M", "CASIT 89", 0, 12, 1, 0, 12230, 6},
    {"CASIT H", "CASIT 89", 0, 12, 2, 0, 12230, 6},
    {"FIT S", "FIT 89", 1, 12, 0, 2000, 0, 4},
    {"FIT H", "FIT 89", 1, 12, 2, 2000, 0, 4},
    {"FIT M", "FIT 89", 1, 12, 1, 2000, 0, 4},
    {"FICA EE", "FICA EE 89", 1, 10, -1, 7.51, 48000.0, 0},
    {"FICA ER", "FICA ER 89", 1, 10, -1, 7.51, 48000.0, 0},
    {"FUTA", "FUTA 89", 1, 10, -1, 0.8, 7000.0, 0},
};

TEST_F(TaxTablesTest, TwelveTablesInInsertionOrderWithTheirIdentity) {
  const std::vector<TaxTableRecord> stored = Stored();
  // Stops the test on a wrong count, since the loop below uses one index for both lists.
  ASSERT_EQ(stored.size(), std::size(kExpected));
  for (size_t i = 0; i < stored.size(); ++i) {
    const TaxTableRecord& t = stored[i];
    const Expected& e = kExpected[i];
    SCOPED_TRACE(e.tax_id);
    EXPECT_EQ(Text(t, r::kTaxId, r::kTaxIdSize), e.tax_id);
    EXPECT_EQ(Text(t, r::kName, r::kNameSize), e.name);
    // Texts are zero-padded to the end of their fields.
    EXPECT_TRUE(std::all_of(t.begin() + std::strlen(e.name) + r::kName, t.begin() + r::kWhichGross,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(t[r::kWhichGross], e.which_gross);
    EXPECT_EQ(GetLe16(t.data() + r::kType), e.type);
    if (e.type == kTaxTypeOther) {
      // Exact comparison of doubles is intended: the stored value must be the very double that the
      // literal gives, with no rounding on the way through the file.
      EXPECT_EQ(Real(t, r::kGrossPercent), e.first);
      EXPECT_EQ(Real(t, r::kLimit), e.second);
      EXPECT_TRUE(ZeroFrom(t, r::kSubtractFlags));  // flags clear, rest unused
    } else {
      EXPECT_EQ(t[r::kFilingStatus], e.filing_status);
      EXPECT_EQ(Real(t, r::kAllowanceDeduction), e.first);
      EXPECT_EQ(Real(t, r::kMinimumTaxable), e.second);
      // Floors, withheld amounts and percentages lie in three separate arrays of 8-byte amounts,
      // so bracket b is b * 8 bytes into each. For the FIT tables, with four brackets in use, this
      // checks brackets 4 to 6 for zero.
      for (int b = e.brackets; b < r::kBrackets; ++b) {
        EXPECT_EQ(Real(t, r::kBracketFloor + b * 8), 0.0) << b;
        EXPECT_EQ(Real(t, r::kBracketWithhold + b * 8), 0.0) << b;
        EXPECT_EQ(Real(t, r::kBracketPercent + b * 8), 0.0) << b;
      }
      // The last bracket in use must have a rate, so the expected count cannot be too high. For
      // CASIT S that is bracket 5.
      EXPECT_NE(Real(t, r::kBracketPercent + (e.brackets - 1) * 8), 0.0);
      EXPECT_TRUE(ZeroFrom(t, r::kWithholdingUnused));
    }
  }
  // Key order is the Tax IDs' byte order.
  FileHandle handle = kNoFileHandle;
  ASSERT_TRUE(DbOpen(&handle, "TAXTABLE.DAT", OpenMode::kShared));
  TaxTableRecord record{};
  // The walk by key 0 gives another order than the physical one: CASIT S, M, H were inserted in
  // that order but come back as H, M, S.
  std::string ids;
  for (bool found = DbGet(handle, GetOp::kFirst, kNoLock, 0, record); found;
       found = DbGet(handle, GetOp::kNext, kNoLock, 0, record)) {
    ids += Text(record, r::kTaxId, r::kTaxIdSize) + ",";
  }
  DbClose(&handle);
  EXPECT_EQ(ids, "CASDI,CASETT,CASIT H,CASIT M,CASIT S,CASUI,FICA EE,FICA ER,FIT H,FIT M,FIT S,FUTA,");
}

TEST_F(TaxTablesTest, StoredBytesOfAPercentageTable) {
  const std::vector<TaxTableRecord> stored = Stored();
  ASSERT_FALSE(stored.empty());
  // The pieces add up to the 68 bytes before the unused part: 9 for the tax ID, 31 for the name (8
  // of text and 23 zeros), 3 for state and type, 16 for the two amounts and 9 zeros.
  EXPECT_EQ(Hex(stored[0].data(), r::kOtherUnused),
            "43 41 53 44 49 00 00 00 00"                                    // "CASDI"
            " 43 41 53 44 49 20 38 39" + ZeroHex(23) +                       // "CASDI 89"
            " 00 0a 00"                                                      // state, type 10
            " cd cc cc cc cc cc ec 3f 00 00 00 00 00 63 d5 40" + ZeroHex(9));  // 0.9, 21900
}

TEST_F(TaxTablesTest, WithholdingBracketsAsGiven) {
  const std::vector<TaxTableRecord> stored = Stored();
  ASSERT_EQ(stored.size(), 12u);
  // Turns the three column arrays into rows of floor, amount withheld and percentage, so the
  // expected lists below read one bracket at a time.
  const auto brackets = [](const TaxTableRecord& t) {
    std::vector<double> v;
    for (int b = 0; b < r::kBrackets; ++b) {
      for (int column : {r::kBracketFloor, r::kBracketWithhold, r::kBracketPercent}) {
        v.push_back(LoadAmount(t.data() + column + b * 8));
      }
    }
    return v;
  };
  const TaxTableRecord& casit_h = stored[5];
  // Each withheld amount is the tax due at that floor. From 7636 to 18096 the rate is 2 percent:
  // 10460 * 0.02 = 209.20, and with the 76.36 already due that makes 285.56. A changed floor or
  // rate therefore shifts the amounts of the later brackets too.
  EXPECT_EQ(brackets(casit_h), (std::vector<double>{0, 0, 1, 7636, 76.36, 2, 18096, 285.56, 4,
                                                    23326, 494.76, 6, 28870, 827.40, 8, 34100,
                                                    1245.80, 9.3, 0, 0, 0}));
  // Pins 827.40, the withheld amount of bracket 4, to the last bit of its stored double.
  EXPECT_EQ(Hex(casit_h.data() + r::kBracketWithhold + 4 * 8, 8), "33 33 33 33 33 db 89 40");
  EXPECT_EQ(Real(casit_h, r::kStandardDeduction), 3932);
  EXPECT_EQ(Real(casit_h, r::kAllowanceCredit), 52);
  EXPECT_EQ(Real(stored[3], r::kStandardDeduction), 1966);  // CASIT S
  // FIT H: the brackets of FIT S under its own filing status.
  EXPECT_EQ(brackets(stored[7]), brackets(stored[6]));
  EXPECT_EQ(brackets(stored[6]), (std::vector<double>{1100, 0, 15, 19650, 2782.50, 28, 46000,
                                                      10160.50, 33, 105430, 29772.40, 28, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(brackets(stored[8]), (std::vector<double>{3200, 0, 15, 34150, 4642.50, 28, 78050,
                                                      16934.50, 33, 192120, 54577.60, 28, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 0}));
  // Indexes 6 to 8 are FIT S, FIT H and FIT M. They carry their relief as 2000 per allowance, so
  // both of these fields stay zero.
  for (int i : {6, 7, 8}) {
    EXPECT_EQ(Real(stored[i], r::kStandardDeduction), 0) << i;
    EXPECT_EQ(Real(stored[i], r::kAllowanceCredit), 0) << i;
  }
}

}  // namespace
}  // namespace zan::testing
