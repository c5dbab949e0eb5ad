// Damaged files: every fault is reported as an error number (or by the check), never a
// crash or a read outside the file.
#include <algorithm>
#include <cstring>

#include "raw_reader.h"
#include "storage/page_check.h"
#include "storage_fixture.h"

namespace zan::test {
namespace {

using pf::FileError;

// SetUp writes one sound file through the layer and keeps its bytes in bytes_. A test changes that
// copy in memory, and Reopen or CheckFinds then writes it to disk, so the damage has to be made
// before either is called. Tests that use both close the file in between.
class DamageTest : public StorageTest {
 protected:
  // A file of 60 records of 12 bytes with a unique index of key length 4 (two levels).
  void SetUp() override {
    StorageTest::SetUp();
    pf::OpenFileReason reason;
    pf::FHandle f = pf::OpenFile("C:\\D.DAT", 8, pf::RecordKind::kFixedOnly, pf::Access::kReadWrite,
                                 pf::Sharing::kExclusive, pf::CreateMode::kCreate, &reason);
    pf::IHandle data = pf::OpenDataPart(f, 1, 12, pf::CreateMode::kCreate);
    pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 4), 4, pf::Duplicates::kUnique,
                      pf::CreateMode::kCreate);
    // An index entry takes 12 bytes here: child, record position and a 4-byte key. A page of 1024
    // bytes, less 6 for the count and the last child, holds at most 84 of them, so 300 records
    // force a split and put a root above the leaves.
    for (int i = 0; i < 300; ++i) {
      std::vector<uint8_t> r(12, 0);
      std::snprintf(reinterpret_cast<char*>(r.data()), 12, "%04d", i);
      ASSERT_NE(pf::InsertRecord(data, r), 0u);
    }
    pf::CloseFile(f);
    bytes_ = FileBytes("D.DAT");
  }

