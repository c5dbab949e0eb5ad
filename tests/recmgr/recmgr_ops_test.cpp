// RECMGR op by op: statuses, buffers and the records each op finds.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/recmgr/recmgr_fixture.h"

namespace zan::testing {
namespace {

// number (9, unique), name (31 at 10, duplicates, modifiable), group (4-byte unsigned at 41,
// duplicates, not modifiable)
constexpr const char* kPartySpec = "reclen=60 keys=1:9:z,10:31:z:dup:mod,41:4:u:dup";
constexpr size_t kPartyLength = 60;

// The offsets 0, 9 and 40 are the key positions 1, 10 and 41 of kPartySpec less one. Tests also
// use this to build search buffers, leaving the fields that the chosen key does not read empty.
std::vector<uint8_t> party(const std::string& number, const std::string& name, uint32_t group = 0) {
  std::vector<uint8_t> r = Record(kPartyLength, {{0, number}, {9, name}});
  PutLe32(r.data() + 40, group);
  return r;
}

std::vector<uint8_t> group_key(uint32_t group) { return party("", "", group); }

class RecmgrOps : public RecmgrTest {
 protected:
  // A new party file holding `records`, opened with `mode` (shared by default, so that
  // changes need a record read with the lock bias).
  PositionBlock& Parties(std::initializer_list<std::vector<uint8_t>> records, int mode = 0) {
    // The counter starts at 0 for each test, so the first file is always PARTY1.DAT.
    // ReopenReadsTheStoredSpecificationAgain relies on that name.
    const std::string name = "C:\\PARTY" + std::to_string(++files_) + ".DAT";
    EXPECT_EQ(Create(name, kPartySpec), kStatusSuccess);
    PositionBlock& block = NewBlock(name);
    EXPECT_EQ(Open(block, kOpenExclusive), kStatusSuccess);
    // Each record is copied, since the elements of an initializer list are const and Call takes a
    // buffer it may write to.
    for (std::vector<uint8_t> r : records) EXPECT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
    if (mode != kOpenExclusive) {
      EXPECT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
      EXPECT_EQ(Open(block, mode), kStatusSuccess);
    }
    return block;
  }
  // The number of the record a get finds, or "status N".
  static std::string Got(uint16_t op, PositionBlock& block, std::vector<uint8_t> buffer, int key) {
    const uint16_t status = Call(op, block, buffer, key);
    if (status != kStatusSuccess) return "status " + std::to_string(status);
    return Text(buffer, 0, 9);
  }
  int files_ = 0;
  static uint32_t Count(PositionBlock& block) {
    std::vector<uint8_t> spec(96);
    EXPECT_EQ(Call(kOpStat, block, spec), kStatusSuccess);
    return GetLe32(spec.data() + 6);
  }
};

// The biases are 0, 50, 200 and 250, so 5, 55, 205 and 255 are all get equal, and 12, 62, 212 and
// 262 all get first. Each form must find the same record.
TEST_F(RecmgrOps, LockBiasFormsReadLikeThePlainOp) {
  PositionBlock& block = Parties({party("C1", "Able"), party("C2", "Baker")});
  for (uint16_t op : {5, 55, 205, 255}) {
    EXPECT_EQ(Got(op, block, party("C2", ""), 0), "C2") << op;
  }
  for (uint16_t op : {12, 62, 212, 262}) EXPECT_EQ(Got(op, block, party("", ""), 1), "C1") << op;
  EXPECT_EQ(RECMGR(227, block, nullptr, 0, 0), kStatusSuccess);  // Unlock with the bias
}

// The op is checked before the file, so a block that was never opened answers 1 here and not the
// status for a closed file. 86 and 236 are op 36 with a bias of 50 and 200, which does not make it
// supported.
TEST_F(RecmgrOps, UnsupportedOpsAnswer1OpenOrNot) {
  PositionBlock& open = Parties({party("C1", "Able")});
  PositionBlock closed;
  for (uint16_t op : {16, 17, 18, 22, 23, 25, 26, 28, 29, 30, 31, 32, 36, 49, 86, 236, 300, 65535}) {
    std::vector<uint8_t> buffer(kPartyLength);
    EXPECT_EQ(Call(op, open, buffer), kStatusOpNotSupported) << op;
    EXPECT_EQ(Call(op, closed, buffer), kStatusOpNotSupported) << op;
    EXPECT_EQ(open.status, kStatusOpNotSupported);
  }
}

// These are known ops, so the closed block is what stops them. 205 is get equal with the lock bias
// and must be refused in the same way. The status is also left in the block.
TEST_F(RecmgrOps, OpsNeedAnOpenFile) {
  PositionBlock closed;
  for (uint16_t op : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 24, 27, 33, 34, 35, 205}) {
    std::vector<uint8_t> buffer(kPartyLength);
    EXPECT_EQ(Call(op, closed, buffer), kStatusFileNotOpen) << op;
    EXPECT_EQ(closed.status, kStatusFileNotOpen);
  }
}

// The party file has keys 0 to 2, so 3 is the first number too high. A negative key number gets
// the same answer.
TEST_F(RecmgrOps, KeyNumberAboveTheHighestAnswers6) {
  PositionBlock& block = Parties({party("C1", "Able")});
  for (uint16_t op = kOpGetEqual; op <= kOpGetLast; ++op) {
    EXPECT_EQ(Got(op, block, party("C1", ""), 3), "status 6") << op;
    EXPECT_EQ(Got(op, block, party("C1", ""), -1), "status 6") << op;
  }
}

TEST_F(RecmgrOps, AFileWithoutKeysHoldsRecordsButHasNoKeyedGets) {
  PositionBlock& block = Make("C:\\PLAIN.DAT", "reclen=10", kOpenExclusive);
  // With no keys the highest key number is -1, so key 0 is already above it and a keyed get
  // answers 6.
  EXPECT_EQ(block.highest_key, -1);
  std::vector<uint8_t> r = Record(10, {{0, "one"}});
  EXPECT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  EXPECT_EQ(Call(kOpInsert, block, r), kStatusSuccess);  // no key, so no duplicate
  EXPECT_EQ(Got(kOpGetFirst, block, r, 0), "status 6");
  EXPECT_EQ(Count(block), 2u);
}

TEST_F(RecmgrOps, NothingFoundStatusesPerOp) {
  PositionBlock& empty = Parties({});
  // On an empty file get equal, get greater and get greater or equal answer 4, as no key matches.
  // The other six ops answer 9, end of file; get less and get less or equal are among them because
  // they fall back to the last record, and there is none.
  const std::pair<uint16_t, const char*> cases[] = {
      {5, "status 4"}, {6, "status 9"},  {7, "status 9"},  {8, "status 4"},  {9, "status 4"},
      {10, "status 9"}, {11, "status 9"}, {12, "status 9"}, {13, "status 9"}};
  for (auto [op, expected] : cases) EXPECT_EQ(Got(op, empty, party("C1", ""), 0), expected) << op;

  PositionBlock& block = Parties({party("C1", "Able"), party("C5", "Baker")});
  EXPECT_EQ(Got(kOpGetEqual, block, party("C3", ""), 0), "status 4");
  EXPECT_EQ(Got(kOpGetGreater, block, party("C5", ""), 0), "status 4");
  EXPECT_EQ(Got(kOpGetGreaterOrEqual, block, party("C6", ""), 0), "status 4");
  EXPECT_EQ(Got(kOpGetGreaterOrEqual, block, party("C2", ""), 0), "C5");
  EXPECT_EQ(Got(kOpGetGreater, block, party("C1", ""), 0), "C5");
  // The get above left key 0 on C5, the last record, so there is nothing after it.
  EXPECT_EQ(Got(kOpGetNext, block, party("", ""), 0), "status 9");
  EXPECT_EQ(Got(kOpGetFirst, block, party("", ""), 0), "C1");
  // Get first has moved the position to C1, so there is nothing before it.
  EXPECT_EQ(Got(kOpGetPrevious, block, party("", ""), 0), "status 9");
}

// The three Smiths were inserted as C1, C3 and C4 and must come back in that order both ways. C2
// lies between them in the file but sorts under Adams.
TEST_F(RecmgrOps, DuplicatesAreOrderedByRecordPosition) {
  PositionBlock& block = Parties({party("C1", "Smith"), party("C2", "Adams"), party("C3", "Smith"),
                                  party("C4", "Smith")});
  EXPECT_EQ(Got(kOpGetEqual, block, party("", "Smith"), 1), "C1");
  EXPECT_EQ(Got(kOpGetNext, block, party("", ""), 1), "C3");
  EXPECT_EQ(Got(kOpGetNext, block, party("", ""), 1), "C4");
  EXPECT_EQ(Got(kOpGetNext, block, party("", ""), 1), "status 9");
  EXPECT_EQ(Got(kOpGetLast, block, party("", ""), 1), "C4");
  EXPECT_EQ(Got(kOpGetPrevious, block, party("", ""), 1), "C3");
  // "B" sorts after Adams and before Smith, so the search lands on the first Smith, and get
  // previous then crosses into the group below.
  EXPECT_EQ(Got(kOpGetGreaterOrEqual, block, party("", "B"), 1), "C1");
  EXPECT_EQ(Got(kOpGetPrevious, block, party("", ""), 1), "C2");
}

// Group keys in key order: G2 10, G1 20, G3 20, G5 20, G4 30, G6 30.
TEST_F(RecmgrOps, GetLessAndLessOrEqualWalkToTheFirstOfTheGroupBelow) {
  // Insertion order differs from group order, so an answer taken from the physical order would
  // fail. Groups 20 and 30 have several members, which shows whether a get lands on the first or
  // the last of a group.
  PositionBlock& block = Parties({party("G1", "a", 20), party("G2", "b", 10), party("G3", "c", 20),
                                  party("G4", "d", 30), party("G5", "e", 20), party("G6", "f", 30)});
  struct Case {
    uint16_t op;
    uint32_t search;
    const char* expected;
  };
  // For search 25 the nearest record at or above is in group 30 and the one just below is G5. The
  // get goes back to the first of group 20, so the answer is G1. For 31 there is nothing at or
  // above, and the answer is G6, the last record, not G4, the first of its group.
  const Case cases[] = {
      {kOpGetLess, 5, "G2"},   // nothing below: the first record, status 0
      {kOpGetLess, 10, "G2"},
      {kOpGetLess, 15, "G2"},
      {kOpGetLess, 20, "G2"},
      {kOpGetLess, 25, "G1"},  // the first of the group of 20
      {kOpGetLess, 30, "G1"},
      {kOpGetLess, 31, "G6"},  // nothing at or above: the last record in key order
      {kOpGetLessOrEqual, 5, "G2"},
      {kOpGetLessOrEqual, 10, "G2"},
      {kOpGetLessOrEqual, 20, "G1"},  // equal: the first of the equal records
      {kOpGetLessOrEqual, 25, "G1"},
      {kOpGetLessOrEqual, 30, "G4"},
      {kOpGetLessOrEqual, 99, "G6"},
      {kOpGetLess + 200, 25, "G1"},  // locking forms
      {kOpGetLessOrEqual + 250, 30, "G4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Got(c.op, block, group_key(c.search), 2), c.expected) << c.op << " " << c.search;
  }
  // The position is the record found: the walk goes on from there.
  EXPECT_EQ(Got(kOpGetLess, block, group_key(25), 2), "G1");
  // G3 follows G1 within group 20, so the position was left on the first of the group and not on
  // G5, where the search passed through.
  EXPECT_EQ(Got(kOpGetNext, block, party("", ""), 2), "G3");
  EXPECT_EQ(Got(kOpGetLess, block, group_key(5), 2), "G2");
  EXPECT_EQ(Got(kOpGetPrevious, block, party("", ""), 2), "status 9");
}

// Search 20 has equal records but none below, so the answer is the first record. Search 21 has
// none at or above, so it is the last. Search 19 with less or equal finds neither an equal record
// nor one below, and gives the first again.
TEST_F(RecmgrOps, GetLessOnASingleGroup) {
  PositionBlock& block = Parties({party("G1", "a", 20), party("G2", "b", 20)});
  EXPECT_EQ(Got(kOpGetLess, block, group_key(20), 2), "G1");
  EXPECT_EQ(Got(kOpGetLess, block, group_key(21), 2), "G2");  // the last record
  EXPECT_EQ(Got(kOpGetLessOrEqual, block, group_key(20), 2), "G1");
  EXPECT_EQ(Got(kOpGetLessOrEqual, block, group_key(19), 2), "G1");
}

// Statement format lines: format number, then line number, both little-endian unsigned.
TEST_F(RecmgrOps, SegmentedUnsignedKeyOrdersByNumbers) {
  // Each segment is a two-byte little-endian number, and the key orders by the first and then by
  // the second.
  PositionBlock& block = Make("C:\\REPORT.DAT", "reclen=20 keys=1:2:u+3:2:u", kOpenExclusive);
  auto line = [](uint16_t format, uint16_t number) {
    std::vector<uint8_t> r(20, 0);
    PutLe16(r.data(), format);
    PutLe16(r.data() + 2, number);
    return r;
  };
  // The values tell numeric order from byte order. Stored low byte first, 2 is 02 00, 256 is 00 01
  // and 300 is 2C 01, so comparing the stored bytes would give 256, 2, 300. Inserting out of order
  // keeps the physical order from hiding such a mistake.
  const std::pair<uint16_t, uint16_t> inserted[] = {{2, 1}, {1, 300}, {1, 2}, {256, 0}, {1, 256}, {2, 0}};
  for (auto [f, n] : inserted) {
    std::vector<uint8_t> r = line(f, n);
    ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  }
  const std::pair<uint16_t, uint16_t> order[] = {{1, 2}, {1, 256}, {1, 300}, {2, 0}, {2, 1}, {256, 0}};
  std::vector<uint8_t> r(20, 0);
  uint16_t status = Call(kOpGetFirst, block, r, 0);
  for (auto [f, n] : order) {
    ASSERT_EQ(status, kStatusSuccess);
    EXPECT_EQ(GetLe16(r.data()), f);
    EXPECT_EQ(GetLe16(r.data() + 2), n);
    status = Call(kOpGetNext, block, r, 0);
  }
  EXPECT_EQ(status, kStatusEndOfFile);
  // Each search crosses from one format to another. Below (2, 0) comes (1, 300); at or above (1,
  // 999) comes (2, 0), since format 1 has no such line; and above (255, 65535) comes (256, 0).
  r = line(2, 0);
  ASSERT_EQ(Call(kOpGetLess, block, r, 0), kStatusSuccess);
  EXPECT_EQ(r, line(1, 300));
  r = line(1, 999);
  ASSERT_EQ(Call(kOpGetGreaterOrEqual, block, r, 0), kStatusSuccess);
  EXPECT_EQ(r, line(2, 0));
  r = line(255, 65535);
  ASSERT_EQ(Call(kOpGetGreater, block, r, 0), kStatusSuccess);
  EXPECT_EQ(r, line(256, 0));
}

TEST_F(RecmgrOps, UpdateOfAModifiableKeyDeletesAndInsertsTheRecord) {
  PositionBlock& block = Parties({party("C1", "Jones"), party("C3", "Smith")});
  std::vector<uint8_t> r = party("C1", "");
  // The file is open in shared mode, so the record has to be read with the lock bias or the update
  // is refused.
  ASSERT_EQ(Call(kOpGetEqual + kLockBias, block, r, 0), kStatusSuccess);
  // Both names have five letters, so nothing of the old one stays behind.
  std::memcpy(r.data() + 9, "Smith", 5);
  EXPECT_EQ(Call(kOpUpdate, block, r), kStatusSuccess);
  EXPECT_EQ(Got(kOpGetEqual, block, party("", "Jones"), 1), "status 4");
  std::vector<uint8_t> stored = party("C1", "");
  ASSERT_EQ(Call(kOpGetEqual, block, stored, 0), kStatusSuccess);
  EXPECT_EQ(stored, r);
  EXPECT_EQ(Count(block), 2u);
  // Inserted again: it is now the last record of the physical chain.
  ASSERT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
  // The step ops work only on a read-only open, so the file is closed and opened again to look at
  // the chain. C1 was inserted first and now follows C3.
  ASSERT_EQ(Open(block, kOpenReadOnly), kStatusSuccess);
  EXPECT_EQ(Got(kOpStepFirst, block, party("", ""), 0), "C3");
  EXPECT_EQ(Got(kOpStepNext, block, party("", ""), 0), "C1");
}

TEST_F(RecmgrOps, UpdateThatChangesAKeyThatMayNotChangeIsRefused) {
  PositionBlock& block = Parties({party("C1", "Jones", 7), party("C3", "Smith")});
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
  };
  // Each case changes key 0 or key 2, neither of which is marked mod. In the third the name is
  // allowed to change, and the check after the update shows that it was not stored on its own.
  const Case cases[] = {
      {"number", party("C2", "Jones", 7)},
      {"group", party("C1", "Jones", 8)},
      {"number and name", party("C2", "Brown", 7)},  // the name may change, the number not
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> r = party("C1", "");
    // Read again with a lock in each pass, because a plain get through the same key and a refused
    // update both give up the lock.
    ASSERT_EQ(Call(kOpGetEqual + kLockBias, block, r, 0), kStatusSuccess);
    std::vector<uint8_t> changed = c.record;
    EXPECT_EQ(Call(kOpUpdate, block, changed), kStatusKeyModified) << c.what;
    std::vector<uint8_t> stored = party("C1", "");
    ASSERT_EQ(Call(kOpGetEqual, block, stored, 0), kStatusSuccess);
    EXPECT_EQ(stored, party("C1", "Jones", 7)) << c.what;
  }
  // Neither case that tried to change the number left an entry for C2 in key 0.
  EXPECT_EQ(Got(kOpGetEqual, block, party("C2", ""), 0), "status 4");
  // Bytes outside every key change in place.
  std::vector<uint8_t> r = party("C1", "Jones", 7);
  ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess);
  r[50] = 'x';
  EXPECT_EQ(Call(kOpUpdate, block, r), kStatusFileLayerFailure);  // read without a lock
  // The same change succeeds once the record is read with the lock bias, so the missing lock was
  // the only reason for the refusal above.
  ASSERT_EQ(Call(kOpGetEqual + kLockBias, block, r, 0), kStatusSuccess);
  r[50] = 'x';
  EXPECT_EQ(Call(kOpUpdate, block, r), kStatusSuccess);
  EXPECT_EQ(Got(kOpGetEqual, block, party("", "Jones"), 1), "C1");
}

