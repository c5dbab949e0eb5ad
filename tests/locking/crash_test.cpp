// A program copy killed at every mutating call (or at sampled calls) of a transaction
// over three exclusive files; the next copy's recovery must bring every file back record
// for record, sound. Crashes inside the recovery are finished by the next attempt. I/O
// errors (EIO, ENOSPC, once and for good) are shown and end in the same state after the
// transaction is aborted.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "platform/dos/fault_injection.h"
#include "storage/data_access.h"
#include "storage/keyed_file_check.h"
#include "storage/page_check.h"
#include "storage/shared_access.h"
#include "storage/transaction_recovery.h"
#include "tests/locking/copies.h"
#include "tests/locking/transaction_fixture.h"

namespace zan::testing {
namespace {

struct Tally {
  int points = 0;
  int restored = 0;    // every file as before the transaction
  int committed = 0;   // the crash came after the commit: every file as after it
  int damaged = 0;
  int recovery_crashes = 0;
};

class CrashTest : public TransactionTest {
 protected:
  struct Shape {
    int records;
    int rounds;
    CommitDurability durability = CommitDurability::kVisible;
    // The program's fatal path with the data-access layer's cleanup, which aborts the
    // open transaction while the program ends.
    bool fatal_cleanup = false;
  };

  // The transaction in a child; the plan starts counting just before Begin. With
  // `count` the child reports its number of mutating calls through it.
  int RunTransaction(const Shape& shape, const dos::FaultPlan& plan, uint64_t* count = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    Copy child([&] {
      ::close(fds[0]);
      if (shape.fatal_cleanup) DbInitialise();
      std::vector<PositionBlock*> blocks = OpenExclusive();
      SetCommitDurability(shape.durability);
      dos::SetFaultPlan(plan);
      PositionBlock t;
      uint16_t s = RECMGR(kOpBeginTransaction, t, nullptr, 0, 0);
      if (s != kStatusSuccess) return 10;
      s = Work(blocks, shape.records, shape.rounds);
      if (s != kStatusSuccess) {
        (void)RECMGR(kOpAbortTransaction, t, nullptr, 0, 0);
        return 11;
      }
      s = RECMGR(kOpEndTransaction, t, nullptr, 0, 0);
      uint64_t n = dos::MutatingCallCount();
      (void)!::write(fds[1], &n, sizeof n);
      return s == kStatusSuccess ? 0 : 12;
    });
    ::close(fds[1]);
    uint64_t n = 0;
    if (::read(fds[0], &n, sizeof n) == sizeof n && count) *count = n;
    ::close(fds[0]);
    return child.Join();
  }

  // Recovery in a child stopped at its mutating call `at`; answers whether it was.
  bool CrashRecovery(uint64_t at) {
    Copy child([&] {
      dos::SetFaultPlan({dos::FaultKind::kStop, at, 0});
      return RecoverInterruptedTransaction() ? 0 : 1;
    });
    return child.Join() == 128 + SIGKILL;
  }

  bool Sound() {
    for (const TxnFile& f : TxnFiles()) {
      FileSpec spec{};
      if (ReadKeyedFileSpec(f.name, &spec) != kStatusSuccess) return false;
      const std::string host = (folder_ / std::string(f.name).substr(3)).string();
      pf::CheckResult r = pf::CheckPhysicalFile(host, KeyedFileCompares(spec));
      if (!r.readable || !r.faults.empty()) {
        ADD_FAILURE() << f.name << ": " << (r.faults.empty() ? "unreadable" : r.faults[0]);
        return false;
      }
    }
    return true;
  }

