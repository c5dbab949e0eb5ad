/*
 * Starts child processes with their output sent to temporary files, polls for their end up to a
 * deadline and kills those that overrun. Files rather than pipes mean that a child never blocks on
 * output nobody is reading, and that the text can be read while it still runs. RunProgram goes
 * through start, wait, read and clean-up in one call, while RunningProgram spreads the same steps
 * over its lifetime.
 */
#include "tests/support/program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace zan::testing {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id keeps test processes running side by side apart, and the counter separates the
// names within one.
std::string temp_name(const char* what) {
  static int counter = 0;
  return (std::filesystem::temp_directory_path() /
          ("zan-proc-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "." + what))
      .string();
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& out_path, const std::string& err_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& extra : environment) {
    // The name keeps its '=', so PATH=x replaces PATH but not PATHEXT. Every entry needs an '=',
    // as an empty prefix would match the whole environment.
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(extra);
  }
  // These arrays point into the strings of argv and env, which must not change until the spawn is
  // done.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the child at most timeout_ms; the exit code, 128 + signal, or -1.
int wait_for(pid_t pid, int timeout_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t got = waitpid(pid, &status, WNOHANG);
    // A child ended by SIGKILL (9) gives 137.
    if (got == pid) return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    if (got < 0) return -1;
    // -2 means the child is still running and not yet reaped, so the caller has to kill it and
    // wait again; -1 above means that waitpid itself failed. The deadline is tested after the
    // poll, so a child that has already ended is reported even with a timeout of 0.
    if (std::chrono::steady_clock::now() >= until) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::string BuiltProgram(const std::string& name) {
  const char* dir = std::getenv("ZAN_BINARY_DIR");
  return std::string(dir != nullptr ? dir : ZAN_BINARY_DIR) + "/" + name;
}

ProcessResult RunProgram(const std::vector<std::string>& argv, int timeout_ms,
                         const std::vector<std::string>& environment) {
  const std::string out = temp_name("out"), err = temp_name("err");
  ProcessResult result;
  const pid_t pid = spawn(argv, environment, out, err);
  if (pid > 0) {
    result.code = wait_for(pid, timeout_ms);
    if (result.code == -2) {
      // The second wait reaps the killed child; its 137 is dropped in favour of -1, and what the
      // child wrote is still read below.
      kill(pid, SIGKILL);
      (void)wait_for(pid, 5000);
      result.code = -1;
    }
  }
  result.out = read_file(out);
  result.err = read_file(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

// A failed start is not reported here: pid() is then -1 and Stop returns the default result.
RunningProgram::RunningProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
    : out_path_(temp_name("out")), err_path_(temp_name("err")) {
  pid_ = spawn(argv, environment, out_path_, err_path_);
}

RunningProgram::~RunningProgram() {
  if (!ended_) (void)Stop(SIGTERM);
  std::filesystem::remove(out_path_);
  std::filesystem::remove(err_path_);
}

ProcessResult RunningProgram::Stop(int signal, int timeout_ms) {
  // Once the child is reaped its pid may belong to another process, and kill with -1 would signal
  // every process it may reach, so neither case gets as far as the kill.
  if (ended_ || pid_ <= 0) return result_;
  kill(pid_, signal);
  int code = wait_for(pid_, timeout_ms);
  if (code == -2) {
    kill(pid_, SIGKILL);
    (void)wait_for(pid_, 5000);
    code = -1;
  }
  ended_ = true;
  result_ = ProcessResult{code, Output(), Errors()};
  return result_;
}

std::string RunningProgram::Output() const { return read_file(out_path_); }
std::string RunningProgram::Errors() const { return read_file(err_path_); }

// Tells only that the path exists, not that its writer has finished with it.
bool WaitForPath(const std::string& path, int timeout_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace zan::testing
