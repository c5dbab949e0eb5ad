// I/O errors at every mutating call: single operations on files opened normal and a
// small transaction over exclusive files, each run by a program copy (through the
// data-access layer, as the modules call it) whose DOS seam fails call N with EIO,
// ENOSPC or a short write. The operation that meets the error must answer failure with
// a message shown (or end the program on the fatal path after its message), never
// success; the copy then stops, and after close, reopen and recovery every file must be
// sound and hold what it held before that operation or after it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>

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

using Handles = std::vector<FileHandle>;
using Step = std::function<bool(const Handles&)>;

struct SweepCase {
  const char* name;
  OpenMode mode;
  bool transaction;  // the steps run between Begin and End
  std::vector<Step> steps;
};

// The fixture's records, for the steps.
struct Records : TransactionTest {
 public:
  using TransactionTest::RecordOf;
};

bool Get(const Handles& h, size_t f, const std::vector<uint8_t>& key) {
  std::vector<uint8_t> buffer(0xFFFF, 0);
  std::copy(key.begin(), key.end(), buffer.begin());
  return DbGet(h[f], GetOp::kEqual, kLockBias, 0, buffer);
}

Step Insert(size_t f, uint32_t n, int version) {
  return [=](const Handles& h) {
    return DbInsert(h[f], Records::RecordOf(f, n, version));
  };
}
Step Update(size_t f, uint32_t n, int version) {
  return [=](const Handles& h) {
    return Get(h, f, Records::RecordOf(f, n, 0)) &&
           DbUpdate(h[f], Records::RecordOf(f, n, version));
  };
}
Step Delete(size_t f, uint32_t n) {
  return [=](const Handles& h) { return Get(h, f, Records::RecordOf(f, n, 0)) && DbDelete(h[f]); };
}

// Records of MakeFiles(30): even numbers 0..58 at version 0. Version 0 of the party file
// keeps its name key; other versions change it (an update by delete and insert).
std::vector<SweepCase> Cases() {
  std::vector<SweepCase> cases;
  cases.push_back({"InsertFixed", OpenMode::kExclusive, false, {Insert(0, 7, 1)}});
  cases.push_back({"InsertVariable", OpenMode::kExclusive, false, {Insert(1, 7, 3)}});
  cases.push_back({"UpdateInPlace", OpenMode::kExclusive, false, {Update(2, 8, 0)}});
  cases.push_back({"UpdateChangingAKey", OpenMode::kExclusive, false, {Update(0, 8, 2)}});
  cases.push_back({"UpdateChangingTheLength", OpenMode::kExclusive, false, {Update(1, 8, 2)}});
  cases.push_back({"Delete", OpenMode::kExclusive, false, {Delete(0, 10)}});
  // The same on files opened normal (shared with other copies), as the program opens them.
  for (size_t i = 0, n = cases.size(); i < n; ++i) {
    SweepCase shared = cases[i];
    shared.mode = OpenMode::kShared;
    static std::vector<std::string> names;
    names.push_back(std::string(cases[i].name) + "Shared");
    shared.name = names.back().c_str();
    cases.push_back(shared);
  }
  cases.push_back({"Transaction", OpenMode::kExclusive, true,
                   {Insert(0, 7, 1), Update(0, 8, 2), Delete(1, 10), Insert(1, 11, 1),
                    Update(2, 12, 3), Delete(2, 14), Insert(2, 15, 1)}});
  return cases;
}

// What a copy reports through its pipe.
enum Event : char { kStepStart = 'S', kStepOk = 'O', kStepFailed = 'F', kMessage = 'M', kDone = 'D' };

