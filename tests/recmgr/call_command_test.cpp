// zantrel-db call as a black box: scripts in, one answer line per command out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the zantrel-db program in its call mode and compares what it prints with the expected
// answers. Run writes a script into the test's own folder, starts the tool through the shell with
// its three streams tied to files there, and returns standard output, leaving the exit status and
// the error text in exit_code_ and errors_. The pipe test does without Run: it forks the tool and
// exchanges one line at a time.
std::string tool() { return std::string(ZAN_BINARY_DIR) + "/zantrel-db"; }

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CallCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run in parallel apart; the removal below clears
    // what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() /
           ("zan_call_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the script in the test's folder; answers standard output.
  std::string Run(const std::string& script, const std::string& options = "") {
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the shell reads it.
    std::ofstream(dir_ / "script.txt") << script;
    // The cd makes relative file names inside a script land in the test's folder.
    const std::string command = "cd '" + dir_.string() + "' && '" + tool() + "' call " + options +
                                " < script.txt > out.txt 2> err.txt";
    exit_code_ = std::system(command.c_str());
    errors_ = read_all(dir_ / "err.txt");
    return read_all(dir_ / "out.txt");
  }

  fs::path dir_;
  // Holds the raw result of std::system, not the plain exit code: on Linux an exit code of 3
  // arrives as 768. Comparing with 0 works either way.
  int exit_code_ = 0;
  std::string errors_;
};