// Parties inserts the record but no get reads it, and an insert does not make its record current.
// The file is open exclusively, so a missing lock cannot be the cause of the failure.
TEST_F(RecmgrOps, UpdateWithoutACurrentRecordFails) {
  PositionBlock& block = Parties({party("C1", "Jones")}, kOpenExclusive);
  std::vector<uint8_t> r = party("C1", "Jonas");
  EXPECT_EQ(Call(kOpUpdate, block, r), kStatusFileLayerFailure);
  EXPECT_EQ(Call(kOpDelete, block, r), kStatusFileLayerFailure);
}

TEST_F(RecmgrOps, RefusedReinsertOfAnUpdateKeepsTheRecord) {
  // key 1 is unique and modifiable: moving a record onto a taken value must lose nothing
  PositionBlock& block = Make("C:\\PAIRS.DAT", "reclen=12 keys=1:4:u,5:4:u:mod", kOpenExclusive);
  // Stores the pairs (1, 100) and (2, 200). The update below tries to move record 1 from 100 to
  // 200, which record 2 holds.
  for (uint32_t n : {1u, 2u}) {
    std::vector<uint8_t> r(12, 0);
    PutLe32(r.data(), n);
    PutLe32(r.data() + 4, n * 100);
    ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  }
  std::vector<uint8_t> r(12, 0);
  PutLe32(r.data(), 1);
  ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess);
  PutLe32(r.data() + 4, 200);
  EXPECT_EQ(Call(kOpUpdate, block, r), kStatusDuplicateKey);
  std::vector<uint8_t> again(12, 0);
  PutLe32(again.data(), 1);
  ASSERT_EQ(Call(kOpGetEqual, block, again, 0), kStatusSuccess);
  // The update deletes the record before it inserts the new one. When the insert is refused, the
  // old record with 100 must be back and the count still 2.
  EXPECT_EQ(GetLe32(again.data() + 4), 100u);
  EXPECT_EQ(Count(block), 2u);
}

