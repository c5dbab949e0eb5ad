// Line Item Entry (Maintain / Line items...), driven through its dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "company/line_item.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace masters_test;
namespace ids = zan::line_item_ids;
using zan::DataFile;

// BOLT is typed in while WIDGET is already on file, so the list must show the new item ahead of
// the older one. WIDGET's price of 1234.5 also covers the thousands comma and the two decimals, as
// 1,234.50.
TEST(LineItemEntry, NewItemIsSavedAndListedWithItsPrice) {
  MasterRun run;
  run.command = zan::kCmdLineItems;
  run.seed = [] {
    AddRecord(DataFile::kLineItem, "WIDGET", [](uint8_t* r) {
      // Six bytes without a terminator are enough, because AddRecord hands over a zeroed record
      // and the next byte ends the text.
      std::memcpy(r + zan::line_item::kDescription, "Widget", 6);
      zan::StoreAmount(1234.5, r + zan::line_item::kUnitPrice);
    });
  };
  std::vector<std::string> lines;
  std::string account_name;
  std::vector<uint8_t> saved;
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "BOLT");
        Fill(ids::kDescription, "Hex bolt");
        Fill(ids::kUnitPrice, "1.25");
        Fill(ids::kAccount, "4000");
        // This click also takes the focus out of the account field, and the account's name is
        // looked at in the next step.
        Click(ids::kTaxable);
      },
      [&] {
        // Read before Save, so the name comes from looking up the typed account; 4000 is the
        // account make_company adds as "Sales".
        account_name = ui_test::ActiveItemText(ids::kAccountName);
        Click(ids::kSave);
      },
      [&] {
        // Lines and picture are both taken from the dialog in front, so they must come before
        // Exit.
        lines = ListLines(ids::kList);
        Snapshot("line_item_entry");
        Click(ids::kExit);
      },
      [&] { saved = Record(DataFile::kLineItem, "BOLT"); },
  };
  RunCommand(&run);
  EXPECT_TRUE(run.shell.boxes.empty());
  EXPECT_EQ(account_name, "Sales");
  EXPECT_EQ(lines, (std::vector<std::string>{"BOLT      Hex bolt                                1.25",
                                              "WIDGET    Widget                              1,234.50"}));
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(zan::RecordText(saved.data(), zan::line_item::kDescription, 31), "Hex bolt");
  EXPECT_EQ(zan::LoadAmount(saved.data() + zan::line_item::kUnitPrice), 1.25);
  EXPECT_EQ(zan::RecordText(saved.data(), zan::line_item::kAccount, 11), "4000");
  EXPECT_EQ(saved[zan::line_item::kTaxable], 1);
}

}  // namespace
