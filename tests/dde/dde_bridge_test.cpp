// The DDE bridge and zantrel-dde against a real headless program in its own process.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/dde/bridge_fixture.h"

namespace dde_test {
namespace {

// Starts a real program through the fixture and checks its DDE bridge from outside, in two ways:
// the zantrel-dde tool, judged by its output and exit code, and a raw connection, judged line by
// line. Start comes first in each test, after any settings, since it makes the socket that both
// ways use. Finish ends the robot script and waits for the program, so checks of the exit code and
// of the removed socket follow it. The later tests put the program in harder states: full, ending,
// killed, showing a dialog, without shared access, or approached by another user.
struct ToolCase {
  std::vector<std::string> arguments;
  // The whole of standard output. What the tool writes to its error stream is not compared, only
  // shown when a case fails.
  std::string out;
  // The table uses four codes: 0 for an answer, 1 when the program answered with an error text or
  // refused the item, 2 for a command line the tool does not accept, 3 when no conversation could
  // be had.
  int code;
};

// Values found before a failing one are still printed: FICA comes out, then the complaint about
// YTD, and the code is 1. The walk is in the order of the keys as text, so 99 follows 4000.
TEST_F(BridgeTest, ZantrelDdeReadsTheAcmeCompany) {
  ASSERT_TRUE(Start()) << program_->Errors();
  const ToolCase cases[] = {
      {{"topics"}, "SYSTEM\nACME\n", 0},
      {{"item", "ACME", "FILE=CHART,KEY=1000,FIELD=BALANCE"}, "6,375.50\n", 0},
      {{"item", "acme", "FILE=CHART,KEY=1000,FIELD=DEBITS,YTD,PER=20"}, "1,625.50\n", 0},
      {{"item", "ACME", "FILE=CHART,KEY=1000,FIELD=BALANCE,PER=28"}, "PERiod numbers must be from 0 to 27.\n", 1},
      {{"item", "ACME", "FILE=CUSTOMER"}, "CUSTOMER not yet implemented.\n", 1},
      {{"--raw", "item", "ACME", "FILE=CHART,FIELDLIST"}, "KEY\tNAME\tBALANCE\tBUDGET\tACTIVITY\tDEBITS\tCREDITS\r\n", 0},
      {{"item", "SYSTEM", "ITEMLIST"}, "the program refused the item\n", 1},
      {{"request", "EMPLOYEE", "E1", "FICA", "FREQUENCY", "SALARY"}, "FICA\t-488.15\nFREQUENCY\tWeekly\nSALARY\t0.00\n", 0},
      {{"request", "--company", "ACME", "EMPLOYEE", "E1", "FICA", "YTD"}, "FICA\t-488.15\n'YTD' is not a valid FIELD.\n", 1},
      {{"request", "CHART", "1000-01", "BALANCE"}, "KEY '1000-01' was not found.\n", 1},
      {{"walk", "CHART", "KEY", "NAME"}, "100\tPetty cash\n1000\tCash\n4000\tSales\n99\tSuspense\n", 0},
      {{"item", "NOPE", "ITEMLIST"}, "", 3},
      {{"request", "--company", "..", "CHART", "1000"}, "", 3},
      {{}, "", 2},
      {{"fly"}, "", 2},
      {{"request", "CHART", "a\"b"}, "", 2},
      {{"request", "CHART,TOTAL", "1000"}, "", 2},
      {{"item", "ACME", "ITEMLIST\nQUIT"}, "", 2},
  };
  for (const ToolCase& c : cases) {
    // A new process for each row, so no row can lean on a conversation or current record left by
    // an earlier one.
    const zan::testing::ProcessResult r = Dde(c.arguments);
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    EXPECT_EQ(r.out, c.out) << shown << r.err;
    EXPECT_EQ(r.code, c.code) << shown << r.err;
  }
  // Without field names the tool asks for all seven fields that FIELDLIST gives for CHART, in that
  // order.
  const zan::testing::ProcessResult all = Dde({"request", "CHART", "1000"});
  EXPECT_EQ(all.code, 0) << all.err;
  EXPECT_EQ(all.out,
            "KEY\t1000\nNAME\tCash\nBALANCE\t6,375.50\nBUDGET\t1,000.00\nACTIVITY\t125.50\nDEBITS\t125.50\n"
            "CREDITS\t0.00\n");
}

// One connection carries the whole exchange, so the correct answer after each fault also shows
// that the fault did not close it. Each reply has to be read completely, or its rest would be
// taken for the next one.
TEST_F(BridgeTest, LineProtocolAndItsFaults) {
  ASSERT_TRUE(Start()) << program_->Errors();
  RawConnection c(socket_);
  ASSERT_TRUE(c.connected());
  EXPECT_EQ(c.Line(), "ZANTREL-DDE 1");
  ASSERT_TRUE(c.Send("INITIATE ZAN\n"));
  EXPECT_EQ(c.UntilOk(), (std::vector<std::string>{"CONV 1 SYSTEM", "CONV 2 ACME", "OK 2"}));
  ASSERT_TRUE(c.Send("REQUEST 2 FILE=CHART,KEY=1000,FIELD=BALANCE\n"));
  // The count covers the value and its line end: 8 characters of 6,375.50 and CR LF make 10.
  // Nothing follows these bytes, so the next reply starts right after them.
  EXPECT_EQ(c.Line(), "DATA 2 10");
  EXPECT_EQ(c.Bytes(10), "6,375.50\r\n");
  ASSERT_TRUE(c.Send("ADVISE 2 FILE=GENERAL,FIELD=PERIOD\nUNADVISE 2 FILE=GENERAL,FIELD=PERIOD\n"));
  // The advise brings the present value at once, without waiting for a change; the two commands
  // together bring one OK.
  EXPECT_EQ(c.Line(), "DATA 2 4");
  EXPECT_EQ(c.Bytes(4), "20\r\n");
  EXPECT_EQ(c.Line(), "OK");
  ASSERT_TRUE(c.Send("REQUEST 1 NOSUCHITEM\n"));
  // An item the server refuses comes back as NACK with its conversation number, while faults in
  // the line itself come back as ERR.
  EXPECT_EQ(c.Line(), "NACK 1");
  ASSERT_TRUE(c.Send("POKE 2 FILE=CHART\n"));
  EXPECT_EQ(c.Line(), "ERR unknown verb 'POKE'");
  ASSERT_TRUE(c.Send("REQUEST 7 ITEMLIST\n"));
  EXPECT_EQ(c.Line(), "ERR no such conversation '7'");
  // The length is given because a string built from the literal alone would stop at the NUL: 14
  // bytes before it, the NUL, LIST and the newline make 20.
  ASSERT_TRUE(c.Send(std::string("REQUEST 2 ITEM\0LIST\n", 20)));
  EXPECT_EQ(c.Line(), "ERR the line holds a NUL byte");
  ASSERT_TRUE(c.Send("INITIATE XYZ ACME\n"));
  // Searching from position 0 and expecting 0 tests the start of the line, leaving the rest of the
  // message open.
  EXPECT_EQ(c.Line().rfind("ERR no conversation", 0), 0u);
  ASSERT_TRUE(c.Send("TERMINATE 1\n"));
  EXPECT_EQ(c.Line(), "TERMINATED 1");
  // Requests pipelined on one conversation come back in order.
  ASSERT_TRUE(c.Send("REQUEST 2 FILE=CHART,FIRST,FIELD=KEY\nREQUEST 2 FILE=CHART,NEXT,FIELD=KEY\n"));
  // NEXT moves on from the record FIRST has set, so 1000 can follow 100 only if the two requests
  // were also carried out in order.
  EXPECT_EQ(c.Line(), "DATA 2 5");
  EXPECT_EQ(c.Bytes(5), "100\r\n");
  EXPECT_EQ(c.Line(), "DATA 2 6");
  EXPECT_EQ(c.Bytes(6), "1000\r\n");
  // Only a line too long closes the connection.
  ASSERT_TRUE(c.Send("REQUEST 2 " + std::string(2000, 'A') + "\n"));
  // The line has 2,010 bytes before its newline. Conversation 1 was ended above, so 2 is the only
  // one left to be terminated before the close.
  EXPECT_EQ(c.Line(), "ERR line longer than 1024 bytes; closing");
  EXPECT_EQ(c.Line(), "TERMINATED 2");
  EXPECT_EQ(c.Line(), "<closed>");
  // The program goes on answering others.
  EXPECT_EQ(Dde({"item", "ACME", "FILE=COMPANY,FIELD=NAME"}).out, "Acme Supply Co.\n");
}

TEST_F(BridgeTest, DroppedConnectionsAndTheConnectionLimit) {
  ASSERT_TRUE(Start()) << program_->Errors();
  {
    RawConnection dropped(socket_);
    ASSERT_EQ(dropped.Line(), "ZANTREL-DDE 1");
    ASSERT_TRUE(dropped.Send("INITIATE ZAN ACME\nREQUEST 1 FILE=CHART,KEY=1000,FIELD=BALANCE\n"));
  }  // closed in the middle of its request
  std::vector<std::unique_ptr<RawConnection>> open;
  // Eight is the full limit, so the eighth greeting also shows that the dropped connection no
  // longer holds a place.
  for (int i = 0; i < 8; ++i) {
    open.push_back(std::make_unique<RawConnection>(socket_));
    ASSERT_EQ(open.back()->Line(), "ZANTREL-DDE 1") << i;
  }
  RawConnection ninth(socket_);
  EXPECT_EQ(ninth.Line(), "ERR too many connections (at most 8)");
  EXPECT_EQ(ninth.Line(), "<closed>");
  open.clear();
  // Their ends reach the program a moment later; a client that was refused tries again.
  std::unique_ptr<RawConnection> again;
  // At most 100 tries with 20 ms between them, so places that are not given back fail the test
  // instead of hanging it.
  for (int attempt = 0; attempt < 100; ++attempt) {
    again = std::make_unique<RawConnection>(socket_);
    if (again->Line() == "ZANTREL-DDE 1") break;
    // Leaves the pointer null after a refused last try, which the assertion below relies on, and
    // closes the refused connection before the pause.
    again.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(again, nullptr) << "the closed connections still count";
  RawConnection& many = *again;
  // Conversations of each connection are bounded too.
  int opened = 0;
  std::string refusal;
  // The bound of 40 lies above the limit of 32, so the loop normally ends at the first refusal,
  // the 33rd INITIATE, and still ends if none comes.
  for (int i = 0; i < 40 && refusal.empty(); ++i) {
    ASSERT_TRUE(many.Send("INITIATE ZAN ACME\n"));
    const std::vector<std::string> lines = many.UntilOk();
    if (lines.back().rfind("ERR", 0) == 0) refusal = lines.back();
    else ++opened;
  }
  EXPECT_EQ(opened, 32);
  EXPECT_EQ(refusal, "ERR too many conversations (at most 32)");
}

TEST_F(BridgeTest, ProgramEndingTellsItsClients) {
  ASSERT_TRUE(Start()) << program_->Errors();
  RawConnection c(socket_);
  ASSERT_EQ(c.Line(), "ZANTREL-DDE 1");
  ASSERT_TRUE(c.Send("INITIATE ZAN ACME\n"));
  ASSERT_EQ(c.UntilOk().back(), "OK 1");
  // Finish returns when the program has ended, so the socket file can be checked without a wait.
  // The lines sent before the end stay readable on the open connection.
  const zan::testing::ProcessResult ended = Finish();
  EXPECT_EQ(ended.code, 0) << ended.err;
  EXPECT_EQ(c.Line(), "TERMINATED 1");
  EXPECT_EQ(c.Line(), "<closed>");
  EXPECT_FALSE(std::filesystem::exists(socket_)) << "the socket outlived the program";
  EXPECT_EQ(Dde({"topics"}).code, 3);
}

// A program killed in the middle of the work: the client sees the connection close and
// zantrel-dde ends with 3, never waits.
TEST_F(BridgeTest, ProgramKilledMidRequest) {
  ASSERT_TRUE(Start()) << program_->Errors();
  RawConnection c(socket_);
  ASSERT_EQ(c.Line(), "ZANTREL-DDE 1");
  ASSERT_TRUE(c.Send("INITIATE ZAN ACME\n"));
  ASSERT_EQ(c.UntilOk().back(), "OK 1");
  ASSERT_TRUE(c.Send("REQUEST 1 FILE=CHART,TOTAL,FIELD=BALANCE\n"));
  // SIGKILL cannot be caught, so the program gets no chance to send TERMINATED; the system closes
  // its end of the connection.
  program_->Stop(SIGKILL);
  std::string line = c.Line();
  if (line.rfind("DATA", 0) == 0) line = c.Line();  // answered just before the end
  // The kill races with the answer. Either nothing came, or a DATA line came and the value or the
  // close follows it; comparing the start of the line allows for the CR after the value.
  EXPECT_TRUE(line == "<closed>" || line.rfind("6,375.50", 0) == 0) << line;
  EXPECT_EQ(Dde({"topics"}).code, 3);
}

// Requests are answered while the user holds the chart maintenance dialog open.
TEST_F(BridgeTest, AnsweredWhileTheRobotHoldsDialog100Open) {
  const std::string steps =
      "menu File/Open...\nselect 3 ACME\nkey ENTER\nexpect caption \"Zantrel: ACME\"\nkey ALT+M\nkey A\n"
      "expect caption \"Chart of Accounts Maintenance\"\n";
  // The touch stands after the caption check, so the file proves that the dialog is open. The
  // closing steps run only at Finish and look for the caption again before ESCAPE, so the dialog
  // has to outlast the request.
  ASSERT_TRUE(Start({}, {}, true, steps + "touch " + base_ + "/dialog\n",
                    "expect caption \"Chart of Accounts Maintenance\"\nkey ESCAPE\n"))
      << program_->Errors();
  ASSERT_TRUE(zan::testing::WaitForPath(base_ + "/dialog")) << program_->Output() << program_->Errors();
  const zan::testing::ProcessResult r = Dde({"item", "ACME", "FILE=CHART,KEY=1000,FIELD=BALANCE"});
  EXPECT_EQ(r.out, "6,375.50\n") << r.err;
  const zan::testing::ProcessResult ended = Finish();
  EXPECT_EQ(ended.code, 0) << ended.out << ended.err;
}

TEST_F(BridgeTest, WithoutSharedAccessInitiateIsRefused) {
  // Has to precede Start, since the setting counts for the next start. The bridge still accepts
  // and greets the connection; the refusal comes at INITIATE.
  Set("ZAN", "Share", "No");
  ASSERT_TRUE(Start()) << program_->Errors();
  RawConnection c(socket_);
  ASSERT_EQ(c.Line(), "ZANTREL-DDE 1");
  ASSERT_TRUE(c.Send("INITIATE ZAN\n"));
  EXPECT_EQ(c.Line().rfind("ERR no conversation: the program answers no DDE (shared access is off)", 0), 0u);
  EXPECT_EQ(Dde({"topics"}).code, 3);
}

TEST_F(BridgeTest, SocketAndFolderModes) {
  // The default place: $XDG_RUNTIME_DIR/zantrel/dde-PID.sock, the folder made 0700.
  const std::string runtime = base_ + "/xdg";
  std::filesystem::create_directories(runtime);
  // No wait for the usual socket, because this one appears elsewhere, under a name that holds the
  // process id and is known only after the start.
  ASSERT_TRUE(Start({"--no-socket-argument"}, {"XDG_RUNTIME_DIR=" + runtime}, false));
  const std::string expected = runtime + "/zantrel/dde-" + std::to_string(program_->pid()) + ".sock";
  ASSERT_TRUE(zan::testing::WaitForPath(expected)) << program_->Errors();
  struct stat info;
  // lstat looks at the entry itself, so a link to a socket would not pass for one.
  ASSERT_EQ(lstat(expected.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(lstat((runtime + "/zantrel").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The tool gets no socket argument here and has to find the program through the same
  // XDG_RUNTIME_DIR.
  const zan::testing::ProcessResult found = zan::testing::RunProgram(
      {zan::testing::BuiltProgram("zantrel-dde"), "topics"}, 30000, {"XDG_RUNTIME_DIR=" + runtime});
  EXPECT_EQ(found.out, "SYSTEM\nACME\n") << found.err;
  Finish();
  EXPECT_FALSE(std::filesystem::exists(expected));

  // A folder others can enter, or a link, gives no bridge and a warning; the program runs.
  chmod((base_ + "/run").c_str(), 0755);
  ASSERT_TRUE(Start({}, {}, false));
  // There is no event to wait for when a socket should not appear, hence a fixed pause before the
  // check.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(socket_));
  Finish();
  EXPECT_NE(program_->Errors().find("no DDE bridge: " + base_ + "/run has mode 0755; it must be 0700"),
            std::string::npos)
      << program_->Errors();
  std::filesystem::create_directories(base_ + "/real");
  chmod((base_ + "/real").c_str(), 0700);
  // The folder behind the link has mode 0700, so the link itself is the one thing left to object
  // to.
  std::filesystem::create_directory_symlink(base_ + "/real", base_ + "/link");
  ASSERT_TRUE(Start({"--dde-socket", base_ + "/link/dde.sock"}, {}, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(base_ + "/real/dde.sock"));
  Finish();
  EXPECT_NE(program_->Errors().find("is not a directory of its own"), std::string::npos) << program_->Errors();

  // [ZAN] DDEBridge=No: no bridge, no warning.
  chmod((base_ + "/run").c_str(), 0700);
  // The folder is back at 0700, so the missing socket can only come from this setting.
  Set("ZAN", "DDEBridge", "No");
  ASSERT_TRUE(Start({}, {}, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(socket_));
}

TEST_F(BridgeTest, AnotherUserIsRefused) {
  // Only root can give up its identity for that of another user, as the child does below.
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the test connects as the user nobody";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "there is no user nobody";
  ASSERT_TRUE(Start()) << program_->Errors();
  // Made reachable on purpose, so that only the peer check stands in the way.
  chmod(base_.c_str(), 0755);
  chmod((base_ + "/run").c_str(), 0755);
  chmod(socket_.c_str(), 0666);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    // Groups go first and the user last: after setuid the process is no longer root and could not
    // change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(10);
    RawConnection c(socket_);
    const std::string first = c.connected() ? c.Line() : "<no connection>";
    const std::string second = c.Line();
    const std::string report = first + "|" + second;
    (void)!write(pipe_fds[1], report.data(), report.size());
    // _exit skips the exit handlers and stream buffers copied from the parent, so the child does
    // not run the test program's own ending a second time.
    _exit(0);
  }
  // With the parent's write end still open, read would wait forever on a child that ended without
  // a report; closed, it returns 0 and the check on n fails.
  close(pipe_fds[1]);
  char buffer[256] = {};
  const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer - 1);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)),
            "ERR refused: this program answers its own user only|<closed>");
  // Our own user still gets in.
  EXPECT_EQ(Dde({"topics"}).out, "SYSTEM\nACME\n");
}

}  // namespace
}  // namespace dde_test