TEST_F(RecmgrOps, InsertOfADuplicateUniqueKeyAnswers5) {
  PositionBlock& block = Parties({party("C1", "Jones")});
  std::vector<uint8_t> r = party("C1", "Other");
  EXPECT_EQ(Call(kOpInsert, block, r), kStatusDuplicateKey);
  EXPECT_EQ(Count(block), 1u);
  // The name key allows duplicates and could have taken "Other". Finding nothing shows that a
  // refusal by key 0 leaves no entry in another key.
  EXPECT_EQ(Got(kOpGetEqual, block, party("", "Other"), 1), "status 4");
}

TEST_F(RecmgrOps, DeleteRemovesTheCurrentRecordFromEveryKey) {
  PositionBlock& block = Parties({party("C1", "Jones", 1), party("C2", "Smith", 2)});
  std::vector<uint8_t> r = party("", "Smith");
  // Read through key 1 with both biases added. The delete then has to remove the record from the
  // other two keys too: key 0 no longer finds C2, and the last entry of key 2 is C1.
  ASSERT_EQ(Call(kOpGetEqual + kLockBias + kNoEffectBias, block, r, 1), kStatusSuccess);
  EXPECT_EQ(Call(kOpDelete, block, r), kStatusSuccess);
  EXPECT_EQ(Got(kOpGetEqual, block, party("C2", ""), 0), "status 4");
  EXPECT_EQ(Got(kOpGetLast, block, party("", ""), 2), "C1");
  EXPECT_EQ(Count(block), 1u);
}

