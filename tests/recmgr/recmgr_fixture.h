// A fresh drive C: in a temporary folder for each test, keyed files made from the text
// form of their specification, and the message boxes the engine shows, collected.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fault_injection.h"
#include "platform/win/message_box.h"
#include "storage/page_lock.h"
#include "storage/file_spec_text.h"
#include "storage/recmgr.h"

namespace zan::testing {

// Gives a test its own temporary folder as drive C: and wraps the engine's calls. Make is the
// usual way in: Create writes the file through a block of its own, NewBlock adds a block that the
// fixture owns, and Open opens the file with it; Call then passes record buffers. TearDown closes
// what is still open and resets the settings shared by the whole process, so that one test does
// not affect the next.
class RecmgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("zan_recmgr_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
               info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    dos::ResetDrives();
    ASSERT_FALSE(dos::Failed(dos::MapDrive('C', folder_.string())));
    // Message boxes are recorded and given their default answer, so no test waits for a user. The
    // lambda holds this, so TearDown must put the old presenter back before the fixture is gone.
    previous_presenter_ = SetMessageBoxPresenter(
        [this](HWND, const std::string& text, const std::string&, UINT style) {
          messages_.push_back(text);
          return DefaultMessageBoxAnswer(style);
        });
  }

  void TearDown() override {
    for (auto& block : blocks_) {
      if (block->file != pf::kNoFile) {
        // A close inside a transaction is refused, so the block's mark is cleared first.
        block->in_transaction = 0;
        (void)RECMGR(kOpClose, *block, nullptr, 0, 0);
      }
    }
    // Ends a transaction the test may have left open. The status is ignored because usually there
    // is none.
    PositionBlock scratch;
    (void)RECMGR(kOpAbortTransaction, scratch, nullptr, 0, 0);
    SetMessageBoxPresenter(previous_presenter_);
    dos::SetLocksUnsupported(false);
    pf::SetSharedAccess(pf::SharedAccess::kOn);
    dos::ResetDrives();
    // The folder goes last, after its files are closed.
    std::filesystem::remove_all(folder_);
  }

  PositionBlock& NewBlock(const std::string& name) {
    // Blocks are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    blocks_.push_back(std::make_unique<PositionBlock>());
    EXPECT_TRUE(SetFileName(*blocks_.back(), name));
    return *blocks_.back();
  }

  // Returns the status instead of checking it, so a test can also expect a refusal. The block is
  // local and the file is left closed.
  uint16_t Create(const std::string& name, const char* spec_text) {
    std::string error;
    std::optional<FileSpec> spec = ParseFileSpecText(spec_text, &error);
    EXPECT_TRUE(spec) << error;
    PositionBlock block;
    EXPECT_TRUE(SetFileName(block, name));
    block.spec = spec.value_or(FileSpec{});
    return RECMGR(kOpCreate, block, nullptr, 0, 0);
  }

  uint16_t Open(PositionBlock& block, int mode = 0) {
    uint8_t identity[2] = {1, 0};
    return RECMGR(kOpOpen, block, identity, 2, static_cast<int16_t>(mode));
  }

  // Creates and opens; the test fails when either does not succeed.
  PositionBlock& Make(const std::string& name, const char* spec_text, int mode = 0) {
    EXPECT_EQ(Create(name, spec_text), kStatusSuccess) << name;
    PositionBlock& block = NewBlock(name);
    EXPECT_EQ(Open(block, mode), kStatusSuccess) << name;
    return block;
  }

  static uint16_t Call(uint16_t op, PositionBlock& block, std::vector<uint8_t>& buffer, int key = 0) {
    // The engine reads from and writes into the same buffer. Its size is passed by value, so the
    // vector keeps its length after a shorter record is read, and it must stay below 65536.
    return RECMGR(op, block, buffer.data(), static_cast<uint16_t>(buffer.size()),
                  static_cast<int16_t>(key));
  }

  std::filesystem::path folder_;
  std::vector<std::unique_ptr<PositionBlock>> blocks_;
  std::vector<std::string> messages_;
  MessageBoxPresenter previous_presenter_;
};

// A record of `length` bytes with texts at offsets, the rest zero.
inline std::vector<uint8_t> Record(size_t length,
                                   std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::vector<uint8_t> r(length, 0);
  for (const auto& [offset, text] : fields) std::memcpy(r.data() + offset, text.data(), text.size());
  return r;
}

inline std::string Text(const std::vector<uint8_t>& record, size_t offset, size_t length) {
  std::string s(reinterpret_cast<const char*>(record.data()) + offset, length);
  // Without a zero byte find gives npos and the full field is returned.
  return s.substr(0, s.find('\0'));
}

}  // namespace zan::testing
