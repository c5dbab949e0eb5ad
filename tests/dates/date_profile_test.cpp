// The date settings read from the "intl" section of WIN.INI.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/date_settings.h"
#include "platform/win/profile.h"

namespace zan {
namespace {

// Gives a test a new temporary folder as its profile folder and puts the earlier date settings
// back afterwards, since the current settings outlive the test.
class DateProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zan-date-profile-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in the string's own buffer, so folder_ is copied from it after
    // the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    saved_ = CurrentDateSettings();
    SetProfileFolder(folder_);
  }
  void TearDown() override {
    SetProfileFolder("");
    SetCurrentDateSettings(saved_);
    std::filesystem::remove_all(folder_);
  }
  void write_profile(const std::string& text) {
    std::ofstream(std::filesystem::path(folder_) / "WIN.INI") << text;
  }

  std::string folder_;
  DateSettings saved_;
};

TEST_F(DateProfileTest, SettingsComeFromTheIntlSection) {
  struct Case {
    const char* profile;
    DateSettings expected;
  };
  // Section and key names match in either case; an empty separator falls back to '-', and an order
  // of 7 or x to month first.
  const Case cases[] = {
      {"", {'-', DateOrder::kMonthDayYear}},
      {"[intl]\nsDate=/\n", {'/', DateOrder::kMonthDayYear}},
      {"[intl]\nsDate=.\niDate=1\n", {'.', DateOrder::kDayMonthYear}},
      {"[Intl]\nSDATE=-\nidate=2\n", {'-', DateOrder::kYearMonthDay}},
      {"[intl]\nsDate=\niDate=7\n", {'-', DateOrder::kMonthDayYear}},
      {"[intl]\niDate=x\n", {'-', DateOrder::kMonthDayYear}},
  };
  for (const Case& c : cases) {
    write_profile(c.profile);
    // No row expects '?', so a load that leaves the settings untouched fails.
    SetCurrentDateSettings(DateSettings{'?', DateOrder::kYearMonthDay});
    LoadDateSettings();
    EXPECT_EQ(CurrentDateSettings(), c.expected) << c.profile;
  }
}

}  // namespace
}  // namespace zan
