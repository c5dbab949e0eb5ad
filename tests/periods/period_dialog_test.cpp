// The period dates dialog driven as the user works it: set-up of a new company, editing
// rows, and the checks of OK.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/display.h"

#include "tests/periods/periods_fixture.h"

namespace zan::testing {
namespace {

using ui_test::ActiveItem;
using ui_test::ActiveItemText;

TEST_F(PeriodsTest, NewCompanyGeneratesPeriodsAndDerivesThePriorYear) {
  std::vector<std::string> twelve, thirteen, four;
  const bool ok = RunDialogWith(PeriodDatesMode::kNewCompany, {
      [&] {
        twelve = PeriodLines();
        EnterText(5, "13");
      },
      [&] {
        thirteen = PeriodLines();
        EnterText(5, "4");
      },
      [&] {
        four = PeriodLines();
        // For the eye: the dialog as the user sees it (build/periods_snapshots).
        const std::filesystem::path dir = std::filesystem::path(ZAN_BINARY_DIR) / "periods_snapshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WriteWindowPng(GetActiveWindow(), (dir / "new_company.png").string()));
        EnterText(46, "1987");
        ClickButton(IDOK);
      },
  });
  ASSERT_TRUE(ok);
  ASSERT_EQ(twelve.size(), 12u);
  EXPECT_EQ(twelve[0], "* 1    *Jan 1, 1987       *Jan 31, 1987");
  EXPECT_EQ(twelve[11], " 12     Dec 1, 1987        Dec 31, 1987");
  ASSERT_EQ(thirteen.size(), 13u);
  EXPECT_EQ(thirteen[12], " 13     Jan 1, 1988        Jan 31, 1988");
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[0], "* 1    *Jan 1, 1987       *Mar 31, 1987");
  EXPECT_EQ(four[1], "  2     Apr 1, 1987        Jun 30, 1987");
  EXPECT_EQ(four[2], "  3     Jul 1, 1987        Sep 30, 1987");
  EXPECT_EQ(four[3], "  4     Oct 1, 1987        Dec 31, 1987");
  EXPECT_TRUE(texts_.empty());

  const GeneralRecord ledger = Ledger();
  EXPECT_EQ(StoredPeriodCount(ledger), 4);
  EXPECT_EQ(StoredCurrentPeriod(ledger), 15);
  EXPECT_EQ(PayrollYear(ledger), 1987);
  EXPECT_EQ(PeriodLastDate(ledger, 18), MakeDate(12, 31, 1987));
  EXPECT_EQ(PeriodFirstDate(ledger, 19), Date{});
  EXPECT_EQ(PeriodFirstDate(ledger, 1), MakeDate(1, 1, 1986));
  EXPECT_EQ(PeriodLastDate(ledger, 4), MakeDate(12, 31, 1986));
  EXPECT_EQ(PeriodFirstDate(ledger, 5), Date{});
}

}  // namespace
}  // namespace zan::testing
