// Tax table records: fields at their offsets, the checks a record from outside must pass,
// the Name's full and family forms, and the lookup by a Tax ID with blanks.
#include "payroll/taxtable_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/amounts.h"

#include "payroll_fixture.h"
#include "tests/support/tax_table_files.h"

namespace zan::testing {
namespace {

namespace r = tax_table_record;

// Each value is read back through its accessor, so a shifted offset shows up as a wrong number.
// The tables are picked by Tax ID, while the Name also carries the year, as in "FICA EE" and "FICA
// EE 89".
TEST(TaxTableFields, ReadTheDefaultTablesAtTheirOffsets) {
  const TaxTable fica = DefaultTaxTable("FICA EE");
  EXPECT_EQ(fica.name(), "FICA EE 89");
  EXPECT_EQ(fica.type(), kTaxTypeOther);
  EXPECT_EQ(fica.which_gross(), kFederalGross);
  EXPECT_EQ(fica.gross_percent(), 7.51);
  EXPECT_EQ(fica.limit(), 48000.0);
  EXPECT_FALSE(fica.subtract(9));
  const TaxTable fit = DefaultTaxTable("FIT M");
  EXPECT_EQ(fit.filing_status(), kFilingMarried);
  EXPECT_EQ(fit.allowance_deduction(), 2000.0);
  EXPECT_EQ(fit.bracket(1).floor, 34150.0);
  EXPECT_EQ(fit.bracket(1).withhold, 4642.5);
  EXPECT_EQ(fit.bracket(1).percent, 28.0);
  // Brackets count from 0, so bracket(1) is the second one; a bracket the table does not fill
  // reads as zero.
  EXPECT_EQ(fit.bracket(4).floor, 0.0);
  EXPECT_EQ(fit.bracket(7).floor, 0.0);  // no eighth bracket
  EXPECT_EQ(DefaultTaxTable("CASIT M").standard_deduction(), 1966.0);
}

TEST(TaxTableFields, SubtractFlagsAreFieldsTwoToTen) {
  TaxTable t;
  t.set_subtract(2, true);
  t.set_subtract(10, true);
  t.set_subtract(1, true);   // no flag of its own
  t.set_subtract(11, true);
  // Field n has its flag at kSubtractFlags + n - 2: field 2 sets the first of the nine bytes,
  // field 10 the ninth. Without a range check, fields 1 and 11 would write to the bytes on either
  // side, which the next two checks cover.
  EXPECT_EQ(Hex(t.bytes.data() + r::kSubtractFlags, 9), "01 00 00 00 00 00 00 00 01");
  EXPECT_EQ(t.bytes[r::kSubtractFlags - 1], 0);
  EXPECT_EQ(t.bytes[r::kOtherUnused], 0);
  EXPECT_TRUE(t.subtract(10));
  EXPECT_FALSE(t.subtract(1));
}

TEST(TaxTableFields, ZeroUnusedClearsOnlyWhatTheTypeDoesNotUse) {
  for (const uint16_t type : {kTaxTypeOther, kTaxTypeWithholding, uint16_t{7}}) {
    TaxTable t;
    // The filler is neither 0 nor a likely field value, so a byte wrongly cleared and a byte
    // wrongly kept both show. The type must be set after the fill, which would overwrite it.
    t.bytes.fill(0xAB);
    t.set_type(type);
    t.zero_unused();
    // First byte expected to be zero: 68 for an Other table, 244 for a withholding table. Type 7
    // gets kSize, so a record of unknown type must come through untouched.
    const int from = type == kTaxTypeOther ? 68 : type == kTaxTypeWithholding ? 244 : r::kSize;
    for (int i = 0; i < r::kSize; ++i) {
      if (i == r::kType || i == r::kType + 1) continue;
      ASSERT_EQ(t.bytes[i], i < from ? 0xAB : 0) << "type " << type << " byte " << i;
    }
  }
}

TEST(TaxTableFields, FullNameAndFamily) {
  struct Case {
    const char* name;
    const char* full;
    const char* family;
  };
  // The family loses one closing run of digits and the blanks before it, no more: "W2 1990" gives
  // "W2", where stripping digits and blanks alike would leave "W". The full form trims only the
  // ends, so the two blanks inside "FIT  5" stay.
  const Case cases[] = {
      {"FIT 90", "FIT 90", "FIT"},       {"  FICA EE 89 ", "FICA EE 89", "FICA EE"},
      {"CASDI", "CASDI", "CASDI"},       {"W2 1990", "W2 1990", "W2"},
      {"1990", "1990", ""},              {"", "", ""},
      {"FIT  5", "FIT  5", "FIT"},
  };
  for (const Case& c : cases) {
    TaxTable t;
    t.set_name(c.name);
    EXPECT_EQ(TaxTableFullName(t), c.full) << c.name;
    EXPECT_EQ(TaxTableFamily(TaxTableFullName(t)), c.family) << c.name;
  }
}

TEST(TaxTableCheck, EachFaultIsNamed) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    // Held by value, so each case keeps its own copy while t is reset and spoiled again for the
    // next one.
    TaxTable table;
    TaxTableFault fault;
  };
  auto other = [] { return DefaultTaxTable("FICA EE"); };
  auto withholding = [] { return DefaultTaxTable("FIT S"); };
  std::vector<Case> cases;
  cases.push_back({"default other", other(), TaxTableFault::kNone});
  cases.push_back({"default withholding", withholding(), TaxTableFault::kNone});
  TaxTable t = other();
  t.set_type(7);
  cases.push_back({"type 7", t, TaxTableFault::kType});
  t = other();
  // A NUL in the first byte makes the ID an empty string, whatever follows it.
  t.bytes[r::kTaxId] = 0;
  cases.push_back({"empty Tax ID", t, TaxTableFault::kTaxId});
  t = other();
  std::fill_n(t.bytes.begin() + r::kTaxId, r::kTaxIdSize, 'X');
  cases.push_back({"Tax ID without NUL", t, TaxTableFault::kTaxId});
  t = other();
  std::fill_n(t.bytes.begin() + r::kName, r::kNameSize, 'N');
  cases.push_back({"Name without NUL", t, TaxTableFault::kName});
  t = withholding();
  t.set_filing_status(3);
  cases.push_back({"status 3", t, TaxTableFault::kFilingStatus});
  t = other();
  t.set_limit(nan);
  cases.push_back({"NaN limit", t, TaxTableFault::kAmount});
  t = withholding();
  // Bracket 6 is the last of the seven, so the check has to reach the end of the brackets, and it
  // must refuse infinity as well as NaN.
  t.set_bracket(6, {0, inf, 0});
  cases.push_back({"infinite withhold", t, TaxTableFault::kAmount});
  t = withholding();
  // Negating a NaN flips only its sign bit; it must be refused with either sign.
  t.set_allowance_credit(-nan);
  cases.push_back({"NaN credit", t, TaxTableFault::kAmount});
  t = other();
  // Offset 4 is the flag of field 6. A flag byte of 2 is refused rather than taken as true.
  t.bytes[r::kSubtractFlags + 4] = 2;
  cases.push_back({"subtract flag 2", t, TaxTableFault::kSubtractFlag});
  // What the other type keeps in those bytes is no fault of this one.
  t = withholding();
  t.bytes[r::kSubtractFlags] = 7;
  cases.push_back({"withholding with a byte 7 at 59", t, TaxTableFault::kNone});
  t = other();
  StoreAmount(nan, t.bytes.data() + r::kAllowanceCredit);
  cases.push_back({"other with a NaN beyond its body", t, TaxTableFault::kNone});
  for (const Case& c : cases) EXPECT_EQ(CheckTaxTable(c.table), c.fault) << c.what;
}

