// Edge cases of the operations: limits, errors with and without their messages, the
// free-space bookkeeping, and what a refused or failed change leaves behind.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/fault_injection.h"
#include "raw_reader.h"
#include "storage/page_check.h"
#include "storage/page_lock.h"
#include "storage_fixture.h"

namespace zan::test {
namespace {

using pf::FileError;

// The base fixture collects message texts in messages_. The tests use it to tell errors that show
// a box from errors that are kept as a number for ErrorOfPart.
class PageOpsTest : public StorageTest {
 protected:
  // The fault plan, the lock switch and the shared-access state belong to the process, not to one
  // file. They are put back here because gtest runs TearDown even after a failed ASSERT, and the
  // next test would otherwise inherit them.
  void TearDown() override {
    dos::ClearFaultPlan();
    dos::SetLocksUnsupported(false);
    pf::SetSharedAccess(pf::SharedAccess::kOn);
    StorageTest::TearDown();
  }
  // Passes kCreate each time, yet a file that exists keeps its contents: several tests close a
  // file, call this again and open its old parts with kOpenExisting.
  pf::FHandle Open(const char* name, pf::RecordKind kind = pf::RecordKind::kFixedOnly,
                   pf::Access access = pf::Access::kReadWrite,
                   pf::Sharing sharing = pf::Sharing::kExclusive) {
    pf::OpenFileReason reason;
    return pf::OpenFile(name, 8, kind, access, sharing, pf::CreateMode::kCreate, &reason);
  }
  std::string LastMessage() const { return messages_.empty() ? "" : messages_.back(); }
  // Used after the file is closed, when the fields in the header are on disk. The ASSERT leaves
  // this helper alone and not the calling test.
  void ExpectSound(const char* name) {
    pf::CheckResult r = pf::CheckPhysicalFile(Host(name));
    ASSERT_TRUE(r.readable);
    for (auto& fault : r.faults) ADD_FAILURE() << fault;
  }
};

// Copies the key without its terminator, cuts it to the record's length and leaves zeros behind
// it. Keys taken from a longer field are thus padded with zeros and compare the same way each
// time.
std::vector<uint8_t> Record(size_t length, const char* key) {
  std::vector<uint8_t> r(length, 0);
  std::memcpy(r.data(), key, std::min(length, std::strlen(key)));
  return r;
}

TEST_F(PageOpsTest, KeyLength501HasCapacityTwoAnd502CannotBeCreated) {
  pf::FHandle f = Open("C:\\KEYS.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 600, pf::CreateMode::kCreate);
  // An index may stand without a data part, so the nil handle and the empty key function are
  // accepted here.
  pf::IHandle wide = pf::OpenIndexPart(f, 2, pf::kNilIHandle, pf::CompareBytes, {}, 128,
                                       pf::Duplicates::kUnique, pf::CreateMode::kCreate);
  ASSERT_NE(wide, pf::kNilIHandle);
  // A page has 1024 - 6 = 1018 bytes for entries. With a key of 128 bytes an entry takes 136, so
  // seven would fit, and the capacity stored is the even number below, 6.
  EXPECT_EQ(raw::U16(FileBytes("KEYS.DAT"), raw::Desc(2) + 36), 6);
  // An entry with a key of 502 bytes takes 510, and 1018 bytes do not hold two of them. At 501
  // bytes two entries of 509 fit exactly.
  pf::IHandle too_wide = pf::OpenIndexPart(f, 3, data, pf::CompareBytes, FieldKey(0, 502), 502,
                                           pf::Duplicates::kUnique, pf::CreateMode::kCreate);
  EXPECT_EQ(too_wide, pf::kNilIHandle);
  // The nil handle says nothing about the cause, so the error is read through a handle naming part
  // 3.
  EXPECT_EQ(pf::ErrorOfPart(pf::IHandle{f, 3}), FileError::kKeyTooLarge);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Key Too Large");
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, FullNodeSplitsIntoTwoHalvesAndOneEntryMovesUp) {
  pf::FHandle f = Open("C:\\SPLIT.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 31, pf::CreateMode::kCreate);
  ASSERT_NE(pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 31), 31,
                              pf::Duplicates::kUnique, pf::CreateMode::kCreate),
            pf::kNilIHandle);
  char name[32];
  // An entry takes 31 + 8 = 39 bytes and 1018 / 39 gives 26, so these records fill the root to the
  // last place.
  for (int i = 0; i < 26; ++i) {
    std::snprintf(name, sizeof name, "K%02d", i);
    ASSERT_NE(pf::InsertRecord(data, Record(31, name)), 0u);
  }
  // Pages are written at once, but the descriptor with the root and the height waits for a flush.
  // The raw reader starts from the descriptor, so it needs this.
  pf::FlushFile(f);
  std::vector<std::pair<int, int>> nodes;
  raw::IndexEntries(FileBytes("SPLIT.DAT"), 2, &nodes);
  // Each pair is the depth of a node and its number of entries: one root that holds all 26.
  EXPECT_EQ(nodes, (std::vector<std::pair<int, int>>{{1, 26}}));
  ASSERT_NE(pf::InsertRecord(data, Record(31, "K26")), 0u);
  pf::FlushFile(f);
  nodes.clear();
  auto entries = raw::IndexEntries(FileBytes("SPLIT.DAT"), 2, &nodes);
  // The 27 entries become 13 + 1 + 13, which leaves both new nodes exactly half full, the least a
  // node below the root may hold.
  EXPECT_EQ(nodes, (std::vector<std::pair<int, int>>{{1, 1}, {2, 13}, {2, 13}}));
  EXPECT_EQ(entries[13].key[0], 'K');
  // Entries come back in key order, so index 13 is the middle one, K13, after the 13 on the left.
  // The zeros that pad the key end the string here.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[13].key.data())), "K13");
  pf::CloseFile(f);
  ExpectSound("SPLIT.DAT");
}

TEST_F(PageOpsTest, DeletingTheLastRecordEmptiesTheChain) {
  pf::FHandle f = Open("C:\\ONE.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 8, pf::CreateMode::kCreate);
  pf::IHandle key = pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 8), 8,
                                      pf::Duplicates::kUnique, pf::CreateMode::kCreate);
  ASSERT_NE(pf::InsertRecord(data, Record(8, "ONLY")), 0u);
  uint8_t buffer[8];
  uint16_t length;
  // DeleteRecord takes the current record, so one must be read first. On an index without a
  // position GetNext gives the first entry.
  ASSERT_TRUE(pf::GetNext(key, pf::LockFlag::kNoLock, buffer, &length));
  ASSERT_TRUE(pf::DeleteRecord(data));
  pf::CloseFile(f);
  std::vector<uint8_t> b = FileBytes("ONE.DAT");
  // These are the first and last positions of the chain. Both must go back to 0, or a later step
  // would land on the deleted record.
  EXPECT_EQ(raw::Slice(b, raw::Desc(1) + 23, 8), raw::Hex("00000000 00000000"));
  EXPECT_EQ(raw::U32(b, raw::Desc(1) + 35), 0u);

