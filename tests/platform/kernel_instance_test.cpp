// Previous instance: another copy with the same configuration folder is running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel_test_dir.h"
#include "platform/win/profile.h"
#include "platform/win/program_instance.h"
#include "platform/win/window.h"

namespace {

using zan::InstanceRegistration;
using zan::testing_support::TempDir;

// Checks that running copies sharing a configuration folder find each other, and that ended copies
// stop counting. A registration made by Claim counts until it is released or its process dies, and
// OtherRunningInstance gives a new answer as copies come and go. The first test keeps several
// registrations in one process; others fork children that report through a pipe. A child is killed
// and waited for before the next question, so the answer does not depend on timing.
TEST(KernelInstance, CopiesWithOneFolderSeeEachOtherOthersDoNot) {
  TempDir dir;
  std::string error;
  auto first = InstanceRegistration::Claim(dir.path() + "/cfg", &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->OtherRunningInstance(), 0);
  EXPECT_NE(first->instance(), 0);

  auto second = InstanceRegistration::Claim(dir.path() + "/cfg", &error);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_NE(second->instance(), first->instance());
  EXPECT_EQ(second->OtherRunningInstance(), first->instance());
  EXPECT_EQ(first->OtherRunningInstance(), second->instance());

  auto elsewhere = InstanceRegistration::Claim(dir.path() + "/other", &error);
  ASSERT_NE(elsewhere, nullptr) << error;
  EXPECT_EQ(elsewhere->OtherRunningInstance(), 0);

  second.reset();  // that copy ends
  EXPECT_EQ(first->OtherRunningInstance(), 0);
}

// A copy that dies without cleaning up leaves nothing behind.
TEST(KernelInstance, CrashedCopyIsNotCountedAfterItsDeath) {
  TempDir dir;
  int ready[2];
  // The pipe has to exist before the fork, so that both processes share its two ends.
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto reg = InstanceRegistration::Claim(dir.path(), &error);
    char c = reg ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    ::pause();  // killed by the parent
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has made its claim; asking earlier would race with it.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::string error;
  auto me = InstanceRegistration::Claim(dir.path(), &error);
  ASSERT_NE(me, nullptr) << error;
  EXPECT_NE(me->OtherRunningInstance(), 0);
  ::kill(child, SIGKILL);
  // SIGKILL only starts the end of the child. Once waitpid returns, it is certainly dead and the
  // count can be checked.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(me->OtherRunningInstance(), 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A program copy in a child process: reports its previous instance, then stays until
// killed when asked to.
struct Copy {
  pid_t pid = -1;
  // 0 is a real answer, no previous instance, so 0xFFFF stands for no answer received.
  HINSTANCE previous = 0xFFFF;
};

// Returns after the child's report has been read, so a copy started next meets one that has
// already looked for its predecessor. Without stay the child exits by itself, but EndCopy is still
// needed to collect it.
Copy StartCopy(const std::string& config, bool stay) {
  int report[2];
  Copy c;
  if (::pipe(report) != 0) return c;
  c.pid = ::fork();
  if (c.pid == 0) {
    // The folder decides which copies belong together, so it is set before the previous instance
    // is asked for.
    SetProfileFolder(config);
    HINSTANCE previous = GetPreviousInstance();
    (void)!::write(report[1], &previous, sizeof previous);
    if (stay) ::pause();
    ::_exit(0);
  }
  // A short read may leave the field half written, so it is set back to the mark for no answer.
  if (::read(report[0], &c.previous, sizeof c.previous) != sizeof c.previous) c.previous = 0xFFFF;
  ::close(report[0]);
  ::close(report[1]);
  return c;
}

// Also fits a child that has already exited: its pid stays reserved until waitpid collects it.
void EndCopy(const Copy& c) {
  ::kill(c.pid, SIGKILL);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
}

TEST(KernelInstance, PreviousInstanceOfProgramCopies) {
  TempDir dir;
  Copy first = StartCopy(dir.path() + "/cfg", true);
  ASSERT_GT(first.pid, 0);
  EXPECT_EQ(first.previous, 0);
  EXPECT_NE(GetProgramInstance(), 0);

  Copy second = StartCopy(dir.path() + "/cfg", false);  // runs while the first does
  EXPECT_NE(second.previous, 0);
  EXPECT_NE(second.previous, 0xFFFF);
  EndCopy(second);
  Copy other_folder = StartCopy(dir.path() + "/cfg2", false);
  EXPECT_EQ(other_folder.previous, 0);
  EndCopy(other_folder);

  EndCopy(first);  // dies without cleaning up
  // The same folder as the killed first copy, so 0 shows that its registration no longer counts.
  Copy after = StartCopy(dir.path() + "/cfg", false);
  EXPECT_EQ(after.previous, 0);
  EndCopy(after);
}

TEST(KernelInstance, UnusableFolderIsReported) {
  std::string error;
  // No folder can be made under /proc/self, so Claim must answer null and fill in the error text.
  auto reg = InstanceRegistration::Claim("/proc/self/no-such-folder", &error);
  EXPECT_EQ(reg, nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
