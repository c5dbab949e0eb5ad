// A program copy killed while it posts 2,000 seeded entries, at 100 sampled mutating calls
// of the run: the next opening of the company must ask 21302, and OK must bring every
// company file back record for record (or leave it as after the run, for a kill past End
// Transaction). Once more with CommitToDisk=Yes and power cuts over smaller books, which
// also drop every write not yet forced to the disk. I/O errors and a full disk, and a
// copy opening a file while the posting runs.
//
// ZAN_CRASH_SAMPLES raises the number of points for a longer run outside the suite.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/dos/fault_injection.h"
#include "storage/keyed_file_check.h"
#include "storage/page_check.h"
#include "storage/shared_access.h"
#include "tests/journal/posting_fixture.h"
#include "tests/locking/copies.h"
#include "tests/support/posting_generator.h"

namespace zan::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kInterrupted[] = "Posting process was interrupted.  Computer will attempt to abort!";

// The files of TakeCompanyState, in its order.
constexpr const char* kStateFiles[] = {"JOURNAL.DAT", "CHART.DAT", "GENERAL.DAT",
                                       "CUSTOMER.DAT", "VENDOR.DAT", "EMPLOYEE.DAT"};

// Where two record lists first differ, by the first 16 bytes of the records there.
std::string FirstDifference(const std::vector<Bytes>& now, const std::vector<Bytes>& before) {
  size_t i = 0;
  while (i < now.size() && i < before.size() && now[i] == before[i]) ++i;
  auto head = [](const std::vector<Bytes>& v, size_t n) {
    return n < v.size() ? Hex(v[n].data(), 16) : std::string("(none)");
  };
  return "record " + std::to_string(i) + " now " + head(now, i) + ", before " + head(before, i);
}

struct Tally {
  int points = 0;
  int asked = 0;      // the next opening asked 21302
  int restored = 0;   // every file as before the run
  int committed = 0;  // every file as after it
  int damaged = 0;
};

class PostingCrashTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(MakeCompanyDataFiles("Acme Tools"));
    ASSERT_TRUE(SetPeriods1987(17));
  }

  void MakeBooks(const BookShape& shape) {
    GeneratedBooks books;
    ASSERT_TRUE(GenerateBooks(shape, &books));
    ASSERT_GE(books.entries, shape.entries);
    Save(folder_ / "before");
  }

  // Copies of the company's files, put back between the points.
  void Save(const fs::path& to) {
    fs::create_directories(to);
    for (const auto& f : fs::directory_iterator(folder_ / "drive"))
      fs::copy_file(f.path(), to / f.path().filename(), fs::copy_options::overwrite_existing);
  }
  void Restore(const fs::path& from) {
    for (const auto& f : fs::directory_iterator(folder_ / "drive")) fs::remove(f.path());
    for (const auto& f : fs::directory_iterator(from))
      fs::copy_file(f.path(), folder_ / "drive" / f.path().filename());
  }

  // Post/All in a child copy with the plan counting from the command; with `count` the
  // child reports its number of mutating calls. Answers the child's exit code.
  int RunPosting(const dos::FaultPlan& plan, CommitDurability durability, uint64_t* count = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    Copy child([&] {
      ::close(fds[0]);
      SetCommitDurability(durability);
      answers_ = {IDYES};
      dos::SetFaultPlan(plan);
      const bool posted = PostAllJournals(0);
      const uint64_t n = dos::MutatingCallCount();
      (void)!::write(fds[1], &n, sizeof n);
      return posted ? 0 : 1;
    });
    ::close(fds[1]);
    uint64_t n = 0;
    if (::read(fds[0], &n, sizeof n) == sizeof n && count != nullptr) *count = n;
    ::close(fds[0]);
    return child.Join();
  }

  // The next opening of the company, as File/Open begins: a transaction begun and ended,
  // which recovers an interrupted one after asking 21302 (answered OK).
  void OpenAgain(Tally* tally) {
    texts_.clear();
    answers_ = {IDOK};
    const bool interrupted = fs::exists(HostPath("DONOTUSE.TRN"));
    EXPECT_TRUE(DbBeginTransaction());
    EXPECT_TRUE(DbEndTransaction());
    if (interrupted) {
      EXPECT_EQ(texts_, (std::vector<std::string>{kInterrupted})) << "point " << tally->points;
      if (texts_.size() == 1 && texts_[0] == kInterrupted) ++tally->asked;
    } else {
      EXPECT_TRUE(texts_.empty()) << ::testing::PrintToString(texts_);
    }
    EXPECT_FALSE(fs::exists(HostPath("DONOTUSE.TRN")));
  }

  // What the page check finds in a company file.
  std::string FileCheck(const char* name) {
    FileSpec spec{};
    if (ReadKeyedFileSpec(name, &spec) != 0) return "specification unreadable";
    const pf::CheckResult r = pf::CheckPhysicalFile(HostPath(name).string(), KeyedFileCompares(spec));
    if (!r.readable) return "unreadable";
    return r.faults.empty() ? "the page check finds it sound" : "page check: " + r.faults[0];
  }

  // `samples` points spread over part `part` of `parts` of the run's calls; the last part
  // ends with the run's last call (End Transaction's removal of the control file, which
  // the kill comes just before: still a roll-back).
  Tally Crashes(CommitDurability durability, dos::FaultKind kind, uint64_t samples, uint64_t part = 0,
                uint64_t parts = 1) {
    const CompanyState before = TakeCompanyState();
    uint64_t calls = 0;
    EXPECT_EQ(RunPosting({}, durability, &calls), 0);
    const CompanyState after = TakeCompanyState();
    EXPECT_NE(after, before);
    Restore(folder_ / "before");
    std::printf("[ crash    ] %llu mutating calls in the run\n", static_cast<unsigned long long>(calls));
    if (const char* env = std::getenv("ZAN_CRASH_SAMPLES")) samples = std::strtoull(env, nullptr, 10);
    Tally tally;
    const uint64_t points = std::min(samples, calls);
    const char* only = std::getenv("ZAN_CRASH_AT");  // one point, for a closer look
    for (uint64_t i = 0; i < (only ? 1 : points); ++i) {
      const bool last = part + 1 == parts && i + 1 == points;
      const uint64_t at = only   ? std::strtoull(only, nullptr, 10)
                          : last ? calls
                                 : 1 + ((part * points + i) * calls) / (points * parts);
      const int code = RunPosting({kind, at, 0}, durability);
      EXPECT_TRUE(code == 128 + SIGKILL || code == 0) << "call " << at << ": exit " << code;
      ++tally.points;
      if (std::getenv("ZAN_CRASH_KEEP") && fs::exists(HostPath("DONOTUSE.TRN")))
        Save(std::getenv("ZAN_CRASH_KEEP"));
      if (std::getenv("ZAN_CRASH_DIAGNOSE") && fs::exists(HostPath("DONOTUSE.TRN"))) {
        fs::rename(HostPath("DONOTUSE.TRN"), HostPath("TRN.KEEP"));
        const CompanyState killed = TakeCompanyState();
        std::printf("call %llu before recovery: journal %zu records; %s\n", (unsigned long long)at,
                    killed[0].size(), FirstDifference(killed[0], before[0]).c_str());
        fs::rename(HostPath("TRN.KEEP"), HostPath("DONOTUSE.TRN"));
      }
      OpenAgain(&tally);
      const CompanyState now = TakeCompanyState();
      if (now == before) {
        ++tally.restored;
      } else if (now == after) {
        ++tally.committed;
      } else {
        ++tally.damaged;
        for (size_t f = 0; f < now.size(); ++f)
          if (now[f] != before[f])
            ADD_FAILURE() << "killed at call " << at << ": " << kStateFiles[f] << " holds "
                          << now[f].size() << " records, " << before[f].size() << " before; "
                          << FirstDifference(now[f], before[f]) << "; " << FileCheck(kStateFiles[f]);
      }
      if (now != before) Restore(folder_ / "before");
      if (tally.damaged > 5) break;  // enough to name the fault
    }
    std::printf("[ crash    ] %d points: %d asked 21302, %d restored, %d committed, %d damaged\n",
                tally.points, tally.asked, tally.restored, tally.committed, tally.damaged);
    return tally;
  }
};

// 100 points over the run, in four tests of 25 (each within the time a test may take in
// the sanitizer build): quarter q samples the q-th quarter of the run's calls.
class PostingCrashQuarterTest : public PostingCrashTest, public ::testing::WithParamInterface<int> {};