class TaxTableLookup : public PayrollTest {
 protected:
  void SetUp() override {
    PayrollTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no lookup runs against a missing
    // file.
    ASSERT_TRUE(CreateDefaultTaxTables());
  }
};

TEST_F(TaxTableLookup, ATaxIdWithABlankIsFoundAndTrailingBlanksAreIgnored) {
  TaxTable found;
  ASSERT_TRUE(ReadTaxTable("FIT S", &found));
  EXPECT_EQ(found.filing_status(), kFilingSingle);
  // Only the blanks at the end are dropped; the one inside "CASIT H" is part of the key.
  ASSERT_TRUE(ReadTaxTable("CASIT H  ", &found));
  EXPECT_EQ(found.filing_status(), kFilingHeadOfHousehold);
  // The whole ID must match: "FIT" only begins the keys FIT H, FIT M and FIT S, and "FIT S MORE"
  // runs past one.
  EXPECT_FALSE(ReadTaxTable("FIT", &found));
  EXPECT_FALSE(ReadTaxTable("", &found));
  EXPECT_FALSE(ReadTaxTable("FIT S MORE", &found));
  EXPECT_TRUE(texts_.empty());
  // No tax table handle stays open after the lookups, the failed ones included.
  EXPECT_EQ(App().data_file_handles[static_cast<size_t>(DataFile::kTaxTable)], 0);
}

}  // namespace
}  // namespace zan::testing