  struct Opened {
    pf::FHandle file;
    pf::IHandle data, index;
  };
  // Opens the parts with the same shapes SetUp used. The handles are returned unchecked, because
  // some tests expect the index to be refused.
  Opened Reopen(pf::Access access = pf::Access::kReadWrite) {
    WriteFileBytes("D.DAT", bytes_);
    Opened o;
    pf::OpenFileReason reason;
    o.file = pf::OpenFile("C:\\D.DAT", 8, pf::RecordKind::kFixedOnly, access,
                          pf::Sharing::kExclusive, pf::CreateMode::kOpenExisting, &reason);
    o.data = pf::OpenDataPart(o.file, 1, 12, pf::CreateMode::kOpenExisting);
    o.index = pf::OpenIndexPart(o.file, 2, o.data, pf::CompareBytes, FieldKey(0, 4), 4,
                                pf::Duplicates::kUnique, pf::CreateMode::kOpenExisting);
    return o;
  }
  // Walks the index to its end; answers the error that stopped it.
  FileError WalkIndex(const Opened& o) {
    uint8_t buffer[12];
    uint16_t length;
    // A sound walk ends after 300 entries. The bound keeps a damaged index that runs in a circle
    // from hanging the test.
    for (int i = 0; i < 1000 && pf::GetNext(o.index, pf::LockFlag::kNoLock, buffer, &length); ++i) {
    }
    return pf::ErrorOfPart(o.index);
  }
  // Reads bytes_, so it follows any change a test has already made to the root field of part 2.
  uint32_t Root() const { return raw::U32(bytes_, raw::Desc(2) + 28); }
  bool CheckFinds(const std::string& text) {
    WriteFileBytes("D.DAT", bytes_);
    for (const std::string& fault : pf::CheckPhysicalFile(Host("D.DAT")).faults)
      if (fault.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<uint8_t> bytes_;
};

TEST_F(DamageTest, SoundFileChecksClean) {
  EXPECT_TRUE(pf::CheckPhysicalFile(Host("D.DAT")).faults.empty());
  // Offset 32 of the descriptor is the height. The tests that reach a leaf through Root() + 2
  // depend on its being 2.
  EXPECT_EQ(raw::U16(bytes_, raw::Desc(2) + 32), 2);
}

TEST_F(DamageTest, NodeCountAboveCapacityIsIndexCorrupted) {
  uint32_t leaf = raw::U32(bytes_, Root() + 2);  // leftmost child
  // A node starts with its 2-byte entry count, and 9999 is far above the 84 entries a page can
  // hold.
  raw::P16(bytes_, leaf, 9999);
  Opened o = Reopen();
  EXPECT_EQ(WalkIndex(o), FileError::kIndexCorrupted);
  EXPECT_TRUE(messages_.empty());
  pf::CloseFile(o.file);
  EXPECT_TRUE(CheckFinds("more than"));
}

TEST_F(DamageTest, ChildOutsideTheFileIsIndexCorrupted) {
  // Far past the end of the file, yet different from 0x7FFFFFFF, which marks no child, so the walk
  // tries to follow it.
  raw::P32(bytes_, Root() + 2, 0x7FFFF000);
  Opened o = Reopen();
  EXPECT_EQ(WalkIndex(o), FileError::kIndexCorrupted);
  uint8_t buffer[12];
  uint16_t length;
  const uint8_t key[4] = {'0', '0', '0', '1'};
  // The key "0001" also lies under the leftmost child, so the lookup meets the same damage as the
  // walk.
  EXPECT_FALSE(pf::GetByKey(o.index, key, pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(pf::ErrorOfPart(o.index), FileError::kIndexCorrupted);
  pf::CloseFile(o.file);
  EXPECT_TRUE(CheckFinds("outside the space"));
}

TEST_F(DamageTest, RootOutsideTheFileRefusesTheIndex) {
  // The file size is the first position past the last byte, the smallest value that is outside.
  raw::P32(bytes_, raw::Desc(2) + 28, static_cast<uint32_t>(bytes_.size()));
  Opened o = Reopen();
  EXPECT_EQ(o.index, pf::kNilIHandle);
  // The refused open gave no usable handle, so one is built by hand to ask for the error of part
  // 2.
  EXPECT_EQ(pf::ErrorOfPart(pf::IHandle{o.file, 2}), FileError::kIndexCorrupted);
  pf::CloseFile(o.file);
}

TEST_F(DamageTest, EntryNamingARecordOutsideTheFileIsIoError) {
  uint32_t leaf = raw::U32(bytes_, Root() + 2);
  // Past the count and the left child, offset 6 is the first entry's record position. It now
  // starts 4 bytes before the end, where a block of 9 + 12 bytes cannot fit.
  raw::P32(bytes_, leaf + 6, static_cast<uint32_t>(bytes_.size()) - 4);
  Opened o = Reopen();
  EXPECT_EQ(WalkIndex(o), FileError::kIoError);
  pf::CloseFile(o.file);
  EXPECT_TRUE(CheckFinds("not a record of part 1"));
}

TEST_F(DamageTest, ChainThatLoopsIsFoundByTheCheckAndStepsStayInside) {
  uint32_t first = raw::U32(bytes_, raw::Desc(1) + 23);
  uint32_t second = raw::U32(bytes_, first + 1);
  raw::P32(bytes_, second + 1, first);  // second -> first again
  EXPECT_TRUE(CheckFinds("twice"));
  // Stepping is refused on a file open for writing, so this test reopens it read-only.
  Opened o = Reopen(pf::Access::kReadOnly);
  uint8_t buffer[12];
  uint16_t length;
  ASSERT_TRUE(pf::StepFirst(o.data, buffer, &length));
  // The steps go round between the first two records. Both lie inside the file, so each step
  // succeeds even though the chain has no end.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(pf::StepNext(o.data, buffer, &length));
  pf::CloseFile(o.file);
}

TEST_F(DamageTest, HeightBeyondAnyRealTreeRefusesTheIndex) {
  raw::P16(bytes_, raw::Desc(2) + 32, 5000);
  Opened o = Reopen();
  EXPECT_EQ(o.index, pf::kNilIHandle);
  pf::CloseFile(o.file);
  EXPECT_TRUE(CheckFinds("height"));
}

TEST_F(DamageTest, FreePageListLeadingOutsideStopsAnAllocation) {
  // Offset 6 of the header heads the free page list, which a split turns to before it extends the
  // file.
  raw::P32(bytes_, 6, 0x7FFFF000);
  EXPECT_TRUE(CheckFinds("free page"));
  Opened o = Reopen();
  // Enough new keys to split a leaf: the split's page cannot be taken.
  FileError error = FileError::kNone;
  // The new keys are above all old ones and gather in the last leaf. It has room for fewer than
  // 100 more, so the loop must reach a split.
  for (int i = 300; i < 400 && error == FileError::kNone; ++i) {
    std::vector<uint8_t> r(12, 0);
    std::snprintf(reinterpret_cast<char*>(r.data()), 12, "%04d", i);
    if (pf::InsertRecord(o.data, r) == 0) error = pf::ErrorOfPart(o.data);
  }
  EXPECT_EQ(error, FileError::kIndexCorrupted);
  pf::CloseFile(o.file);
}

TEST_F(DamageTest, FileWhosePartZeroIsNotTheFreeSpaceIndexIsNotValid) {
  // The free-space index has keys of 2 bytes, so a 3 here means part 0 is something else and the
  // whole open is refused.
  bytes_[raw::Desc(0) + 34] = 3;  // key length 3
  WriteFileBytes("D.DAT", bytes_);
  pf::OpenFileReason reason;
  EXPECT_EQ(pf::OpenFile("C:\\D.DAT", 8, pf::RecordKind::kFixedOnly, pf::Access::kReadWrite,
                         pf::Sharing::kExclusive, pf::CreateMode::kOpenExisting, &reason),
            pf::kNoFile);
  EXPECT_EQ(reason, pf::OpenFileReason::kBadHeader);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(CheckFinds("part 0: not the free-space index"));
}

TEST_F(DamageTest, TruncatedFileIsReportedNotRead) {
  bytes_.resize(bytes_.size() - 500);
  Opened o = Reopen();
  FileError walked = WalkIndex(o);
  // Which error comes first depends on whether a lost node or a lost record is met, so both are
  // accepted.
  EXPECT_TRUE(walked == FileError::kIoError || walked == FileError::kIndexCorrupted);
  pf::CloseFile(o.file);
  EXPECT_TRUE(CheckFinds("end of space"));
}

TEST_F(DamageTest, AnUnreadableHeaderIsNamedByTheCheck) {
  const std::vector<uint8_t> sound = bytes_;
  bytes_.resize(300);
  EXPECT_TRUE(CheckFinds("shorter than a header"));
  bytes_ = sound;
  // Clears the header size at offset 0, while the highest part number at offset 501 keeps its 8,
  // so the two no longer agree.
  std::fill(bytes_.begin(), bytes_.begin() + 200, 0);
  EXPECT_TRUE(CheckFinds("does not fit highest part"));
}

}  // namespace
}  // namespace zan::test
