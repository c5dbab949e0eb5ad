// The bytes the layer writes, pinned; and files laid out by hand read by the layer.
#include <cstring>

#include "raw_reader.h"
#include "storage/page_check.h"
#include "storage_fixture.h"

namespace zan::test {
namespace {

using raw::Hex;
using raw::Slice;

class FileFormatTest : public StorageTest {
 protected:
  // Creates for exclusive use with highest part 8, which gives the nine descriptors, 0 to 8, that
  // the fixed offsets below count on.
  pf::FHandle Create(const char* name, pf::RecordKind kind) {
    pf::OpenFileReason reason;
    return pf::OpenFile(name, 8, kind, pf::Access::kReadWrite, pf::Sharing::kExclusive,
                        pf::CreateMode::kCreate, &reason);
  }
};

TEST_F(FileFormatTest, NewFileHeaderDescriptorsAndFreeSpaceRoot) {
  pf::FHandle f = Create("C:\\NEW.DAT", pf::RecordKind::kFixedOnly);
  ASSERT_NE(f, pf::kNoFile);
  pf::CloseFile(f);
  std::vector<uint8_t> b = FileBytes("NEW.DAT");
  // The descriptors take 512 + 9 * 186 = 2186 bytes, and zeros fill the header up to 2560. The
  // other 1024 bytes are the root page of part 0, which exists before any part is opened.
  ASSERT_EQ(b.size(), 2560u + 1024u);
  // H, end of space (after the root of part 0), free page head none, flags 0 and 1.
  EXPECT_EQ(Slice(b, 0, 16), Hex("000A 000E0000 FFFFFF7F 00000000 00 01"));
  // Numbers are stored low byte first: 0800 at offset 501 is the highest part 8, and 0004 at
  // offset 504 is the page size 1024.
  EXPECT_EQ(Slice(b, 500, 12), Hex("00 0800 00 0004 8000 00000000"));
  // Part 0: the free-space index, root at H, height 1, key 2, M 100, duplicates.
  EXPECT_EQ(Slice(b, 512, 43), Hex("FFFFFF7F 00000000 00 00020000 00 00 00000000 00"
                                   "00000000 00000000 000A0000 0100 0200 6400 3200 0000 01"));
  EXPECT_EQ(Slice(b, 512 + 180, 6), Hex("FFFFFF7F 0000"));
  for (int k = 1; k <= 8; ++k) {
    std::vector<uint8_t> d = Slice(b, 512 + 186 * k, 186);
    std::vector<uint8_t> expected(186, 0);
    // Byte 19 of a descriptor is the kind of part: 0 for an index, 1 for data, 2 for a part not
    // yet created.
    expected[19] = 2;
    EXPECT_EQ(d, expected) << "descriptor " << k;
  }
  EXPECT_EQ(Slice(b, 2186, 2560 - 2186), std::vector<uint8_t>(2560 - 2186, 0));
  // The empty root: no entries, rightmost child none.
  EXPECT_EQ(Slice(b, 2560, 6), Hex("0000 FFFFFF7F"));
}

TEST_F(FileFormatTest, FixedRecordsChainAndLeafEntries) {
  pf::FHandle f = Create("C:\\FIX.DAT", pf::RecordKind::kFixedOnly);
  pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate);
  pf::IHandle key = pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 2), 2,
                                      pf::Duplicates::kUnique, pf::CreateMode::kCreate);
  ASSERT_NE(key, pf::kNilIHandle);
  const std::vector<uint8_t> cd{'C', 'D', '3', '4'}, ab{'A', 'B', '1', '2'};
  // The first record follows the header and two index roots: 2560 + 1024 + 1024 = 4608. Its block
  // is 9 bytes of lock and links plus 4 of data, so the second starts at 4608 + 13 = 4621.
  ASSERT_EQ(pf::InsertRecord(data, cd), 4608u);
  ASSERT_EQ(pf::InsertRecord(data, ab), 4621u);
  pf::CloseFile(f);
  std::vector<uint8_t> b = FileBytes("FIX.DAT");
  ASSERT_EQ(b.size(), 4634u);
  // 1A120000 is 4634, the end of space, which equals the file size. The free page list after it is
  // empty.
  EXPECT_EQ(Slice(b, 2, 8), Hex("1A120000 FFFFFF7F"));
  // Part 1: kind 1, length 4, first 4608, last 4621, step none, count 2.
  size_t d1 = 512 + 186;
  // BA020000 is 698 = 512 + 186, the position of this descriptor itself.
  EXPECT_EQ(Slice(b, d1 + 9, 14), Hex("BA020000 00 00 00000000 01 0400 00"));
  EXPECT_EQ(Slice(b, d1 + 23, 16), Hex("00120000 0D120000 FFFFFF7F 02000000"));
  // Part 2: root at 3584 (the page after part 0's root), key 2, M 100, unique.
  size_t d2 = 512 + 2 * 186;
  EXPECT_EQ(Slice(b, d2 + 19, 24), Hex("00 00000000 00000000 000E0000 0100 0200 6400 3200 0000 00"));
  // The leaf: two entries in key order, each (left child none, record, key).
  EXPECT_EQ(Slice(b, 3584, 26), Hex("0200 FFFFFF7F 0D120000 4142 FFFFFF7F 00120000 4344 FFFFFF7F"));
  // Record blocks: lock byte, next, previous, data.
  EXPECT_EQ(Slice(b, 4608, 26), Hex("00 0D120000 00000000 43443334  00 00000000 00120000 41423132"));
}

