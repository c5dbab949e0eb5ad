// The payroll calculation against the 1989 tables of a new company, worked by hand: each
// row's comment carries the arithmetic, to the cent, from the tables as shipped.
#include "payroll/payroll_calc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "foundation/amounts.h"
#include "payroll/check_amounts.h"
#include "tests/support/data_root_fixture.h"
#include "tests/support/payroll_definitions.h"

namespace zan::testing {
namespace {

namespace jl = journal_line;

struct Check {
  FilingStatus status = FilingStatus::kSingle;
  uint16_t allowances = 1;
  double additional = 0;
  double gross = 0;
  int month = 1;             // of the check's date
  double gross_before = 0;   // federal (= state) gross already in the histories
  int history_quarter = 1;   // the quarter holding it
  double units = 0;          // the gross line's second value (hours)
};

JournalEntry MakeCheck(const Check& c) {
  JournalEntry e;
  e.set_kind(JournalKind::kPayroll);
  e.set_date(MakeDate(c.month, 15, 1989));
  e.set_line_count(1);
  uint8_t* line = e.bytes.data() + JournalLineOffset(e.kind(), 1);
  std::memcpy(line + jl::kAccount, "6100", 4);
  PutLe16(line + jl::kPayrollField, 1);
  StoreAmount(c.gross, line + jl::kPayrollAmount);
  StoreAmount(c.units, line + jl::kPayrollUnits);
  return e;
}

Employee MakeEmployee(const Check& c) {
  Employee e;
  e.set_id("E1");
  e.set_home_account("6100");
  e.set_filing_status(c.status);
  e.set_allowances(c.allowances);
  e.set_additional_withholding(c.additional);
  e.set_pay_frequency(PayFrequency::kWeekly);
  PayrollAmountSet before;
  before.set_amount(1, c.gross_before);
  e.set_history(c.history_quarter, before);
  return e;
}

class PayrollCalc : public DataRootTest {
 protected:
  PayrollAmountSet Calculate(const Check& c, const Employee& employee, uint16_t year = 1989) {
    JournalEntry entry = MakeCheck(c);
    Calculate(entry, employee, year);
    return CheckAmountSet(entry);
  }
  void Calculate(JournalEntry& entry, const Employee& employee, uint16_t year = 1989) {
    const PayrollCalculation calc{&definitions_, &tables_, year, MissingCalculation::kShowMessage};
    CalculateCheck(calc, employee, entry);
  }

