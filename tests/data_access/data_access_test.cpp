// The data-access layer: the status table by handling class with the user's answers, the
// edge cases of open, get and close, transactions and the shared-access setting.
#include <cstdio>
#include <cstring>

#include "data_access_fixture.h"
#include "platform/win/memory.h"
#include "storage/data_access_status.h"

namespace zan::testing {
namespace {

// Positions count from 1: a unique number in bytes 1 to 9 and a name in bytes 10 to 40 that may
// repeat and be modified, which together fill the 40-byte record.
constexpr const char* kPartySpec = "reclen=40 keys=1:9:z,10:31:z:dup:mod";

// Builds a record for an insert, or a key buffer for a get when the name is empty. The zero fill
// ends both texts, so a number must be at most 8 characters and a name at most 30; the copies do
// not check this.
std::vector<uint8_t> party(const char* number, const char* name) {
  std::vector<uint8_t> r(40, 0);
  std::memcpy(r.data(), number, std::strlen(number));
  std::memcpy(r.data() + 9, name, std::strlen(name));
  return r;
}

// One status with the scripted answers to its boxes, the texts it must show and whether the caller
// is told to repeat the operation.
struct TableCase {
  uint16_t status;
  std::deque<int> answers;
  std::vector<std::string> texts;
  StatusReaction reaction;
};

TEST_F(DataAccessTest, StatusTableShowsEachClassAndRetriesOnRetry) {
  // The leading rows with no texts are statuses the caller handles itself, such as 4 for a key not
  // found and 9 for the end of the file. Status 84 appears twice to show that the user's answer
  // alone decides between kRetry and kDone. For 25 and 38 the first box only informs, and the
  // answer to the second one counts.
  const std::vector<TableCase> cases = {
      {0, {}, {}, StatusReaction::kDone},
      {4, {}, {}, StatusReaction::kDone},
      {9, {}, {}, StatusReaction::kDone},
      {30, {}, {}, StatusReaction::kDone},
      {37, {}, {}, StatusReaction::kDone},
      {80, {}, {}, StatusReaction::kDone},
      {2, {}, {"I/O Error in file 'CHART.DAT'.  Run repair company."}, StatusReaction::kDone},
      {12, {}, {"Cannot open file 'CHART.DAT'.  File not found."}, StatusReaction::kDone},
      {54, {}, {"I/O Error in variable length part of record in file 'CHART.DAT'.  Run repair company."},
       StatusReaction::kDone},
      {84, {IDRETRY}, {"That record in file 'CHART.DAT' is currently in use.  Please try again when it is available."},
       StatusReaction::kRetry},
      {84, {IDCANCEL}, {"That record in file 'CHART.DAT' is currently in use.  Please try again when it is available."},
       StatusReaction::kDone},
      {85, {IDRETRY}, {"File 'CHART.DAT' is currently in use.  Please try again when it is available."},
       StatusReaction::kRetry},
      {18, {IDCANCEL}, {"Not enough space on fixed disk for CHART.DAT.  Please erase some files and try again."},
       StatusReaction::kDone},
      {25, {IDOK, IDRETRY},
       {"I/O Error during create of file 'CHART.DAT'.  Delete company and re-create.",
        "This may be caused by lack of disk space.  Please clear some space and try again."},
       StatusReaction::kRetry},
      {38, {IDOK, IDCANCEL},
       {"Transaction Control File I/O error in file 'CHART.DAT'.  Run repair company.",
        "This may be caused by lack of disk space.  Please clear some space and try again."},
       StatusReaction::kDone},
      {87, {}, {"The handle table is full.  Please check your CONFIG.SYS file."}, StatusReaction::kDone},
  };
  for (const TableCase& c : cases) {
    boxes_.clear();
    answers_ = c.answers;
    EXPECT_EQ(ReportStatus(c.status, "CHART.DAT"), c.reaction) << c.status;
    EXPECT_EQ(Texts(), c.texts) << c.status;
    // An answer left over would mean that fewer boxes asked than the row expects.
    EXPECT_TRUE(answers_.empty()) << c.status;
  }
  // Retry rows ask Retry or Cancel; message rows are stop boxes with OK.
  boxes_.clear();
  (void)ReportStatus(41, "X");
  (void)ReportStatus(19, "X");
  ASSERT_EQ(boxes_.size(), 2u);
  // The low four bits of a box style select its buttons; the mask drops the icon and other flags.
  EXPECT_EQ(boxes_[0].style & 0x0F, MB_RETRYCANCEL);
  EXPECT_EQ(boxes_[1].style & 0x0F, MB_OK);
  // Only the classification is checked here, because reporting a fatal status ends the process, as
  // the test of the full open-file table shows for 47.
  for (uint16_t fatal : {1, 3, 6, 10, 36, 40, 47, 99}) {
    EXPECT_EQ(HandlingOf(fatal), StatusHandling::kFatal) << fatal;
  }
}

TEST_F(DataAccessTest, OpenOfAMissingFileShowsItsNameAndLeavesTheHandleZero) {
  // Starts from a value other than zero, so the check below proves that a failed open resets the
  // handle.
  FileHandle handle = 77;
  EXPECT_FALSE(DbOpen(&handle, "CHART.DAT", OpenMode::kShared));
  EXPECT_EQ(handle, kNoFileHandle);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot open file 'CHART.DAT'.  File not found."});
  EXPECT_EQ(DbLastOpenStatus(), 12);
  // With the handle zero there is no block to ask, so the reason for a failed open has to be read
  // from DbLastOpenStatus.
  EXPECT_EQ(DbLastStatus(handle), kNoBlockStatus);
}

TEST_F(DataAccessTest, NoMemoryForThePositionBlockShows20301) {
  ASSERT_TRUE(DbCreate("PARTY.DAT", Spec(kPartySpec)));
  // Too little for a position block, so the open fails for memory although the file exists.
  SetGlobalMemoryBudget(64);
  FileHandle handle = 5;
  const bool opened = DbOpen(&handle, "PARTY.DAT", OpenMode::kShared);
  // The budget is lifted before the first check, so the checks and the later open run without the
  // limit; 0 stands for no limit.
  SetGlobalMemoryBudget(0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(handle, kNoFileHandle);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Not enough Memory to run."});
  EXPECT_EQ(DbLastStatus(4321), kNoBlockStatus);  // no such block
  // The same open now succeeds, so the failed attempt left nothing behind that blocks the file.
  EXPECT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kShared));
}

TEST_F(DataAccessTest, RecordsRoundTripAndGetEqualNotFoundIsSilent) {
  ASSERT_TRUE(DbCreate("PARTY.DAT", Spec(kPartySpec)));
  FileHandle handle = 0;
  ASSERT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kShared));
  EXPECT_EQ(DbLastOpenStatus(), 0);
  // C2 goes in before C1, so the get-first below cannot succeed by insertion order.
  EXPECT_TRUE(DbInsert(handle, party("C2", "Beta")));
  EXPECT_TRUE(DbInsert(handle, party("C1", "Alpha")));
  EXPECT_EQ(DbRecordCount(handle), 2u);

  // The buffer works both ways: it carries the key value in and receives the record, so it is
  // filled again before each get by key.
  std::vector<uint8_t> buffer = party("C9", "");
  EXPECT_FALSE(DbGet(handle, GetOp::kEqual, kNoLock, 0, buffer));
  EXPECT_EQ(DbLastStatus(handle), 4);
  buffer = party("C2", "");
  ASSERT_TRUE(DbGet(handle, GetOp::kEqual, kLockBias, 0, buffer));
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data() + 9), "Beta");
  EXPECT_TRUE(DbUnlock(handle));
  // Key 1 is the name, so the first record is Alpha, which belongs to C1.
  ASSERT_TRUE(DbGet(handle, GetOp::kFirst, kNoLock, 1, buffer));
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()), "C1");
  // From Alpha one step reaches Beta and the second runs off the end, which gives status 9. The &&
  // makes the second call only if the first one found a record.
  EXPECT_FALSE(DbGet(handle, GetOp::kNext, kNoLock, 1, buffer) &&
               DbGet(handle, GetOp::kNext, kNoLock, 1, buffer));
  EXPECT_EQ(DbLastStatus(handle), 9);
  EXPECT_FALSE(DbInsert(handle, party("C1", "Again")));  // duplicate key 0: silent
  EXPECT_EQ(DbLastStatus(handle), 5);
  // The streamed text is evaluated only when the check fails, so boxes_[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(boxes_.empty()) << boxes_[0].text;

  EXPECT_TRUE(DbClose(&handle));
  EXPECT_EQ(handle, kNoFileHandle);
  EXPECT_FALSE(DbInsert(handle, party("C3", "x")));  // handle 0: false without a message
  EXPECT_TRUE(boxes_.empty());
}

