// Erasing customers, vendors and line items: a balance or a journal entry that names the
// record keeps it.
#include <gtest/gtest.h>

#include <cstring>

#include "company/line_item.h"
#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "shell/zanmain.h"
#include "tests/masters/masters_fixture.h"

namespace {

using namespace masters_test;
namespace ids = zan::party_ids;
using zan::DataFile;
using zan::JournalKind;

std::function<void(uint8_t*)> balance(double amount) {
  // The amount is copied into the returned function, which AddRecord calls later on the zeroed
  // record.
  return [amount](uint8_t* r) { zan::StoreAmount(amount, r + zan::party::kBalance); };
}

// Erase `number` in the dialog in front, answering Yes to "Are you sure".
std::function<void()> erase(int id_control, int other_control, const std::string& number) {
  // Everything is captured by copy, since the step runs after the arguments of erase are gone. The
  // click on the other control leaves the number field, so the record is in the dialog before it
  // is to be erased.
  return [=] {
    Fill(id_control, number);
    Click(other_control);
    Click(3);
  };
}

// Five customers, one case each: C100 has a balance under half a cent, C200 a cash receipt, C300 a
// sale, C400 a real balance, and C500 only entries whose letter is not R. C100 and C500 go, the
// others stay.
TEST(Deletion, CustomerWithABalanceOrACustomerLedgerEntryStays) {
  MasterRun run;
  run.command = zan::kCmdCustomers;
  run.seed = [] {
    AddRecord(DataFile::kCustomer, "C100", balance(0.004));  // counts as zero
    AddRecord(DataFile::kCustomer, "C200", balance(0));
    AddRecord(DataFile::kCustomer, "C300", balance(0));
    AddRecord(DataFile::kCustomer, "C400", balance(12.5));
    AddRecord(DataFile::kCustomer, "C500", balance(0));
    AddJournalEntry(JournalKind::kCashReceipts, 'R', "C200");
    AddJournalEntry(JournalKind::kSales, 'R', "C300", "WIDGET");
    // Other journals' entries with the same number name a vendor, not this customer.
    AddJournalEntry(JournalKind::kPurchase, 'P', "C500");
    AddJournalEntry(JournalKind::kGeneral, 'G', "C500");
  };
  // The answers are used in the order of the boxes. An erased customer takes one, Yes; a refused
  // one takes two, Yes and then OK to the refusal. For C100 to C500 that makes 1 + 2 + 2 + 2 + 1 =
  // 8, so a change in who is refused shifts the answers after it.
  run.shell.answers = {IDYES, IDYES, IDOK, IDYES, IDOK, IDYES, IDOK, IDYES};
  std::vector<std::string> left;
  run.shell.steps = {
      erase(ids::kNumber, ids::kName, "C100"), erase(ids::kNumber, ids::kName, "C200"),
      erase(ids::kNumber, ids::kName, "C300"), erase(ids::kNumber, ids::kName, "C400"),
      erase(ids::kNumber, ids::kName, "C500"),
      [] { Click(ids::kExit); },
      [&] { left = Numbers(DataFile::kCustomer); },
  };
  RunCommand(&run);
  EXPECT_EQ(left, (std::vector<std::string>{"C200", "C300", "C400"}));
  std::vector<std::pair<std::string, std::string>> refusals;
  // The boxes include the questions as well, so only those whose caption begins with "Cannot
  // Delete" are kept; rfind with position 0 matches at the start alone.
  for (const auto& box : run.shell.boxes) {
    if (box.caption.rfind("Cannot Delete", 0) == 0) refusals.emplace_back(box.caption, box.text);
  }
  EXPECT_EQ(refusals, (std::vector<std::pair<std::string, std::string>>{
                          {"Cannot Delete Customer: C200.", "There is an entry in the Customer's Ledger."},
                          {"Cannot Delete Customer: C300.", "There is an entry in the Customer's Ledger."},
                          {"Cannot Delete Customer: C400.", "There is a non-zero balance."}}));
}

// The mirror of the customer case: the letter P in a cash disbursement keeps V100, while V200
// stands in a sale under the letter R, which names a customer, and so can be erased.
TEST(Deletion, VendorWithAVendorLedgerEntryStays) {
  MasterRun run;
  run.command = zan::kCmdVendors;
  run.seed = [] {
    AddRecord(DataFile::kVendor, "V100", balance(0));
    AddRecord(DataFile::kVendor, "V200", balance(0));
    AddJournalEntry(JournalKind::kCashDisbursements, 'P', "V100");
    AddJournalEntry(JournalKind::kSales, 'R', "V200");
  };
  // Yes and OK belong to V100, which is asked about and then refused; the last Yes belongs to
  // V200.
  run.shell.answers = {IDYES, IDOK, IDYES};
  std::vector<std::string> left;
  run.shell.steps = {
      erase(ids::kNumber, ids::kName, "V100"), erase(ids::kNumber, ids::kName, "V200"),
      [] { Click(ids::kExit); },
      [&] { left = Numbers(DataFile::kVendor); },
  };
  RunCommand(&run);
  EXPECT_EQ(left, (std::vector<std::string>{"V100"}));
  // Box 0 is the question about V100 and box 1 its refusal. The assertion keeps the indexing below
  // within the vector.
  ASSERT_GE(run.shell.boxes.size(), 2u);
  EXPECT_EQ(run.shell.boxes[1].caption, "Cannot Delete Vendor: V100.");
  EXPECT_EQ(run.shell.boxes[1].text, "There is an entry in the Vendor's Ledger.");
}

TEST(Deletion, LineItemOnASalesInvoiceStays) {
  namespace li = zan::line_item_ids;
  MasterRun run;
  run.command = zan::kCmdLineItems;
  run.seed = [] {
    // Without a fill function the record is its number followed by zeros, which is enough here, as
    // only the sales entry decides.
    AddRecord(DataFile::kLineItem, "GADGET", nullptr);
    AddRecord(DataFile::kLineItem, "WIDGET", nullptr);
    // The sale names WIDGET on its one line; GADGET appears in no entry.
    AddJournalEntry(JournalKind::kSales, 'R', "C100", "WIDGET");
  };
  run.shell.answers = {IDYES, IDOK, IDYES};
  std::vector<std::string> left;
  // WIDGET is tried first, so its refusal is the second text, after the question.
  run.shell.steps = {
      erase(li::kNumber, li::kDescription, "WIDGET"), erase(li::kNumber, li::kDescription, "GADGET"),
      [] { Click(li::kExit); },
      [&] { left = Numbers(DataFile::kLineItem); },
  };
  RunCommand(&run);
  EXPECT_EQ(left, (std::vector<std::string>{"WIDGET"}));
  // Texts builds a new vector at each call, so the size is checked on one copy and the text read
  // from another with the same contents.
  ASSERT_GE(Texts(run).size(), 2u);
  EXPECT_EQ(Texts(run)[1], "Cannot delete line item WIDGET.  It is used in a sales journal.");
}

}  // namespace