TEST_F(RecmgrOps, StepOpsOnlyOnAFileOpenedReadOnly) {
  for (int mode : {0, kOpenExclusive, 7}) {
    PositionBlock& block = Parties({party("C2", "b"), party("C1", "a")}, mode);
    // Cleared so that the check after the loop sees only messages raised by the step ops.
    messages_.clear();
    for (uint16_t op : {kOpStepFirst, kOpStepNext, kOpStepLast, kOpStepPrevious}) {
      EXPECT_EQ(Got(op, block, party("", ""), 0), "status 19") << mode << " " << op;
    }
    EXPECT_FALSE(messages_.empty());
    ASSERT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
  }
  PositionBlock& block = Parties({party("C2", "b"), party("C1", "a"), party("C3", "c")}, kOpenReadOnly);
  // C2 was inserted first, so it comes first here although C1 is lower in key 0.
  EXPECT_EQ(Got(kOpStepFirst, block, party("", ""), 0), "C2");  // physical order
  EXPECT_EQ(Got(kOpStepNext, block, party("", ""), 0), "C1");
  EXPECT_EQ(Got(kOpStepNext, block, party("", ""), 0), "C3");
  EXPECT_EQ(Got(kOpStepNext, block, party("", ""), 0), "status 9");
  EXPECT_EQ(Got(kOpStepLast, block, party("", ""), 0), "C3");
  EXPECT_EQ(Got(kOpStepPrevious, block, party("", ""), 0), "C1");
  // Steps leave the keyed position alone; writes are refused on a read-only file.
  EXPECT_EQ(Got(kOpGetFirst, block, party("", ""), 0), "C1");
  // The record is valid and its number is free, so the read-only open is what refuses it.
  std::vector<uint8_t> r = party("C9", "z");
  EXPECT_EQ(Call(kOpInsert, block, r), kStatusFileLayerFailure);
}

