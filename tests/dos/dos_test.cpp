// DOS file services over host folders: paths, names, directories, find, sharing and byte
// locks between processes, temporary names and the fault seam.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/dos/dos.h"
#include "platform/dos/fault_injection.h"

namespace zan::dos {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary tree with drives C and A mapped onto two of its folders. The
// drive map, the current directories and the fault plan belong to the process, not to the fixture
// object, so they are reset around each test.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/zan_dos_XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(root_ + "/c/Zan/Acme");
    fs::create_directories(root_ + "/a");
    fs::create_directories(root_ + "/outside");
    // The mixed case shows when a lookup ignores case, and the five bytes are the size the find
    // test expects.
    std::ofstream(root_ + "/c/Zan/Acme/Chart.dat") << "chart";
    // Lies beside drive C's folder, so reaching it through C means a path has escaped the drive.
    std::ofstream(root_ + "/outside/secret.txt") << "secret";
    ResetDrives();
    ASSERT_EQ(MapDrive('C', root_ + "/c"), DosError::kOk);
    ASSERT_EQ(MapDrive('A', root_ + "/a"), DosError::kOk);
    ASSERT_EQ(SetCurrentDrive('C'), DosError::kOk);
  }
  void TearDown() override {
    ClearFaultPlan();
    ResetDrives();
    fs::remove_all(root_);
  }
  std::string root_;
};

TEST_F(DosTest, PathsResolveWithoutRegardToCaseAndStayInsideTheDrive) {
  struct Case {
    const char* dos;
    DosError error;
    const char* host;  // relative to the root, when found
  };
  // A missing or malformed directory part gives path not found, while a bad last part gives file
  // not found. Wildcards follow the same split: AC*E is a directory part, CH?RT.DAT a last part.
  // Extra ".." steps stop at the drive's root, so C:\..\outside\secret.txt means
  // C:\outside\secret.txt, and drive C has no such folder.
  const Case cases[] = {
      {"C:\\ZAN\\ACME\\CHART.DAT", DosError::kOk, "c/Zan/Acme/Chart.dat"},
      {"\\zan\\acme\\chart.dat", DosError::kOk, "c/Zan/Acme/Chart.dat"},
      {"C:/ZAN/ACME/CHART.DAT", DosError::kOk, "c/Zan/Acme/Chart.dat"},
      {"C:\\ZAN\\..\\..\\..\\ZAN\\ACME\\CHART.DAT", DosError::kOk, "c/Zan/Acme/Chart.dat"},
      {"C:\\..\\outside\\secret.txt", DosError::kPathNotFound, nullptr},
      {"C:\\NOPE\\CHART.DAT", DosError::kPathNotFound, nullptr},
      {"C:\\ZAN\\ACME\\NOPE.DAT", DosError::kFileNotFound, nullptr},
      {"C:\\ZAN\\AC*E\\CHART.DAT", DosError::kPathNotFound, nullptr},
      {"C:\\ZAN\\ACME\\CH?RT.DAT", DosError::kFileNotFound, nullptr},
      {"C:\\ZAN\\ACME\\CHART.DAT\\X", DosError::kPathNotFound, nullptr},
      {"Q:\\X", DosError::kPathNotFound, nullptr},
  };
  for (const Case& c : cases) {
    DosHandle h = 0;
    EXPECT_EQ(Open(c.dos, kOpenRead, &h), c.error) << c.dos;
    if (c.error == DosError::kOk) {
      std::string host;
      EXPECT_EQ(ToHostPath(c.dos, &host), DosError::kOk);
      // The table's paths start with "c/", which substr(2) takes off before the drive's folder is
      // put in front.
      EXPECT_EQ(host, root_ + "/c/" + std::string(c.host).substr(2)) << c.dos;
      EXPECT_EQ(Close(h), DosError::kOk);
    }
  }
  // A link that leads outside the drive's folder is not followed.
  fs::create_symlink(root_ + "/outside", root_ + "/c/Zan/Out");
  DosHandle h = 0;
  EXPECT_EQ(Open("C:\\ZAN\\OUT\\SECRET.TXT", kOpenRead, &h), DosError::kPathNotFound);
  std::string host;
  // A path can be translated though nothing exists there: both ".." steps end at the root and the
  // last name is kept as typed.
  EXPECT_EQ(ToHostPath("C:\\..\\..\\PASSWD", &host), DosError::kOk);
  EXPECT_EQ(host, root_ + "/c/PASSWD");
}

