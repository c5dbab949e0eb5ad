// Op decoding with the lock bias, the status translation and the open-file table probe.
#include <gtest/gtest.h>

#include "storage/open_file_table.h"
#include "storage/recmgr_ops.h"
#include "storage/recmgr_status.h"

namespace zan {
namespace {

// Checks three building blocks of the record engine: splitting a call code into op and lock
// request, translating file layer errors into statuses, and finding open files in a table of 31
// slots. The first two are compared with fixed tables. In the table tests the order of Enter and
// Remove matters, because the slot a file gets depends on those taken before it.
TEST(OpDecoding, LockBiasAndNoEffectBias) {
  struct Case {
    uint16_t code;
    uint16_t op;
    LockRequest lock;
  };
  // 200 asks for a lock and is taken off first, then 50 is taken off at most once. So 262 gives 62
  // and then 12, while 300 gives 100 and then 50, not 0.
  const Case cases[] = {
      {5, 5, LockRequest::kNone},     {55, 5, LockRequest::kNone},
      {205, 5, LockRequest::kLock},   {255, 5, LockRequest::kLock},
      {212, 12, LockRequest::kLock},  {262, 12, LockRequest::kLock},
      {50, 0, LockRequest::kNone},    {249, 49, LockRequest::kLock},
      {300, 50, LockRequest::kLock},  {0, 0, LockRequest::kNone},
  };
  for (const Case& c : cases) {
    const DecodedOp d = DecodeOp(c.code);
    EXPECT_EQ(d.op, c.op) << c.code;
    EXPECT_EQ(d.lock, c.lock) << c.code;
  }
}

TEST(OpDecoding, SupportedOps) {
  for (uint16_t op = 0; op < 40; ++op) {
    const bool gap = op == 16 || op == 17 || op == 18 || op == 22 || op == 23 || op == 25 ||
                     op == 26 || (op >= 28 && op <= 32) || op >= 36;
    EXPECT_EQ(IsSupportedOp(op), !gap) << op;
  }
  // 300 decodes to 50 and 86 to 36, both beyond the last supported op, 35.
  EXPECT_FALSE(IsSupportedOp(DecodeOp(300).op));
  EXPECT_FALSE(IsSupportedOp(DecodeOp(86).op));
}

TEST(RecmgrStatus, FileLayerErrorsTranslate) {
  // Indexed by the error number: error 10 gives status 5, and 22 to 28 all give 10.
  const uint16_t expected[30] = {0,  19, 19, 19, 19, 19, 19, 19, 30, 30, 5,  19, 19, 19, 84,
                                 19, 2,  81, 19, 19, 19, 18, 10, 10, 10, 10, 10, 10, 10, 19};
  for (int e = 0; e < 30; ++e) EXPECT_EQ(TranslateFileLayerError(e).status, expected[e]) << e;
  EXPECT_EQ(TranslateFileLayerError(22).changed, kChangedLength);
  // Status 10 alone does not say what was changed; errors 23 to 28 name keys 0 to 5.
  for (int e = 23; e <= 28; ++e) EXPECT_EQ(TranslateFileLayerError(e).changed, e - 23);
  EXPECT_EQ(TranslateFileLayerError(10).changed, kNoChangedKey);
}

OpenFileSlot slot_for(uint16_t file) {
  OpenFileSlot s;
  s.file = file;
  return s;
}

TEST(OpenFileTable, ProbesFromTheHomeSlotAndWraps) {
  OpenFileTable table;
  EXPECT_EQ(table.Enter(slot_for(5)), 6);    // 5 mod 31 + 1
  EXPECT_EQ(table.Enter(slot_for(36)), 7);   // home 6 taken: next one up
  EXPECT_EQ(table.Enter(slot_for(30)), 31);
  EXPECT_EQ(table.Enter(slot_for(61)), 1);   // home 31 taken: wraps to 1
  EXPECT_EQ(table.Find(36), 7);
  EXPECT_EQ(table.Find(61), 1);
  // 67 has home slot 6 as well. The search passes 5 and 36 and answers 0, which can mean "not
  // found" because slots count from 1.
  EXPECT_EQ(table.Find(67), 0);
  // Freeing a slot on the probe path keeps the files behind it reachable.
  table.Remove(5);
  EXPECT_EQ(table.Find(36), 7);
  // The freed slot is used again.
  EXPECT_EQ(table.Enter(slot_for(67)), 6);
}

TEST(OpenFileTable, ThirtyOneFilesFillIt) {
  OpenFileTable table;
  // 7 and 31 have no common factor, so the 31 numbers have 31 different home slots.
  for (uint16_t f = 1; f <= 31; ++f) EXPECT_NE(table.Enter(slot_for(f * 7)), 0) << f;
  EXPECT_EQ(table.used(), 31);
  EXPECT_EQ(table.Enter(slot_for(1000)), 0);
  for (uint16_t f = 1; f <= 31; ++f) EXPECT_NE(table.Find(f * 7), 0) << f;
  table.Remove(7 * 9);
  // File 63 freed slot 2, while 1000 has home slot 9, so the probe must go up to 31 and wrap
  // round.
  EXPECT_NE(table.Enter(slot_for(1000)), 0);
}

}  // namespace
}  // namespace zan
