// Several program copies on one file: record locks, exclusive opens, shared state
// refreshed between copies, interleaved inserts. Each copy is its own process.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win/profile.h"
#include "storage/shared_access.h"
#include "storage/shared_refresh.h"
#include "tests/locking/copies.h"
#include "tests/recmgr/recmgr_fixture.h"

namespace zan::testing {
namespace {

constexpr const char* kPartySpec = "reclen=60 keys=1:9:z,10:31:z:dup:mod,41:4:u:dup";
constexpr const char* kFile = "C:\\PARTY.DAT";

std::vector<uint8_t> party(const std::string& number, const std::string& name = "") {
  return Record(60, {{0, number}, {9, name}});
}

std::string number_of(int copy, int i) {
  char text[9];
  std::snprintf(text, sizeof text, "%c%05d", 'A' + copy, i);
  return text;
}

class MultiCopy : public RecmgrTest {
 protected:
  void SetUp() override {
    RecmgrTest::SetUp();
    ASSERT_EQ(Create(kFile, kPartySpec), kStatusSuccess);
  }

  // Inserts, retrying while another copy holds the file's header or part (status 84),
  // as the data-access layer retries.
  static uint16_t InsertRetrying(PositionBlock& block, std::vector<uint8_t> record) {
    uint16_t status;
    for (int attempt = 0; attempt < 200; ++attempt) {
      status = Call(kOpInsert, block, record);
      if (status != kStatusRecordLocked) return status;
    }
    return status;
  }
};

TEST_F(MultiCopy, LockedRecordAnswers84ToALockingGetAndReadsWithoutLock) {
  PositionBlock& block = NewBlock(kFile);
  ASSERT_EQ(Open(block), kStatusSuccess);
  std::vector<uint8_t> r = party("C1", "Jones");
  ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);

  Signal locked, done;
  Copy other([&] {
    PositionBlock b;
    if (!SetFileName(b, kFile) || Open(b) != kStatusSuccess) return 10;
    std::vector<uint8_t> key = party("C1");
    if (Call(kLockBias + kOpGetEqual, b, key, 0) != kStatusSuccess) return 11;
    locked.Give();
    done.Wait();
    return RECMGR(kOpClose, b, nullptr, 0, 0) == kStatusSuccess ? 0 : 12;
  });
  ASSERT_TRUE(locked.Wait());

  std::vector<uint8_t> key = party("C1");
  EXPECT_EQ(Call(kLockBias + kOpGetEqual, block, key, 0), kStatusRecordLocked);
  key = party("C1");
  ASSERT_EQ(Call(kOpGetEqual, block, key, 0), kStatusSuccess);
  EXPECT_EQ(Text(key, 9, 31), "Jones");
  // Without the lock a shared file refuses to delete it (the record must be locked).
  EXPECT_NE(Call(kOpDelete, block, key), kStatusSuccess);
  done.Give();
  EXPECT_EQ(other.Join(), 0);

  // Released when the other copy closed: now the lock is ours.
  key = party("C1");
  EXPECT_EQ(Call(kLockBias + kOpGetEqual, block, key, 0), kStatusSuccess);
  EXPECT_EQ(Call(kOpDelete, block, key), kStatusSuccess);
}

TEST_F(MultiCopy, ExclusiveOpenKeepsEveryOtherCopyOut) {
  Signal opened, done;
  Copy other([&] {
    PositionBlock b;
    if (!SetFileName(b, kFile) || Open(b, kOpenExclusive) != kStatusSuccess) return 10;
    opened.Give();
    done.Wait();
    return RECMGR(kOpClose, b, nullptr, 0, 0) == kStatusSuccess ? 0 : 12;
  });
  ASSERT_TRUE(opened.Wait());
  PositionBlock& shared = NewBlock(kFile);
  EXPECT_EQ(Open(shared), kStatusFileInUse);
  PositionBlock& exclusive = NewBlock(kFile);
  EXPECT_EQ(Open(exclusive, kOpenExclusive), kStatusFileInUse);
  done.Give();
  EXPECT_EQ(other.Join(), 0);
  EXPECT_EQ(Open(shared), kStatusSuccess);
}

// Copy one reads (its pages cached), copy two inserts enough to split the index pages
// copy one has cached and deletes a record copy one has read; copy one's next gets see
// the file as it is now.
TEST_F(MultiCopy, ChangesOfOneCopyAreSeenByTheOthersNextGet) {
  PositionBlock& block = NewBlock(kFile);
  ASSERT_EQ(Open(block), kStatusSuccess);
  for (int i = 0; i < 40; i += 2) {
    std::vector<uint8_t> r = party(number_of(0, i), "first");
    ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  }
  std::vector<uint8_t> r = party(number_of(0, 10));
  ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess);