TEST_F(FileFormatTest, PagesAndRecordsReachTheFileAtOnceFieldsAtFlush) {
  pf::FHandle f = Create("C:\\WT.DAT", pf::RecordKind::kFixedOnly);
  pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kCreate);
  pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 2), 2, pf::Duplicates::kUnique,
                    pf::CreateMode::kCreate);
  const std::vector<uint8_t> ab{'A', 'B', '1', '2'};
  ASSERT_EQ(pf::InsertRecord(data, ab), 4608u);
  // Read while the file is still open, so this shows what has reached the disk before any flush.
  std::vector<uint8_t> b = FileBytes("WT.DAT");
  EXPECT_EQ(Slice(b, 3584, 16), Hex("0100 FFFFFF7F 00120000 4142 FFFFFF7F"));  // the leaf
  EXPECT_EQ(Slice(b, 4608, 13), Hex("00 00000000 00000000 41423132"));     // the record
  EXPECT_EQ(raw::U32(b, 512 + 186 + 35), 0u);  // the count waits for the flush
  pf::FlushFile(f);
  b = FileBytes("WT.DAT");
  EXPECT_EQ(raw::U32(b, 512 + 186 + 35), 1u);
  // The end of space is also current after the flush: 4608 + 13 = 4621.
  EXPECT_EQ(raw::U32(b, 2), 4621u);
  pf::CloseFile(f);
}

TEST_F(FileFormatTest, VariableRecordsCarryTheirLengthBeforeThePosition) {
  pf::FHandle f = Create("C:\\VAR.DAT", pf::RecordKind::kVariableAllowed);
  pf::IHandle data = pf::OpenDataPart(f, 1, 0, pf::CreateMode::kCreate);
  ASSERT_NE(data, pf::kNilIHandle);
  const std::vector<uint8_t> r{1, 2, 3};
  // With no index the first block follows the root of part 0, at 2560 + 1024 = 3584. The 2-byte
  // length comes first, and the position names the byte after it.
  ASSERT_EQ(pf::InsertRecord(data, r), 3586u);  // block at 3584, position + 2
  pf::CloseFile(f);
  std::vector<uint8_t> b = FileBytes("VAR.DAT");
  EXPECT_EQ(b[503], 1);
  // The length word makes the overhead 11 bytes here, against 9 for a fixed record.
  EXPECT_EQ(Slice(b, 3584, 14), Hex("0300 00 00000000 00000000 010203"));
}

