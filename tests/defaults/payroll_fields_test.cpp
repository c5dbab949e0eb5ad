// The payroll field definitions dialog: every row's controls are stored, field 1 is named
// "Gross" again, and a field whose description is emptied keeps its other settings.
#include <gtest/gtest.h>

#include "company/general_dialogs.h"
#include "tests/defaults/defaults_session.h"

namespace {

using namespace defaults_test;
using zan::GeneralModule;
using zan::GetGeneralText;
namespace pr = zan::payroll;

constexpr int kPayrollLine = 4;

// A field takes 41 bytes: description at 0 (12 bytes), memo flag at 12, account at 13 (11 bytes),
// calculated flag at 24 and tax table at 25 (16 bytes). The text sizes include one byte for the
// end, so a description holds 11 characters.
std::string description(const zan::GeneralRecord& r, int k) { return GetGeneralText(r, pr::Field(k), 12); }
std::string account(const zan::GeneralRecord& r, int k) { return GetGeneralText(r, pr::Field(k) + 13, 11); }
std::string tax_table(const zan::GeneralRecord& r, int k) { return GetGeneralText(r, pr::Field(k) + 25, 16); }
int memo(const zan::GeneralRecord& r, int k) { return r[pr::Field(k) + 12]; }
int calculated(const zan::GeneralRecord& r, int k) { return r[pr::Field(k) + 24]; }

TEST(PayrollFields, StoresEveryRowAndKeepsAFieldWhoseDescriptionIsEmptied) {
  Session s;
  s.prepare = [] {
    zan::GeneralRecord r = Read(GeneralModule::kPayroll);
    zan::PutGeneralText(r, pr::Field(1), 12, "Wages");  // OK names field 1 "Gross" again
    // Field 4 is filled in beforehand, so that emptying its description later shows whether the
    // rest survives.
    zan::PutGeneralText(r, pr::Field(4), 12, "SDI");
    zan::PutGeneralText(r, pr::Field(4) + 13, 11, "2150");
    r[pr::Field(4) + 24] = 1;
    zan::PutGeneralText(r, pr::Field(4) + 25, 16, "CA SDI");
    r[pr::FederalGross(4)] = 1;
    Write(r);
  };
  s.steps.Defaults(kPayrollLine)
      .Do([] {
        EXPECT_EQ(Caption(), "Payroll Field Definitions");
        EXPECT_EQ(Text(102), "");  // the record's texts replace the dialog's own
        // Control numbers are a base plus the field number: 100 for the description, 90 for the
        // account, 70 for the tax table, 60 for the calculated box and 110 for federal gross.
        // Field 4 thus has 104, 94, 74, 64 and 114.
        EXPECT_EQ(Text(104), "SDI");
        EXPECT_EQ(Text(94), "2150");
        EXPECT_TRUE(Checked(64));
        EXPECT_EQ(Text(74), "CA SDI");
        EXPECT_TRUE(Checked(114));
      })
      .Fill(102, "FICA")
      .Fill(92, "2100")
      .Fill(72, "FICA 1994 RATES")
      .Fill(103, "Federal income tax")  // a description keeps 11 characters
      .Fill(110, "Tips")
      .Fill(104, "")
      .Fill(121, "1000")
      .Fill(122, "5001")
      .Do([] {
        // In the same way 62 is the calculated box of field 2, 60 the memo box of field 10 with
        // base 50, 1013 the state gross box of field 3 with base 1010, and 120 the federal gross
        // box of field 10.
        Click(62);
        Click(60);
        Click(1013);
        Click(120);
        Click(123);
      })
      .Do([] { Click(1); });
  s.check = [] {
    const zan::GeneralRecord r = Read(GeneralModule::kPayroll);
    EXPECT_EQ(description(r, 1), "Gross");
    EXPECT_EQ(description(r, 2), "FICA");
    EXPECT_EQ(account(r, 2), "2100");
    EXPECT_EQ(calculated(r, 2), 1);
    EXPECT_EQ(tax_table(r, 2), "FICA 1994 RATES");
    EXPECT_EQ(description(r, 3), "Federal inc");
    EXPECT_EQ(r[pr::StateGross(3)], 1);
    EXPECT_EQ(description(r, 10), "Tips");
    EXPECT_EQ(memo(r, 10), 1);
    EXPECT_EQ(r[pr::FederalGross(10)], 1);
    // Field 4 lost its name only.
    EXPECT_EQ(description(r, 4), "");
    EXPECT_EQ(account(r, 4), "2150");
    EXPECT_EQ(calculated(r, 4), 1);
    EXPECT_EQ(tax_table(r, 4), "CA SDI");
    EXPECT_EQ(r[pr::FederalGross(4)], 1);
    EXPECT_EQ(GetGeneralText(r, pr::kCashAccount, 11), "1000");
    EXPECT_EQ(GetGeneralText(r, pr::kNextCheck, 9), "5001");
    EXPECT_EQ(r[pr::kMultipleCash], 1);
  };
  EXPECT_TRUE(RunSession(std::move(s)).empty());
}

TEST(PayrollFields, CancelKeepsTheRecord) {
  Session s;
  // Field 5 starts without a description, so the check expects an empty text and not "Bonus".
  s.steps.Defaults(kPayrollLine).Fill(105, "Bonus").Do([] { Click(IDCANCEL); });
  s.check = [] { EXPECT_EQ(description(Read(GeneralModule::kPayroll), 5), ""); };
  EXPECT_TRUE(RunSession(std::move(s)).empty());
}

}  // namespace