  // After a crash: recover (after a crash of the recovery itself when asked), then
  // compare.
  void Judge(const Snapshot& before, const Snapshot& after, uint64_t recovery_stop, Tally* tally) {
    ++tally->points;
    if (ControlFileExists() && recovery_stop > 0 && CrashRecovery(recovery_stop))
      ++tally->recovery_crashes;
    if (ControlFileExists()) {
      EXPECT_TRUE(RecoverInterruptedTransaction());
    }
    EXPECT_FALSE(ControlFileExists());
    const Snapshot now = Take();
    const bool sound = Sound();
    if (sound && now == before) {
      ++tally->restored;
    } else if (sound && now == after) {
      ++tally->committed;
    } else {
      ++tally->damaged;
      for (size_t f = 0; f < now.size(); ++f)
        if (now[f] != before[f])
          ADD_FAILURE() << "point " << tally->points << ": " << TxnFiles()[f].name << " holds "
                        << now[f].size() << " records, " << before[f].size() << " before";
    }
  }

  // Runs the crash points; answers the tally.
  Tally Crashes(const Shape& shape, uint64_t samples, uint64_t recovery_every) {
    MakeFiles(shape.records);
    const Snapshot before = Take();
    // A dry run counts the calls and gives the state after the commit.
    uint64_t calls = 0;
    EXPECT_EQ(RunTransaction(shape, {}, &calls), 0);
    const Snapshot after = Take();
    EXPECT_NE(after, before);
    EXPECT_GT(calls, 0u);
    Restore(before);
    std::printf("[ crash    ] %llu mutating calls in the transaction\n",
                static_cast<unsigned long long>(calls));
    Tally tally;
    const uint64_t points = samples == 0 ? calls : std::min(samples, calls);
    for (uint64_t i = 0; i < points; ++i) {
      const uint64_t at = samples == 0 ? i + 1 : 1 + (i * calls) / points;
      // Killed at call `at`, or done: after a recovery the files hold the same records in
      // other places, so a later run may need fewer calls than the dry run did.
      const int code = RunTransaction(shape, {dos::FaultKind::kStop, at, 0});
      EXPECT_TRUE(code == 128 + SIGKILL || code == 0) << at << ": " << code;
      const uint64_t recovery_stop = recovery_every && i % recovery_every == 0 ? 1 + i % 23 : 0;
      Judge(before, after, recovery_stop, &tally);
      if (tally.committed > 0 && Take() != before) Restore(before);
      if (::testing::Test::HasFailure()) break;
    }
    std::printf("[ crash    ] %d points: %d restored, %d committed, %d damaged, %d recovery crashes\n",
                tally.points, tally.restored, tally.committed, tally.damaged,
                tally.recovery_crashes);
    return tally;
  }