TEST_F(DosTest, CurrentDirectoriesPerDriveAndRelativePaths) {
  ASSERT_EQ(ChangeDirectory("\\zan\\acme"), DosError::kOk);
  std::string dir;
  // Drive 0 means the current drive. The answer has no drive letter or leading backslash, and
  // takes its case from the host folders, not from the text given to ChangeDirectory.
  ASSERT_EQ(GetCurrentDirectory(0, &dir), DosError::kOk);
  EXPECT_EQ(dir, "Zan\\Acme");
  EXPECT_EQ(CurrentDirectoryPath(), "C:\\Zan\\Acme");
  EXPECT_TRUE(FileExists("CHART.DAT"));
  EXPECT_TRUE(FileExists("..\\ACME\\CHART.DAT"));
  ASSERT_EQ(ChangeDirectory(".."), DosError::kOk);
  EXPECT_EQ(CurrentDirectoryPath(), "C:\\Zan");
  EXPECT_EQ(ChangeDirectory("A:\\"), DosError::kOk);  // another drive: its own directory
  EXPECT_EQ(CurrentDirectoryPath(), "C:\\Zan");
  EXPECT_EQ(ChangeDirectory("NOWHERE"), DosError::kPathNotFound);
  EXPECT_EQ(ChangeDirectory("ACME\\CHART.DAT"), DosError::kPathNotFound);
  std::string full;
  // The part that exists takes the folder's own spelling, so acme becomes Acme, while the name not
  // yet on the disk stays as typed.
  EXPECT_EQ(FullDosPath("acme\\new.txt", &full), DosError::kOk);
  EXPECT_EQ(full, "C:\\Zan\\Acme\\new.txt");
}

TEST_F(DosTest, MakeRemoveDeleteRename) {
  EXPECT_EQ(MakeDirectory("C:\\ZAN\\NEWCO"), DosError::kOk);
  EXPECT_EQ(MakeDirectory("C:\\ZAN\\NEWCO"), DosError::kAccessDenied);
  EXPECT_EQ(MakeDirectory("C:\\MISSING\\NEWCO"), DosError::kPathNotFound);
  DosHandle h = 0;
  ASSERT_EQ(Create("C:\\ZAN\\NEWCO\\A.DAT", 0, &h), DosError::kOk);
  ASSERT_EQ(Close(h), DosError::kOk);
  EXPECT_EQ(RemoveDirectory("C:\\ZAN\\NEWCO"), DosError::kAccessDenied);  // not empty
  EXPECT_EQ(Rename("C:\\ZAN\\NEWCO\\A.DAT", "C:\\ZAN\\NEWCO\\A.OLD"), DosError::kOk);
  EXPECT_EQ(Rename("C:\\ZAN\\NEWCO\\MISSING", "C:\\ZAN\\NEWCO\\B"), DosError::kFileNotFound);
  ASSERT_EQ(Create("C:\\ZAN\\NEWCO\\B.DAT", 0, &h), DosError::kOk);
  // b.dat counts as the existing B.DAT, though a case-sensitive host would see a free name; a
  // rename does not replace a file.
  EXPECT_EQ(Rename("C:\\ZAN\\NEWCO\\A.OLD", "C:\\ZAN\\NEWCO\\b.dat"), DosError::kAccessDenied);
  // An open file cannot be deleted.
  EXPECT_EQ(Delete("C:\\ZAN\\NEWCO\\B.DAT"), DosError::kAccessDenied);
  ASSERT_EQ(Close(h), DosError::kOk);
  EXPECT_EQ(Delete("C:\\ZAN\\NEWCO\\B.DAT"), DosError::kOk);
  EXPECT_EQ(Delete("C:\\ZAN\\NEWCO\\a.old"), DosError::kOk);
  EXPECT_EQ(Delete("C:\\ZAN\\NEWCO"), DosError::kAccessDenied);
  // The folder is empty by now, so being the current directory is the one thing that keeps it from
  // being removed. Moving to the root lets the same call succeed.
  ASSERT_EQ(ChangeDirectory("C:\\ZAN\\NEWCO"), DosError::kOk);
  EXPECT_EQ(RemoveDirectory("C:\\ZAN\\NEWCO"), DosError::kRemoveCurrentDirectory);
  ASSERT_EQ(ChangeDirectory("\\"), DosError::kOk);
  EXPECT_EQ(RemoveDirectory("C:\\ZAN\\NEWCO"), DosError::kOk);
  EXPECT_EQ(Create("C:\\ZAN\\A|B", 0, &h), DosError::kPathNotFound);
}

