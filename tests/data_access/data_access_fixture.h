// A fresh drive C: (current directory C:\) and configuration folder for each test; the
// message boxes shown are collected and answered from a script (then by their default).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fault_injection.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "storage/data_access.h"
#include "storage/file_spec_text.h"
#include "storage/page_lock.h"

namespace zan::testing {

struct Box {
  std::string text;
  UINT style;
};

class DataAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("zan_dal_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
               info->name());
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
    dos::ClearFaultPlan();
    pf::SetSharedAccess(pf::SharedAccess::kOn);
    dos::ResetDrives();
    std::filesystem::remove_all(folder_);
  }

  static FileSpec Spec(const char* text) {
    std::string error;
    std::optional<FileSpec> spec = ParseFileSpecText(text, &error);
    EXPECT_TRUE(spec) << error;
    return spec.value_or(FileSpec{});
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Box& b : boxes_) texts.push_back(b.text);
    return texts;
  }

  std::filesystem::path folder_;
  std::vector<Box> boxes_;
  std::deque<int> answers_;
  MessageBoxPresenter previous_presenter_;
};

}  // namespace zan::testing
