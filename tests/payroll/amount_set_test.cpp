// The payroll amount set: its 88 stored bytes and the three additions posting and the
// payroll calculation rely on.
#include "payroll/amount_set.h"

#include <gtest/gtest.h>

#include "foundation/amounts.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {
namespace {

// Field f gets base * f, so the fields differ and a mix-up between them shows. Overtime is a
// whole-number division: 38 hours give 3.
PayrollAmountSet MakeSet(double base, uint16_t weeks, uint16_t hours) {
  PayrollAmountSet set;
  for (int f = 1; f <= kPayrollFieldCount; ++f) set.set_amount(f, base * f);
  set.weeks = weeks;
  set.regular_hours = hours;
  set.overtime_hours = static_cast<uint16_t>(hours / 10);
  set.special_hours = 1;
  return set;
}

// Ten doubles take 80 bytes, so field 10 starts at byte 72 and the counters fill bytes 80 to 87.
TEST(AmountSet, StoredFormIsTenDoublesThenFourLittleEndianCounters) {
  PayrollAmountSet set;
  set.set_amount(1, 500.0);   // 00 00 00 00 00 40 7f 40
  set.set_amount(10, -1.0);   // 00 00 00 00 00 00 f0 bf
  set.weeks = 13;
  // The two bytes differ, so a counter stored high byte first would show as 02 08 and not 08 02.
  set.regular_hours = 0x0208;  // 520
  set.overtime_hours = 0xFFFF;
  set.special_hours = 2;
  std::array<uint8_t, payroll_set::kSize> bytes{};
  StoreAmountSet(set, bytes.data());
  EXPECT_EQ(Hex(bytes.data(), 8), "00 00 00 00 00 40 7f 40");
  // These 64 bytes are fields 2 to 9, which were never set.
  EXPECT_EQ(Hex(bytes.data() + 8, 64), "00" + ZeroHex(63));
  EXPECT_EQ(Hex(bytes.data() + 72, 16), "00 00 00 00 00 00 f0 bf 0d 00 08 02 ff ff 02 00");
  EXPECT_EQ(LoadAmountSet(bytes.data()), set);
}

TEST(AmountSet, AddingAddsEveryAmountAndCounterAndCountersStopAtTheirTop) {
  // Field 10 is 12.5 - 2.5 = 10 and overtime is 4 + 3 = 7. These fractions are exact in binary, so
  // plain equality works.
  PayrollAmountSet sum = MakeSet(1.25, 1, 40);
  AddAmountSet(sum, MakeSet(-0.25, 2, 38));
  EXPECT_EQ(sum.amount(1), 1.0);
  EXPECT_EQ(sum.amount(10), 10.0);
  EXPECT_EQ(sum.weeks, 3);
  EXPECT_EQ(sum.regular_hours, 78);
  EXPECT_EQ(sum.overtime_hours, 7);
  EXPECT_EQ(sum.special_hours, 2);

  PayrollAmountSet big;
  big.regular_hours = 65000;
  PayrollAmountSet more;
  more.regular_hours = 1000;
  AddAmountSet(big, more);
  // The sum of 66000 does not fit in 16 bits. Without the stop it would wrap round to 464.
  EXPECT_EQ(big.regular_hours, 65535);
  // Fields outside 1..10 read 0 and are never written.
  big.set_amount(11, 5.0);
  big.set_amount(0, 5.0);
  EXPECT_EQ(big.amount(11), 0.0);
  EXPECT_EQ(big.amount(0), 0.0);
  // Comparing the whole array also catches a write that landed in a neighbouring field.
  EXPECT_EQ(big.amounts, PayrollAmountSet{}.amounts);
}

class QuarterSums : public ::testing::Test {
 protected:
  void SetUp() override {
    // Field 1 holds 100, 200, 300 and 400 for the four quarters, so each running total is
    // different.
    for (int q = 1; q <= 4; ++q) SetQuarterHistory(record_, q, MakeSet(q * 100.0, 13, 500));
  }
  EmployeeRecord record_{};
};

TEST_F(QuarterSums, YearToDateSumsQuartersOneThroughQ) {
  struct Case {
    int quarter;
    double gross;  // field 1
    uint16_t weeks;
  };
  // Quarter 3 gives 100 + 200 + 300 = 600 and 3 * 13 = 39 weeks. Quarter 0 adds nothing, and 5
  // gives the same as 4.
  const Case cases[] = {{0, 0, 0}, {1, 100, 13}, {2, 300, 26}, {3, 600, 39}, {4, 1000, 52}, {5, 1000, 52}};
  for (const Case& c : cases) {
    const PayrollAmountSet sum = SumQuarters(record_, c.quarter);
    EXPECT_EQ(sum.amount(1), c.gross) << c.quarter;
    EXPECT_EQ(sum.amount(10), c.gross * 10) << c.quarter;
    EXPECT_EQ(sum.weeks, c.weeks) << c.quarter;
  }
}

TEST_F(QuarterSums, ACheckChangesOnlyItsQuartersBytes) {
  const EmployeeRecord before = record_;
  PayrollAmountSet check = MakeSet(1.0, 1, 40);
  ASSERT_TRUE(AddCheckToQuarter(record_, 3, check));
  for (int i = 0; i < employee_record::kSize; ++i) {
    // The third quarter's bytes end where the fourth quarter's begin.
    const bool in_q3 = i >= QuarterHistoryOffset(3) && i < QuarterHistoryOffset(4);
    if (!in_q3) {
      ASSERT_EQ(record_[i], before[i]) << "byte " << i;
    }
  }
  const PayrollAmountSet q3 = QuarterHistory(record_, 3);
  // Field 1 was 300 and gains 1. Field 4 was 1200 and gains 4.
  EXPECT_EQ(q3.amount(1), 301.0);
  EXPECT_EQ(q3.amount(4), 1204.0);
  EXPECT_EQ(q3.weeks, 14);
  EXPECT_EQ(q3.regular_hours, 540);

  // A quarter outside 1 to 4 is refused with false, and the third quarter is checked afterwards
  // for being unchanged.
  for (int quarter : {0, 5, -1}) {
    EXPECT_FALSE(AddCheckToQuarter(record_, quarter, check)) << quarter;
  }
  EXPECT_EQ(QuarterHistory(record_, 3), q3);
  EXPECT_EQ(QuarterHistory(record_, 0), PayrollAmountSet{});
}

}  // namespace
}  // namespace zan::testing