class IoErrorSweep : public TransactionTest, public ::testing::WithParamInterface<SweepCase> {
 protected:
  // Runs the case in a copy with `plan` set just before the first step. Answers the
  // events and the exit code; *calls gets the mutating calls counted before each step
  // started (and, last, at the end).
  struct Run {
    std::string events;
    std::vector<uint64_t> calls;
    int code = -1;
  };
  Run RunCopy(const SweepCase& c, const dos::FaultPlan& plan) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    Copy copy([&] {
      ::close(fds[0]);
      const int out = fds[1];
      auto say = [out](char e, uint64_t value = 0) {
        (void)!::write(out, &e, 1);
        (void)!::write(out, &value, sizeof value);
      };
      SetMessageBoxPresenter([say](HWND, const std::string&, const std::string&, UINT style) {
        say(kMessage);
        // Cancel where the box offers a retry: the failure must stand as answered.
        const UINT buttons = style & 0xF;
        return buttons == MB_RETRYCANCEL ? IDCANCEL : DefaultMessageBoxAnswer(style);
      });
      DbInitialise();
      Handles h(TxnFiles().size(), kNoFileHandle);
      for (size_t f = 0; f < h.size(); ++f)
        if (!DbOpen(&h[f], TxnFiles()[f].name, c.mode)) return 10;
      dos::SetFaultPlan(plan);
      bool ok = true;
      if (c.transaction) {
        say(kStepStart, dos::MutatingCallCount());
        ok = DbBeginTransaction();
        say(ok ? kStepOk : kStepFailed);
      }
      for (size_t i = 0; ok && i < c.steps.size(); ++i) {
        say(kStepStart, dos::MutatingCallCount());
        ok = c.steps[i](h);
        say(ok ? kStepOk : kStepFailed);
      }
      if (c.transaction) {
        say(kStepStart, dos::MutatingCallCount());
        const bool ended = ok ? DbEndTransaction() : DbAbortTransaction();
        say(ended ? kStepOk : kStepFailed);
      }
      say(kDone, dos::MutatingCallCount());
      for (FileHandle& handle : h) (void)DbClose(&handle);
      return 0;
    });
    ::close(fds[1]);
    Run run;
    char e;
    uint64_t value;
    while (::read(fds[0], &e, 1) == 1 && ::read(fds[0], &value, sizeof value) == sizeof value) {
      run.events += e;
      if (e == kStepStart || e == kDone) run.calls.push_back(value);
    }
    ::close(fds[0]);
    run.code = copy.Join();
    return run;
  }

  // The files as bytes, to put back between points.
  std::vector<std::string> SaveFiles() {
    std::vector<std::string> bytes;
    for (const TxnFile& f : TxnFiles()) {
      std::ifstream in(folder_ / (std::string(f.name).substr(3)), std::ios::binary);
      bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
  }
  void PutBack(const std::vector<std::string>& bytes) {
    std::filesystem::remove(folder_ / "DONOTUSE.TRN");
    for (size_t f = 0; f < TxnFiles().size(); ++f) {
      std::ofstream out(folder_ / (std::string(TxnFiles()[f].name).substr(3)),
                        std::ios::binary | std::ios::trunc);
      out << bytes[f];
    }
  }

  std::string Unsound() {
    for (const TxnFile& f : TxnFiles()) {
      FileSpec spec{};
      if (ReadKeyedFileSpec(f.name, &spec) != kStatusSuccess) return std::string(f.name) + " spec";
      pf::CheckResult r = pf::CheckPhysicalFile((folder_ / (std::string(f.name).substr(3))).string(),
                                                KeyedFileCompares(spec));
      if (!r.readable || !r.faults.empty())
        return std::string(f.name) + ": " + (r.faults.empty() ? "unreadable" : r.faults[0]);
    }
    return "";
  }
};

