// What a user types into the Address, Comment and Dates dialogs of a customer or vendor
// that is not on file yet stays with it: the first Save stores it, the dialogs show it
// again when the record is read back, and a second Save keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/date_text.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"
#include "tests/support/robot_steps.h"

namespace {

using namespace masters_test;
namespace ids = zan::party_ids;
using zan::DataFile;

struct PartyCase {
  const char* name;
  WORD command;
  DataFile file;
  const char* number;
  int comment_offset;
};

// What the sub-dialogs show for the record in hand.
struct SubDialogTexts {
  std::vector<std::string> address;
  std::string comment;
  std::string date_added;
};

struct Kept {
  std::vector<std::string> address;
  std::string comment;
  zan::Date date_added;
};

Kept kept_in(const std::vector<uint8_t>& r, const PartyCase& c) {
  Kept k;
  for (int line = 0; line < zan::party::kAddressLines; ++line) {
    k.address.push_back(zan::RecordText(r.data(), zan::party::kAddress1 + line * zan::party::kAddressSize,
                                        zan::party::kAddressSize));
  }
  k.comment = zan::RecordText(r.data(), c.comment_offset, zan::party::kCommentSize);
  k.date_added = zan::LoadDate(r.data() + zan::party::kDateAdded);
  return k;
}

const std::vector<std::string> kAddress = {"12 Harbour Road", "Suite 4", "Portsmouth"};
const zan::Date kAdded = zan::MakeDate(3, 14, 1986);

// The steps that open the three dialogs in turn and read what they show (the Dates dialog
// keeps the focus in its first field, which shows the short text).
std::vector<std::function<void()>> read_sub_dialogs(SubDialogTexts* seen) {
  return {
      [] { Click(ids::kAddressButton); },
      [seen] {
        seen->address.clear();
        for (int line = 0; line < 3; ++line) seen->address.push_back(ui_test::ActiveItemText(ids::kAddress1 + line));
        Click(IDCANCEL);
      },
      [] { Click(ids::kCommentButton); },
      [seen] {
        seen->comment = ui_test::ActiveItemText(ids::kComment);
        Click(IDCANCEL);
      },
      [] { Click(ids::kDatesButton); },
      [] { Click(ids::kLastInvoiceAmount); },  // leaving the date shows its long text
      [seen] {
        seen->date_added = ui_test::ActiveItemText(ids::kDateAdded);
        Click(IDOK);
      },
  };
}

class NewPartySubDialogs : public ::testing::TestWithParam<PartyCase> {};

TEST_P(NewPartySubDialogs, KeepWhatWasTypedBeforeTheFirstSave) {
  const PartyCase& c = GetParam();
  MasterRun run;
  run.command = c.command;
  std::vector<uint8_t> after_first, after_second;
  SubDialogTexts reread;
  const std::string number = c.number;
  std::vector<std::function<void()>> steps = {
      // An ID typed, then Tab to the list (which reads nothing: the user may be looking
      // for a record) and on to the name; the Address button by its mnemonic.
      [number] {
        Fill(ids::kNumber, number);
        ui_test::PressKey(VK_TAB, '\t');
        ui_test::PressKey(VK_TAB, '\t');
      },
      [] { ui_test::PressKey('A', 'a', ui_test::KeyModifiers{false, false, true}); },
      [] {
        for (int line = 0; line < 3; ++line) Fill(ids::kAddress1 + line, kAddress[static_cast<size_t>(line)]);
        Click(IDOK);
      },
      [] { Click(ids::kCommentButton); },
      [] {
        Fill(ids::kComment, "Pays on the first of the month");
        Click(IDOK);
      },
      [] { Click(ids::kDatesButton); },
      [] {
        Fill(ids::kDateAdded, "3/14/86");
        Click(IDOK);
      },
      // Back to the ID field and away again: the new record is started afresh.
      [] { Click(ids::kNumber); },
      [] {
        Fill(ids::kName, "Harbour Supply");
        Fill(ids::kAccount, "4000");
      },
      [] { Click(ids::kSave); },
      [&] { after_first = Record(c.file, c.number); },
      // Away to nothing and back: the record is read from the file again.
      [number] {
        Fill(ids::kNumber, number);
        Click(ids::kName);
      },
  };
  for (auto& step : read_sub_dialogs(&reread)) steps.push_back(step);
  steps.push_back([] { Fill(ids::kContact, "Hal"); });
  steps.push_back([] { Click(ids::kSave); });
  steps.push_back([&] { after_second = Record(c.file, c.number); });
  steps.push_back([] { Click(ids::kExit); });
  run.shell.steps = std::move(steps);
  RunCommand(&run);

  EXPECT_TRUE(Texts(run).empty());
  ASSERT_FALSE(after_first.empty()) << "the first Save stored nothing";
  ASSERT_FALSE(after_second.empty());
  for (const auto* bytes : {&after_first, &after_second}) {
    const Kept k = kept_in(*bytes, c);
    EXPECT_EQ(k.address, kAddress);
    EXPECT_EQ(k.comment, "Pays on the first of the month");
    EXPECT_EQ(k.date_added, kAdded);
  }
  EXPECT_EQ(zan::RecordText(after_second.data(), zan::party::kContact, zan::party::kShortTextSize), "Hal");
  EXPECT_EQ(reread.address, kAddress);
  EXPECT_EQ(reread.comment, "Pays on the first of the month");
  EXPECT_EQ(reread.date_added, zan::LongDateText(kAdded));
}

INSTANTIATE_TEST_SUITE_P(Parties, NewPartySubDialogs,
                         ::testing::Values(PartyCase{"Customer", zan::kCmdCustomers, DataFile::kCustomer, "C300",
                                                     zan::customer::kComment},
                                           PartyCase{"Vendor", zan::kCmdVendors, DataFile::kVendor, "V300",
                                                     zan::vendor::kComment}),
                         [](const ::testing::TestParamInfo<PartyCase>& info) { return std::string(info.param.name); });

}  // namespace