  // Puts the files back as they were (after a point that came after the commit).
  void Restore(const Snapshot& before) {
    for (size_t f = 0; f < TxnFiles().size(); ++f) {
      std::filesystem::remove(folder_ / std::string(TxnFiles()[f].name).substr(3));
      ASSERT_EQ(Create(TxnFiles()[f].name, TxnFiles()[f].spec), kStatusSuccess);
      PositionBlock block;
      ASSERT_TRUE(SetFileName(block, TxnFiles()[f].name));
      ASSERT_EQ(Open(block, kOpenExclusive), kStatusSuccess);
      for (std::vector<uint8_t> r : before[f])
        ASSERT_EQ(RECMGR(kOpInsert, block, r.data(), static_cast<uint16_t>(r.size()), 0),
                  kStatusSuccess);
      ASSERT_EQ(RECMGR(kOpClose, block, nullptr, 0, 0), kStatusSuccess);
    }
  }
};

TEST_F(CrashTest, SmallTransactionEveryMutatingCallIsAStopPoint) {
  const Tally t = Crashes({40, 2}, 0, 7);
  EXPECT_EQ(t.damaged, 0);
  EXPECT_EQ(t.restored + t.committed, t.points);
  EXPECT_GT(t.recovery_crashes, 0);
}

TEST_F(CrashTest, LargeTransactionSampledStopPoints) {
  // ZAN_CRASH_SAMPLES raises the number of points for a longer run outside the suite.
  uint64_t samples = 200;
  if (const char* env = std::getenv("ZAN_CRASH_SAMPLES")) samples = std::strtoull(env, nullptr, 10);
  const Tally t = Crashes({300, 16}, samples, 5);
  EXPECT_EQ(t.damaged, 0);
  EXPECT_GE(t.points, 200);
  EXPECT_GT(t.recovery_crashes, 0);
}

// With commits forced to the disk the transaction also syncs its files before the
// control file goes and the directory after the control and pre-image files come and
// go: more calls, each a stop point, with the same outcome.
TEST_F(CrashTest, CommitsToDiskSampledStopPoints) {
  const Tally t = Crashes({40, 2, CommitDurability::kOnDisk}, 150, 11);
  EXPECT_EQ(t.damaged, 0);
  EXPECT_EQ(t.restored + t.committed, t.points);
}

// An I/O error at call N, once or for good: the failing call is shown or reported, the
// child aborts (or dies on the fatal path), and after recovery the files are as before.
class IoErrorTest : public CrashTest, public ::testing::WithParamInterface<CommitDurability> {};

TEST_P(IoErrorTest, ShownAndEndWithTheFilesAsBefore) {
  const Shape shape{40, 2, GetParam()};
  MakeFiles(shape.records);
  const Snapshot before = Take();
  uint64_t calls = 0;
  ASSERT_EQ(RunTransaction(shape, {}, &calls), 0);
  const Snapshot after = Take();
  Restore(before);
  Tally tally;
  int shown_or_refused = 0;
  for (int error : {EIO, ENOSPC}) {
    for (dos::FaultKind kind : {dos::FaultKind::kFailOnce, dos::FaultKind::kFailForever}) {
      for (uint64_t at : {uint64_t{3}, calls / 3, calls / 2, calls - 2}) {
        const int code = RunTransaction(shape, {kind, at, error});
        // 0 only when the error hit a call whose failure changes nothing (never silently
        // a lost change: the files are compared below).
        if (code != 0) ++shown_or_refused;
        const int damaged = tally.damaged;
        Judge(before, after, 0, &tally);
        EXPECT_EQ(tally.damaged, damaged) << "errno " << error << " kind "
                                          << static_cast<int>(kind) << " at " << at << " exit " << code;
        if (tally.damaged != damaged) return;
        if (tally.committed > 0 && Take() != before) Restore(before);
      }
    }
  }
  std::printf("[ io error ] %d points: %d restored, %d committed, %d damaged\n", tally.points,
              tally.restored, tally.committed, tally.damaged);
  EXPECT_EQ(tally.damaged, 0);
  EXPECT_GT(shown_or_refused, 0);
}

// An I/O error is fatal in the middle of an operation; the fatal path's cleanup aborts
// the transaction, which must leave a file it finds half changed to the recovery.
TEST_F(CrashTest, FatalErrorsInsideAnOperationAreLeftToTheRecovery) {
  const Shape shape{40, 2, CommitDurability::kVisible, true};
  MakeFiles(shape.records);
  const Snapshot before = Take();
  uint64_t calls = 0;
  ASSERT_EQ(RunTransaction(shape, {}, &calls), 0);
  const Snapshot after = Take();
  Restore(before);
  Tally tally;
  for (uint64_t i = 0; i < 40; ++i) {
    const uint64_t at = 5 + i * (calls - 10) / 40;
    const dos::FaultKind kind = i % 2 ? dos::FaultKind::kFailOnce : dos::FaultKind::kFailForever;
    const int code = RunTransaction(shape, {kind, at, EIO});
    EXPECT_NE(code, 0) << at;
    Judge(before, after, 0, &tally);
    if (tally.committed > 0 && Take() != before) Restore(before);
  }
  std::printf("[ fatal    ] %d points: %d restored, %d committed, %d damaged\n", tally.points,
              tally.restored, tally.committed, tally.damaged);
  EXPECT_EQ(tally.damaged, 0);
}

INSTANTIATE_TEST_SUITE_P(Durability, IoErrorTest,
                         ::testing::Values(CommitDurability::kVisible, CommitDurability::kOnDisk));

}  // namespace
}  // namespace zan::testing
