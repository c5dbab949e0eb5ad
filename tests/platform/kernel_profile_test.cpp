// WIN.INI through the profile calls: case-insensitive sections and keys, values as
// written, comments and unknown lines kept, whole-file replacement.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel_test_dir.h"
#include "platform/win/profile.h"

namespace {

using zan::testing_support::TempDir;

// Gives each test its own temporary folder and points the profile calls at its config subfolder,
// so no real WIN.INI is touched. Tests put text into the file directly or through
// WriteProfileString, then read it back as values through Get or as raw bytes through File. The
// profile folder is a setting outside the fixture, so SetUp must run before a profile call and
// TearDown resets it while dir_ still exists.
class KernelProfile : public ::testing::Test {
 protected:
  void SetUp() override { SetProfileFolder(dir_.path() + "/config"); }
  void TearDown() override { SetProfileFolder(""); }
  // Returns at most 255 characters, because the fixed buffer also holds the terminator; a test of
  // longer values needs its own buffer.
  std::string Get(const char* section, const char* key, const char* def = "") {
    char buf[256];
    GetProfileString(section, key, def, buf, sizeof buf);
    return buf;
  }
  std::string File() { return dir_.Read("config/WIN.INI"); }
  TempDir dir_;
};

TEST_F(KernelProfile, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
  EXPECT_EQ(ProfilePath(), dir_.path() + "/config/WIN.INI");
  EXPECT_EQ(Get("ZAN", "DATAPATH", "\\ZAN"), "\\ZAN");
  EXPECT_EQ(GetProfileInt("ZAN", "UnusedStack", 20000), 20000);
  ASSERT_EQ(WriteProfileString("ZAN", "DATAPATH", "C:\\ZAN"), TRUE);
  // The section header and the key are written together, and a new file gets plain newline
  // endings.
  EXPECT_EQ(File(), "[ZAN]\nDATAPATH=C:\\ZAN\n");
  EXPECT_EQ(Get("zan", "datapath"), "C:\\ZAN");
}

TEST_F(KernelProfile, SectionsAndKeysWithoutCaseValuesAsWritten) {
  dir_.Write("config/WIN.INI",
             "; settings\n"
             "[windows]\n"
             "Device = HP LaserJet,hppcl,LPT1:  \n"
             "[ZAN]\n"
             "Share=Yes\n"
             "DataPath=C:\\Zan\\Data\n");
  // Blanks around the equals sign and at the end of the line are dropped, while the commas and the
  // blank inside the value stay.
  EXPECT_EQ(Get("Windows", "device"), "HP LaserJet,hppcl,LPT1:");
  EXPECT_EQ(Get("zan", "DATAPATH"), "C:\\Zan\\Data");
  EXPECT_EQ(Get("ZAN", "Missing", "dflt"), "dflt");
  EXPECT_EQ(Get("Nowhere", "Share", "No"), "No");
  char small[4];
  EXPECT_EQ(GetProfileString("ZAN", "DataPath", "", small, sizeof small), 3);
  EXPECT_STREQ(small, "C:\\");
}

TEST_F(KernelProfile, RewritesKeepCommentsUnknownLinesAndSpelling) {
  dir_.Write("config/WIN.INI",
             "; top comment\r\n"
             "[ZAN]\r\n"
             "DATAPATH=C:\\ZAN\r\n"
             "this line means nothing to us\r\n"
             "\r\n"
             "; about intl\r\n"
             "[intl]\r\n"
             "sDate=/\r\n");
  // The key is matched without case and only its value is replaced, so the file keeps its spelling
  // DATAPATH.
  ASSERT_EQ(WriteProfileString("zan", "datapath", "D:\\BOOKS"), TRUE);
  // A new key goes right after the section's last key line, ahead of the unknown line and the
  // comment that belongs to the next section.
  ASSERT_EQ(WriteProfileString("ZAN", "Share", "No"), TRUE);
  // A new section is appended after a blank line and takes over the CRLF endings the file already
  // uses.
  ASSERT_EQ(WriteProfileString("New", "Key", "v"), TRUE);
  EXPECT_EQ(File(),
            "; top comment\r\n"
            "[ZAN]\r\n"
            "DATAPATH=D:\\BOOKS\r\n"
            "Share=No\r\n"
            "this line means nothing to us\r\n"
            "\r\n"
            "; about intl\r\n"
            "[intl]\r\n"
            "sDate=/\r\n"
            "\r\n"
            "[New]\r\n"
            "Key=v\r\n");
  // Nothing but WIN.INI (and the lock file) is left in the folder.
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() + "/config")) {
    std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "WIN.INI" || name == ".WIN.INI.lock") << name;
  }
}

TEST_F(KernelProfile, NullValueDeletesKeyNullKeyDeletesSection) {
  dir_.Write("config/WIN.INI", "[A]\nx=1\ny=2\n[B]\nz=3\n");
  ASSERT_EQ(WriteProfileString("a", "X", nullptr), TRUE);
  EXPECT_EQ(File(), "[A]\ny=2\n[B]\nz=3\n");
  ASSERT_EQ(WriteProfileString("b", nullptr, nullptr), TRUE);
  EXPECT_EQ(File(), "[A]\ny=2\n");
  EXPECT_EQ(WriteProfileString("Gone", "k", nullptr), TRUE);  // nothing to delete is fine
  // A null section, an equals sign in a key or a line break in a value could not be read back as
  // written, so each is refused and the file stays unchanged.
  EXPECT_EQ(WriteProfileString(nullptr, "k", "v"), FALSE);
  EXPECT_EQ(WriteProfileString("A", "bad=key", "v"), FALSE);
  EXPECT_EQ(WriteProfileString("A", "k", "two\nlines"), FALSE);
  EXPECT_EQ(File(), "[A]\ny=2\n");
}

TEST_F(KernelProfile, KeysOfASectionWhenNoKeyIsNamed) {
  dir_.Write("config/WIN.INI", "[ZAN]\nDATAPATH=x\nShare=Yes\nshare=No\n");
  char buf[64];
  int n = GetProfileString("zan", nullptr, "", buf, sizeof buf);
  // The keys come back as one run of terminated names: 8 + 1 for DATAPATH and 5 + 1 for Share make
  // 15. The explicit lengths keep the embedded zeros in the comparison.
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), std::string("DATAPATH\0Share\0", 15));
  EXPECT_EQ(Get("ZAN", "SHARE"), "Yes");  // the first of two spellings wins
}

TEST_F(KernelProfile, IntegersFromLeadingDigits) {
  dir_.Write("config/WIN.INI", "[t]\na=144\nb=12abc\nc=abc\nd=\ne=-5\nf=99999999999\n");
  struct Case {
    const char* key;
    UINT expected;
  } cases[] = {{"a", 144}, {"b", 12}, {"c", 7}, {"d", 7}, {"e", 7}, {"missing", 7}, {"f", 0xFFFF}};
  // The default 7 is returned when no digit leads the value, which includes the empty value and
  // -5. 12abc stops at 12, and a number too large for 16 bits is held at 0xFFFF.
  for (const auto& c : cases) EXPECT_EQ(GetProfileInt("T", c.key, 7), c.expected) << c.key;
}

}  // namespace
