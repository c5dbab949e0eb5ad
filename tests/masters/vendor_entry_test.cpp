// Vendor Entry (Maintain / Vendors...), driven through its dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace masters_test;
namespace ids = zan::party_ids;
using zan::DataFile;

// Drives Vendor Entry on one seeded vendor, V100, and checks the record that ends up in the file.
// This function fills that record with terms of its own, 60 net days and a limit of 100, for both
// tests. One test replaces them with the standard terms and saves, the other changes only the
// address and comment and lets Exit save. In both, the last step reads the record back after Exit,
// so the checks see stored data and not the state of the dialog.
void own_terms(uint8_t* r) {
  std::memcpy(r + zan::party::kName, "Parts Depot", 11);
  std::memcpy(r + zan::party::kAccount, "5000", 4);
  zan::PutLe16(r + zan::party::kNetDays, 60);
  zan::StoreAmount(100.0, r + zan::party::kCreditLimit);
  r[zan::vendor::k1099Type] = 1;
}

TEST(VendorEntry, UseStandardReplacesTheVendorsOwnTermsWhenSaved) {
  MasterRun run;
  run.command = zan::kCmdVendors;
  run.seed = [] {
    // Net days, discount days, percent and credit limit, in that order. Each differs from what
    // own_terms leaves in the record, so a term that was not replaced shows up in the checks.
    SetStandardTerms(zan::GeneralModule::kPayables, {30, 10, 2.0, 1000.0});
    AddRecord(DataFile::kVendor, "V100", own_terms);
  };
  bool interest_checked = false, terms_disabled = false;
  std::string net_days_shown;
  std::vector<uint8_t> saved;
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "V100");
        Click(ids::kName);  // leaving the ID shows the vendor
      },
      [&] {
        // The seeded 1099 type 1 must appear as the interest choice. It is read before Use
        // Standard is clicked.
        interest_checked = IsDlgButtonChecked(GetActiveWindow(), ids::k1099Interest) == BST_CHECKED;
        Click(ids::kUseStandard);
      },
      [&] {
        net_days_shown = ui_test::ActiveItemText(ids::kNetDays);
        // With the standard terms in use the vendor's terms are shown but cannot be edited.
        terms_disabled = !IsWindowEnabled(ui_test::ActiveItem(ids::kNetDays));
        Snapshot("vendor_entry");
        Click(ids::kSave);
      },
      [] { Click(ids::kExit); },
      [&] { saved = Record(DataFile::kVendor, "V100"); },
  };
  RunCommand(&run);
  // Exit comes after Save with nothing changed in between, so it must not ask to save.
  EXPECT_TRUE(run.shell.boxes.empty());
  EXPECT_TRUE(interest_checked);
  EXPECT_EQ(net_days_shown, "30");
  EXPECT_TRUE(terms_disabled);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved[zan::party::kUseStandard], 1);
  // The record gets the standard values themselves, not just the flag: 60 days became 30 and the
  // limit of 100 became 1000.
  EXPECT_EQ(zan::GetLe16(saved.data() + zan::party::kNetDays), 30);
  EXPECT_EQ(zan::GetLe16(saved.data() + zan::party::kDiscountDays), 10);
  EXPECT_EQ(zan::LoadAmount(saved.data() + zan::party::kDiscountPercent), 2.0);
  EXPECT_EQ(zan::LoadAmount(saved.data() + zan::party::kCreditLimit), 1000.0);
  // Type and name are not terms and must come through the replacement unchanged.
  EXPECT_EQ(saved[zan::vendor::k1099Type], 1);
  EXPECT_EQ(zan::RecordText(saved.data(), zan::party::kName, 31), "Parts Depot");
}

// Changes made only in the Address and Comment dialogs count as changes of the record:
// Exit asks to save them, and Yes stores them.
TEST(VendorEntry, AddressAndCommentChangesAreSavedWhenExitAsks) {
  MasterRun run;
  run.command = zan::kCmdVendors;
  run.seed = [] { AddRecord(DataFile::kVendor, "V100", own_terms); };
  // Answers the one question Exit is expected to ask.
  run.shell.answers = {IDYES};
  std::vector<uint8_t> saved;
  run.shell.steps = {
      [] {
        Fill(ids::kNumber, "V100");
        Click(ids::kName);
      },
      [] { Click(ids::kAddressButton); },
      [] {
        Fill(ids::kAddress1, "12 Harbour Road");
        // Skips the second address line on purpose, to see that the gap is kept.
        Fill(ids::kAddress1 + 2, "Portsmouth");
      },
      [] {
        Snapshot("vendor_address");
        Click(IDOK);
      },
      [] { Click(ids::kCommentButton); },
      [] {
        // Typed text goes to the item with the focus, so the comment field is clicked first.
        Click(ids::kComment);
        ui_test::TypeText("Pays by the 5th");
      },
      [] {
        Snapshot("vendor_comment");
        Click(IDOK);
      },
      [] { Click(ids::kExit); },
      [&] { saved = Record(DataFile::kVendor, "V100"); },
  };
  RunCommand(&run);
  ASSERT_EQ(Texts(run).size(), 1u);
  EXPECT_EQ(Texts(run)[0],
            "You have modified the current record and have not saved it.  Do you want to save this record first?");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(zan::RecordText(saved.data(), zan::party::kAddress1, 31), "12 Harbour Road");
  // Address lines lie 31 bytes apart. The second, at 31, stays empty and Portsmouth stays in the
  // third, at 62; lines are not moved up to close the gap.
  EXPECT_EQ(zan::RecordText(saved.data(), zan::party::kAddress1 + 31, 31), "");
  EXPECT_EQ(zan::RecordText(saved.data(), zan::party::kAddress1 + 62, 31), "Portsmouth");
  EXPECT_EQ(zan::RecordText(saved.data(), zan::vendor::kComment, 251), "Pays by the 5th");
}

}  // namespace