  PayrollDefinitions definitions_ = SamplePayrollDefinitions();
  TaxTableSet tables_ = DefaultTaxTableSet();
};

// Fields: 2 FICA, 3 FIT, 4 SIT, 5 SDI, 6 FICA ER, 7 FUTA, 8 SUI. Expected amounts as stored
// (deductions negative); fields not named are not checked in that row.
struct Row {
  const char* name;
  Check check;
  std::map<int, double> expected;
};

const Row kRows[] = {
    // FICA 500 x 7.51% = 37.55. FIT S: W = 500 x 52 = 26000 - 1 x 2000 = 24000; top bracket
    // 105430, walk down past 46000 to 19650: 2782.50 + 4350 x 28% = 4000.50 a year, / 52 =
    // 76.9326 -> 76.93. CASIT S: 26000 > 6110; D = 1966 -> 24034, below 25052 so 19822:
    // 684.62 + 4212 x 8% = 1021.58, less 1 x 52 = 969.58, / 52 = 18.6458 -> 18.65. CASDI 0.9% =
    // 4.50; FUTA 0.8% = 4.00; CASUI 3.4% = 17.00.
    {"single weekly 500", {FilingStatus::kSingle, 1, 0, 500.00},
     {{2, -37.55}, {3, -76.93}, {4, -18.65}, {5, -4.50}, {6, -37.55}, {7, -4.00}, {8, -17.00}}},
    // FIT M: W = 52000 - 2 x 2000 = 48000, bracket 34150: 4642.50 + 13850 x 28% = 8520.50,
    // / 52 = 163.8558 -> 163.86. CASIT M: D = 2 x 0 + 1966 twice (married, 2 allowances) =
    // 3932 -> 48068, bracket 39644: 1369.24 + 8424 x 8% = 2043.16, less 104 = 1939.16, / 52 =
    // 37.2915 -> 37.29. FICA 75.10.
    {"married, 2 allowances", {FilingStatus::kMarried, 2, 0, 1000.00},
     {{2, -75.10}, {3, -163.86}, {4, -37.29}}},
    // FIT M: W = 52000 - 2000 = 50000: 4642.50 + 15850 x 28% = 9080.50, / 52 = 174.625 ->
    // 174.63. CASIT M: standard deduction once: 52000 - 1966 = 50034 < 50104, bracket 39644:
    // 1369.24 + 10390 x 8% = 2200.44, less 52 = 2148.44, / 52 = 41.3162 -> 41.32.
    {"married, 1 allowance", {FilingStatus::kMarried, 1, 0, 1000.00}, {{3, -174.63}, {4, -41.32}}},
    // FIT H (single brackets): W = 31200, bracket 19650: 2782.50 + 11550 x 28% = 6016.50,
    // / 52 = 115.7019, + 10.00 additional = 125.7019 -> 125.70. CASIT H: standard 3932 ->
    // 27268 < 28870, bracket 23326: 494.76 + 3942 x 6% = 731.28, / 52 = 14.0631 -> 14.06 (no
    // additional withholding on a state table). FICA 600 x 7.51% = 45.06.
    {"head of household, additional 10", {FilingStatus::kHeadOfHousehold, 0, 10.00, 600.00},
     {{2, -45.06}, {3, -125.70}, {4, -14.06}}},
    // Hourly 40 x 12.50 + 7.5 x 18.75 (140.625 -> 140.63) = 640.63; the gross line's 40 hours
    // are units, not gross. FICA 640.63 x 7.51% = 48.1113 -> 48.11. FIT: W = 33312.76 - 2000
    // = 31312.76: 2782.50 + 11662.76 x 28% = 6048.0728, / 52 = 116.3091 -> 116.31.
    {"hourly with overtime", {FilingStatus::kSingle, 1, 0, 640.63, 1, 0, 1, 40},
     {{1, 640.63}, {2, -48.11}, {3, -116.31}}},
    // October, 47800 earned by September: the year to date with this check is 48300, so only
    // 500 - 300 = 200 is taxed: 15.02. FUTA and CASUI are long past 7000: 0.
    {"crossing the FICA limit", {FilingStatus::kSingle, 1, 0, 500.00, 10, 47800, 3},
     {{2, -15.02}, {6, -15.02}, {7, 0}, {8, 0}}},
    // Already above the limit before the check: 48600 - 48000 = 600 > 500, base 0.
    {"above the FICA limit", {FilingStatus::kSingle, 1, 0, 500.00, 12, 48100, 4}, {{2, 0}}},
    // FUTA: 6800 before, 7300 with the check: 200 x 0.8% = 1.60; CASUI 200 x 3.4% = 6.80;
    // CASDI (limit 21900) the whole 500 x 0.9% = 4.50.
    {"crossing the FUTA limit", {FilingStatus::kSingle, 1, 0, 500.00, 5, 6800, 1},
     {{7, -1.60}, {8, -6.80}, {5, -4.50}}},
    // CASIT S: 117.50 x 52 = 6110, not above the minimum 6110: nothing. FIT: 6110 - 0 = 6110,
    // bracket 1100: (6110 - 1100) x 15% = 751.50, / 52 = 14.4519 + 10 = 24.4519 -> 24.45.
    {"California minimum exactly reached", {FilingStatus::kSingle, 0, 10.00, 117.50},
     {{4, 0}, {3, -24.45}}},
    // One cent more: 6110.52 - 1966 = 4144.52, bracket 3818: 38.18 + 326.52 x 2% = 44.7104,
    // / 52 = 0.8598 -> 0.86.
    {"California minimum passed by a cent", {FilingStatus::kSingle, 0, 0, 117.51}, {{4, -0.86}}},
    // No pay: W = 0 is not above FIT's minimum 0, so not even the additional 10 is withheld.
    {"no pay, additional withholding", {FilingStatus::kSingle, 0, 10.00, 0}, {{3, 0}, {2, 0}}},
};

TEST_F(PayrollCalc, HandWorkedChecks) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const PayrollAmountSet amounts = Calculate(row.check, MakeEmployee(row.check));
    for (const auto& [field, amount] : row.expected) {
      EXPECT_EQ(AmountCents(amounts.amount(field)), AmountCents(amount)) << "field " << field;
    }
  }
  EXPECT_TRUE(texts_.empty());
}