// Files 0 to 30 fill the table and number 31 is the thirty-second. Closing one of the others makes
// room, and the block that was refused can then be opened without being set up again.
TEST_F(RecmgrOps, TheThirtySecondOpenAnswers47AndLeavesTheFileClosed) {
  std::vector<PositionBlock*> open;
  for (int i = 0; i < 32; ++i) {
    const std::string name = "C:\\F" + std::to_string(i) + ".DAT";
    ASSERT_EQ(Create(name, "reclen=10 keys=1:9:z"), kStatusSuccess);
    PositionBlock& block = NewBlock(name);
    const uint16_t status = Open(block);
    if (i < 31) {
      ASSERT_EQ(status, kStatusSuccess) << i;
      open.push_back(&block);
    } else {
      EXPECT_EQ(status, kStatusOpenTableFull);
      EXPECT_EQ(block.file, pf::kNoFile);
      ASSERT_EQ(RECMGR(kOpClose, *open[5], nullptr, 0, 0), kStatusSuccess);
      EXPECT_EQ(Open(block), kStatusSuccess);
    }
  }
}

// Beginning a transaction enlists the file that is open exclusively and not the one that is
// shared. The enlisted file can still be read, but can be closed only after the transaction ends.
TEST_F(RecmgrOps, CloseOfAFileInATransactionAnswers41AndKeepsItOpen) {
  PositionBlock& enlisted = Parties({party("C1", "Jones")}, kOpenExclusive);
  ASSERT_EQ(Create("C:\\OTHER.DAT", kPartySpec), kStatusSuccess);
  PositionBlock& shared = NewBlock("C:\\OTHER.DAT");
  ASSERT_EQ(Open(shared), kStatusSuccess);
  PositionBlock t;
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusSuccess);
  // Only one transaction can run at a time; the second begin is refused and the first goes on.
  EXPECT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusTransactionFileExists);
  EXPECT_EQ(RECMGR(kOpClose, enlisted, nullptr, 0, 0), kStatusTransactionActive);
  EXPECT_EQ(Got(kOpGetFirst, enlisted, party("", ""), 0), "C1");
  EXPECT_EQ(RECMGR(kOpClose, shared, nullptr, 0, 0), kStatusSuccess);  // not enlisted
  EXPECT_EQ(RECMGR(kOpEndTransaction, t, nullptr, 0, 0), kStatusSuccess);
  EXPECT_EQ(RECMGR(kOpEndTransaction, t, nullptr, 0, 0), kStatusNoTransaction);
  EXPECT_EQ(RECMGR(kOpAbortTransaction, t, nullptr, 0, 0), kStatusNoTransaction);
  EXPECT_EQ(RECMGR(kOpClose, enlisted, nullptr, 0, 0), kStatusSuccess);
}