// Pads with zero bytes to the record length, or cuts at it, then writes lower-case hex: "A" with
// length 2 gives 4100.
std::string hex_of(const std::string& text, size_t length) {
  std::string padded = text;
  padded.resize(length, '\0');
  std::string s;
  static const char* digits = "0123456789abcdef";
  for (unsigned char c : padded) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

TEST_F(CallCommand, AnswersEveryLineWithItsStatusAndTheRecordRead) {
  const std::string out = Run(
      "# a chart of accounts\n"
      "create c CHART.DAT reclen=40 var=0 keys=1:11:z,12:20:z:dup:mod\n"
      "open c CHART.DAT normal          # alias, path, mode\n"
      "\n"
      "call c 2 0 text:1000 text@11:Cash\n"
      "call c 2 0 text:2000 text@11:\"Accounts payable\"\n"
      "call c 2 0 text:1000 text@11:Again\n"
      "call c 5 0 text:1000\n"
      "call c 6 0\n"
      "call c 6 0\n"
      "call c 255 1 text@11:Accounts\n"
      "call c 36 0\n"
      "stat c\n"
      "close c\n"
      "call c 12 0\n");
  // The explicit length 15 is needed because the literal holds zero bytes: 4 digits, 7 zeros up to
  // offset 11, then 4 letters.
  const std::string cash = hex_of(std::string("1000\0\0\0\0\0\0\0Cash", 15), 40);
  const std::string payable = hex_of(std::string("2000\0\0\0\0\0\0\0Accounts payable", 27), 40);
  // The header is expected with a record count of 2, low byte first, since the third insert was
  // refused with status 5. Comment lines and blank lines in the script get no answer.
  std::string spec = "2800" "0004" "0200" "02000000" "0000" "00000000";
  spec += "0100" "0b00" "0001" "00000000" "0b" "0000000000";
  spec += "0c00" "1400" "0301" "00000000" "0b" "0000000000";
  // Three unused 16-byte segment entries, 32 digits each, bring the specification to 96 bytes.
  spec += std::string(3 * 32, '0');
  EXPECT_EQ(out, "0\n0\n0\n0\n5\n0 " + cash + "\n0 " + payable + "\n9\n4\n1\n0 " + spec +
                     "\n0\n3\n");
  EXPECT_EQ(exit_code_, 0);
}

TEST_F(CallCommand, VariableLengthRecordsAreTheDataGiven) {
  // The farthest field sets the record length. The first record ends at 6 + 5 = 11 bytes, below
  // reclen; the second at 40 + 1 = 41, with zeros in the gap. A close between begin and end
  // answers 41 and leaves the file open, so the last close succeeds.
  const std::string out = Run(
      "create j J.DAT reclen=20 var=1 keys=1:2:u,3:4:u:dup:mod\n"
      "open j J.DAT exclusive\n"
      "call j 2 0 hex:0100 hex@2:05000000 text@6:short\n"
      "call j 2 0 hex:0200 hex@2:05000000 hex@40:ff\n"
      "call j 12 1\n"
      "call j 6 1\n"
      "call j 6 1\n"
      "begin\n"
      "close j\n"
      "end\n"
      "close j\n");
  EXPECT_EQ(out, "0\n0\n0\n0\n0 01000500000073686f7274\n"
                 "0 0200050000" + std::string(70, '0') + "ff\n9\n0\n41\n0\n0\n");
}

TEST_F(CallCommand, StepOpsNeedAReadOnlyOpenAndMessagesGoToStandardError) {
  const std::string out = Run(
      "create f F.DAT reclen=10 keys=1:9:z\n"
      "open f F.DAT normal\n"
      "call f 2 0 text:B\n"
      "call f 2 0 text:A\n"
      "call f 33 0\n"
      "close f\n"
      "open f F.DAT readonly\n"
      "call f 33 0\n"
      "call f 24 0\n"
      "call f 24 0\n"
      "call f 34 0\n");
  // B comes before A because stepping follows the order of insertion here, not the key. The same
  // op 33 answers 19 while the file is open in normal mode.
  EXPECT_EQ(out, "0\n0\n0\n0\n19\n0\n0\n0 42000000000000000000\n0 41000000000000000000\n9\n"
                 "0 41000000000000000000\n");
  EXPECT_NE(errors_.find("File Layer Error:  Cannot Step Direct unless file is open for Read Only"),
            std::string::npos)
      << errors_;
}

TEST_F(CallCommand, LinesItCannotReadAnswer999) {
  const std::string out = Run(
      "frobnicate\n"
      "open x X.DAT sideways\n"
      "create x X.DAT reclen=10 keys=1:9:q\n"
      "create x X.DAT hex:00\n"
      "call x five 0\n"
      "call x 5 0 text@x:1\n"
      "call x 5 0 hex:zz\n"
      "open nothere NOTHERE.DAT normal\n"
      "close never\n");
  std::istringstream lines(out);
  std::vector<std::string> got;
  // Keeps the status in front of the first space, so wording after a 999 is not compared.
  for (std::string line; std::getline(lines, line);) got.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(got, (std::vector<std::string>{"999", "999", "999", "999", "999", "999", "999", "12", "3"}));
}

TEST_F(CallCommand, CreateFromTheHexSpecificationAndHostPaths) {
  fs::create_directories(dir_ / "sub");
  // One 4-byte unsigned key at position 1 of a 10-byte record; the four zero entries fill the
  // specification up to 96 bytes.
  const std::string spec = "0a00" "0004" "0100" "00000000" "0000" "00000000"
                           "0100" "0400" "0400" "00000000" "00" "0000000000" +
                           std::string(4 * 32, '0');
  const std::string out = Run("create a " + (dir_ / "sub" / "A.DAT").string() + " hex:" + spec + "\n" +
                              "open a sub/A.DAT normal\n"
                              "call a 2 0 hex:01020000\n"   // 513
                              "call a 2 0 hex:02010000\n"   // 258: first as a number
                              "call a 12 0\n"
                              "stat a\n");
  // The first 28 digits are spelled out because the record count in them is now 2; the rest must
  // come back as given. The 4 data bytes were padded to the fixed length of 10.
  EXPECT_EQ(out, "0\n0\n0\n0\n0 02010000000000000000\n0 0a00000401000200000000000000" +
                     spec.substr(28) + "\n");
  EXPECT_TRUE(fs::exists(dir_ / "sub" / "A.DAT"));
}

// Another program drives the tool through a pipe: each answer comes before the next
// command is written.
TEST_F(CallCommand, AnswersAtOnceThroughAPipe) {
  int to_tool[2], from_tool[2];
  ASSERT_EQ(pipe(to_tool), 0);
  ASSERT_EQ(pipe(from_tool), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(to_tool[0], 0);
    dup2(from_tool[1], 1);
    // The child must drop its copy of the write end, or the tool would never see the end of its
    // input.
    close(to_tool[1]);
    close(from_tool[0]);
    if (chdir(dir_.c_str()) != 0) _exit(3);
    execl(tool().c_str(), "zantrel-db", "call", static_cast<char*>(nullptr));
    // _exit leaves without running the test program's exit handlers in the forked copy. Codes 3
    // and 4 tell a failed chdir from a failed exec, and both fail the status check at the end.
    _exit(4);
  }
  close(to_tool[0]);
  // With the parent's copy closed, fgets reports end of file if the tool dies, instead of waiting
  // forever.
  close(from_tool[1]);
  FILE* answers = fdopen(from_tool[0], "r");
  auto ask = [&](const std::string& line) {
    const std::string with_newline = line + "\n";
    // A bare write sends the command at once, with no stdio buffer in between; fgets then waits
    // for the answer before the next command goes out.
    EXPECT_EQ(write(to_tool[1], with_newline.data(), with_newline.size()),
              static_cast<ssize_t>(with_newline.size()));
    char buffer[512] = {};
    if (!fgets(buffer, sizeof buffer, answers)) return std::string("(no answer)");
    std::string answer(buffer);
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  };
  EXPECT_EQ(ask("create p P.DAT reclen=4 keys=1:4:u"), "0");
  EXPECT_EQ(ask("open p P.DAT exclusive"), "0");
  EXPECT_EQ(ask("call p 2 0 hex:07000000"), "0");
  EXPECT_EQ(ask("call p 13 0"), "0 07000000");
  EXPECT_EQ(ask("close p"), "0");
  // Closing the write end is the tool's signal to finish, so it has to come before waitpid.
  close(to_tool[1]);
  fclose(answers);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