TEST_P(PostingCrashQuarterTest, KilledAtSampledCallsTheNextOpenRollsBack) {
  MakeBooks(BookShape{});
  const uint64_t quarter = static_cast<uint64_t>(GetParam());
  const Tally t = Crashes(CommitDurability::kVisible, dos::FaultKind::kStop, 25, quarter, 4);
  EXPECT_EQ(t.damaged, 0);
  EXPECT_EQ(t.points, 25);
  EXPECT_GE(t.asked, 24);  // only a kill before the control file exists asks nothing
}

INSTANTIATE_TEST_SUITE_P(Quarters, PostingCrashQuarterTest, ::testing::Range(0, 4));

// Inserts that fail on a taken key 0 inside a transaction (the insert rule's walk over
// taken sequence numbers), then a kill: the recovery must keep the entries that held the
// numbers. Posting's open invoices no longer walk so (they read for the free number
// first), but any other run inside a transaction still may.
TEST_F(PostingCrashTest, KilledAfterInsertsWalkedPastTakenNumbersTheNextOpenRollsBack) {
  BookShape shape;
  shape.prepayments = false;
  MakeBooks(shape);
  const CompanyState before = TakeCompanyState();
  auto walk = [](uint64_t stop_at) {
    Copy child([stop_at] {
      FileHandle journal = kNoFileHandle;
      if (!DbOpen(&journal, "JOURNAL.DAT", OpenMode::kExclusive) || !DbBeginTransaction()) return 1;
      dos::SetFaultPlan({stop_at ? dos::FaultKind::kStop : dos::FaultKind::kNone, stop_at, 0});
      for (int i = 0; i < 40; ++i) {
        JournalEntry open = NewEntry(JournalKind::kSales, kJan15, "C1", "PP" + std::to_string(i), "1100", -1.00);
        open.set_sequence(static_cast<uint16_t>(1 + 7 * i));
        if (!InsertJournalEntry(journal, open)) return 2;
      }
      const uint64_t calls = dos::MutatingCallCount();
      (void)DbAbortTransaction();
      return static_cast<int>(std::min<uint64_t>(calls / 1000, 120));
    });
    return child.Join();
  };
  const int thousands = walk(0);
  ASSERT_GT(thousands, 0);
  Restore(folder_ / "before");
  Tally tally;
  for (int i = 1; i <= 20; ++i) {
    const uint64_t at = static_cast<uint64_t>(thousands) * 1000 * i / 21;
    ASSERT_EQ(walk(at), 128 + SIGKILL) << at;
    ++tally.points;
    OpenAgain(&tally);
    const CompanyState now = TakeCompanyState();
    if (now != before) {
      ++tally.damaged;
      ADD_FAILURE() << "killed at call " << at << ": " << FirstDifference(now[0], before[0]);
      Restore(folder_ / "before");
    }
  }
  std::printf("[ crash    ] %d points: %d asked 21302, %d damaged\n", tally.points, tally.asked, tally.damaged);
}

// A power cut also loses what was written but not yet synced; with CommitToDisk=Yes what
// the transaction relies on was forced to the disk first. (Smaller books: every commit
// syncs, and syncs are slow on a busy disk.)
TEST_F(PostingCrashTest, PowerCutWithCommitToDiskRollsBack) {
  BookShape shape;
  shape.entries = 200;
  MakeBooks(shape);
  const Tally t = Crashes(CommitDurability::kOnDisk, dos::FaultKind::kPowerCut, 15);
  EXPECT_EQ(t.damaged, 0);
  EXPECT_EQ(t.points, 15);
  EXPECT_EQ(t.restored + t.committed, t.points);
}