  Copy other([&] {
    PositionBlock b;
    if (!SetFileName(b, kFile) || Open(b) != kStatusSuccess) return 10;
    for (int i = 1; i < 400; i += 2) {
      std::vector<uint8_t> rec = party(number_of(0, i), "second");
      if (Call(kOpInsert, b, rec) != kStatusSuccess) return 11;
    }
    std::vector<uint8_t> key = party(number_of(0, 12));
    if (Call(kLockBias + kOpGetEqual, b, key, 0) != kStatusSuccess) return 12;
    if (Call(kOpDelete, b, key) != kStatusSuccess) return 13;
    return RECMGR(kOpClose, b, nullptr, 0, 0) == kStatusSuccess ? 0 : 14;
  });
  ASSERT_EQ(other.Join(), 0);

  // Get Next from the record read before: the other copy's record 11 follows 10, and
  // 12 is gone.
  ASSERT_EQ(Call(kOpGetNext, block, r, 0), kStatusSuccess);
  EXPECT_EQ(Text(r, 0, 9), number_of(0, 11));
  ASSERT_EQ(Call(kOpGetNext, block, r, 0), kStatusSuccess);
  EXPECT_EQ(Text(r, 0, 9), number_of(0, 13));
  r = party(number_of(0, 399));
  ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess);
  EXPECT_EQ(Text(r, 9, 31), "second");
  std::vector<uint8_t> spec(96, 0);
  ASSERT_EQ(Call(kOpStat, block, spec), kStatusSuccess);
  EXPECT_EQ(GetLe32(spec.data() + 6), 20u + 200u - 1u);
  // And this copy's own inserts go on from the shared state.
  r = party(number_of(1, 0));
  EXPECT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  int count = 0;
  r = party("");
  for (uint16_t op = kOpGetFirst; Call(op, block, r, 0) == kStatusSuccess; op = kOpGetNext) ++count;
  EXPECT_EQ(count, 220);
}

TEST_F(MultiCopy, TwoCopiesAddingInterleavedLeaveASoundFileWithEveryRecord) {
  constexpr int kEach = 500;
  auto adder = [&](int copy) {
    return [&, copy] {
      PositionBlock b;
      if (!SetFileName(b, kFile) || Open(b) != kStatusSuccess) return 10;
      for (int i = 0; i < kEach; ++i) {
        // Names shared between the copies put both copies' records into the same pages
        // of the duplicate index.
        std::vector<uint8_t> rec = party(number_of(copy, i), "name" + std::to_string(i % 37));
        if (InsertRetrying(b, rec) != kStatusSuccess) return 11;
      }
      return RECMGR(kOpClose, b, nullptr, 0, 0) == kStatusSuccess ? 0 : 12;
    };
  };
  Copy one(adder(0));
  Copy two(adder(1));
  ASSERT_EQ(one.Join(), 0);
  ASSERT_EQ(two.Join(), 0);

  ToolRun check = RunTool("check " + (folder_ / "PARTY.DAT").string());
  EXPECT_EQ(check.code, 0) << check.out;
  PositionBlock& block = NewBlock(kFile);
  ASSERT_EQ(Open(block, kOpenReadOnly), kStatusSuccess);
  for (int copy = 0; copy < 2; ++copy) {
    for (int i = 0; i < kEach; ++i) {
      std::vector<uint8_t> r = party(number_of(copy, i));
      ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess) << number_of(copy, i);
    }
  }
  std::vector<uint8_t> spec(96, 0);
  ASSERT_EQ(Call(kOpStat, block, spec), kStatusSuccess);
  EXPECT_EQ(GetLe32(spec.data() + 6), 2u * kEach);
}

