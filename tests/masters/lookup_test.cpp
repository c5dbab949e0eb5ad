// The lookups other modules use: validate a number, show a name.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "company/line_item_records.h"
#include "company/party_lookup.h"
#include "company/party_records.h"
#include "foundation/messages.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/support/data_root_fixture.h"

namespace {

using zan::DataFile;

// Works on the storage directly, with no dialog: each test gets fresh customer, vendor and line
// item files holding one record apiece. The file names live in the program-wide state, so they are
// saved before being set and put back afterwards; otherwise later tests would see them.
class Lookup : public zan::testing::DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    saved_names_ = zan::App().data_file_names;
    for (int i = 0; i < zan::kDataFileNames; ++i) {
      // Name i is text number 50 + i, so name 0 is text 50 and name 3 is text 53. The names must
      // be in place before the files are created and looked up.
      zan::App().data_file_names[static_cast<size_t>(i)] = zan::LoadText(zan::MessageNumber{static_cast<uint16_t>(50 + i)});
    }
    ASSERT_TRUE(zan::CreateCustomerFile());
    ASSERT_TRUE(zan::CreateVendorFile());
    ASSERT_TRUE(zan::CreateLineItemFile());
    add("CUSTOMER.DAT", zan::kCustomerRecordSize, "C100", zan::party::kName, "Acme Supply");
    add("VENDOR.DAT", zan::kVendorRecordSize, "V100", zan::party::kName, "Parts Depot");
    add("LINEITEM.DAT", zan::kLineItemRecordSize, "BOLT", zan::line_item::kDescription, "Hex bolt");
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the names first, then the base class.
    zan::App().data_file_names = saved_names_;
    DataRootTest::TearDown();
  }
  // The record starts as zeros, so number and name need no terminator of their own as long as they
  // are shorter than their fields. An ASSERT that fails here leaves only this function, not SetUp.
  static void add(const char* file, size_t size, const char* number, int name_offset, const char* name) {
    std::vector<uint8_t> record(size);
    std::memcpy(record.data(), number, std::strlen(number));
    std::memcpy(record.data() + name_offset, name, std::strlen(name));
    zan::FileHandle handle = 0;
    ASSERT_TRUE(zan::DbOpen(&handle, file, zan::OpenMode::kShared));
    ASSERT_TRUE(zan::DbInsert(handle, record));
    // Closed again at once, so that the lookups have to open the file themselves.
    zan::DbClose(&handle);
  }
  std::array<std::string, zan::kDataFileNames> saved_names_;
};

// C100 is a customer but not a vendor, so each check must look in its own file. An empty number
// and one of 13 characters are refused like an unknown one, and the message repeats the number as
// it was given.
TEST_F(Lookup, NumbersOnFileAreValidOthersAreNamedInTheMessage) {
  struct Case {
    bool (*validate)(std::string_view);
    const char* number;
    bool valid;
    // Null when no message may appear at all.
    const char* message;
  };
  const Case cases[] = {
      {zan::ValidateCustomer, "C100", true, nullptr},
      {zan::ValidateCustomer, "C100  ", true, nullptr},  // trailing blanks are not stored
      {zan::ValidateCustomer, "C999", false, "[C999] is not a legal customer."},
      {zan::ValidateCustomer, "", false, "[] is not a legal customer."},
      {zan::ValidateVendor, "V100", true, nullptr},
      {zan::ValidateVendor, "C100", false, "[C100] is not a legal vendor."},
      {zan::ValidateLineItem, "BOLT", true, nullptr},
      {zan::ValidateLineItem, "NUT", false, "[NUT] is not a legal line item."},
      {zan::ValidateLineItem, "TOOLONGNUMBER", false, "[TOOLONGNUMBER] is not a legal line item."},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a message left from the case before cannot satisfy or spoil
    // this one.
    texts_.clear();
    EXPECT_EQ(c.validate(c.number), c.valid) << c.number;
    EXPECT_EQ(texts_, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.number;
  }
  // The files were opened for the lookup only.
  EXPECT_EQ(zan::App().data_file_handles[static_cast<size_t>(DataFile::kCustomer)], 0);
}

}  // namespace