TEST_F(DosTest, ReadWriteSeekAndShortWriteIsDiskFull) {
  DosHandle h = 0;
  ASSERT_EQ(Create("C:\\F.BIN", 0, &h), DosError::kOk);
  size_t n = 0;
  ASSERT_EQ(Write(h, "hello world", 11, &n), DosError::kOk);
  uint32_t at = 0;
  ASSERT_EQ(Seek(h, 6, SeekFrom::kStart, &at), DosError::kOk);
  char buffer[16] = {};
  // Asks for 16 bytes with 5 left after offset 6. A short read at the end of the file is no error,
  // and n tells how much came.
  ASSERT_EQ(Read(h, buffer, sizeof buffer, &n), DosError::kOk);
  EXPECT_EQ(std::string(buffer, n), "world");
  ASSERT_EQ(WriteAt(h, 0, "J", 1), DosError::kOk);
  ASSERT_EQ(ReadAt(h, 0, buffer, 5, &n), DosError::kOk);
  EXPECT_EQ(std::string(buffer, n), "Jello");
  // The count starts when the plan is set, so the very next mutating call fails with the host's
  // ENOSPC, which comes back as disk full. The plan is then spent and the same write succeeds.
  SetFaultPlan({FaultKind::kFailOnce, 1, ENOSPC});
  EXPECT_EQ(Write(h, "x", 1, &n), DosError::kDiskFull);
  EXPECT_EQ(Write(h, "x", 1, &n), DosError::kOk);
  ASSERT_EQ(Close(h), DosError::kOk);
  ASSERT_EQ(Open("C:\\F.BIN", kOpenRead, &h), DosError::kOk);
  EXPECT_EQ(Write(h, "x", 1, &n), DosError::kAccessDenied);
  EXPECT_EQ(Close(h), DosError::kOk);
  EXPECT_EQ(Close(h), DosError::kInvalidHandle);
}

TEST_F(DosTest, FindFirstAndNextWithPatternsAndAttributes) {
  for (const char* name : {"CHART.DAT", "JOURNAL.DAT", "VERSION.TXT", "NOEXT", ".hidden"})
    std::ofstream(root_ + "/c/Zan/" + name) << "x";
  fs::create_directories(root_ + "/c/Zan/Beta");
  // Collects a whole search into a set, as the order of host directory entries is not fixed.
  // Directories get a trailing slash, so one result shows both name and kind.
  auto find = [](const char* pattern, uint8_t attributes) {
    std::set<std::string> names;
    FindData f;
    for (DosError e = FindFirst(pattern, attributes, &f); e == DosError::kOk; e = FindNext(&f))
      names.insert(f.name + ((f.attributes & kAttrDirectory) ? "/" : ""));
    return names;
  };
  using S = std::set<std::string>;
  EXPECT_EQ(find("C:\\ZAN\\*.DAT", 0), (S{"CHART.DAT", "JOURNAL.DAT"}));
  // By the DOS rule *.* also matches a name without an extension, so NOEXT is listed. Directories
  // and the hidden file stay out because their attributes were not asked for.
  EXPECT_EQ(find("C:\\ZAN\\*.*", 0), (S{"CHART.DAT", "JOURNAL.DAT", "VERSION.TXT", "NOEXT"}));
  EXPECT_EQ(find("C:\\ZAN\\*.*", kAttrDirectory),
            (S{"./", "../", "Acme/", "Beta/", "CHART.DAT", "JOURNAL.DAT", "VERSION.TXT", "NOEXT"}));
  // A pattern ending in a dot matches names that have no extension, which takes in the "." and
  // ".." entries.
  EXPECT_EQ(find("C:\\ZAN\\*.", kAttrDirectory), (S{"./", "../", "Acme/", "Beta/", "NOEXT"}));
  EXPECT_EQ(find("C:\\ZAN\\*.*", kAttrHidden).count(".hidden"), 1u);
  EXPECT_EQ(find("C:\\ZAN\\J?URNAL.*", 0), (S{"JOURNAL.DAT"}));
  // The volume label comes back as an entry of its own, and a root directory has no "." or ".."
  // entries.
  EXPECT_EQ(find("C:\\*.*", kAttrVolumeLabel | kAttrDirectory), (S{"ZANTREL", "Zan/"}));
  FindData f;
  // A search that matches nothing in an existing folder reports no more files, not file not found.
  EXPECT_EQ(FindFirst("C:\\ZAN\\*.XYZ", 0, &f), DosError::kNoMoreFiles);
  EXPECT_EQ(FindFirst("C:\\NOPE\\*.*", 0, &f), DosError::kPathNotFound);
  ASSERT_EQ(FindFirst("C:\\ZAN\\ACME\\CHART.DAT", 0, &f), DosError::kOk);
  EXPECT_EQ(f.size, 5u);
  // The top seven bits of a DOS date count years from 1980, so 2020 is 40.
  EXPECT_GE(f.date >> 9, 40);  // 2020 or later
}

