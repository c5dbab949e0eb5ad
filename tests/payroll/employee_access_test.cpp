// Employee records: fields at their offsets, and finding an employee by ID.
#include "payroll/employee_access.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/amounts.h"
#include "payroll_fixture.h"

namespace zan::testing {
namespace {

namespace r = employee_record;

// The fields are set through the setters and then compared as raw bytes at fixed offsets, so a
// setter and getter that share a wrong offset cannot hide it.
TEST(EmployeeFields, EachFieldLandsAtItsOffsetAndNowhereElse) {
  Employee e;
  e.set_id("A100");
  e.set_name("Ann Able");
  e.set_address(3, "Springfield");
  e.set_social_security("123-45-6789");
  e.set_home_account("5000");
  e.set_pension(true);
  e.set_pay_frequency(PayFrequency::kMonthly);
  e.set_filing_status(FilingStatus::kHeadOfHousehold);
  // The two bytes differ, so the expected "02 01" at offset 567 proves that the low byte is stored
  // first.
  e.set_allowances(0x0102);
  e.set_additional_withholding(1.0);
  e.set_pay_status(PayStatus::kHourly);
  e.set_rate(2.0);
  e.set_overtime_rate(-2.0);
  e.set_other_rate(0.5);
  const uint8_t* b = e.bytes.data();
  EXPECT_EQ(Hex(b, 5), "41 31 30 30 00");
  EXPECT_EQ(Hex(b + 9, 9), "41 6e 6e 20 41 62 6c 65 00");
  EXPECT_EQ(Hex(b + 129, 2), "53 70");
  EXPECT_EQ(Hex(b + 181, 12), "31 32 33 2d 34 35 2d 36 37 38 39 00");
  EXPECT_EQ(Hex(b + 193, 5), "35 30 30 30 00");
  // The pension flag and the pay frequency are neighbours, one byte each.
  EXPECT_EQ(Hex(b + 556, 2), "01 03");
  // One byte of filing status, followed by the two bytes of the allowances.
  EXPECT_EQ(Hex(b + 566, 3), "02 02 01");
  EXPECT_EQ(Hex(b + 569, 8), "00 00 00 00 00 00 f0 3f");
  EXPECT_EQ(Hex(b + 577, 1), "01");
  // The three rates stand next to each other as doubles: 2.0, -2.0 and 0.5.
  EXPECT_EQ(Hex(b + 578, 24),
            "00 00 00 00 00 00 00 40 00 00 00 00 00 00 00 c0 00 00 00 00 00 00 e0 3f");
  // Reserved bytes and the histories stay zero.
  for (int i : {r::kReserved1, r::kReserved1 + 11, r::kHistory, r::kPension - 1, r::kReserved2,
                r::kReserved2 + 7, r::kReserved3, r::kSize - 1})
    EXPECT_EQ(b[i], 0) << "byte " << i;
  EXPECT_FALSE(e.has_history_amount());

  EXPECT_EQ(e.id(), "A100");
  EXPECT_EQ(e.address(3), "Springfield");
  EXPECT_EQ(e.address(4), "");
  EXPECT_EQ(e.pay_frequency(), PayFrequency::kMonthly);
  EXPECT_EQ(e.filing_status(), FilingStatus::kHeadOfHousehold);
  EXPECT_EQ(e.allowances(), 0x0102);
  EXPECT_EQ(e.overtime_rate(), -2.0);
}

TEST(EmployeeFields, TextsAreCutToTheirFieldAndDamagedBytesReadSafely) {
  Employee e;
  // The field has 40 bytes. Cutting 45 characters to 39 keeps the last byte as the ending NUL and
  // leaves the address behind it untouched.
  e.set_name(std::string(45, 'N'));
  EXPECT_EQ(e.name(), std::string(39, 'N'));
  EXPECT_EQ(e.bytes[r::kName + 39], 0);
  EXPECT_EQ(e.bytes[r::kAddress1], 0);
  e.set_id("B2   ");
  EXPECT_EQ(e.id(), "B2");
  // A field without its NUL reads no further than the field.
  e.bytes.fill('X');
  EXPECT_EQ(e.id(), std::string(9, 'X'));
  // The byte 'X' is no known code for any of these three fields, and each getter then answers with
  // a fixed value of its own.
  EXPECT_EQ(e.pay_frequency(), PayFrequency::kWeekly);
  EXPECT_EQ(e.filing_status(), FilingStatus::kOther);
  EXPECT_EQ(e.pay_status(), PayStatus::kHourly);
}

TEST(EmployeeFields, AnyNonZeroHistoryAmountCountsEvenACentFractionOrNaN) {
  // 0.001 would vanish if amounts were rounded to cents, -5.0 would be missed by a test for more
  // than zero, and NaN compares unequal to zero.
  for (double amount : {0.001, -5.0, std::nan("")}) {
    Employee e;
    PayrollAmountSet set;
    set.set_amount(7, amount);
    e.set_history(4, set);
    EXPECT_TRUE(e.has_history_amount()) << amount;
  }
  Employee hours_only;
  PayrollAmountSet set;
  set.regular_hours = 40;  // counters are no money
  hours_only.set_history(2, set);
  EXPECT_FALSE(hours_only.has_history_amount());
  EXPECT_EQ(PeriodsPerYear(PayFrequency::kSemiMonthly), 24);
}

class EmployeeLookup : public PayrollTest {
 protected:
  void SetUp() override {
    // The base class has to set up first, because AddEmployee needs the employee file.
    PayrollTest::SetUp();
    Employee ann = MakeEmployee("A100", "Ann Able");
    ann.set_rate(812.5);
    AddEmployee(ann);
  }
};

TEST_F(EmployeeLookup, IdsOnFileAreValidOthersAreNamedInTheMessage) {
  struct Case {
    const char* id;
    bool valid;
    const char* message;
  };
  // Trailing blanks are ignored but case counts. The last ID has nine characters, one more than
  // fits before the field's NUL, and is refused whole, not cut to a shorter ID.
  const Case cases[] = {
      {"A100", true, nullptr},
      {"A100  ", true, nullptr},
      {"a100", false, "[a100] is not a legal employee."},
      {"", false, "[] is not a legal employee."},
      {"A1000000X", false, "[A1000000X] is not a legal employee."},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a message left from the one before cannot count for this one.
    texts_.clear();
    EXPECT_EQ(ValidateEmployee(c.id), c.valid) << c.id;
    EXPECT_EQ(texts_, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.id;
  }
  // The lookup opened the file itself, so it must also close it and leave the slot at 0.
  EXPECT_EQ(App().data_file_handles[static_cast<size_t>(DataFile::kEmployee)], 0);
}

TEST_F(EmployeeLookup, ReadsThroughAnOpenSlotAndLeavesItOpen) {
  // A reference to the shared slot and not a copy, so the handle opened here is the one that
  // ReadEmployee finds.
  WORD& slot = App().data_file_handles[static_cast<size_t>(DataFile::kEmployee)];
  ASSERT_TRUE(DbOpen(&slot, "EMPLOYEE.DAT", OpenMode::kShared));
  Employee read;
  ASSERT_TRUE(ReadEmployee("A100", &read));
  EXPECT_EQ(read.name(), "Ann Able");
  EXPECT_EQ(read.rate(), 812.5);
  EXPECT_FALSE(ReadEmployee("Z9", &read));
  EXPECT_EQ(read.id(), "A100");  // a miss leaves the caller's record alone
  EXPECT_TRUE(texts_.empty());
  // Neither the hit nor the miss may close a file that the caller had opened.
  EXPECT_NE(slot, 0);
  DbClose(&slot);
}

TEST_F(EmployeeLookup, AMissingFileIsShownOnceNotAsAnIllegalEmployee) {
  // Deleted after the fixture has stored A100, so the ID itself is good and only the file is
  // missing.
  ASSERT_FALSE(dos::Failed(dos::Delete("EMPLOYEE.DAT")));
  EXPECT_FALSE(ValidateEmployee("A100"));
  ASSERT_EQ(texts_.size(), 1u);
  // The single message must be about the file. Calling A100 illegal would blame the ID for a file
  // that cannot be read.
  EXPECT_EQ(texts_[0].find("legal employee"), std::string::npos) << texts_[0];
}

}  // namespace
}  // namespace zan::testing