TEST_F(RecmgrOps, AbortPutsTheEnlistedFileBack) {
  // Opened exclusively so that the transaction enlists it, which also means that the changes below
  // need no locks.
  PositionBlock& block = Parties({party("C1", "Jones"), party("C2", "Smith"), party("C3", "Brown")},
                                 kOpenExclusive);
  PositionBlock t;
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusSuccess);
  std::vector<uint8_t> r = party("C4", "Green");
  ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  r = party("C1", "");
  ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess);
  ASSERT_EQ(Call(kOpDelete, block, r), kStatusSuccess);
  r = party("C2", "");
  ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess);
  std::memcpy(r.data() + 9, "Smythe", 6);
  ASSERT_EQ(Call(kOpUpdate, block, r), kStatusSuccess);
  r = party("C1", "Jonas");
  ASSERT_EQ(Call(kOpInsert, block, r), kStatusSuccess);  // delete then insert: one change
  // At this point the file holds C1 Jonas, C2 Smythe, C3 and C4. The abort must remove C4, bring
  // back Jones and Smith, and take Jonas out of the name key, leaving three records.
  ASSERT_EQ(RECMGR(kOpAbortTransaction, t, nullptr, 0, 0), kStatusSuccess);
  EXPECT_EQ(Count(block), 3u);
  EXPECT_EQ(Got(kOpGetEqual, block, party("C4", ""), 0), "status 4");
  EXPECT_EQ(Got(kOpGetEqual, block, party("", "Jones"), 1), "C1");
  EXPECT_EQ(Got(kOpGetEqual, block, party("", "Smith"), 1), "C2");
  EXPECT_EQ(Got(kOpGetEqual, block, party("", "Jonas"), 1), "status 4");
  // A close would answer 41 if the file were still part of a transaction, so this also shows that
  // the abort released it.
  EXPECT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
}

