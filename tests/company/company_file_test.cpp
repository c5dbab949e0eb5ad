// COMPANY.DAT as stored (its file specification and the record's fields at their offsets),
// the read of one company field, the short-name rule and the chooser's list of
// companies.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "company/company.h"
#include "foundation/messages.h"
#include "shell/app_state.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {
namespace {

// The tests change the global application state, such as company_open, so the fixture copies it
// before each test and puts it back afterwards. It also loads the data file names, which the
// program otherwise keeps in that state.
class CompanyFileTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    saved_ = App();
    // The names are consecutive messages, so file i takes its name from message
    // kFirstDataFileMessage + i.
    for (int i = 0; i < kDataFileNames; ++i)
      App().data_file_names[i] = LoadText(MessageNumber{static_cast<uint16_t>(kFirstDataFileMessage + i)});
  }
  void TearDown() override {
    // The state is restored before the base fixture takes down what it set up, the reverse of the
    // order in SetUp.
    App() = saved_;
    DataRootTest::TearDown();
  }

  static CompanyRecord sample_record() {
    CompanyRecord record{};
    PutCompanyText(record, company_record::kName, 40, "Acme Tools Ltd");
    PutCompanyText(record, company_record::kAddress1, 40, "12 Main Street");
    PutCompanyText(record, company_record::kAddress2, 40, "Suite 4");
    PutCompanyText(record, company_record::kAddress3, 40, "Springfield");
    PutCompanyText(record, company_record::kFederalEin, 12, "12-3456789");
    PutCompanyText(record, company_record::kStateEin, 12, "987-6543-2");
    return record;
  }

  // The stored record, read straight from the file.
  CompanyRecord stored_record() {
    CompanyRecord record{};
    FileHandle handle = kNoFileHandle;
    EXPECT_TRUE(DbOpen(&handle, "COMPANY.DAT", OpenMode::kShared));
    EXPECT_TRUE(DbGet(handle, GetOp::kFirst, kNoLock, 0, record));
    // The count is checked along with the read, so a second record stored by mistake would fail
    // every test that uses this helper.
    EXPECT_EQ(DbRecordCount(handle), 1u);
    DbClose(&handle);
    return record;
  }

  AppState saved_;
};

TEST_F(CompanyFileTest, TheFileHoldsOneRecordWithItsFieldsAtTheirOffsets) {
  CompanyRecord record = sample_record();
  record[0] = 7;  // whatever the caller left there, the key is stored as 0
  ASSERT_TRUE(CreateCompanyFile(record));
  EXPECT_EQ(StatHex("COMPANY.DAT"),
            "2d 01 00 02 01 00 01 00 00 00 00 00 00 00 00 00"
            " 01 00 04 00 00 01 00 00 00 00 0e 00 00 00 00 00" + ZeroHex(64));

  const CompanyRecord stored = stored_record();
  // The string is built with an explicit size, so NUL bytes are kept and the padding is compared
  // too: "Acme Tools Ltd" is 14 characters, followed by 26 NULs to fill the 40.
  auto text_at = [&](int offset, int size) {
    return std::string(reinterpret_cast<const char*>(stored.data() + offset), size);
  };
  EXPECT_EQ(Hex(stored.data(), 4), "00 00 00 00");
  EXPECT_EQ(text_at(4, 40), std::string("Acme Tools Ltd") + std::string(26, '\0'));
  EXPECT_EQ(text_at(44, 40), std::string("12 Main Street") + std::string(26, '\0'));
  EXPECT_EQ(text_at(84, 40), std::string("Suite 4") + std::string(33, '\0'));
  EXPECT_EQ(text_at(124, 40), std::string("Springfield") + std::string(29, '\0'));
  // sample_record sets nothing in these 12 bytes between the third address and the federal number,
  // so they must be stored as zeros.
  EXPECT_EQ(text_at(164, 12), std::string(12, '\0'));
  EXPECT_EQ(text_at(176, 12), std::string("12-3456789") + std::string(2, '\0'));
  EXPECT_EQ(text_at(188, 12), std::string("987-6543-2") + std::string(2, '\0'));
  EXPECT_EQ(text_at(200, 101), std::string(101, '\0'));
  EXPECT_TRUE(texts_.empty());
}

TEST_F(CompanyFileTest, AFileThatCannotBeMadeIsReportedAndTheOldOneKept) {
  { std::ofstream(HostPath("COMPANY.DAT")) << "not a keyed file"; }
  answers_ = {IDOK, IDCANCEL};  // the data-access layer's report, then no retry
  EXPECT_FALSE(CreateCompanyFile(sample_record()));
  ASSERT_FALSE(texts_.empty());
  // The last text is the one checked because the data-access layer reports first and the company
  // code adds its own message after it.
  EXPECT_EQ(texts_.back(), "Unable to create CompanyFile");
  std::ifstream kept(HostPath("COMPANY.DAT"));
  std::string content;
  std::getline(kept, content);
  EXPECT_EQ(content, "not a keyed file");
}