TEST_F(PayrollCalc, CheckGrossIsThreeRoundedProducts) {
  // 40 x 12.50 = 500.00; 7.5 x 18.75 = 140.625 -> 140.63; 1.5 x 10.005 = 15.0075 -> 15.01.
  EXPECT_EQ(AmountCents(CheckGross({true, 0, 40, 7.5, 1.5, 12.50, 18.75, 10.005})), 65564);
  EXPECT_EQ(AmountCents(CheckGross({false, 1234.565, 40, 0, 0, 99, 0, 0})), 123457);
}

TEST_F(PayrollCalc, EntryLinesOnePerDefinedFieldAndCountersRounded) {
  Check c{FilingStatus::kSingle, 1, 0, 500.00};
  JournalEntry entry = MakeCheck(c);
  // A stray line of an undefined field and a second FIT line both go.
  entry.set_line_count(3);
  uint8_t* stray = entry.bytes.data() + JournalLineOffset(entry.kind(), 2);
  PutLe16(stray + jl::kPayrollField, 9);
  StoreAmount(-5, stray + jl::kPayrollAmount);
  uint8_t* fit = entry.bytes.data() + JournalLineOffset(entry.kind(), 3);
  PutLe16(fit + jl::kPayrollField, 3);
  StoreAmount(-1, fit + jl::kPayrollAmount);
  entry.set_amount_at(journal::kPayrollOvertimeHours, 7.5);
  Calculate(entry, MakeEmployee(c));
  ASSERT_EQ(entry.line_count(), 8);
  for (int i = 1; i <= 8; ++i) {
    const uint8_t* line = entry.bytes.data() + JournalLineOffset(entry.kind(), i);
    EXPECT_EQ(GetLe16(line + jl::kPayrollField), i);
    const std::string account(reinterpret_cast<const char*>(line + jl::kAccount));
    EXPECT_EQ(account, i == 1 ? "6100" : definitions_.account(i)) << "line " << i;
  }
  EXPECT_EQ(CheckAmountSet(entry).overtime_hours, 8);  // 7.5 counts 8
}

TEST_F(PayrollCalc, CheckWithoutGrossLineTakesTheHomeAccount) {
  Check c{};
  JournalEntry entry = MakeCheck(c);
  entry.set_line_count(0);
  Employee employee = MakeEmployee(c);
  employee.set_home_account("6150");
  Calculate(entry, employee);
  const uint8_t* line = entry.bytes.data() + JournalLineOffset(entry.kind(), 1);
  EXPECT_EQ(GetLe16(line + jl::kPayrollField), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(line + jl::kAccount), "6150");
}

TEST_F(PayrollCalc, MissingFamilyKeepsItsAmountAndTheOthersAreCalculated) {
  DefineField(definitions_, {9, "CITY", "2380", "LOCAL"});
  Check c{FilingStatus::kSingle, 1, 0, 500.00};
  JournalEntry entry = MakeCheck(c);
  entry.set_line_count(2);
  uint8_t* city = entry.bytes.data() + JournalLineOffset(entry.kind(), 2);
  PutLe16(city + jl::kPayrollField, 9);
  StoreAmount(-3.00, city + jl::kPayrollAmount);
  Calculate(entry, MakeEmployee(c));
  const PayrollAmountSet amounts = CheckAmountSet(entry);
  EXPECT_EQ(AmountCents(amounts.amount(9)), -300);
  EXPECT_EQ(AmountCents(amounts.amount(3)), -7693);
  EXPECT_EQ(texts_, std::vector<std::string>{"Could not find the LOCAL 89 calculation."});
}

