// Drives: C: is the data root, A: the home folder unless WIN.INI names another, and any
// drive named in [Drives] maps to its folder; a missing folder is left out with a warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos/dos.h"
#include "platform/win/profile.h"
#include "shell/drive_mapping.h"

namespace {

namespace fs = std::filesystem;

TEST(DriveMapping, DataRootHomeAndConfiguredDrives) {
  fs::path base = fs::temp_directory_path() / ("zan-drives-" + std::to_string(getpid()));
  fs::remove_all(base);
  for (const char* dir : {"root", "config", "home", "share", "exchange"}) fs::create_directories(base / dir);
  SetProfileFolder((base / "config").string());
  setenv("HOME", (base / "home").c_str(), 1);
  ASSERT_TRUE(WriteProfileString("Drives", "N", (base / "share").c_str()));
  ASSERT_TRUE(WriteProfileString("Drives", "Q", (base / "missing").c_str()));
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(zan::MapProgramDrives((base / "root").string(), &warnings, &error)) << error;
  EXPECT_EQ(zan::dos::GetCurrentDrive(), 'C');
  EXPECT_EQ(fs::path(zan::dos::DriveFolder('C')), base / "root");
  EXPECT_EQ(fs::path(zan::dos::DriveFolder('A')), base / "home");
  EXPECT_EQ(fs::path(zan::dos::DriveFolder('N')), base / "share");
  EXPECT_TRUE(zan::dos::DriveFolder('Q').empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("drive Q:"), std::string::npos);

  // A: named in WIN.INI wins over the home folder.
  ASSERT_TRUE(WriteProfileString("Drives", "A", (base / "exchange").c_str()));
  ASSERT_TRUE(zan::MapProgramDrives((base / "root").string(), &warnings, &error));
  EXPECT_EQ(fs::path(zan::dos::DriveFolder('A')), base / "exchange");
  fs::remove_all(base);
}

}  // namespace
