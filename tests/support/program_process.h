// Programs of the build run as separate processes by a test: the program itself (on the
// headless display) and the command-line tools, each bounded in time so that a test
// never hangs on one.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace zan::testing {

// The path of a program of the build ("zantrel", "zantrel-dde").
[[nodiscard]] std::string BuiltProgram(const std::string& name);

struct ProcessResult {
  int code = -1;  // exit code; 128 + signal when killed; -1 when it did not end in time
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] a path) to its end, at most `timeout_ms` (then it is killed).
// `environment` entries "NAME=VALUE" are added to this process's environment.
[[nodiscard]] ProcessResult RunProgram(const std::vector<std::string>& argv, int timeout_ms = 30000,
                                       const std::vector<std::string>& environment = {});

// A program left running while the test works; ended (SIGTERM, then SIGKILL after a
// while) when the object goes.
class RunningProgram {
 public:
  RunningProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  [[nodiscard]] pid_t pid() const { return pid_; }
  // Sends `signal` and waits for the end (at most timeout_ms, then SIGKILL).
  ProcessResult Stop(int signal, int timeout_ms = 20000);
  // What it wrote so far.
  [[nodiscard]] std::string Output() const;
  [[nodiscard]] std::string Errors() const;

 private:
  pid_t pid_ = -1;
  std::string out_path_;
  std::string err_path_;
  bool ended_ = false;
  ProcessResult result_;
};

// Waits until `path` exists (at most timeout_ms); false when it did not come.
[[nodiscard]] bool WaitForPath(const std::string& path, int timeout_ms = 20000);

}  // namespace zan::testing
