// The parameter block of the receivables and payables reports: a stored choice (the
// item's message number and its parameters) runs in mode 1 without any dialog, for the
// side's own items and for the permanent lists' items; a block whose choice does not fit
// its report produces nothing.
#include <gtest/gtest.h>

#include "arap/arap_reports.h"
#include "report/gl_reports.h"
#include "tests/report/arap_fixture.h"

namespace zan::testing {
namespace {

class ModesTest : public ArapTest {};

TEST_F(ModesTest, AStoredChoiceRunsWithoutADialog) {
  ASSERT_TRUE(AddCustomer("C1", "Carter"));
  ASSERT_TRUE(AddVendor("V1", "Foundry"));
  Invoice("C1", "1001", D87(1, 29), 100.00);
  PostAll();
  ReportParams block;
  block.mode = ReportMode::kRun;
  arap::AgingParams aging;
  aging.date_of_report = D87(3, 1);
  arap::SetEndId(aging.end, "");
  arap::StoreChoice(block, 344, aging);
  RunArReports(0, Destination::kPrinter, &block);
  std::string text = TakePrinted();
  const auto carter = LineWords(LineWith(text, "Carter"));
  ASSERT_GE(carter.size(), 5u) << text;
  EXPECT_EQ(carter[4], "100.00") << "Over 30 Days";

  arap::StoreChoice(block, 336, arap::ListParams{});
  RunApReports(0, Destination::kPrinter, &block);
  text = TakePrinted();
  EXPECT_NE(text.find("Foundry"), std::string::npos) << text;
  EXPECT_NE(text.find("Vendor List"), std::string::npos);

  // The permanent lists' item comes back with the same protocol.
  arap::StoreChoice(block, kCustomerListItem, arap::ListParams{});
  RunPermanentList(0, Destination::kPrinter, kCustomerListItem, &block);
  text = TakePrinted();
  EXPECT_NE(text.find("Carter"), std::string::npos) << text;

  // The same through the permanent data lists' module, as Multiple reports replays it.
  arap::StoreChoice(block, kVendorListItem, arap::ListParams{});
  RunPermanentLists(0, Destination::kPrinter, &block);
  text = TakePrinted();
  EXPECT_NE(text.find("Foundry"), std::string::npos) << text;

  // A choice of another report's size is not taken for this one.
  arap::StoreChoice(block, 344, arap::ListParams{});
  RunArReports(0, Destination::kPrinter, &block);
  EXPECT_TRUE(PrintedFiles().empty());
  block.length = 0;
  RunApReports(0, Destination::kPrinter, &block);
  EXPECT_TRUE(PrintedFiles().empty());
}

}  // namespace
}  // namespace zan::testing