  pf::OpenFileReason reason;
  // Read-only, because the step functions are refused on a file open for writing.
  f = pf::OpenFile("C:\\ONE.DAT", 8, pf::RecordKind::kFixedOnly, pf::Access::kReadOnly,
                   pf::Sharing::kExclusive, pf::CreateMode::kOpenExisting, &reason);
  data = pf::OpenDataPart(f, 1, 8, pf::CreateMode::kOpenExisting);
  EXPECT_FALSE(pf::StepFirst(data, buffer, &length));
  EXPECT_FALSE(pf::StepNext(data, buffer, &length));
  EXPECT_FALSE(pf::StepLast(data, buffer, &length));
  // An empty chain answers false without an error, so callers can tell the end of the data from a
  // failure.
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kNone);
  pf::CloseFile(f);
  ExpectSound("ONE.DAT");
}

TEST_F(PageOpsTest, VariableRecordOf65516BytesCannotBeStored) {
  pf::FHandle f = Open("C:\\BIG.DAT", pf::RecordKind::kVariableAllowed);
  pf::IHandle data = pf::OpenDataPart(f, 1, 0, pf::CreateMode::kCreate);
  // The longest record accepted. With the 11 bytes of length, lock and links its block takes 65526
  // bytes.
  EXPECT_NE(pf::InsertRecord(data, std::vector<uint8_t>(65515, 7)), 0u);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(pf::InsertRecord(data, std::vector<uint8_t>(65516, 7)), 0u);
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kIllegalRecordSize);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Illegal Record Size");
  // The refused record must leave the count at the one stored before it.
  EXPECT_EQ(pf::RecordCount(data), 1u);
  pf::CloseFile(f);
  ExpectSound("BIG.DAT");
}