// An I/O error or a full disk at a sampled call, once or for good: never a success. The
// copy either reports the failure and aborts the run itself (after the question and the
// failure's message) or ends on the fatal path; either way the next opening leaves every
// file as before.
TEST_F(PostingCrashTest, IoErrorsAndAFullDiskLeaveEveryFileAsBefore) {
  BookShape shape;
  shape.entries = 300;
  MakeBooks(shape);
  const CompanyState before = TakeCompanyState();
  uint64_t calls = 0;
  ASSERT_EQ(RunPosting({}, CommitDurability::kVisible, &calls), 0);
  Restore(folder_ / "before");
  const struct {
    dos::FaultKind kind;
    int error;
  } faults[] = {{dos::FaultKind::kFailOnce, EIO}, {dos::FaultKind::kFailForever, ENOSPC}};
  Tally tally;
  for (const auto& fault : faults) {
    for (int i = 1; i <= 6; ++i) {
      const uint64_t at = calls * i / 7;
      Copy child([&] {
        answers_ = {IDYES};
        texts_.clear();
        dos::SetFaultPlan({fault.kind, at, fault.error});
        if (PostAllJournals(0)) return 0;
        return texts_.size() >= 2 ? 3 : 4;  // the question and the failure's message
      });
      const int code = child.Join();
      EXPECT_TRUE(code == 1 || code == 3) << "call " << at << ": exit " << code;
      ++tally.points;
      OpenAgain(&tally);
      EXPECT_TRUE(TakeCompanyState() == before) << "call " << at;
      Restore(folder_ / "before");
    }
  }
  std::printf("[ io error ] %d points, %d asked 21302 at the next opening\n", tally.points, tally.asked);
}

// Another copy opening a company file while a posting runs is told to wait (20041,
// Retry and Cancel); the posting goes on to its end.
TEST_F(PostingCrashTest, ACopyOpeningAFileDuringThePostingIsToldToWait) {
  BookShape shape;
  shape.entries = 8000;
  shape.periods = 1;
  MakeBooks(shape);
  Copy poster([&] {
    answers_ = {IDYES};
    return PostAllJournals(0) ? 0 : 1;
  });
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(HostPath("DONOTUSE.TRN")) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  texts_.clear();
  answers_ = {IDCANCEL};
  FileHandle chart = kNoFileHandle;
  const bool opened = DbOpen(&chart, "CHART.DAT", OpenMode::kShared);
  const bool still_posting = fs::exists(HostPath("DONOTUSE.TRN"));
  EXPECT_EQ(poster.Join(), 0);
  if (!still_posting) GTEST_SKIP() << "the posting ended before the other copy's open";
  EXPECT_FALSE(opened);
  EXPECT_EQ(texts_, (std::vector<std::string>{
                        "File 'CHART.DAT' unavailable due to posting operation now occuring.  Please try "
                        "again when it is completed."}));
  EXPECT_EQ(boxes_.back().style & MB_TYPEMASK, MB_RETRYCANCEL);
}

// The smallest form of what the sampled kills above meet: inside a transaction the open
// invoice of a prepayment is inserted under a sequence number a sales entry holds (the
// insert fails with a duplicate key and walks on to the next number); the copy is then
// killed. The next opening must keep the sales entry that held the number.
TEST_F(PostingTest, AKillAfterAnInsertWalkedPastTakenNumbersKeepsThoseEntries) {
  for (const char* number : {"1001", "1002", "1003"}) ASSERT_TRUE(WriteEntry(SalesInvoice(number)));
  const CompanyState before = TakeCompanyState();
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order == 0 ? "insert, then update" : "update, then insert");
    texts_.clear();
    Copy child([order] {
      FileHandle journal = kNoFileHandle;
      if (!DbOpen(&journal, "JOURNAL.DAT", OpenMode::kExclusive) || !DbBeginTransaction()) return 1;
      auto pay = [journal] {
        JournalEntry paid;
        paid.set_sequence(2);
        paid.set_period(kJanuary);
        paid.set_kind(JournalKind::kSales);
        if (!DbGet(journal, GetOp::kEqual, kLockBias, 0, paid.bytes)) return false;
        paid.set_amount_at(journal::kSalesAmountPaid, 159.00);
        return WriteBackJournalEntry(journal, paid);
      };
      JournalEntry open = NewEntry(JournalKind::kSales, kJan15, "C200", "777", "1100", -100.00);
      open.set_sequence(1);
      if (order == 1 && !pay()) return 4;
      if (!InsertJournalEntry(journal, open) || open.sequence() != 4) return 2;
      if (order == 0 && !pay()) return 5;
      ::kill(::getpid(), SIGKILL);
      return 3;
    });
    ASSERT_EQ(child.Join(), 128 + SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(HostPath("DONOTUSE.TRN")));
    answers_ = {IDOK};
    EXPECT_TRUE(DbBeginTransaction());
    EXPECT_TRUE(DbEndTransaction());
    EXPECT_EQ(texts_, (std::vector<std::string>{kInterrupted}));
    EXPECT_TRUE(TakeCompanyState() == before);
  }
}

}  // namespace
}  // namespace zan::testing