TEST_F(DosTest, DateTimeAndTemporaryNames) {
  DosDate d = GetDate();
  EXPECT_GE(d.year, 2020);
  EXPECT_TRUE(d.month >= 1 && d.month <= 12);
  DosTime t = GetTime();
  EXPECT_LT(t.hundredths, 100);
  std::string a, b;
  // With number 0 the call picks a free number and creates the file, which keeps the next call
  // from getting the same name. REPORT is cut to three letters, so both calls share the prefix REP
  // and the names differ in their numbers.
  uint16_t na = GetTempFileName(0, "REPORT", 0, &a);
  uint16_t nb = GetTempFileName(0, "REP", 0, &b);
  ASSERT_NE(na, 0);
  ASSERT_NE(nb, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(0, 7), "C:\\~REP");
  EXPECT_LE(a.size(), 40u);
  EXPECT_TRUE(FileExists(a));
  std::string c;
  // A number given by the caller is used as it is, written in hexadecimal, and no file is made.
  EXPECT_EQ(GetTempFileName('A', "SRT", 0x12AB, &c), 0x12AB);
  EXPECT_EQ(c, "A:\\~SRT12AB.TMP");
  EXPECT_FALSE(FileExists(c));
}

// Runs `child` in a forked process; answers its exit code.
template <typename F>
int InChild(F child) {
  pid_t pid = fork();
  // _exit ends the child without running the test framework's exit handlers or the fixture's
  // TearDown, which would delete the tree the parent still uses.
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit status carries eight bits, enough for the DOS error numbers used here. 100 marks a
  // child that did not exit by itself.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(DosTest, DenyAllInOneProcessGivesAccessDeniedInAnother) {
  DosHandle h = 0;
  ASSERT_EQ(Open("C:\\ZAN\\ACME\\CHART.DAT", kOpenReadWriteDenyAll, &h), DosError::kOk);
  // The child's error number becomes its exit code: 0 for success, 5 for access denied. Whatever
  // it opened is closed when it ends, so one probe does not disturb the next.
  auto open_in_child = [](uint8_t mode) {
    return InChild([mode] {
      DosHandle other = 0;
      return static_cast<int>(Open("C:\\ZAN\\ACME\\CHART.DAT", mode, &other));
    });
  };
  for (uint8_t mode : {kOpenReadWriteDenyAll, kOpenReadDenyAll, kOpenReadWriteDenyNone, kOpenReadDenyWrite})
    EXPECT_EQ(open_in_child(mode), 5) << int(mode);
  ASSERT_EQ(Close(h), DosError::kOk);
  EXPECT_EQ(open_in_child(kOpenReadWriteDenyAll), 0);
  // Read-only deny-write opens share with each other, and keep writers out.
  ASSERT_EQ(Open("C:\\ZAN\\ACME\\CHART.DAT", kOpenReadDenyWrite, &h), DosError::kOk);
  EXPECT_EQ(open_in_child(kOpenReadDenyWrite), 0);
  EXPECT_EQ(open_in_child(kOpenReadWriteDenyNone), 5);
  // Sharing is checked between two opens of one process as well, not just between processes.
  DosHandle same_process = 0;
  EXPECT_EQ(Open("C:\\ZAN\\ACME\\CHART.DAT", kOpenReadWriteDenyAll, &same_process),
            DosError::kAccessDenied);
  ASSERT_EQ(Close(h), DosError::kOk);
  // Deny none opens share reading and writing.
  ASSERT_EQ(Open("C:\\ZAN\\ACME\\CHART.DAT", kOpenReadWriteDenyNone, &h), DosError::kOk);
  EXPECT_EQ(open_in_child(kOpenReadWriteDenyNone), 0);
  EXPECT_EQ(open_in_child(kOpenReadDenyWrite), 5);  // someone writes
  ASSERT_EQ(Close(h), DosError::kOk);
}