TEST_F(RecmgrOps, OpenFailures) {
  PositionBlock& missing = NewBlock("C:\\MISSING.DAT");
  EXPECT_EQ(Open(missing), kStatusFileNotFound);
  EXPECT_EQ(missing.file, pf::kNoFile);

  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the open below.
  std::ofstream(folder_ / "JUNK.DAT") << std::string(4000, 'j');
  PositionBlock& junk = NewBlock("C:\\JUNK.DAT");
  EXPECT_EQ(Open(junk), kStatusNotKeyedFile);
  EXPECT_EQ(junk.file, pf::kNoFile);

  // Page files that are no keyed files: nine parts but no specification, and six parts.
  for (uint16_t highest : {8, 5}) {
    pf::OpenFileReason reason;
    const std::string name = "C:\\PAGES" + std::to_string(highest) + ".DAT";
    const pf::FHandle file = pf::OpenFile(name, highest, pf::RecordKind::kVariableAllowed,
                                          pf::Access::kReadWrite, pf::Sharing::kExclusive,
                                          pf::CreateMode::kCreate, &reason);
    ASSERT_NE(file, pf::kNoFile);
    // The new file is held exclusively, so it must be closed before RECMGR tries to open it.
    pf::CloseFile(file);
    PositionBlock& pages = NewBlock(name);
    EXPECT_EQ(Open(pages), kStatusNotKeyedFile) << highest;
    EXPECT_EQ(pages.file, pf::kNoFile);
    // The refusal comes after the page file itself could be opened, so this checks that its place
    // in the table was given back.
    EXPECT_EQ(OpenFiles().used(), 0);
  }

  ASSERT_EQ(Create("C:\\GOOD.DAT", kPartySpec), kStatusSuccess);
  PositionBlock& holder = NewBlock("C:\\GOOD.DAT");
  ASSERT_EQ(Open(holder, kOpenExclusive), kStatusSuccess);
  PositionBlock& second = NewBlock("C:\\GOOD.DAT");
  // The first block holds the file exclusively, so even a shared open is refused until that one
  // closes.
  EXPECT_EQ(Open(second), kStatusFileInUse);
  EXPECT_EQ(second.file, pf::kNoFile);
  ASSERT_EQ(RECMGR(kOpClose, holder, nullptr, 0, 0), kStatusSuccess);

  // While this file is in the folder, opens and a new transaction are both refused. Removing it is
  // enough for the same block to open.
  std::ofstream(folder_ / "DONOTUSE.TRN") << "x";
  PositionBlock& during = NewBlock("C:\\GOOD.DAT");
  EXPECT_EQ(Open(during), kStatusTransactionActive);
  EXPECT_EQ(during.file, pf::kNoFile);
  PositionBlock t;
  EXPECT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusTransactionFileExists);
  std::filesystem::remove(folder_ / "DONOTUSE.TRN");
  EXPECT_EQ(Open(during), kStatusSuccess);
}

// On a file system that cannot lock, the first shared open asks whether to go on single
// user; No refuses the open with status 20.
TEST_F(RecmgrOps, DeclinedSingleUserOperationAnswers20) {
  ASSERT_EQ(Create("C:\\SHARE.DAT", kPartySpec), kStatusSuccess);
  dos::SetLocksUnsupported(true);
  pf::SetSharedAccess(pf::SharedAccess::kOn);
  // The presenter captures this by reference, so setting it to IDYES below changes the next reply
  // without a new presenter.
  int answer = IDNO;
  SetMessageBoxPresenter([&](HWND, const std::string& text, const std::string&, UINT) {
    messages_.push_back(text);
    return answer;
  });
  PositionBlock& block = NewBlock("C:\\SHARE.DAT");
  EXPECT_EQ(Open(block), kStatusSingleUserDeclined);
  EXPECT_EQ(block.file, pf::kNoFile);
  EXPECT_EQ(OpenFiles().used(), 0);
  // The question was asked once, and the refusal left neither an open file nor a used place in the
  // table.
  ASSERT_EQ(messages_.size(), 1u);
  pf::SetSharedAccess(pf::SharedAccess::kOn);  // as at a new start of the program
  answer = IDYES;
  EXPECT_EQ(Open(block), kStatusSuccess);
  std::vector<uint8_t> r = party("C1", "Jones");
  EXPECT_EQ(Call(kOpInsert, block, r), kStatusSuccess);
  r = party("C1", "");
  ASSERT_EQ(Call(kOpGetEqual, block, r, 0), kStatusSuccess);
  EXPECT_EQ(Call(kOpDelete, block, r), kStatusSuccess);  // single user: no lock needed
}