TEST_P(IoErrorSweep, EveryFailedCallIsAnsweredAsAFailureAndLeavesTheFilesBeforeOrAfter) {
  const SweepCase& c = GetParam();
  MakeFiles(30);
  const std::vector<std::string> original = SaveFiles();
  // The states after 0, 1, ... steps (a transaction: before it and after its End).
  std::vector<Snapshot> states{Take()};
  Run dry = RunCopy(c, {});
  ASSERT_EQ(dry.code, 0);
  ASSERT_EQ(dry.events.find(kStepFailed), std::string::npos) << dry.events;
  const uint64_t calls = dry.calls.back();
  if (c.transaction) {
    states.push_back(Take());
  } else {
    for (size_t i = 1; i <= c.steps.size(); ++i) {
      PutBack(original);
      SweepCase first = c;
      first.steps.resize(i);
      ASSERT_EQ(RunCopy(first, {}).code, 0);
      states.push_back(Take());
    }
  }
  PutBack(original);
  int points = 0, fatal = 0, answered = 0, ended_anyway = 0;
  for (uint64_t at = 1; at <= calls; ++at) {
    for (int kind = 0; kind < 3; ++kind) {
      const dos::FaultPlan plan{kind == 2 ? dos::FaultKind::kShortWrite : dos::FaultKind::kFailOnce,
                                at, kind == 0 ? EIO : ENOSPC};
      const Run run = RunCopy(c, plan);
      ++points;
      const std::string where = std::string("call ") + std::to_string(at) + " of " +
                                std::to_string(calls) + (kind == 0 ? " EIO" : kind == 1 ? " ENOSPC" : " short write");
      // The step that met the error: the last one that started at or before it.
      size_t step = 0;
      while (step + 1 < run.calls.size() && run.calls[step + 1] < at) ++step;
      // Its events: from its start to the next start.
      size_t begin = 0;
      for (size_t s = 0; s <= step; ++s) begin = run.events.find(kStepStart, s == 0 ? 0 : begin + 1);
      const size_t end = run.events.find(kStepStart, begin + 1);
      const std::string events = run.events.substr(begin, end == std::string::npos ? end : end - begin);
      const bool met = at <= calls && run.calls.size() > step;
      // End may meet an error after every file of the transaction is committed and its
      // control file is gone (closing that file): the transaction is over, and success
      // is the true answer then, with the files as after it.
      const bool end_step = c.transaction && step + 2 == run.calls.size();
      bool absorbed = false;
      if (met && run.code == 0 && end_step && events.find(kStepOk) != std::string::npos) {
        absorbed = true;
        ++ended_anyway;
      } else if (met && run.code == 0) {
        EXPECT_EQ(events.find(kStepOk), std::string::npos) << where << ": answered success; " << run.events;
        EXPECT_NE(events.find(kMessage), std::string::npos) << where << ": no message; " << run.events;
        ++answered;
      } else if (met) {
        EXPECT_EQ(run.code, 1) << where << ": " << run.events;
        EXPECT_NE(events.find(kMessage), std::string::npos) << where << ": died without a message";
        ++fatal;
      }
      if (std::filesystem::exists(folder_ / "DONOTUSE.TRN")) {
        EXPECT_TRUE(RecoverInterruptedTransaction()) << where;
      }
      EXPECT_FALSE(std::filesystem::exists(folder_ / "DONOTUSE.TRN")) << where;
      const Snapshot now = Take();  // reopened: what an interrupted operation left is put back
      const std::string unsound = Unsound();
      EXPECT_EQ(unsound, "") << where;
      // A transaction's step: before the transaction or after it; a single step: before
      // or after that step.
      const size_t before = c.transaction ? 0 : std::min(step, c.steps.size() - 1);
      const bool expected = absorbed ? now == states.back()
                                     : now == states[before] || now == states[before + 1];
      EXPECT_TRUE(expected) << where << ": the files hold neither the state before nor after step "
                            << step;
      PutBack(original);
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("[ sweep    ] %s: %d points over %llu calls: %d answered failure, %d fatal, %d "
              "after the commit\n",
              c.name, points, static_cast<unsigned long long>(calls), answered, fatal, ended_anyway);
}

INSTANTIATE_TEST_SUITE_P(Cases, IoErrorSweep, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zan::testing

namespace zan::testing {
namespace {

using OpenFailure = TransactionTest;

// An open writes each part's fresh stamp: a full disk there fails the open with status 18
// and its message (Retry, answered Cancel), never as a silent "not a keyed file" (30).
// (Another I/O error on a write ends the program on the fatal path.)
TEST_F(OpenFailure, AStampThatCannotBeWrittenFailsTheOpenWithTheDisksStatusShown) {
  MakeFiles(3);
  int shown = 0;
  const auto previous = SetMessageBoxPresenter([&](HWND, const std::string&, const std::string&, UINT style) {
    ++shown;
    return (style & 0xF) == MB_RETRYCANCEL ? IDCANCEL : DefaultMessageBoxAnswer(style);
  });
  // The open's own calls, counted in an open without faults: its parts' stamps.
  FileHandle h = kNoFileHandle;
  dos::SetFaultPlan({});
  ASSERT_TRUE(DbOpen(&h, TxnFiles()[0].name, OpenMode::kShared));
  const uint64_t calls = dos::MutatingCallCount();
  ASSERT_TRUE(DbClose(&h));
  ASSERT_GT(calls, 0u);
  for (uint64_t at = 1; at <= calls; ++at) {
    SCOPED_TRACE("call " + std::to_string(at));
    shown = 0;
    dos::SetFaultPlan({dos::FaultKind::kFailOnce, at, ENOSPC});
    const bool opened = DbOpen(&h, TxnFiles()[0].name, OpenMode::kShared);
    dos::ClearFaultPlan();
    EXPECT_FALSE(opened);
    EXPECT_EQ(h, kNoFileHandle);
    EXPECT_EQ(DbLastOpenStatus(), kStatusDiskFull);
    EXPECT_EQ(shown, 1);
    if (opened) (void)DbClose(&h);
  }
  SetMessageBoxPresenter(previous);
}

}  // namespace
}  // namespace zan::testing
