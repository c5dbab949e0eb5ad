// The memory handle table: its limit of 20, order on delete, and the program errors that
// end the program with exit code 1.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/memory_table.h"
#include "platform/win/memory.h"
#include "platform/win/message_box.h"

namespace {

// Message boxes are answered at once and their texts go to standard error, where the
// death tests read them.
class MemoryTableTest : public ::testing::Test {
 protected:
  // The setter hands back the presenter it replaces, which TearDown needs to restore it.
  void SetUp() override { previous_ = SetMessageBoxPresenter(StderrMessageBoxPresenter()); }
  void TearDown() override { SetMessageBoxPresenter(previous_); }
  MessageBoxPresenter previous_;
};

TEST_F(MemoryTableTest, BlocksAreZeroedAndFoundByKey) {
  ASSERT_TRUE(zan::CreateMemoryBlock(100, 90));
  auto* bytes = static_cast<unsigned char*>(zan::LockMemoryBlock(100));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 90; ++i) EXPECT_EQ(bytes[i], 0);
  bytes[0] = 7;
  zan::UnlockMemoryBlock(100);
  // The 7 written under the first lock is still there under the second, so unlocking keeps the
  // contents.
  EXPECT_EQ(static_cast<unsigned char*>(zan::LockMemoryBlock(100))[0], 7);
  zan::UnlockMemoryBlock(100);
  EXPECT_TRUE(zan::DeleteMemoryBlock(100));
  EXPECT_EQ(zan::LockMemoryBlock(100), nullptr);
}

TEST_F(MemoryTableTest, DeletingTheFirstOfThreeKeepsTheOthersReachable) {
  for (WORD key : {1, 2, 3}) ASSERT_TRUE(zan::CreateMemoryBlock(key, 8));
  for (WORD key : {2, 3}) {
    // Each block is filled with its own key, so a key that led to another block's memory after the
    // delete below would show up in p[7].
    std::memset(zan::LockMemoryBlock(key), key, 8);
    zan::UnlockMemoryBlock(key);
  }
  EXPECT_TRUE(zan::DeleteMemoryBlock(1));
  EXPECT_EQ(zan::MemoryTableEntriesInUse(), 2);
  for (WORD key : {2, 3}) {
    auto* p = static_cast<unsigned char*>(zan::LockMemoryBlock(key));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[7], key);
    zan::UnlockMemoryBlock(key);
    EXPECT_TRUE(zan::DeleteMemoryBlock(key));
  }
}

TEST_F(MemoryTableTest, LockOfAnUnknownKeyShowsNothing) {
  int shown = 0;
  // Replaces the fixture's presenter for this test. It refers to the local counter, so the saved
  // one must go back before the test returns.
  MessageBoxPresenter counting = [&shown](HWND, const std::string&, const std::string&, UINT) {
    ++shown;
    return IDOK;
  };
  MessageBoxPresenter saved = SetMessageBoxPresenter(counting);
  EXPECT_EQ(zan::LockMemoryBlock(4242), nullptr);
  zan::UnlockMemoryBlock(4242);
  SetMessageBoxPresenter(saved);
  EXPECT_EQ(shown, 0);
}

TEST_F(MemoryTableTest, TwentyFitAndTheTwentyFirstEndsTheProgram) {
  EXPECT_EXIT(
      {
        for (WORD key = 1; key <= 20; ++key) {
          // The statement runs in a child process, so this table never reaches the other tests.
          // Exit code 3 means one of the first twenty failed and 4 that the twenty-first call
          // returned; only 1 passes.
          if (!zan::CreateMemoryBlock(key, 16)) std::exit(3);
        }
        std::fprintf(stderr, "twenty created\n");
        (void)zan::CreateMemoryBlock(21, 16);
        std::exit(4);
      },
      ::testing::ExitedWithCode(1), "Not enough Memory to run");
}

TEST_F(MemoryTableTest, ProgramErrorsEndWithTheirMessageThenSupport) {
  EXPECT_EXIT(
      {
        (void)zan::CreateMemoryBlock(5, 4);
        (void)zan::CreateMemoryBlock(5, 4);
      },
      ::testing::ExitedWithCode(1), "duplicate memory block");
  // The table holds no key 77, and that is a program error. Locking an unknown key, by contrast,
  // just returns null.
  EXPECT_EXIT(zan::DeleteMemoryBlock(77), ::testing::ExitedWithCode(1), "delete memory block without a create");
  EXPECT_EXIT(
      {
        HGLOBAL h = 0;
        void* p = nullptr;
        if (!zan::AllocateWorkingBlock(32, &h, &p)) std::exit(3);
        GlobalLock(h);  // a second lock: one unlock leaves it locked
        zan::FreeWorkingBlock(&h);
      },
      ::testing::ExitedWithCode(1), "Cannot unlock handle");
}

}  // namespace