TEST_F(DosTest, ByteLocksConflictAcrossProcessesAndOpensButNotWithinOne) {
  DosHandle h = 0;
  ASSERT_EQ(Open("C:\\ZAN\\ACME\\CHART.DAT", kOpenReadWriteDenyNone, &h), DosError::kOk);
  ASSERT_EQ(Lock(h, 100, 1), DosError::kOk);
  // Locking twice does not nest: the single Unlock further down is enough to free the byte for
  // others.
  ASSERT_EQ(Lock(h, 100, 1), DosError::kOk);  // the same open may lock again
  // The file is five bytes long, so both offsets lie past its end; locks there are allowed and
  // still conflict.
  ASSERT_EQ(Lock(h, 0x7FFFFFF0, 1), DosError::kOk);
  auto lock_in_child = [](uint32_t at) {
    return InChild([at] {
      DosHandle other = 0;
      // 99 keeps a failed open apart from a lock result, where 33 is a lock violation.
      if (Failed(Open("C:\\ZAN\\ACME\\CHART.DAT", kOpenReadWriteDenyNone, &other))) return 99;
      return static_cast<int>(Lock(other, at, 1));
    });
  };
  EXPECT_EQ(lock_in_child(100), 33);
  EXPECT_EQ(lock_in_child(0x7FFFFFF0), 33);
  EXPECT_EQ(lock_in_child(101), 0);
  DosHandle second = 0;
  ASSERT_EQ(Open("C:\\ZAN\\ACME\\CHART.DAT", kOpenReadWriteDenyNone, &second), DosError::kOk);
  // The lock belongs to the open handle, not to the process. POSIX record locks alone would let
  // this through, since they never conflict within one process.
  EXPECT_EQ(Lock(second, 100, 1), DosError::kLockViolation);  // another open, same process
  ASSERT_EQ(Unlock(h, 100, 1), DosError::kOk);
  EXPECT_EQ(lock_in_child(100), 0);
  EXPECT_EQ(Lock(second, 100, 1), DosError::kOk);
  ASSERT_EQ(Close(second), DosError::kOk);  // closing releases its locks
  EXPECT_EQ(lock_in_child(100), 0);
  ASSERT_EQ(Close(h), DosError::kOk);
}