TEST_F(PageOpsTest, FreedBlockBetweenTwoFreeBlocksBecomesOneFreeBlock) {
  pf::FHandle f = Open("C:\\MERGE.DAT", pf::RecordKind::kVariableAllowed);
  pf::IHandle data = pf::OpenDataPart(f, 1, 0, pf::CreateMode::kCreate);
  pf::IHandle key = pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 1), 1,
                                      pf::Duplicates::kUnique, pf::CreateMode::kCreate);
  uint32_t a = pf::InsertRecord(data, Record(20, "A"));
  uint32_t b = pf::InsertRecord(data, Record(30, "B"));
  uint32_t c = pf::InsertRecord(data, Record(40, "C"));
  ASSERT_NE(pf::InsertRecord(data, Record(5, "D")), 0u);  // keeps C off the end
  uint8_t buffer[64];
  uint16_t length;
  // A and C go first, so that B is freed with a free block on either side and has to be joined to
  // both in one step.
  for (const char* k : {"A", "C", "B"}) {
    ASSERT_TRUE(pf::GetByKey(key, std::span(reinterpret_cast<const uint8_t*>(k), 1),
                             pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length));
    ASSERT_TRUE(pf::DeleteRecord(data));
  }
  pf::CloseFile(f);
  std::vector<uint8_t> bytes = FileBytes("MERGE.DAT");
  auto free_blocks = raw::IndexEntries(bytes, 0);
  ASSERT_EQ(free_blocks.size(), 1u);
  // The key in the free-space index is the size of the block, stored low byte first.
  uint16_t size = static_cast<uint16_t>(free_blocks[0].key[0] | free_blocks[0].key[1] << 8);
  // Each variable record has 11 bytes around it, so the blocks of 31, 41 and 51 bytes make one of
  // 123.
  EXPECT_EQ(size, (20 + 11) + (30 + 11) + (40 + 11));
  // A record's position is 2 past the start of its block, since the length word stands before it.
  EXPECT_EQ(free_blocks[0].position, a - 2);
  // A free block carries its size in its first two bytes and again in its last two, and joining
  // must bring both up to date.
  EXPECT_EQ(raw::U16(bytes, a - 2), size);
  EXPECT_EQ(raw::U16(bytes, a - 2 + size - 2), size);
  (void)b;
  (void)c;
  ExpectSound("MERGE.DAT");
  // The merged block is reused: a record of exactly that size takes it whole.
  f = Open("C:\\MERGE.DAT", pf::RecordKind::kVariableAllowed);
  data = pf::OpenDataPart(f, 1, 0, pf::CreateMode::kOpenExisting);
  // 123 - 11 = 112 bytes of data fill the block exactly, so the record lands at A's old position
  // and nothing is left over.
  EXPECT_EQ(pf::InsertRecord(data, Record(size - 11, "E")), a);
  pf::CloseFile(f);
  // An exact fit must also take the entry out of the free-space index, or the same space could be
  // given out twice.
  EXPECT_TRUE(raw::IndexEntries(FileBytes("MERGE.DAT"), 0).empty());
}

