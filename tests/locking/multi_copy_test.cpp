// Several program copies on one file: record locks, exclusive opens, shared state
// refreshed between copies, interleaved inserts. Each copy is its own process.
#include <gtest/gtest.h>

#include <algorithm>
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

  // The field at `offset` of every record of the block's file, in the order of key `key`.
  static std::vector<std::string> Walk(PositionBlock& block, int key, size_t offset, size_t length) {
    std::vector<std::string> fields;
    std::vector<uint8_t> r = party("");
    for (uint16_t op = kOpGetFirst; Call(op, block, r, key) == kStatusSuccess; op = kOpGetNext)
      fields.push_back(Text(r, offset, length));
    return fields;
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

// Both copies hold every index page of the file in their caches (each has walked both
// keys) while the other changes records in place, moves one in key order, deletes one
// and adds one: the next reads see exactly the other's changes, however few pages they
// touched (a Get Next from where the copy stood too), and the caches stay sound for the
// copy's own changes after.
TEST_F(MultiCopy, ChangesOfAnotherCopyAreSeenThroughEveryCachedPage) {
  constexpr int kRecords = 300;
  PositionBlock& block = NewBlock(kFile);
  ASSERT_EQ(Open(block), kStatusSuccess);
  for (int i = 0; i < kRecords; ++i) {
    std::vector<uint8_t> r = party(number_of(0, i), "name" + std::to_string(i % 50));
    ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  }
  ASSERT_EQ(Walk(block, 0, 0, 9).size(), static_cast<size_t>(kRecords));
  ASSERT_EQ(Walk(block, 1, 9, 31).size(), static_cast<size_t>(kRecords));

  // One copy's changes, then the checks of the other; run in both directions.
  auto change = [](PositionBlock& b, const std::string& tag, int deleted) -> int {
    std::vector<uint8_t> r = party(number_of(0, 150));
    if (Call(kLockBias + kOpGetEqual, b, r, 0) != kStatusSuccess) return 1;
    r[50] = static_cast<uint8_t>(tag[0]);  // no key changes
    if (Call(kOpUpdate, b, r) != kStatusSuccess) return 2;
    r = party(number_of(0, 100));
    if (Call(kLockBias + kOpGetEqual, b, r, 0) != kStatusSuccess) return 3;
    std::fill(r.begin() + 9, r.begin() + 40, 0);
    const std::string name = "aaa moved by " + tag;  // first in name order
    std::copy(name.begin(), name.end(), r.begin() + 9);
    if (Call(kOpUpdate, b, r) != kStatusSuccess) return 4;
    r = party(number_of(0, deleted));
    if (Call(kLockBias + kOpGetEqual, b, r, 0) != kStatusSuccess) return 5;
    if (Call(kOpDelete, b, r) != kStatusSuccess) return 6;
    r = party(number_of(0, 201) + tag, "zzz added by " + tag);
    return Call(kOpInsert, b, r) == kStatusSuccess ? 0 : 7;
  };
  auto check = [](PositionBlock& b, const std::string& tag, int deleted) -> int {
    std::vector<uint8_t> r = party(number_of(0, 150));
    if (Call(kOpGetEqual, b, r, 0) != kStatusSuccess || r[50] != static_cast<uint8_t>(tag[0])) return 21;
    r = party(number_of(0, deleted));
    if (Call(kOpGetEqual, b, r, 0) != kStatusKeyNotFound) return 22;
    const std::vector<std::string> by_name = Walk(b, 1, 9, 31);
    if (by_name.size() != kRecords || by_name.front() != "aaa moved by " + tag ||
        std::find(by_name.begin(), by_name.end(), "zzz added by " + tag) == by_name.end() ||
        !std::is_sorted(by_name.begin(), by_name.end()))
      return 23;
    const std::vector<std::string> numbers = Walk(b, 0, 0, 9);
    if (numbers.size() != kRecords || !std::is_sorted(numbers.begin(), numbers.end())) return 24;
    return std::find(numbers.begin(), numbers.end(), number_of(0, 201) + tag) == numbers.end() ? 25 : 0;
  };

  Signal changed, checked, changed_back;
  Copy other([&] {
    PositionBlock b;
    if (!SetFileName(b, kFile) || Open(b) != kStatusSuccess) return 10;
    if (Walk(b, 0, 0, 9).size() != kRecords || Walk(b, 1, 9, 31).size() != kRecords) return 11;
    if (const int failed = change(b, "B", 200)) return failed;
    changed.Give();
    if (!checked.Wait()) return 12;
    // Now the first copy changes what this one holds in its cache.
    if (!changed_back.Wait()) return 13;
    if (const int failed = check(b, "A", 199)) return failed;
    return RECMGR(kOpClose, b, nullptr, 0, 0) == kStatusSuccess ? 0 : 14;
  });
  // This copy stands on record 199 while the other deletes the record after it and adds
  // one two places on, inside the leaf this copy's position lies in.
  std::vector<uint8_t> at = party(number_of(0, 199));
  ASSERT_EQ(Call(kOpGetEqual, block, at, 0), kStatusSuccess);
  ASSERT_TRUE(changed.Wait());
  ASSERT_EQ(Call(kOpGetNext, block, at, 0), kStatusSuccess);
  EXPECT_EQ(Text(at, 0, 9), number_of(0, 201));
  ASSERT_EQ(Call(kOpGetNext, block, at, 0), kStatusSuccess);
  EXPECT_EQ(Text(at, 0, 9), number_of(0, 201) + "B");
  EXPECT_EQ(check(block, "B", 200), 0);
  checked.Give();
  // This copy's own changes on top of what it re-read.
  ASSERT_EQ(change(block, "A", 199), 0);
  changed_back.Give();
  EXPECT_EQ(other.Join(), 0);
  ToolRun sound = RunTool("check " + (folder_ / "PARTY.DAT").string());
  EXPECT_EQ(sound.code, 0) << sound.out;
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