// Two opens of one file lock against each other as two program copies do. (The second
// open comes after the insert: a copy that opened the file before another copy made it
// grow cannot yet read the new pages through an unlocked keyed get.)
TEST_F(DataAccessTest, ALockedRecordShows20084RetryRepeatsAndCancelKeeps84) {
  ASSERT_TRUE(DbCreate("PARTY.DAT", Spec(kPartySpec)));
  FileHandle holder = 0, other = 0;
  ASSERT_TRUE(DbOpen(&holder, "PARTY.DAT", OpenMode::kShared));
  ASSERT_TRUE(DbInsert(holder, party("C1", "Alpha")));
  ASSERT_TRUE(DbOpen(&other, "PARTY.DAT", OpenMode::kShared));
  std::vector<uint8_t> held = party("C1", "");
  // The lock bias makes this get keep the record locked for holder until it is released.
  ASSERT_TRUE(DbGet(holder, GetOp::kEqual, kLockBias, 0, held));

  const std::string in_use =
      "That record in file 'PARTY.DAT' is currently in use.  Please try again when it is available.";
  std::vector<uint8_t> buffer = party("C1", "");
  // Retry repeats the get against the same lock, which brings up the second box; Cancel then gives
  // up and leaves 84 as the last status.
  answers_ = {IDRETRY, IDCANCEL};
  EXPECT_FALSE(DbGet(other, GetOp::kEqual, kLockBias, 0, buffer));
  EXPECT_EQ(Texts(), (std::vector<std::string>{in_use, in_use}));
  EXPECT_EQ(DbLastStatus(other), 84);

  // A get without the lock bias reads the record.
  boxes_.clear();
  EXPECT_TRUE(DbGet(other, GetOp::kEqual, kNoLock, 0, buffer));
  EXPECT_TRUE(boxes_.empty());

  // The holder lets go while the box is up: Retry then gets the record, locked.
  MessageBoxPresenter scripted = SetMessageBoxPresenter(
      [&](HWND, const std::string& text, const std::string&, UINT) {
        boxes_.push_back({text, 0});
        // Releasing the lock inside the presenter places it between the failed attempt and the
        // repeated one, so the order is fixed without a second thread.
        EXPECT_TRUE(DbUnlock(holder));
        return IDRETRY;
      });
  buffer = party("C1", "");
  EXPECT_TRUE(DbGet(other, GetOp::kEqual, kLockBias, 0, buffer));
  // The scripted presenter must be back before the next locked get, which takes its answer from
  // answers_. The replacement also refers to local variables and must not outlive this test.
  SetMessageBoxPresenter(scripted);
  EXPECT_EQ(Texts(), std::vector<std::string>{in_use});
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data() + 9), "Alpha");
  held = party("C1", "");
  answers_ = {IDCANCEL};
  // The roles are now reversed: other got its lock through the retry, so holder is the one
  // refused.
  EXPECT_FALSE(DbGet(holder, GetOp::kEqual, kLockBias, 0, held));  // now the other holds it
}

