/*
 * Builds predictable records for the transaction files, changes them and reads them back for
 * comparison. RecordOf derives a record from file, number and version alone, so MakeFiles and Work
 * agree on the contents without a shared list. MakeFiles stores even numbers only, which leaves
 * the odd ones free for inserts. Work changes the files through the blocks of OpenExclusive and
 * leaves beginning and ending the transaction to its caller, while Take opens and closes the files
 * itself.
 */
#include "tests/locking/transaction_fixture.h"

#include <cstdio>
#include <random>

namespace zan::testing {

// The number depends on n alone and stays the same through every version; the name, fill or length
// changes, so an update finds its record by number and still alters its bytes.
std::vector<uint8_t> TransactionTest::RecordOf(size_t file, uint32_t n, int version) {
  char number[16];
  std::snprintf(number, sizeof number, "N%05u", n);
  char name[32];
  std::snprintf(name, sizeof name, "name %u v%d", n % 53, version);
  switch (file) {
    case 0: {
      std::vector<uint8_t> r = Record(60, {{0, number}, {9, name}});
      PutLe32(r.data() + 40, n % 7);
      r[50] = static_cast<uint8_t>(version);
      return r;
    }
    case 1: {
      // Lengths from 12 to about 700 bytes, changing with the version.
      const size_t length = 12 + (n * 37 + static_cast<size_t>(version) * 101) % 700;
      // Record 10 has 382 bytes in version 0 and 584 in version 2, so updates change the length
      // too.
      std::vector<uint8_t> r(length, static_cast<uint8_t>('a' + (n + version) % 26));
      std::memset(r.data(), 0, 9);
      std::memcpy(r.data(), number, std::strlen(number));
      return r;
    }
    default: {
      std::vector<uint8_t> r = Record(40, {{4, name}});
      PutLe32(r.data(), n * 3);
      r[39] = static_cast<uint8_t>(version);
      return r;
    }
  }
}

void TransactionTest::MakeFiles(int records) {
  for (size_t f = 0; f < TxnFiles().size(); ++f) {
    PositionBlock& block = Make(TxnFiles()[f].name, TxnFiles()[f].spec, kOpenExclusive);
    for (int n = 0; n < records; ++n) {
      std::vector<uint8_t> r = RecordOf(f, static_cast<uint32_t>(2 * n), 0);
      ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
    }
    ASSERT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
  }
}

// The blocks keep the order of TxnFiles, because Work uses one index for both the block and the
// record layout.
std::vector<PositionBlock*> TransactionTest::OpenExclusive() {
  std::vector<PositionBlock*> blocks;
  for (const TxnFile& f : TxnFiles()) {
    PositionBlock& block = NewBlock(f.name);
    EXPECT_EQ(Open(block, kOpenExclusive), kStatusSuccess) << f.name;
    blocks.push_back(&block);
  }
  return blocks;
}

Snapshot TransactionTest::Take() {
  Snapshot snapshot;
  for (const TxnFile& f : TxnFiles()) {
    PositionBlock block;
    EXPECT_TRUE(SetFileName(block, f.name));
    std::vector<std::vector<uint8_t>> records;
    uint8_t identity[2] = {1, 0};
    EXPECT_EQ(RECMGR(kOpOpen, block, identity, 2, kOpenReadOnly), kStatusSuccess) << f.name;
    std::vector<uint8_t> buffer(0x10000, 0);
    for (uint16_t op = kOpGetFirst; RECMGR(op, block, buffer.data(), 0xFFFF, 0) == kStatusSuccess;
         op = kOpGetNext) {
      // Only the bytes the get reported are kept, so a change in a record's length also shows in
      // the comparison.
      records.emplace_back(buffer.begin(), buffer.begin() + block.data_length);
    }
    EXPECT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
    snapshot.push_back(std::move(records));
  }
  return snapshot;
}

void TransactionTest::CloseAll() {
  for (auto& block : blocks_) {
    if (block->file != pf::kNoFile) (void)RECMGR(kOpClose, *block, nullptr, 0, 0);
  }
}

uint16_t TransactionTest::Work(const std::vector<PositionBlock*>& blocks, int records, int rounds) {
  // The fixed seed repeats the same choices in each run, so a dry run's call count and final state
  // can be held against later runs.
  std::mt19937 random(20261222);
  std::vector<uint8_t> buffer(0x10000, 0);
  // Version 0 serves as the key for any stored version. The get also makes the record current for
  // the update or delete that follows.
  auto get = [&](size_t f, uint32_t n, bool lock) {
    std::vector<uint8_t> key = RecordOf(f, n, 0);
    std::copy(key.begin(), key.end(), buffer.begin());
    return RECMGR((lock ? kLockBias : 0) + kOpGetEqual, *blocks[f], buffer.data(), 0xFFFF, 0);
  };
  for (int round = 0; round < rounds; ++round) {
    for (size_t f = 0; f < blocks.size(); ++f) {
      PositionBlock& b = *blocks[f];
      const uint32_t odd = static_cast<uint32_t>(2 * (random() % records) + 1);
      const uint32_t even = static_cast<uint32_t>(2 * (random() % records));
      uint16_t s;
      // Insert a new record (an odd number never stored before the transaction)...
      std::vector<uint8_t> r = RecordOf(f, odd, 1);
      s = RECMGR(kOpInsert, b, r.data(), static_cast<uint16_t>(r.size()), 0);
      // An odd number can be drawn again in a later round, so a duplicate key is no failure.
      if (s != kStatusSuccess && s != kStatusDuplicateKey) return s;
      // ...update an old one (twice: the second change keeps the first image)...
      for (int version = 2; version <= 3; ++version) {
        s = get(f, even, true);
        // An earlier round may have deleted this number for good.
        if (s == kStatusKeyNotFound) break;
        if (s != kStatusSuccess) return s;
        r = RecordOf(f, even, version);
        s = RECMGR(kOpUpdate, b, r.data(), static_cast<uint16_t>(r.size()), 0);
        if (s != kStatusSuccess) return s;
      }
      // ...delete another, and every third round put it back (delete then insert)...
      const uint32_t gone = static_cast<uint32_t>(2 * (random() % records));
      s = get(f, gone, true);
      if (s == kStatusSuccess) {
        s = RECMGR(kOpDelete, b, nullptr, 0, 0);
        if (s != kStatusSuccess) return s;
        if (round % 3 == 0) {
          r = RecordOf(f, gone, 4);
          s = RECMGR(kOpInsert, b, r.data(), static_cast<uint16_t>(r.size()), 0);
          if (s != kStatusSuccess) return s;
        }
      } else if (s != kStatusKeyNotFound) {
        return s;
      }
      // ...and insert and delete one more (no log record stays for it).
      r = RecordOf(f, static_cast<uint32_t>(2 * records + 1 + round), 5);
      // With 40 records round 0 uses number 81, above the highest random odd number 79, so this
      // insert never meets a stored record.
      s = RECMGR(kOpInsert, b, r.data(), static_cast<uint16_t>(r.size()), 0);
      if (s != kStatusSuccess) return s;
      s = get(f, static_cast<uint32_t>(2 * records + 1 + round), true);
      if (s != kStatusSuccess) return s;
      s = RECMGR(kOpDelete, b, nullptr, 0, 0);
      if (s != kStatusSuccess) return s;
    }
  }
  return kStatusSuccess;
}

}  // namespace zan::testing
