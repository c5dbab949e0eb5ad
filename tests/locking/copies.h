// Helpers for tests with several program copies: each copy is a child process made by
// fork, driving the record manager on the test's drive C:, answering its exit code.
// Pipes carry "go on" signals between the parent and a copy.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zan::testing {

// A one-way signal between two processes.
class Signal {
 public:
  Signal() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Signal() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void Give() const {
    char c = 1;
    (void)!::write(fds_[1], &c, 1);
  }
  // False when the other end closed without giving it.
  bool Wait() const {
    char c = 0;
    return ::read(fds_[0], &c, 1) == 1;
  }

 private:
  int fds_[2];
};

// A program copy running `body` in a child process; Join answers its exit code.
// A copy ends with _exit, or on the program's fatal path with exit(1) in the middle of
// an operation; what it held then is abandoned with the process, not leaked, so its
// allocations are kept out of the leak check of a sanitizer build.
class Copy {
 public:
  explicit Copy(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
#if defined(__SANITIZE_ADDRESS__)
      __lsan_disable();
#endif
      ::_exit(body());
    }
  }
  ~Copy() {
    if (pid_ > 0 && !joined_) (void)Join();
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;
  int Join() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    joined_ = true;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool joined_ = false;
};

struct ToolRun {
  int code = -1;
  std::string out;
};

// Runs the data tool with `arguments` and its standard input from `input`, in the host
// folder `directory` when one is given (the tool's drive C: is its working folder).
ToolRun RunTool(const std::string& arguments, const std::string& input = "",
                const std::string& directory = "");

// The data tool's `call` running in `directory`, fed one line at a time, killed with
// SIGKILL (while it waits for its next line) as a crashed program copy is.
class LiveTool {
 public:
  explicit LiveTool(const std::string& directory);
  ~LiveTool();
  LiveTool(const LiveTool&) = delete;
  LiveTool& operator=(const LiveTool&) = delete;
  // Sends one command line; answers the tool's answer line (empty when it died).
  std::string Ask(const std::string& line);
  // Its exit as Copy::Join answers it.
  int Kill();

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  FILE* from_ = nullptr;
};

}  // namespace zan::testing