TEST_F(DataAccessTest, StepWalksForwardThenAnswersTheEnd) {
  ASSERT_TRUE(DbCreate("PARTY.DAT", Spec(kPartySpec)));
  FileHandle handle = 0;
  ASSERT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kShared));
  ASSERT_TRUE(DbInsert(handle, party("A", "1")));
  ASSERT_TRUE(DbInsert(handle, party("B", "2")));
  ASSERT_TRUE(DbClose(&handle));
  // Opening the file again puts the position before the first record, so the first step returns A
  // and not whatever follows the last insert.
  ASSERT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kReadOnly));
  std::vector<uint8_t> buffer(40);
  std::string seen;
  while (DbStep(handle, buffer)) seen += reinterpret_cast<const char*>(buffer.data());
  EXPECT_EQ(seen, "AB");
  EXPECT_EQ(DbLastStatus(handle), 9);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(DataAccessTest, CloseOfAnEnlistedFileRetriesUntilCancelThenCloseAllCloses) {
  ASSERT_TRUE(DbCreate("PARTY.DAT", Spec(kPartySpec)));
  FileHandle handle = 0;
  ASSERT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kExclusive));
  ASSERT_TRUE(DbBeginTransaction());
  ASSERT_TRUE(DbInsert(handle, party("T1", "in transaction")));
  // One answer for each attempt to close: two retries meet the open transaction again, and Cancel
  // ends the loop after the third box.
  answers_ = {IDRETRY, IDRETRY, IDCANCEL};
  EXPECT_FALSE(DbClose(&handle));
  // The handle is zeroed even though the close failed, so the caller can no longer reach the file
  // through it; only DbCloseAllFiles below can.
  EXPECT_EQ(handle, kNoFileHandle);
  const std::string busy =
      "File 'PARTY.DAT' unavailable due to posting operation now occuring.  Please try again when it is completed.";
  EXPECT_EQ(Texts(), (std::vector<std::string>{busy, busy, busy}));

  // Close all files aborts the transaction (the insert is undone) and closes the file.
  DbCloseAllFiles();
  boxes_.clear();
  ASSERT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kShared));
  // A count of 0 shows that T1 was rolled back and not committed by the close.
  EXPECT_EQ(DbRecordCount(handle), 0u);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(DataAccessTest, CreateFailingForDiskSpaceIsRetriedAfter20103) {
  // The fault strikes a single time, so the create fails at first and succeeds when the user
  // chooses Retry in the second box.
  dos::SetFaultPlan({dos::FaultKind::kFailOnce, 1, ENOSPC});
  answers_ = {IDOK, IDRETRY};
  EXPECT_TRUE(DbCreate("PARTY.DAT", Spec(kPartySpec)));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "I/O Error during create of file 'PARTY.DAT'.  Delete company and re-create.",
                         "This may be caused by lack of disk space.  Please clear some space and try again."}));
  FileHandle handle = 0;
  EXPECT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kShared));
}