TEST_F(FileFormatTest, IndependentReaderWalksWhatTheLayerWrote) {
  pf::FHandle f = Create("C:\\WALK.DAT", pf::RecordKind::kFixedOnly);
  pf::IHandle data = pf::OpenDataPart(f, 1, 40, pf::CreateMode::kCreate);
  pf::IHandle key = pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 31), 31,
                                      pf::Duplicates::kAllowed, pf::CreateMode::kCreate);
  ASSERT_NE(key, pf::kNilIHandle);
  std::vector<uint32_t> positions;
  for (int i = 0; i < 500; ++i) {
    std::vector<uint8_t> r(40, 0);
    // 97 is prime and does not divide 7919, so the names run through all 97 values out of order,
    // and 500 records repeat each of them five or six times.
    std::snprintf(reinterpret_cast<char*>(r.data()), 31, "name %03d", (i * 7919) % 97);
    // Byte 35 lies outside the 31-byte key, so it tells records apart without making their keys
    // differ.
    r[35] = static_cast<uint8_t>(i);
    positions.push_back(pf::InsertRecord(data, r));
  }
  pf::CloseFile(f);
  std::vector<uint8_t> b = FileBytes("WALK.DAT");
  auto chain = raw::ChainRecords(b, 1);
  ASSERT_EQ(chain.size(), 500u);
  // The chain must give the records in the order they were inserted, whatever the index does.
  for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].first, positions[i]);
  std::vector<std::pair<int, int>> nodes;
  auto entries = raw::IndexEntries(b, 2, &nodes);
  ASSERT_EQ(entries.size(), 500u);
  for (size_t i = 1; i < entries.size(); ++i) {
    int c = std::memcmp(entries[i - 1].key.data(), entries[i].key.data(), 31);
    // Entries with equal keys are ordered by record position, compared as signed numbers, which
    // gives duplicates one fixed order.
    ASSERT_TRUE(c < 0 || (c == 0 && int32_t(entries[i - 1].position) < int32_t(entries[i].position)));
  }
  // A page holds at most 26 entries with a key of 31 bytes, so 500 entries cannot fit in a root
  // alone.
  EXPECT_GE(raw::U16(b, raw::Desc(2) + 32), 2);  // several levels
  for (auto [depth, count] : nodes) {
    if (depth > 1) {
      // Half of 26 is 13. The root, at depth 1, is exempt because a split can leave a single entry
      // in it.
      EXPECT_GE(count, 13) << "node below the root under half full";
    }
  }
}

// A file laid out by hand: header, free-space root, a data part of three records of 4
// bytes and a unique index of key length 2 over it.
std::vector<uint8_t> HandMadeFile() {
  // The header, three pages (free-space root at 2560, free page at 3584, root of part 2 at 4608)
  // and three record blocks of 13 bytes from 5632: 5671 bytes in all.
  std::vector<uint8_t> b(2560 + 3 * 1024 + 3 * 13, 0);
  raw::P16(b, 0, 2560);
  raw::P32(b, 2, static_cast<uint32_t>(b.size()));
  raw::P32(b, 6, 0x7FFFFFFF);
  b[15] = 1;
  raw::P16(b, 501, 8);
  raw::P16(b, 504, 1024);
  raw::P16(b, 506, 128);
  // All parts start as not created; the code below then gives parts 0, 1 and 2 their real kind.
  for (int k = 0; k <= 8; ++k) b[raw::Desc(k) + 19] = 2;
  // Fills the fields of an index of height 1, whose root is therefore a leaf. m is the capacity of
  // a node, and half of it is stored beside it.
  auto index = [&](int k, uint32_t root, uint16_t L, uint16_t m, bool dups) {
    size_t d = raw::Desc(k);
    raw::P32(b, d + 9, static_cast<uint32_t>(d));
    b[d + 19] = 0;
    raw::P32(b, d + 28, root);
    raw::P16(b, d + 32, 1);
    raw::P16(b, d + 34, L);
    raw::P16(b, d + 36, m);
    raw::P16(b, d + 38, m / 2);
    b[d + 42] = dups;
  };
  index(0, 2560, 2, 100, true);
  raw::P32(b, 2560 + 2, 0x7FFFFFFF);
  // A free page at 3584 on the free page list.
  raw::P32(b, 6, 3584);
  // A free page begins with the position of the next one; this is the last on the list.
  raw::P32(b, 3584, 0x7FFFFFFF);
  size_t d1 = raw::Desc(1);
  raw::P32(b, d1 + 9, static_cast<uint32_t>(d1));
  b[d1 + 19] = 1;
  raw::P16(b, d1 + 20, 4);
  uint32_t r0 = 5632, r1 = r0 + 13, r2 = r1 + 13;
  raw::P32(b, d1 + 23, r0);
  raw::P32(b, d1 + 27, r2);
  raw::P32(b, d1 + 35, 3);
  const char* data[3] = {"MM01", "CC02", "XX03"};
  uint32_t pos[3] = {r0, r1, r2};
  for (int i = 0; i < 3; ++i) {
    // The record chain ends in 0, whereas children and the free page list use 0x7FFFFFFF for none.
    raw::P32(b, pos[i] + 1, i < 2 ? pos[i + 1] : 0);
    raw::P32(b, pos[i] + 5, i > 0 ? pos[i - 1] : 0);
    std::memcpy(&b[pos[i] + 9], data[i], 4);
  }
  index(2, 4608, 2, 100, false);
  // Leaf: CC -> r1, MM -> r0, XX -> r2.
  size_t leaf = 4608;
  raw::P16(b, leaf, 3);
  // The records lie in the file as MM, CC, XX, so the entries in key order name the second, the
  // first and then the third.
  uint32_t order[3] = {r1, r0, r2};
  const char* keys[3] = {"CC", "MM", "XX"};
  for (int e = 0; e < 3; ++e) {
    // Each entry takes 10 bytes: child, record position and 2-byte key. In a leaf the children are
    // all none, including the last one written after the loop.
    raw::P32(b, leaf + 2 + e * 10, 0x7FFFFFFF);
    raw::P32(b, leaf + 6 + e * 10, order[e]);
    std::memcpy(&b[leaf + 10 + e * 10], keys[e], 2);
  }
  raw::P32(b, leaf + 2 + 3 * 10, 0x7FFFFFFF);
  return b;
}