TEST_F(RecmgrOps, CreateFailures) {
  ASSERT_EQ(Create("C:\\GOOD.DAT", kPartySpec), kStatusSuccess);
  // Compared after the second create to show that the refusal did not cut or rewrite the existing
  // file.
  const auto size = std::filesystem::file_size(folder_ / "GOOD.DAT");
  EXPECT_EQ(Create("C:\\GOOD.DAT", kPartySpec), kStatusCreateFailed);  // never over a file
  EXPECT_EQ(std::filesystem::file_size(folder_ / "GOOD.DAT"), size);
  // This key would cover bytes 8 to 16 of a 10-byte record. The next line has no record length at
  // all. Neither may leave a file behind.
  EXPECT_EQ(Create("C:\\BAD.DAT", "reclen=10 keys=8:9:z"), kStatusCreateFailed);
  EXPECT_EQ(Create("C:\\BAD.DAT", "reclen=0 keys=1:9:z"), kStatusCreateFailed);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "BAD.DAT"));
  EXPECT_EQ(Create("C:\\NO\\DIR.DAT", kPartySpec), kStatusCreateFailed);
}

TEST_F(RecmgrOps, StatCopiesTheSpecificationWithTheRecordCount) {
  PositionBlock& block = Parties({party("C1", "a"), party("C2", "b"), party("C3", "c")});
  std::string error;
  // Built from the same text that Create was given and then patched with the count of 3 at offset
  // 6, so the whole block can be compared byte for byte.
  FileSpec expected = *ParseFileSpecText(kPartySpec, &error);
  PutLe32(expected.data() + 6, 3);
  // The buffer is four bytes longer than the specification and filled with 0xEE. Byte 96 keeping
  // its value shows that stat writes no more than 96 bytes.
  std::vector<uint8_t> spec(100, 0xEE);
  ASSERT_EQ(Call(kOpStat, block, spec), kStatusSuccess);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), spec.begin()));
  EXPECT_EQ(spec[96], 0xEE);
  // Ten bytes reach to the end of the count at offsets 6 to 9, so the shortened copy still
  // includes it.
  std::vector<uint8_t> part(10, 0);
  ASSERT_EQ(Call(kOpStat, block, part), kStatusSuccess);  // truncated to the buffer
  EXPECT_TRUE(std::equal(part.begin(), part.end(), expected.begin()));
}

TEST_F(RecmgrOps, VariableLengthRecordsKeepTheirLength) {
  PositionBlock& block = Make("C:\\VAR.DAT", "reclen=30 var=1 keys=1:9:z,10:4:u:dup:mod");
  // Both records leave the second key zero, which is accepted because that key allows duplicates.
  // One record is shorter than reclen and the other much longer.
  std::vector<uint8_t> a = Record(20, {{0, "A1"}, {15, "tail"}});
  std::vector<uint8_t> b = Record(300, {{0, "B1"}, {290, "end"}});
  ASSERT_EQ(Call(kOpInsert, block, a), kStatusSuccess);
  ASSERT_EQ(Call(kOpInsert, block, b), kStatusSuccess);
  // The buffer is larger than the record, so the real length can be learned only from data_length
  // after the call.
  std::vector<uint8_t> buffer = Record(1000, {{0, "B1"}});
  ASSERT_EQ(Call(kOpGetEqual + kLockBias, block, buffer, 0), kStatusSuccess);
  EXPECT_EQ(block.data_length, 300);
  EXPECT_TRUE(std::equal(b.begin(), b.end(), buffer.begin()));
  // Another length: the record is deleted and inserted again.
  std::vector<uint8_t> longer = Record(500, {{0, "B1"}, {499, "!"}});
  ASSERT_EQ(Call(kOpUpdate, block, longer), kStatusSuccess);
  buffer = Record(1000, {{0, "B1"}});
  ASSERT_EQ(Call(kOpGetEqual, block, buffer, 0), kStatusSuccess);
  EXPECT_EQ(block.data_length, 500);
  EXPECT_EQ(buffer[499], '!');
  buffer = Record(1000, {});
  ASSERT_EQ(Call(kOpGetFirst, block, buffer, 0), kStatusSuccess);
  // The short record still reports 20 after its neighbour grew from 300 to 500 bytes.
  EXPECT_EQ(block.data_length, 20);
}

TEST_F(RecmgrOps, ReopenReadsTheStoredSpecificationAgain) {
  {
    PositionBlock& block = Parties({party("C1", "Jones", 3)});
    ASSERT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
  }
  // This is the file Parties made above, the first of the test. A new block shows that the key
  // data comes from the file and not from the earlier open.
  PositionBlock& again = NewBlock("C:\\PARTY1.DAT");
  ASSERT_EQ(Open(again, kOpenReadOnly), kStatusSuccess);
  // Three keys give 2 as the highest number. The name key is 31 bytes long and has both flags,
  // while the group key has dup but not mod.
  EXPECT_EQ(again.highest_key, 2);
  EXPECT_EQ(again.key_length[1], 31);
  EXPECT_TRUE(again.duplicates[1] && again.modifiable[1]);
  EXPECT_FALSE(again.modifiable[2]);
  EXPECT_EQ(Got(kOpGetEqual, again, group_key(3), 2), "C1");
}

}  // namespace
}  // namespace zan::testing