TEST_F(PayrollCalc, YearZeroSearchesTheFamilyOf1987) {
  // A new company left at payroll year 0 reads it as 1987; the tables are of 1989.
  Check c{FilingStatus::kSingle, 1, 0, 500.00};
  const PayrollAmountSet amounts = Calculate(c, MakeEmployee(c), 1987);
  EXPECT_EQ(amounts.amount(3), 0.0);
  EXPECT_EQ(texts_.size(), 7u);  // once per calculated field
  EXPECT_EQ(texts_.front(), "Could not find the FICA EE 87 calculation.");
  EXPECT_EQ(CalculationSearchName("  FIT ", 2005), "FIT  5");
  EXPECT_EQ(CalculationSearchName("FIT", 1989), "FIT 89");
}

TEST_F(PayrollCalc, FindCalculationTakesTheFirstInKeyOrderWithTheFilingStatus) {
  EXPECT_EQ(FindCalculation(tables_, "FIT 89", kFilingMarried, MissingCalculation::kQuiet)->tax_id(), "FIT M");
  EXPECT_EQ(FindCalculation(tables_, "FICA EE 89", kFilingMarried, MissingCalculation::kQuiet)->tax_id(), "FICA EE");
  // No withholding table for filing status 3 (other): quiet when asked to be.
  EXPECT_EQ(FindCalculation(tables_, "FIT 89", 3, MissingCalculation::kQuiet), nullptr);
  EXPECT_TRUE(texts_.empty());
}

TEST_F(PayrollCalc, FirstBracketAtZeroIsReachedByTheWalkDown) {
  // CITY 89: 1% from the first dollar, 2% over 5000; no minimum, no deduction.
  TaxTable city;
  city.set_tax_id("CITY S");
  city.set_name("CITY 89");
  city.set_type(kTaxTypeWithholding);
  city.set_bracket(0, {0, 0, 1});
  city.set_bracket(1, {5000, 50, 2});
  tables_.tables.push_back(city);
  DefineField(definitions_, {9, "CITY", "2380", "CITY"});
  // 50 x 52 = 2600 in the bracket at 0: 26.00 / 52 = 0.50. 200 x 52 = 10400: 50 + 5400 x 2% =
  // 158 / 52 = 3.0385 -> 3.04.
  for (auto [gross, cents] : {std::pair{50.0, -50}, std::pair{200.0, -304}}) {
    Check c{FilingStatus::kSingle, 0, 0, gross};
    EXPECT_EQ(AmountCents(Calculate(c, MakeEmployee(c)).amount(9)), cents) << gross;
  }
}

TEST_F(PayrollCalc, PayFrequencyOutsideItsRangeWithholdsNothing) {
  Check c{FilingStatus::kSingle, 1, 0, 500.00};
  Employee employee = MakeEmployee(c);
  employee.bytes[employee_record::kPayFrequency] = 7;
  const PayrollAmountSet amounts = Calculate(c, employee);
  EXPECT_EQ(amounts.amount(3), 0.0);
  EXPECT_EQ(amounts.amount(4), 0.0);
  EXPECT_EQ(AmountCents(amounts.amount(2)), -3755);  // a percentage needs no periods
}

TEST_F(PayrollCalc, W2BoxTakesFlaggedFieldsOffAndStopsAtItsLimit) {
  GeneralRecord w2{};
  const int slot = w2::Slot(2);
  PutGeneralWord(w2, slot + w2::slot::kPayrollField, 1);
  w2[slot + w2::slot::kFederalGross] = 1;
  w2[slot + w2::slot::Subtract(5)] = 1;  // SDI off the wages
  PutGeneralAmount(w2, slot + w2::slot::kLimit, 48000);
  PayrollAmountSet year;
  year.set_amount(1, 50000);
  year.set_amount(5, -200);  // a deduction subtracted adds to the wages: 50200
  // 50200 over the limit by 2200: 48000.
  EXPECT_EQ(W2BoxAmount(definitions_, w2, year, year, 2), 48000.0);
  PayrollAmountSet small;
  small.set_amount(1, 1000);
  EXPECT_EQ(W2BoxAmount(definitions_, w2, small, small, 2), 1000.0);
  EXPECT_EQ(W2BoxAmount(definitions_, w2, year, year, 1), 0.0);  // slot 1 unused
}

}  // namespace
}  // namespace zan::testing