TEST_F(FileFormatTest, LayerReadsAFileLaidOutByHand) {
  WriteFileBytes("HAND.DAT", HandMadeFile());
  pf::CheckResult check = pf::CheckPhysicalFile(Host("HAND.DAT"));
  // Reports each fault as a failure of its own, so one bad field in the hand-made bytes does not
  // hide the others.
  for (auto& fault : check.faults) ADD_FAILURE() << fault;

  pf::OpenFileReason reason;
  pf::FHandle f = pf::OpenFile("C:\\HAND.DAT", 8, pf::RecordKind::kFixedOnly,
                               pf::Access::kReadWrite, pf::Sharing::kExclusive,
                               pf::CreateMode::kOpenExisting, &reason);
  ASSERT_NE(f, pf::kNoFile) << int(reason);
  pf::IHandle data = pf::OpenDataPart(f, 1, 4, pf::CreateMode::kOpenExisting);
  pf::IHandle key = pf::OpenIndexPart(f, 2, data, pf::CompareBytes, FieldKey(0, 2), 2,
                                      pf::Duplicates::kUnique, pf::CreateMode::kOpenExisting);
  ASSERT_NE(key, pf::kNilIHandle);
  EXPECT_EQ(pf::RecordCount(data), 3u);
  uint8_t buffer[4];
  uint16_t length;
  const uint8_t mm[] = {'M', 'M'};
  ASSERT_TRUE(pf::GetByKey(key, mm, pf::GetMode::kEqual, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "MM01");
  ASSERT_TRUE(pf::GetNext(key, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "XX03");
  // The first call goes back from XX to MM, the second on to CC, which is the one checked.
  ASSERT_TRUE(pf::GetPrevious(key, pf::LockFlag::kNoLock, buffer, &length));
  ASSERT_TRUE(pf::GetPrevious(key, pf::LockFlag::kNoLock, buffer, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "CC02");
  // A new record's index root split is not needed; its block goes at the end of space.
  const std::vector<uint8_t> rec{'A', 'A', '0', '4'};
  // 5632 + 3 * 13 = 5671 was the old end of space. The free page at 3584 is not used for the
  // record.
  EXPECT_EQ(pf::InsertRecord(data, rec), 5632u + 39u);
  pf::CloseFile(f);
  check = pf::CheckPhysicalFile(Host("HAND.DAT"));
  for (auto& fault : check.faults) ADD_FAILURE() << fault;
  auto entries = raw::IndexEntries(FileBytes("HAND.DAT"), 2);
  ASSERT_EQ(entries.size(), 4u);
  // AA sorts before CC, so the new entry must have moved the three old ones along.
  EXPECT_EQ(entries[0].key, (std::vector<uint8_t>{'A', 'A'}));
}

}  // namespace
}  // namespace zan::test