TEST_F(DataAccessTest, OpenFileTableFullIsFatal) {
  // The body runs in a child process, since the fatal path ends it. Boxes go to stderr there
  // because that is the output the pattern is matched against. The exit codes 3, 4 and 5 tell a
  // failed create, a failed open and a loop that ran to its end from the expected 1.
  EXPECT_EXIT(
      {
        SetMessageBoxPresenter(StderrMessageBoxPresenter());
        for (int i = 0; i < 32; ++i) {
          char name[16];
          std::snprintf(name, sizeof name, "F%02d.DAT", i);
          if (!DbCreate(name, Spec(kPartySpec))) std::exit(3);
        }
        for (int i = 0; i < 32; ++i) {
          char name[16];
          std::snprintf(name, sizeof name, "F%02d.DAT", i);
          // The handles are dropped without a close, so each open keeps its place in the table.
          // F00 to F30 fill it with 31 files and F31 meets status 47.
          FileHandle handle = 0;
          if (!DbOpen(&handle, name, OpenMode::kShared)) std::exit(4);
        }
        std::exit(5);
      },
      ::testing::ExitedWithCode(1), "File system error number: 47 in file :F31.DAT(.|\n)*must close now");
}

TEST_F(DataAccessTest, BeginTransactionRecoversALeftoverTransactionFile) {
  // A leftover control file that the installed recovery rolls back: Begin goes on.
  dos::DosHandle file = 0;
  ASSERT_FALSE(dos::Failed(dos::Create("DONOTUSE.TRN", 0, &file)));
  ASSERT_FALSE(dos::Failed(dos::Close(file)));
  int recoveries = 0;
  // The call returns the recovery installed before, here the layer's own, which is kept for the
  // last part of the test. The replacement deletes the control file and answers true, after which
  // Begin can create a new one.
  TransactionRecovery previous = SetTransactionRecovery([&] {
    ++recoveries;
    return !dos::Failed(dos::Delete("DONOTUSE.TRN"));
  });
  EXPECT_TRUE(DbBeginTransaction());
  EXPECT_EQ(recoveries, 1);
  EXPECT_TRUE(DbEndTransaction());

  // A recovery that fails leaves Begin failing, without a second message.
  ASSERT_FALSE(dos::Failed(dos::Create("DONOTUSE.TRN", 0, &file)));
  ASSERT_FALSE(dos::Failed(dos::Close(file)));
  SetTransactionRecovery([&] {
    ++recoveries;
    return false;
  });
  EXPECT_FALSE(DbBeginTransaction());
  // One more call and no more: a recovery that answers false is not tried again.
  EXPECT_EQ(recoveries, 2);
  EXPECT_TRUE(boxes_.empty());

  // The layer's own recovery reports a file it cannot roll back and leaves it alone.
  SetTransactionRecovery(previous);
  EXPECT_FALSE(DbBeginTransaction());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Transaction file trashed.  You must repair this company."});
  EXPECT_TRUE(dos::FileExists("DONOTUSE.TRN"));
  EXPECT_FALSE(DbEndTransaction());  // 39: nothing open, silent
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(DataAccessTest, ShareNoInAnyCaseSelectsSingleUser) {
  struct Case {
    const char* value;
    pf::SharedAccess expected;
  };
  // NOPE shows that the whole value is compared and not just its first two letters. The null value
  // comes last and removes the entry, so the default, shared access on, is in force for the open
  // below.
  for (const Case& c : {Case{"no", pf::SharedAccess::kOff}, Case{"nO", pf::SharedAccess::kOff},
                        Case{"NO", pf::SharedAccess::kOff}, Case{"Yes", pf::SharedAccess::kOn},
                        Case{"NOPE", pf::SharedAccess::kOn}, Case{nullptr, pf::SharedAccess::kOn}}) {
    ASSERT_TRUE(WriteProfileString(kProfileSection, "Share", c.value));
    DbInitialise();
    EXPECT_EQ(pf::GetSharedAccess(), c.expected) << (c.value ? c.value : "(missing)");
    // The setting alone does not make shared access active, whatever its value, because no shared
    // open has been made yet.
    EXPECT_FALSE(DbSharedAccessActive());
  }
  // Shared access counts as active once a shared open has passed the test.
  ASSERT_TRUE(DbCreate("PARTY.DAT", Spec(kPartySpec)));
  FileHandle handle = 0;
  ASSERT_TRUE(DbOpen(&handle, "PARTY.DAT", OpenMode::kShared));
  EXPECT_TRUE(DbSharedAccessActive());
}

}  // namespace
}  // namespace zan::testing