TEST_F(DosTest, FaultSeamCountsMutatingCallsFailsThemAndStopsTheProcess) {
  // A plan of kind kNone fails nothing but starts the count from zero. Close is not counted, so
  // the calls below come to six.
  SetFaultPlan({FaultKind::kNone, 0, 0});
  DosHandle h = 0;
  ASSERT_EQ(Create("C:\\S.BIN", 0, &h), DosError::kOk);             // 1 create
  size_t n;
  ASSERT_EQ(Write(h, "ab", 2, &n), DosError::kOk);                 // 2 write
  ASSERT_EQ(Truncate(h, 1), DosError::kOk);                        // 3 truncate
  ASSERT_EQ(Commit(h), DosError::kOk);                             // 4 sync
  ASSERT_EQ(Close(h), DosError::kOk);
  ASSERT_EQ(Rename("C:\\S.BIN", "C:\\T.BIN"), DosError::kOk);      // 5 rename
  ASSERT_EQ(Delete("C:\\T.BIN"), DosError::kOk);                   // 6 delete
  EXPECT_EQ(MutatingCallCount(), 6u);

  ASSERT_EQ(Create("C:\\S.BIN", 0, &h), DosError::kOk);
  // Set after the Create, so the writes are calls 1, 2 and 3. Failing begins at call 2 and lasts
  // until the plan is cleared; EIO comes back as a write fault.
  SetFaultPlan({FaultKind::kFailForever, 2, EIO});
  EXPECT_EQ(Write(h, "a", 1, &n), DosError::kOk);
  EXPECT_EQ(Write(h, "b", 1, &n), DosError::kWriteFault);
  EXPECT_EQ(Write(h, "c", 1, &n), DosError::kWriteFault);
  ClearFaultPlan();
  ASSERT_EQ(Close(h), DosError::kOk);

  int status = 0;
  pid_t pid = fork();
  // The plan is loaded in the child because reaching the stop kills the process. Opening an
  // existing file is not counted, so the first write is call 1 and the second is the stop.
  if (pid == 0) {
    setenv("ZAN_FAULT_STOP_AT", "2", 1);
    LoadFaultPlanFromEnvironment();
    DosHandle c = 0;
    size_t w;
    (void)Open("C:\\S.BIN", kOpenReadWrite, &c);
    (void)Write(c, "1", 1, &w);
    (void)Write(c, "2", 1, &w);  // never happens
    _exit(0);
  }
  waitpid(pid, &status, 0);
  // Death by SIGKILL proves the child never got to its _exit(0).
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::ifstream in(root_ + "/c/S.BIN");
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file held "a" from the part above. The child's first write replaced it at offset 0, and
  // the second was stopped before it reached the file.
  EXPECT_EQ(content, "1");
}

// A power cut at call N: what a syncing commit forced to the disk stays, every later
// write and truncation is gone (a file made since holds nothing), the process is killed.
TEST_F(DosTest, PowerCutDropsEveryWriteNotYetSynced) {
  // Reads through the host file, past the DOS layer, to see just what was left behind.
  auto content = [this](const std::string& name) {
    std::ifstream in(root_ + "/c/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  for (bool to_disk : {true, false}) {
    // Each round has its own names, so the second does not find files left by the first.
    const std::string p = to_disk ? "P1.BIN" : "P2.BIN";
    const std::string q = to_disk ? "Q1.BIN" : "Q2.BIN";
    DosHandle h = 0;
    size_t n;
    // Written and closed by the parent before any power-cut plan is loaded, so these bytes are the
    // state the child's unsynced changes fall back to.
    ASSERT_EQ(Create("C:\\" + p, 0, &h), DosError::kOk);
    ASSERT_EQ(Write(h, "synced", 6, &n), DosError::kOk);
    ASSERT_EQ(Close(h), DosError::kOk);
    pid_t pid = fork();
    if (pid == 0) {
      SetCommitToDisk(to_disk);
      setenv("ZAN_FAULT_POWER_CUT_AT", "8", 1);
      LoadFaultPlanFromEnvironment();
      DosHandle c = 0;
      DosHandle d = 0;
      size_t w;
      (void)Open("C:\\" + p, kOpenReadWrite, &c);
      (void)WriteAt(c, 0, "SYNCED", 6);     // 1
      (void)Commit(c);                      // 2: on the disk with CommitToDisk
      (void)WriteAt(c, 2, "xx", 2);         // 3
      (void)WriteAt(c, 6, " and more", 9);  // 4: grows the file
      (void)Truncate(c, 4);                 // 5
      (void)Create("C:\\" + q, 0, &d);     // 6
      (void)Write(d, "lost", 4, &w);        // 7
      (void)Write(d, "never", 5, &w);       // 8: the cut
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Before the cut the file goes from "SYNCED" to "SYxxED", then "SYxxED and more", then "SYxx".
    // The cut takes it back to the last synced state: "SYNCED" when the commit reached the disk,
    // or the parent's "synced" when it did not.
    EXPECT_EQ(content(p), to_disk ? "SYNCED" : "synced") << to_disk;
    // Creating the file is not undone, but the "lost" written to it was never synced, so the name
    // remains with nothing in it.
    EXPECT_TRUE(std::filesystem::exists(root_ + "/c/" + q));
    EXPECT_EQ(content(q), "") << to_disk;
  }
}

}  // namespace
}  // namespace zan::dos