// The lock table holds 20 record locks; the 21st answers error 17 (status 81), and a
// lock held twice counts once.
TEST_F(MultiCopy, LockTableOverflowAnswers17) {
  PositionBlock& block = NewBlock(kFile);
  ASSERT_EQ(Open(block), kStatusSuccess);
  const pf::IHandle index = block.key_index[0];
  for (uint32_t i = 0; i < 20; ++i) ASSERT_TRUE(pf::LockRecord(index, 100000 + 97 * i)) << i;
  EXPECT_TRUE(pf::LockRecord(index, 100000));
  EXPECT_FALSE(pf::LockRecord(index, 999999));
  EXPECT_EQ(pf::ErrorOfPart(index), pf::FileError::kLockTableOverflow);
  EXPECT_EQ(TranslateFileLayerError(17).status, kStatusLockTableFull);
  pf::ReleaseAllRecords(block.record_data);
  EXPECT_TRUE(pf::LockRecord(index, 999999));
}

// "Share" set to "NO": no lock call, no test of lock support (no question even where the
// file system cannot lock), every file opened unshared.
TEST_F(MultiCopy, ShareNoTurnsLockingOff) {
  SetProfileFolder(folder_.string());
  ASSERT_EQ(WriteProfileString("ZAN", "Share", "no"), TRUE);
  LoadStorageSettings();
  dos::SetLocksUnsupported(true);
  PositionBlock& block = NewBlock(kFile);
  ASSERT_EQ(Open(block), kStatusSuccess);
  EXPECT_TRUE(messages_.empty());
  std::vector<uint8_t> r = party("C1", "Jones");
  ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  r = party("C1");
  ASSERT_EQ(Call(kLockBias + kOpGetEqual, block, r, 0), kStatusSuccess);
  EXPECT_EQ(Call(kOpDelete, block, r), kStatusSuccess);
  // On a file system that enforces sharing, another copy finds the file taken.
  ASSERT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
  dos::SetLocksUnsupported(false);
  ASSERT_EQ(Open(block), kStatusSuccess);
  Copy other([&] {
    PositionBlock b;
    if (!SetFileName(b, kFile)) return 10;
    const uint16_t status = Open(b);
    return status == kStatusFileInUse ? 0 : 100 + status;
  });
  EXPECT_EQ(other.Join(), 0);

  ASSERT_EQ(WriteProfileString("ZAN", "Share", "Yes"), TRUE);
  LoadStorageSettings();
  EXPECT_EQ(pf::GetSharedAccess(), pf::SharedAccess::kOn);
}

}  // namespace
}  // namespace zan::testing

namespace zan::testing {
namespace {

// Two write-backs within one hundredth still give different stamps, and a stamp never
// comes back to a value written before on the same day.
TEST(ChangeStamp, EveryWriteBackDiffersFromTheStoredStamp) {
  const uint32_t t = 0x0A1E2B05;  // 10:30:43.05
  EXPECT_EQ(pf::NextChangeStamp(t - 1, t), t);
  EXPECT_EQ(pf::NextChangeStamp(t, t), t + 1);
  EXPECT_EQ(pf::NextChangeStamp(t + 1, t), t + 2);       // clock not yet past the stamp
  EXPECT_EQ(pf::NextChangeStamp(0x173B3B63, 0x00000001), 0x00000001u);  // a new day
  uint32_t stamp = 0;
  for (int i = 0; i < 100; ++i) {
    const uint32_t next = pf::NextChangeStamp(stamp, t);
    EXPECT_NE(next, stamp);
    EXPECT_GT(next, stamp);
    stamp = next;
  }
}

}  // namespace
}  // namespace zan::testing
