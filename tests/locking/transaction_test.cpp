// Begin, End and Abort Transaction with the control file, the combining of several
// changes of one key, and the recovery of a transaction a crashed copy left behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <set>

#include "storage/transaction_log.h"
#include "storage/transaction_recovery.h"
#include "tests/locking/copies.h"
#include "tests/locking/transaction_fixture.h"

namespace zan::testing {
namespace {

std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t LogRecords() { return txn::LogEntryCount(*txn::CurrentTransaction()); }

TEST_F(TransactionTest, AbortPutsEveryFileBackAndEndKeepsTheChanges) {
  MakeFiles(120);
  const Snapshot before = Take();
  std::vector<PositionBlock*> blocks = OpenExclusive();
  PositionBlock t;
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusSuccess);
  EXPECT_TRUE(ControlFileExists());
  std::set<uint16_t> numbers;
  for (PositionBlock* b : blocks) numbers.insert(b->transaction_file_number);
  EXPECT_EQ(numbers, (std::set<uint16_t>{1, 2, 3}));
  // A file of the transaction stays open until it ends.
  EXPECT_EQ(RECMGR(kOpClose, *blocks[0], nullptr, 0, 0), kStatusTransactionActive);
  ASSERT_EQ(Work(blocks, 120, 12), kStatusSuccess);
  ASSERT_EQ(RECMGR(kOpAbortTransaction, t, nullptr, 0, 0), kStatusSuccess);
  EXPECT_FALSE(ControlFileExists());
  EXPECT_EQ(RECMGR(kOpAbortTransaction, t, nullptr, 0, 0), kStatusNoTransaction);
  CloseAll();
  EXPECT_EQ(Take(), before);

  blocks = OpenExclusive();
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusSuccess);
  ASSERT_EQ(Work(blocks, 120, 12), kStatusSuccess);
  ASSERT_EQ(RECMGR(kOpEndTransaction, t, nullptr, 0, 0), kStatusSuccess);
  EXPECT_FALSE(ControlFileExists());
  EXPECT_EQ(RECMGR(kOpEndTransaction, t, nullptr, 0, 0), kStatusNoTransaction);
  CloseAll();
  const Snapshot after = Take();
  EXPECT_NE(after, before);
  for (const TxnFile& f : TxnFiles()) {
    ToolRun check = RunTool("check " + (folder_ / (std::string(f.name).substr(3))).string());
    EXPECT_EQ(check.code, 0) << check.out;
  }
}

TEST_F(TransactionTest, SecondChangesOfOneKeyCombineWithTheFirst) {
  MakeFiles(10);
  const Snapshot before = Take();
  std::vector<PositionBlock*> blocks = OpenExclusive();
  PositionBlock& party = *blocks[0];
  PositionBlock t;
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusSuccess);

  // Insert then delete: no log record.
  std::vector<uint8_t> r = RecordOf(0, 101, 1);
  ASSERT_EQ(Call(kOpInsert, party, r), kStatusSuccess);
  EXPECT_EQ(LogRecords(), 1u);
  ASSERT_EQ(Call(kLockBias + kOpGetEqual, party, r, 0), kStatusSuccess);
  ASSERT_EQ(RECMGR(kOpDelete, party, nullptr, 0, 0), kStatusSuccess);
  EXPECT_EQ(LogRecords(), 0u);

  // Delete then insert: one update with the first image.
  r = RecordOf(0, 4, 0);
  ASSERT_EQ(Call(kLockBias + kOpGetEqual, party, r, 0), kStatusSuccess);
  ASSERT_EQ(RECMGR(kOpDelete, party, nullptr, 0, 0), kStatusSuccess);
  r = RecordOf(0, 4, 7);
  ASSERT_EQ(Call(kOpInsert, party, r), kStatusSuccess);
  EXPECT_EQ(LogRecords(), 1u);
  // Update then delete: a delete with the first image.
  r = RecordOf(0, 6, 0);
  ASSERT_EQ(Call(kLockBias + kOpGetEqual, party, r, 0), kStatusSuccess);
  r = RecordOf(0, 6, 8);
  ASSERT_EQ(Call(kOpUpdate, party, r), kStatusSuccess);
  ASSERT_EQ(Call(kLockBias + kOpGetEqual, party, r, 0), kStatusSuccess);
  ASSERT_EQ(RECMGR(kOpDelete, party, nullptr, 0, 0), kStatusSuccess);
  EXPECT_EQ(LogRecords(), 2u);
  // An insert refused as a duplicate leaves no log record that would delete the
  // record that was there.
  r = RecordOf(0, 8, 9);
  EXPECT_EQ(Call(kOpInsert, party, r), kStatusDuplicateKey);
  EXPECT_EQ(LogRecords(), 2u);
  ASSERT_EQ(RECMGR(kOpAbortTransaction, t, nullptr, 0, 0), kStatusSuccess);
  CloseAll();
  EXPECT_EQ(Take(), before);
}

