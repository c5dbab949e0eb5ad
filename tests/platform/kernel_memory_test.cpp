// Global memory blocks: zero-filled, lock-counted, movable only while unlocked,
// discardable by GlobalCompact and by the budget.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/win/memory.h"
#include "platform/win/resources.h"

namespace {

// Every test leaves the process's memory as it found it.
class KernelMemory : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HGLOBAL h : blocks_) {
      while (GlobalUnlock(h)) {
      }
      EXPECT_EQ(GlobalFree(h), 0);
    }
    SetGlobalMemoryBudget(0);
  }
  HGLOBAL Alloc(UINT flags, DWORD bytes) {
    HGLOBAL h = GlobalAlloc(flags, bytes);
    if (h != 0) blocks_.push_back(h);
    return h;
  }
  void Forget(HGLOBAL h) { std::erase(blocks_, h); }
  std::vector<HGLOBAL> blocks_;
};

bool AllZero(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

TEST_F(KernelMemory, BlocksAreZeroFilledAndLockCounted) {
  HGLOBAL h = Alloc(GMEM_MOVEABLE, 100);  // no GMEM_ZEROINIT: zero all the same
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalSize(h), 100u);
  void* p = GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 100));
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalFree(h), h);  // locked: refused
  EXPECT_EQ(GlobalUnlock(h), TRUE);   // still locked once
  EXPECT_EQ(GlobalUnlock(h), FALSE);  // now unlocked
  EXPECT_EQ(GlobalUnlock(h), FALSE);
  EXPECT_EQ(GlobalFree(h), 0);
  Forget(h);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalFree(h), h);
}

TEST_F(KernelMemory, HandlesAreUniqueAndNotReusedAtOnce) {
  std::set<HGLOBAL> seen;
  for (int i = 0; i < 200; ++i) {
    HGLOBAL h = Alloc(GHND, 8);
    ASSERT_NE(h, 0);
    EXPECT_LT(h, kFirstResourceHandle);
    EXPECT_TRUE(seen.insert(h).second);
  }
  HGLOBAL freed = blocks_.front();
  ASSERT_EQ(GlobalFree(freed), 0);
  Forget(freed);
  HGLOBAL next = Alloc(GHND, 8);
  EXPECT_NE(next, freed);
  EXPECT_EQ(seen.count(next), 0u);
}

TEST_F(KernelMemory, ReAllocKeepsContentsZeroesGrowthAndNeverMovesALockedBlock) {
  HGLOBAL h = Alloc(GHND, 4);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  std::memcpy(p, "abcd", 4);
  EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE), 0);  // locked: cannot move
  EXPECT_EQ(GlobalReAlloc(h, 2, 0), h);                 // shrinking stays in place
  EXPECT_EQ(GlobalSize(h), 2u);
  EXPECT_EQ(GlobalReAlloc(h, 4, 0), h);                 // regrowing within the block
  EXPECT_EQ(std::memcmp(p, "ab\0\0", 4), 0);            // the regained part is zero again
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE), h);
  p = static_cast<uint8_t*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "ab", 2), 0);
  EXPECT_TRUE(AllZero(p + 2, 4094));
  GlobalUnlock(h);
}

TEST_F(KernelMemory, CompactDiscardsUnlockedDiscardableBlocksOnly) {
  HGLOBAL keep = Alloc(GHND, 64);
  HGLOBAL locked = Alloc(GHND | GMEM_DISCARDABLE, 64);
  HGLOBAL loose = Alloc(GHND | GMEM_DISCARDABLE, 64);
  ASSERT_NE(GlobalLock(locked), nullptr);
  GlobalCompact(0xFFFFFFFF);
  EXPECT_EQ(GlobalFlags(keep) & GMEM_DISCARDED, 0u);
  EXPECT_EQ(GlobalFlags(locked) & GMEM_DISCARDED, 0u);
  EXPECT_EQ(GlobalFlags(loose), GMEM_DISCARDABLE | GMEM_DISCARDED);
  EXPECT_EQ(GlobalLock(loose), nullptr);
  EXPECT_EQ(GlobalSize(loose), 0u);
  // The handle stays valid: re-allocating gives it fresh zeroed memory.
  ASSERT_EQ(GlobalReAlloc(loose, 32, GMEM_MOVEABLE), loose);
  void* p = GlobalLock(loose);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 32));
  GlobalUnlock(loose);
  GlobalUnlock(locked);
  // GMEM_MODIFY makes a block non-discardable.
  ASSERT_EQ(GlobalReAlloc(loose, 0, GMEM_MODIFY), loose);
  GlobalCompact(0);
  EXPECT_EQ(GlobalFlags(loose) & GMEM_DISCARDED, 0u);
  EXPECT_EQ(GlobalDiscard(keep), keep);  // explicit discard works on any unlocked block
  EXPECT_EQ(GlobalFlags(keep) & GMEM_DISCARDED, GMEM_DISCARDED);
}

TEST_F(KernelMemory, BudgetDiscardsLeastRecentlyUsedThenFails) {
  SetGlobalMemoryBudget(3000);
  HGLOBAL old_chunk = Alloc(GHND | GMEM_DISCARDABLE, 1000);
  HGLOBAL new_chunk = Alloc(GHND | GMEM_DISCARDABLE, 1000);
  HGLOBAL fixed = Alloc(GHND, 1000);
  ASSERT_NE(fixed, 0);
  GlobalLock(new_chunk);  // used most recently, then left unlocked
  GlobalUnlock(new_chunk);
  HGLOBAL more = Alloc(GHND, 1000);  // passes the budget: the older chunk goes
  ASSERT_NE(more, 0);
  EXPECT_EQ(GlobalFlags(old_chunk) & GMEM_DISCARDED, GMEM_DISCARDED);
  EXPECT_EQ(GlobalFlags(new_chunk) & GMEM_DISCARDED, 0u);
  GlobalLock(new_chunk);
  EXPECT_EQ(GlobalAlloc(GHND, 1000), 0);  // nothing left to discard
  GlobalUnlock(new_chunk);
  EXPECT_EQ(GlobalCompact(0), 1000u);  // discards new_chunk; 1000 bytes free
  EXPECT_EQ(GlobalAlloc(GHND, 64u << 21), 0);  // beyond any block size
}

}  // namespace