TEST_F(PageOpsTest, OpeningPartsThatDoNotMatchGivesErrorsSevenAndEight) {
  pf::FHandle f = Open("C:\\MISMATCH.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 10, pf::CreateMode::kCreate);
  ASSERT_NE(pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 4), 4,
                              pf::Duplicates::kUnique, pf::CreateMode::kCreate),
            pf::kNilIHandle);
  pf::CloseFile(f);
  // Closed and opened again so that the shapes are compared with what the descriptors on disk say.
  f = Open("C:\\MISMATCH.DAT");
  EXPECT_EQ(pf::OpenDataPart(f, 1, 12, pf::CreateMode::kOpenExisting), pf::kNilIHandle);
  EXPECT_EQ(pf::ErrorOfPart(pf::IHandle{f, 1}), FileError::kIllegalRecordSize);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Illegal Record Size");
  // A refused open does not use up the part: the same number opens at once with the right length.
  data = pf::OpenDataPart(f, 1, 10, pf::CreateMode::kOpenExisting);
  ASSERT_NE(data, pf::kNilIHandle);
  struct Case {
    uint16_t key_length;
    pf::Duplicates duplicates;
  };
  // One case differs in key length alone and the other in the duplicates rule alone, so each
  // comparison is tested by itself.
  for (Case c : {Case{5, pf::Duplicates::kUnique}, Case{4, pf::Duplicates::kAllowed}}) {
    // Emptied for each case, or the second could pass on the message left by the first.
    messages_.clear();
    EXPECT_EQ(pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, c.key_length),
                                c.key_length, c.duplicates, pf::CreateMode::kOpenExisting),
              pf::kNilIHandle);
    EXPECT_EQ(pf::ErrorOfPart(pf::IHandle{f, 2}), FileError::kIndexCorrupted);
    EXPECT_EQ(LastMessage(), "File Layer Error:  Index Corrupted");
  }
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, RefusedDuplicateLeavesTheFileExactlyAsBefore) {
  pf::FHandle f = Open("C:\\DUP.DAT", pf::RecordKind::kVariableAllowed);
  pf::IHandle data = pf::OpenDataPart(f, 1, 0, pf::CreateMode::kCreate);
  pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 3), 3, pf::Duplicates::kAllowed,
                    pf::CreateMode::kCreate);
  // This key is bytes 2 to 4, so "AA150" gives "150". The index of part 2 uses bytes 0 to 2 and
  // sees many equal keys such as "AA1", which it allows.
  pf::IHandle unique = pf::OpenIndexPart(f, 3, data, pf::CompareBytes, FieldKey(2, 3), 3,
                                         pf::Duplicates::kUnique, pf::CreateMode::kCreate);
  ASSERT_NE(unique, pf::kNilIHandle);
  for (int i = 0; i < 300; ++i) {
    char k[8];
    std::snprintf(k, sizeof k, "AA%03d", i);
    // Lengths run from 20 to 26, so the blocks differ in size.
    ASSERT_NE(pf::InsertRecord(data, Record(20 + i % 7, k)), 0u);
  }
  pf::FlushFile(f);
  std::vector<uint8_t> before = FileBytes("DUP.DAT");
  // Part 2 would accept the key "ZZ1"; part 3 refuses "150". Whatever was stored for the record up
  // to that point has to be taken back, its block included.
  EXPECT_EQ(pf::InsertRecord(data, Record(25, "ZZ150")), 0u);  // second index: "150" taken
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kDuplicateKey);
  // A duplicate key is an ordinary answer to the caller, so it shows no box.
  EXPECT_TRUE(messages_.empty());
  pf::FlushFile(f);
  // Comparing the whole file also covers the end of space, the free-space index and the count.
  // Both copies are taken after a flush, so no waiting field can differ.
  EXPECT_EQ(FileBytes("DUP.DAT"), before);
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, NextAndPreviousRefindTheSavedEntryAfterTheTreeChanged) {
  pf::FHandle f = Open("C:\\REFIND.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 8, pf::CreateMode::kCreate);
  pf::IHandle key = pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 4), 4,
                                      pf::Duplicates::kAllowed, pf::CreateMode::kCreate);
  // Only even keys go in at first, which leaves a gap beside each of them for the odd keys added
  // later.
  for (int i = 0; i < 400; i += 2) {
    char k[8];
    std::snprintf(k, sizeof k, "%04d", i);
    ASSERT_NE(pf::InsertRecord(data, Record(8, k)), 0u);
  }
  uint8_t buffer[8];
  uint16_t length;
  auto text = [&] { return std::string(reinterpret_cast<char*>(buffer), 4); };
  const uint8_t k100[] = {'0', '1', '0', '0'};
  ASSERT_TRUE(pf::GetByKey(key, k100, pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length));
  // Inserting splits nodes and drops the index's path; the next entry is still 0101.
  for (int i = 1; i < 400; i += 2) {
    char k[8];
    std::snprintf(k, sizeof k, "%04d", i);
    ASSERT_NE(pf::InsertRecord(data, Record(8, k)), 0u);
  }
  // Had the index kept its old path, this could give 0102, the neighbour from before the odd keys,
  // or an entry of a node that has since been split.
  ASSERT_TRUE(pf::GetNext(key, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(text(), "0101");
  ASSERT_TRUE(pf::GetPrevious(key, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(text(), "0100");
  // The current entry itself deleted: next is the entry after it, previous the one before.
  ASSERT_TRUE(pf::DeleteRecord(data));
  ASSERT_TRUE(pf::GetNext(key, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(text(), "0101");
  // The position is now at 0101, and with 0100 gone the entry before it is 0099.
  ASSERT_TRUE(pf::GetPrevious(key, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(text(), "0099");
  // Greater, greater or equal, and running off the end keeps the last position.
  const uint8_t k250[] = {'0', '2', '5', '0'};
  // The key 0250 exists, so kGreater must pass over it to 0251.
  ASSERT_TRUE(pf::GetByKey(key, k250, pf::GetMode::kGreater, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(text(), "0251");
  const uint8_t k_end[] = {'9', '9', '9', '9'};
  EXPECT_FALSE(pf::GetByKey(key, k_end, pf::GetMode::kGreaterOrEqual, pf::LockFlag::kNoLock, buffer, &length));
  // Finding no key is not an error: the call answers false and the error stays kNone.
  EXPECT_EQ(pf::ErrorOfPart(key), FileError::kNone);
  const uint8_t k399[] = {'0', '3', '9', '9'};
  ASSERT_TRUE(pf::GetByKey(key, k399, pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length));
  // 0399 is the last key. The failed call leaves the position on it, so the previous entry is 0398
  // and not 0399 once more.
  EXPECT_FALSE(pf::GetNext(key, pf::LockFlag::kNoLock, buffer, &length));
  ASSERT_TRUE(pf::GetPrevious(key, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(text(), "0398");
  pf::CloseFile(f);
  ExpectSound("REFIND.DAT");
}

TEST_F(PageOpsTest, StepOnAFileOpenForWritingIsErrorTwelve) {
  pf::FHandle f = Open("C:\\STEP.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate);
  // With a record in the file, the refusal below cannot be mistaken for the end of an empty chain.
  ASSERT_NE(pf::InsertRecord(data, Record(4, "R")), 0u);
  uint8_t buffer[4];
  uint16_t length;
  EXPECT_FALSE(pf::StepNext(data, buffer, &length));
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kStepNeedsReadOnly);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Cannot Step Direct unless file is open for Read Only");
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, WithLockingOnDeletingARecordReadWithoutLockIsErrorFifteen) {
  pf::FHandle f = Open("C:\\LOCK.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate);
  pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 4), 4, pf::Duplicates::kUnique,
                    pf::CreateMode::kCreate);
  ASSERT_NE(pf::InsertRecord(data, Record(4, "R1")), 0u);
  ASSERT_NE(pf::InsertRecord(data, Record(4, "R2")), 0u);
  // The parts are created under exclusive use and the file is then reopened shared, because
  // locking applies in shared use.
  pf::CloseFile(f);

  f = Open("C:\\LOCK.DAT", pf::RecordKind::kFixedOnly, pf::Access::kReadWrite, pf::Sharing::kShared);
  ASSERT_NE(f, pf::kNoFile);
  data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kOpenExisting);
  pf::IHandle key = pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 4), 4,
                                      pf::Duplicates::kUnique, pf::CreateMode::kOpenExisting);
  uint8_t buffer[4];
  uint16_t length;
  ASSERT_TRUE(pf::GetNext(key, pf::LockFlag::kNoLock, buffer, &length));
  // The record was read without a lock, so another user could have changed it since; deletion is
  // refused and the record stays.
  EXPECT_FALSE(pf::DeleteRecord(data));
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kNotLocked);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Item Must Already Be Locked");
  // Moves on to R2, this time with the lock. Deleting it leaves R1, so the count below is 1.
  ASSERT_TRUE(pf::GetNext(key, pf::LockFlag::kLock, buffer, &length));
  EXPECT_TRUE(pf::IsRecordLocked(data, pf::CurrentPosition(data)));
  EXPECT_TRUE(pf::DeleteRecord(data));
  EXPECT_EQ(pf::RecordCount(data), 1u);
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, RecordLockedInOneProcessCannotBeLockedInAnother) {
  pf::FHandle f = Open("C:\\RLOCK.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate);
  pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 4), 4, pf::Duplicates::kUnique,
                    pf::CreateMode::kCreate);
  ASSERT_NE(pf::InsertRecord(data, Record(4, "R1")), 0u);
  pf::CloseFile(f);
  // Used by both processes, so that parent and child open the parts in the same way, each through
  // a file handle of its own.
  auto open_shared = [this](pf::IHandle* key) {
    pf::FHandle file = Open("C:\\RLOCK.DAT", pf::RecordKind::kFixedOnly, pf::Access::kReadWrite,
                            pf::Sharing::kShared);
    pf::IHandle d = pf::OpenDataPart(file, 1, 4, pf::CreateMode::kOpenExisting);
    *key = pf::OpenIndexPart(file, 2, d, pf::CompareBytes, FieldKey(0, 4), 4,
                             pf::Duplicates::kUnique, pf::CreateMode::kOpenExisting);
    return file;
  };
  pf::IHandle key;
  f = open_shared(&key);
  uint8_t buffer[4];
  uint16_t length;
  // The parent holds the lock on R1 from here until it closes the file, after the child has ended.
  ASSERT_TRUE(pf::GetNext(key, pf::LockFlag::kLock, buffer, &length));
  pid_t pid = fork();
  if (pid == 0) {
    pf::IHandle other_key;
    pf::FHandle other = open_shared(&other_key);
    uint8_t b[4];
    uint16_t n;
    // Reading without a lock must still work while the other process holds the record.
    bool read_unlocked = pf::GetNext(other_key, pf::LockFlag::kNoLock, b, &n);
    // There is one record. Without the reset, the next call would run off the end of the index and
    // fail for that reason instead of the lock.
    pf::ResetPosition(other_key);
    bool locked = pf::GetNext(other_key, pf::LockFlag::kLock, b, &n);
    int error = static_cast<int>(pf::ErrorOfPart(other_key));
    pf::CloseFile(other);
    // The exit status carries the error number to the parent, and 99 says that the reads did not
    // go as planned. _exit ends the child without running the exit handlers it shares with the
    // test program.
    _exit(read_unlocked && !locked ? error : 99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that was killed by a signal gives -1, which matches no error number.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, static_cast<int>(FileError::kLockFailed));
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, HandlesThatAreNotValidAnswerThreeAndFour) {
  // Handle 77 was not given out by any open, so the file is refused before the part number
  // matters.
  EXPECT_EQ(pf::ErrorOfPart(pf::IHandle{pf::FHandle{77}, 1}), FileError::kNotFHandle);
  EXPECT_EQ(pf::InsertRecord(pf::IHandle{pf::FHandle{77}, 1}, Record(4, "X")), 0u);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Not an FHandle");
  pf::FHandle f = Open("C:\\H.DAT");
  // Part 4 is within the highest part 8 but was not opened, while part 9 is beyond it. Both give
  // the same error.
  EXPECT_EQ(pf::ErrorOfPart(pf::IHandle{f, 4}), FileError::kNotIHandle);
  EXPECT_EQ(pf::ErrorOfPart(pf::IHandle{f, 9}), FileError::kNotIHandle);
  // The count has no error value of its own. It answers 0 and shows the message, so a 0 alone does
  // not prove an empty part.
  EXPECT_EQ(pf::RecordCount(pf::IHandle{f, 4}), 0u);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Not an IHandle");
  pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate);
  uint16_t length;
  uint8_t buffer[4];
  // The handle is valid but names a data part, and moving in key order needs an index.
  EXPECT_FALSE(pf::GetNext(data, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kNotIndexPart);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Not an Index File");
  // Nothing has been read or inserted yet, so there is no record to update.
  EXPECT_FALSE(pf::UpdateRecord(data, Record(4, "X")));
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kNoCurrentRecord);
  pf::CloseFile(f);
  // Closing the file makes the handles of its parts invalid too; the error is now about the file
  // and no longer about the part.
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kNotFHandle);
}

TEST_F(PageOpsTest, OpenFileReasons) {
  pf::OpenFileReason reason;
  EXPECT_EQ(pf::OpenFile("C:\\NONE.DAT", 8, pf::RecordKind::kFixedOnly, pf::Access::kReadWrite,
                         pf::Sharing::kExclusive, pf::CreateMode::kOpenExisting, &reason),
            pf::kNoFile);
  EXPECT_EQ(reason, pf::OpenFileReason::kCannotOpen);
  pf::FHandle f = Open("C:\\R.DAT", pf::RecordKind::kVariableAllowed);
  // Deny-all: a second open of the same file is refused as in use.
  EXPECT_EQ(pf::OpenFile("C:\\R.DAT", 8, pf::RecordKind::kVariableAllowed, pf::Access::kReadOnly,
                         pf::Sharing::kShared, pf::CreateMode::kOpenExisting, &reason),
            pf::kNoFile);
  EXPECT_EQ(reason, pf::OpenFileReason::kAccessDenied);
  pf::CloseFile(f);
  EXPECT_EQ(pf::OpenFile("C:\\R.DAT", 8, pf::RecordKind::kFixedOnly, pf::Access::kReadWrite,
                         pf::Sharing::kExclusive, pf::CreateMode::kOpenExisting, &reason),
            pf::kNoFile);
  EXPECT_EQ(reason, pf::OpenFileReason::kVariableFlagDiffers);
  // The file was created with highest part 8. The number is compared with the header, so asking
  // for 5 is refused as well.
  EXPECT_EQ(pf::OpenFile("C:\\R.DAT", 5, pf::RecordKind::kVariableAllowed, pf::Access::kReadWrite,
                         pf::Sharing::kExclusive, pf::CreateMode::kOpenExisting, &reason),
            pf::kNoFile);
  EXPECT_EQ(reason, pf::OpenFileReason::kBadHeader);
  std::vector<uint8_t> b = FileBytes("R.DAT");
  // The field at 504 holds 1024 as 00 04. Changing its high byte to 08 makes it 2048, which the
  // layer does not accept.
  b[505] = 0x08;  // page size field: 2048
  WriteFileBytes("R.DAT", b);
  EXPECT_EQ(pf::OpenFile("C:\\R.DAT", 8, pf::RecordKind::kVariableAllowed, pf::Access::kReadWrite,
                         pf::Sharing::kExclusive, pf::CreateMode::kOpenExisting, &reason),
            pf::kNoFile);
  EXPECT_EQ(reason, pf::OpenFileReason::kBadHeader);
}

TEST_F(PageOpsTest, ExclusiveOpenInOneProcessIsAccessDeniedInAnother) {
  pf::FHandle f = Open("C:\\BUSY.DAT");
  ASSERT_NE(f, pf::kNoFile);
  // Tries the open in a child process and brings the result back as its exit status: 0 when the
  // file opened, otherwise the number of the reason, or -1 when the child did not exit normally.
  auto reason_in_child = [](pf::Access access, pf::Sharing sharing) {
    pid_t pid = fork();
    if (pid == 0) {
      pf::OpenFileReason reason;
      pf::FHandle other = pf::OpenFile("C:\\BUSY.DAT", 8, pf::RecordKind::kFixedOnly, access,
                                       sharing, pf::CreateMode::kOpenExisting, &reason);
      _exit(other == pf::kNoFile ? static_cast<int>(reason) : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const int in_use = static_cast<int>(pf::OpenFileReason::kAccessDenied);
  EXPECT_EQ(reason_in_child(pf::Access::kReadWrite, pf::Sharing::kExclusive), in_use);
  // Exclusive use shuts out readers too, even one that is willing to share.
  EXPECT_EQ(reason_in_child(pf::Access::kReadOnly, pf::Sharing::kShared), in_use);
  pf::CloseFile(f);
  // Read-only shared opens share with each other.
  f = Open("C:\\BUSY.DAT", pf::RecordKind::kFixedOnly, pf::Access::kReadOnly, pf::Sharing::kShared);
  ASSERT_NE(f, pf::kNoFile);
  EXPECT_EQ(reason_in_child(pf::Access::kReadOnly, pf::Sharing::kShared), 0);
  // The reader holding the file lets other readers in but no writer.
  EXPECT_EQ(reason_in_child(pf::Access::kReadWrite, pf::Sharing::kShared), in_use);
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, WithoutLockSupportTheFirstSharedOpenAsksToGoOnSingleUser) {
  pf::FHandle f = Open("C:\\SHARE.DAT");
  pf::CloseFile(f);
  // Makes locking look missing, which the layer finds out at the first shared open.
  dos::SetLocksUnsupported(true);
  pf::SetSharedAccess(pf::SharedAccess::kOn);
  // The presenter holds this by reference, so changing it later changes the answer to the next
  // box.
  int answer = IDNO;
  SetMessageBoxPresenter([&](HWND, const std::string& text, const std::string&, UINT) {
    messages_.push_back(text);
    return answer;
  });
  pf::OpenFileReason reason;
  auto open_shared = [&] {
    return pf::OpenFile("C:\\SHARE.DAT", 8, pf::RecordKind::kFixedOnly, pf::Access::kReadWrite,
                        pf::Sharing::kShared, pf::CreateMode::kOpenExisting, &reason);
  };
  // Answering No gives up the open altogether and does not fall back to single-user mode.
  EXPECT_EQ(open_shared(), pf::kNoFile);
  EXPECT_EQ(reason, pf::OpenFileReason::kUserRefusedSingleUser);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "'Share' has not been loaded.  Do you wish to continue in Single User mode?");
  // A new program start (the state is the process's), answered Yes this time.
  pf::SetSharedAccess(pf::SharedAccess::kOn);
  answer = IDYES;
  f = open_shared();
  ASSERT_NE(f, pf::kNoFile);
  // Yes switches sharing off for the whole process, and that is why the later open below asks
  // nothing.
  EXPECT_EQ(pf::GetSharedAccess(), pf::SharedAccess::kOff);
  // Opened unshared: no locking, so parts may be created.
  EXPECT_NE(pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate), pf::kNilIHandle);
  pf::CloseFile(f);
  f = open_shared();  // later opens are not asked again
  EXPECT_NE(f, pf::kNoFile);
  // One question for each time the state was set to kOn: the one answered No and the one answered
  // Yes.
  EXPECT_EQ(messages_.size(), 2u);
  pf::CloseFile(f);
}

TEST_F(PageOpsTest, DiskFullForANewRecordIsErrorTwentyOneAndChangesNothing) {
  pf::FHandle f = Open("C:\\FULL.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 100, pf::CreateMode::kCreate);
  pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 4), 4, pf::Duplicates::kUnique,
                    pf::CreateMode::kCreate);
  ASSERT_NE(pf::InsertRecord(data, Record(100, "R1")), 0u);
  pf::FlushFile(f);
  // Taken after a flush, so the count and the end of space in this copy are already those of one
  // record.
  std::vector<uint8_t> before = FileBytes("FULL.DAT");
  // Fails from the first write on, so not even the record's block can be stored and the indexes
  // are not reached.
  dos::SetFaultPlan({dos::FaultKind::kFailForever, 1, ENOSPC});
  EXPECT_EQ(pf::InsertRecord(data, Record(100, "R2")), 0u);
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kDiskFull);
  EXPECT_EQ(LastMessage(), "File Layer Error:  Not Enough Space on Disk");
  dos::ClearFaultPlan();
  EXPECT_EQ(pf::RecordCount(data), 1u);
  pf::CloseFile(f);
  // The plan is cleared before the close, so the close is free to write. The file must still come
  // out byte for byte as it was.
  EXPECT_EQ(FileBytes("FULL.DAT"), before);
}

TEST_F(PageOpsTest, DiskFullWhileAnIndexGrowsIsKeptAndUndone) {
  pf::FHandle f = Open("C:\\GROW.DAT");
  pf::IHandle data = pf::OpenDataPart(f, 1, 31, pf::CreateMode::kCreate);
  pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 31), 31, pf::Duplicates::kUnique,
                    pf::CreateMode::kCreate);
  char name[32];
  // 26 entries fill the root, so the next insert needs a new page for the split.
  for (int i = 0; i < 26; ++i) {
    std::snprintf(name, sizeof name, "K%02d", i);
    ASSERT_NE(pf::InsertRecord(data, Record(31, name)), 0u);
  }
  // The record's block is written (call 1); extending the file for the split fails.
  dos::SetFaultPlan({dos::FaultKind::kFailOnce, 2, ENOSPC});
  EXPECT_EQ(pf::InsertRecord(data, Record(31, "K26")), 0u);
  EXPECT_EQ(pf::ErrorOfPart(data), FileError::kDiskFull);
  // Running out of space while an index grows is kept as a number, whereas failing to store the
  // record's own block shows a box.
  EXPECT_TRUE(messages_.empty());
  dos::ClearFaultPlan();
  // The block had been written before the split failed, so the insert has to undo it and leave the
  // count at 26.
  EXPECT_EQ(pf::RecordCount(data), 26u);
  // Succeeds just if the failed try left no entry for K26 behind, since the index is unique and
  // would refuse the key as a duplicate.
  EXPECT_NE(pf::InsertRecord(data, Record(31, "K26")), 0u);  // room again: it goes in
  pf::CloseFile(f);
  ExpectSound("GROW.DAT");
}

TEST_F(PageOpsTest, HostWriteFailureIsFatalWithMessage21451) {
  // The statement runs in a child process, because the failure ends the program with code 1. The
  // pattern is matched against the child's error output, so the presenter is replaced by one that
  // prints the box there. The EIO given to the plan appears in the text as error 29.
  EXPECT_EXIT(
      {
        SetMessageBoxPresenter(StderrMessageBoxPresenter());
        pf::FHandle f = Open("C:\\IO.DAT");
        pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate);
        dos::SetFaultPlan({dos::FaultKind::kFailOnce, 1, EIO});
        (void)pf::InsertRecord(data, Record(4, "R"));
      },
      ::testing::ExitedWithCode(1), "I/O Error 29 during file write\\.");
}

}  // namespace
}  // namespace zan::test