TEST_F(CompanyFileTest, ReadCompanyFieldCopiesOneFieldWithinItsCapacity) {
  ASSERT_TRUE(CreateCompanyFile(sample_record()));
  App().company_open = true;
  struct Case {
    int field;
    size_t capacity;
    const char* expected;
  };
  const Case cases[] = {
      {kCompanyName, 61, "Acme Tools Ltd"},   {kCompanyFederalEin, 13, "12-3456789"},
      {kCompanyStateEin, 13, "987-6543-2"},   {kCompanyAddress1, 41, "12 Main Street"},
      {kCompanyAddress2, 41, "Suite 4"},       {kCompanyAddress3, 41, "Springfield"},
      {kCompanyName, 5, "Acme"},               // the capacity counts the NUL
  };
  for (const Case& c : cases) {
    char buffer[64];
    // Filling the buffer with 'x' makes a write beyond the capacity visible. With capacity 5,
    // "Acme" and its NUL take bytes 0 to 4, and byte 5 must still be 'x'. The largest capacity,
    // 61, stays inside the 64 bytes.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(ReadCompanyField(c.field, buffer, c.capacity)) << c.field;
    EXPECT_STREQ(buffer, c.expected) << c.field;
    EXPECT_EQ(buffer[c.capacity], 'x') << "nothing is written past the capacity";
  }

  char buffer[16] = "left over";
  // The company is still open here, so it is the field number 6 that is refused.
  EXPECT_FALSE(ReadCompanyField(6, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "") << "the destination is cleared first";

  App().company_open = false;
  std::strcpy(buffer, "left over");
  EXPECT_FALSE(ReadCompanyField(kCompanyName, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(texts_.empty()) << "with no company open the file is not even opened";
}

TEST_F(CompanyFileTest, ADamagedFieldWithoutItsNulIsCutAtTheFieldsEnd) {
  CompanyRecord record = sample_record();
  std::memset(record.data() + company_record::kName, 'N', 40);  // runs into address 1
  ASSERT_TRUE(CreateCompanyFile(record));
  App().company_open = true;
  char buffer[61];
  // The capacity of 61 would allow 60 characters, so the cut at 40 must come from the field's own
  // size. Without it, "12 Main Street" from the next field would follow the name.
  EXPECT_TRUE(ReadCompanyField(kCompanyName, buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer), std::string(40, 'N'));
}

// The result is 0 for an accepted name, 1803 for an empty one and 1804 for a character that is not
// allowed, such as a blank, '?', '*' or a backslash. A dot, hyphen, underscore or digit passes.
TEST(CompanyShortName, IsUpperCasedAndRefusedForTheCharactersThatAreNoName) {
  struct Case {
    const char* entered;
    const char* stored;
    uint16_t refusal;
  };
  const Case cases[] = {
      {"acme", "ACME", 0},        {"a.b", "A.B", 0},      {"Zed-1_x", "ZED-1_X", 0},
      {"", "", 1803},             {"ac me", "AC ME", 1804}, {"what?", "WHAT?", 1804},
      {"a*", "A*", 1804},         {"a\\b", "A\\B", 1804},
  };
  for (const Case& c : cases) {
    char name[13] = {};
    // The check changes the name in place, so each case is copied into a writable buffer.
    // Upper-casing happens even when the name is refused: "ac me" becomes "AC ME" and still gives
    // 1804.
    std::strcpy(name, c.entered);
    EXPECT_EQ(CheckShortName(name), c.refusal) << c.entered;
    EXPECT_STREQ(name, c.stored);
  }
}

// Left out are the two files, the directory starting with a dot, and INNER, which lies one level
// deeper. A dot inside a name, as in A.B, does no harm.
TEST_F(CompanyFileTest, TheChooserListsOnlyPlainSubdirectories) {
  namespace fs = std::filesystem;
  const fs::path data = HostPath("ZAN");
  for (const char* dir : {"ZAN/ACME", "ZAN/A.B", "ZAN/.HIDDEN", "ZAN/ACME/INNER"})
    fs::create_directories(HostPath(dir));
  { std::ofstream(data / "OPTIONS.DAT") << "x"; }
  { std::ofstream(data / "PLAIN") << "x"; }

  // The comparison also fixes the order: ACME is created first, yet A.B must be listed first.
  EXPECT_EQ(ListCompanyDirectories("C:\\ZAN"), (std::vector<std::string>{"A.B", "ACME"}));
  EXPECT_EQ(ListCompanyDirectories("\\ZAN\\"), (std::vector<std::string>{"A.B", "ACME"}));
  // A directory that does not exist gives an empty list, the same as one without companies.
  EXPECT_TRUE(ListCompanyDirectories("C:\\NOWHERE").empty());
}

}  // namespace
}  // namespace zan::testing