// A key 0 longer than the log's 31 bytes would let two values share one note: a change
// of such a file inside a transaction is refused and the file stays as it was.
TEST_F(TransactionTest, ChangesOfAFileWithALongKey0AreRefused) {
  PositionBlock& wide = Make("C:\\WIDE.DAT", "reclen=60 keys=1:40:s", kOpenExclusive);
  std::vector<uint8_t> r = Record(60, {{0, "kept"}});
  ASSERT_EQ(Call(kOpInsert, wide, r), kStatusSuccess);
  PositionBlock t;
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusSuccess);
  std::vector<uint8_t> other = Record(60, {{0, "refused"}});
  EXPECT_EQ(Call(kOpInsert, wide, other), kStatusFileLayerFailure);
  ASSERT_EQ(Call(kOpGetEqual, wide, r), kStatusSuccess);
  EXPECT_EQ(RECMGR(kOpDelete, wide, nullptr, 0, 0), kStatusFileLayerFailure);
  EXPECT_EQ(LogRecords(), 0u);
  ASSERT_EQ(RECMGR(kOpAbortTransaction, t, nullptr, 0, 0), kStatusSuccess);
  EXPECT_EQ(Call(kOpGetEqual, wide, r), kStatusSuccess);
  EXPECT_EQ(Call(kOpGetEqual, wide, other), kStatusKeyNotFound);
}

TEST_F(TransactionTest, BeginWithALeftoverControlFileAnswers37AndLeavesIt) {
  MakeFiles(1);
  const std::string leftover = "left by another copy";
  { std::ofstream(folder_ / "DONOTUSE.TRN", std::ios::binary) << leftover; }
  PositionBlock t;
  EXPECT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusTransactionFileExists);
  EXPECT_EQ(FileText(folder_ / "DONOTUSE.TRN"), leftover);
  PositionBlock& block = NewBlock(TxnFiles()[0].name);
  EXPECT_EQ(Open(block), kStatusTransactionActive);
  // Not a control file: the recovery says so and keeps it.
  messages_.clear();
  EXPECT_FALSE(RecoverInterruptedTransaction());
  ASSERT_FALSE(messages_.empty());
  EXPECT_NE(messages_.back().find("Transaction file trashed"), std::string::npos);
  EXPECT_EQ(FileText(folder_ / "DONOTUSE.TRN"), leftover);
}

// A copy dies in the middle of its transaction; the next copy's Begin answers 37, the
// recovery rolls it back after the question, and Begin may run again.
TEST_F(TransactionTest, RecoveryRollsBackWhatACrashedCopyLeft) {
  MakeFiles(80);
  const Snapshot before = Take();
  Copy crashed([&] {
    std::vector<PositionBlock*> blocks = OpenExclusive();
    PositionBlock t;
    if (RECMGR(kOpBeginTransaction, t, nullptr, 0, 0) != kStatusSuccess) return 10;
    if (Work(blocks, 80, 6) != kStatusSuccess) return 11;
    ::kill(::getpid(), SIGKILL);
    return 12;
  });
  ASSERT_EQ(crashed.Join(), 128 + SIGKILL);
  ASSERT_TRUE(ControlFileExists());
  PositionBlock t;
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusTransactionFileExists);

  // Answered Cancel: nothing is done.
  std::vector<std::string> asked;
  int answer = IDCANCEL;
  SetMessageBoxPresenter([&](HWND, const std::string& text, const std::string&, UINT) {
    asked.push_back(text);
    return text.find("interrupted") != std::string::npos ? answer : IDOK;
  });
  EXPECT_FALSE(RecoverInterruptedTransaction());
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0].find("Posting process was interrupted"), std::string::npos);
  EXPECT_NE(asked[1].find("currently in use"), std::string::npos);
  EXPECT_TRUE(ControlFileExists());

  // While another copy holds the control file: "in use".
  {
    Signal holding, done;
    Copy holder([&] {
      txn::TransactionControl c;
      c.path = txn::ControlFilePath();
      if (txn::OpenControlFile(c) != txn::OpenControl::kOpened) return 10;
      holding.Give();
      done.Wait();
      return 0;
    });
    ASSERT_TRUE(holding.Wait());
    asked.clear();
    EXPECT_FALSE(RecoverInterruptedTransaction());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("currently in use"), std::string::npos);
    done.Give();
    EXPECT_EQ(holder.Join(), 0);
  }

  answer = IDOK;
  EXPECT_TRUE(RecoverInterruptedTransaction());
  EXPECT_FALSE(ControlFileExists());
  EXPECT_EQ(Take(), before);
  ASSERT_EQ(RECMGR(kOpBeginTransaction, t, nullptr, 0, 0), kStatusSuccess);
  ASSERT_EQ(RECMGR(kOpEndTransaction, t, nullptr, 0, 0), kStatusSuccess);
}

// The data tool's recover, as a second process would run it.
TEST_F(TransactionTest, ToolRecoverRollsBackAndAnswers0) {
  MakeFiles(20);
  const Snapshot before = Take();
  Copy crashed([&] {
    std::vector<PositionBlock*> blocks = OpenExclusive();
    PositionBlock t;
    if (RECMGR(kOpBeginTransaction, t, nullptr, 0, 0) != kStatusSuccess) return 10;
    if (Work(blocks, 20, 6) != kStatusSuccess) return 11;
    ::kill(::getpid(), SIGKILL);
    return 12;
  });
  ASSERT_EQ(crashed.Join(), 128 + SIGKILL);
  ToolRun cancel = RunTool("call --answer Cancel", "recover\n", folder_.string());
  EXPECT_NE(cancel.out.find("\n1\n"), std::string::npos) << cancel.out;
  EXPECT_NE(cancel.out.find("interrupted"), std::string::npos) << cancel.out;
  ToolRun run = RunTool("call --answer OK", "recover\n", folder_.string());
  EXPECT_NE(run.out.find("\n0\n"), std::string::npos) << run.out;
  EXPECT_FALSE(ControlFileExists());
  EXPECT_EQ(Take(), before);
}

}  // namespace
}  // namespace zan::testing
