/*
 * Runs the data tool for tests in two ways. RunTool makes one shell run to completion, with input
 * from a temporary file and output collected until end of file. LiveTool keeps a child open across
 * calls: its constructor joins two pipes to the child's stdin and stdout, Ask trades one line for
 * one answer, and Kill ends and reaps it.
 */
#include "tests/locking/copies.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zan::testing {

ToolRun RunTool(const std::string& arguments, const std::string& input,
                const std::string& directory) {
  // The process id separates test processes running side by side; the counter separates calls
  // within one process.
  static int counter = 0;
  const std::filesystem::path in = std::filesystem::temp_directory_path() /
                                   ("zan_tool_in_" + std::to_string(::getpid()) + "_" +
                                    std::to_string(++counter));
  {
    std::ofstream(in) << input;
  }
  // With `&&`, a failed cd means the tool never starts and the shell's nonzero code comes back.
  std::string command = (directory.empty() ? "" : "cd '" + directory + "' && ") +
                        std::string(ZAN_BINARY_DIR) + "/zantrel-db " + arguments + " < " +
                        in.string() + " 2>&1";
  ToolRun r;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove(in);
  return r;
}

LiveTool::LiveTool(const std::string& directory) {
  int in[2], out[2];
  if (::pipe(in) != 0) return;
  if (::pipe(out) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    // If the child has already exited here, Kill reports 126 for a failed chdir or 127 for a
    // failed exec.
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    const std::string tool = std::string(ZAN_BINARY_DIR) + "/zantrel-db";
    ::execl(tool.c_str(), tool.c_str(), "call", "--answer", "OK", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  to_ = in[1];
  from_ = ::fdopen(out[0], "r");
}

LiveTool::~LiveTool() {
  if (pid_ > 0) (void)Kill();
  if (from_) std::fclose(from_);
  if (to_ >= 0) ::close(to_);
}

std::string LiveTool::Ask(const std::string& line) {
  if (to_ < 0 || from_ == nullptr) return "";
  const std::string sent = line + "\n";
  if (::write(to_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return "";
  char buffer[16384];
  // Blocks until the tool ends its line or closes its output, so each command needs a flushed
  // answer.
  if (std::fgets(buffer, sizeof buffer, from_) == nullptr) return "";
  std::string answer = buffer;
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

int LiveTool::Kill() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGKILL);
  int status = 0;
  const pid_t pid = pid_;
  // Cleared before the wait, so a second Kill or the destructor can't signal a process id that has
  // been reused.
  pid_ = -1;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A tool still running when SIGKILL (9) arrives gives 128 + 9 = 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zan::testing
