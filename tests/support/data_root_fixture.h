// The fixture of tests over data files: a fresh drive C: (current directory C:\) and
// configuration folder per test, with the data-access layer initialised. Message boxes
// are collected in boxes_ (text and style) and texts_ (text), and answered from answers_,
// then by their default button.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "storage/data_access.h"

namespace zan::testing {

inline std::string Hex(const uint8_t* bytes, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, i == 0 ? "%02x" : " %02x", bytes[i]);
    text += digits;
  }
  return text;
}

// `size` zero bytes in the notation of Hex, to follow a non-empty prefix.
inline std::string ZeroHex(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text += " 00";
  return text;
}

// One message box as the presenter saw it.
struct Box {
  std::string text;
  UINT style;
};

class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("zan_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
               "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "drive");
    std::filesystem::create_directories(folder_ / "config");
    dos::ResetDrives();
    ASSERT_FALSE(dos::Failed(dos::MapDrive('C', (folder_ / "drive").string())));
    ASSERT_FALSE(dos::Failed(dos::SetCurrentDrive('C')));
    SetProfileFolder((folder_ / "config").string());
    previous_presenter_ = SetMessageBoxPresenter(
        [this](HWND, const std::string& text, const std::string&, UINT style) {
          boxes_.push_back({text, style});
          texts_.push_back(text);
          if (answers_.empty()) return DefaultMessageBoxAnswer(style);
          const int answer = answers_.front();
          answers_.pop_front();
          return answer;
        });
    DbInitialise();
  }

  void TearDown() override {
    DbCloseAllFiles();
    SetMessageBoxPresenter(previous_presenter_);
    dos::ResetDrives();
    std::filesystem::remove_all(folder_);
  }

  // The 96-byte file specification Stat answers for a file of the current directory.
  std::string StatHex(const char* name) {
    FileHandle handle = kNoFileHandle;
    if (!DbOpen(&handle, name, OpenMode::kShared)) return "not opened";
    FileSpec spec{};
    const bool stated = DbStat(handle, &spec);
    DbClose(&handle);
    return stated ? Hex(spec.data(), spec.size()) : "no stat";
  }

  std::filesystem::path HostPath(const char* name) const { return folder_ / "drive" / name; }

  // The texts of boxes_, in the order shown.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Box& box : boxes_) texts.push_back(box.text);
    return texts;
  }

  std::filesystem::path folder_;
  std::vector<Box> boxes_;
  std::vector<std::string> texts_;
  std::deque<int> answers_;
  MessageBoxPresenter previous_presenter_;
};

}  // namespace zan::testing
