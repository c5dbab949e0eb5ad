/*
 * Runs a program as a child process and collects its exit code and output. Both start calls choose
 * an output file and go through Spawn, which forks and sends the child's standard output and error
 * there. Wait reaps the child and then loads that file. An object tracks one child, so Wait comes
 * before another start.
 */
#include "platform/robot/robot_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zan::robot {

namespace fs = std::filesystem;

ProgramFolders MakeFolders(const std::string& tag) {
  // The process id separates concurrent processes and the counter separates calls within one: tag
  // "a" in process 70 gives zan-a-70-0, then zan-a-70-1.
  static std::atomic<int> counter{0};
  fs::path base = fs::temp_directory_path() /
                  ("zan-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(base);
  fs::create_directories(base / "work");
  return ProgramFolders{(base / "root").string(), (base / "config").string(), (base / "work").string()};
}

void RemoveFolders(const ProgramFolders& folders) {
  std::error_code ec;
  fs::remove_all(fs::path(folders.work).parent_path(), ec);
}

std::string ProgramPath() {
  const char* dir = std::getenv("ZAN_BINARY_DIR");
  return std::string(dir ? dir : ".") + "/zantrel";
}

ProgramProcess::~ProgramProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

bool ProgramProcess::Start(const std::string& program, const ProgramFolders& folders,
                           const std::vector<std::string>& script_lines) {
  // The object's address keeps apart the scripts of live objects sharing one work folder.
  std::string script = (fs::path(folders.work) / ("script-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".zan")).string();
  {
    std::ofstream out(script);
    for (const auto& line : script_lines) out << line << "\n";
    if (!out) return false;
  }
  output_path_ = script + ".out";
  return Spawn(program, folders, {"--headless", "--script", script});
}

bool ProgramProcess::StartWithArguments(const std::string& program, const ProgramFolders& folders,
                                        const std::vector<std::string>& arguments) {
  output_path_ = (fs::path(folders.work) / ("run-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".out")).string();
  return Spawn(program, folders, arguments);
}

bool ProgramProcess::Spawn(const std::string& program, const ProgramFolders& folders,
                           const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {program, "--root", folders.root, "--config", folders.config};
  args.insert(args.end(), arguments.begin(), arguments.end());
  // These pointers reach into the strings of args, which must stay unchanged until execv.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    int fd = ::open(output_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The output is opened before chdir, so a relative path still resolves against the parent's
    // directory.
    if (fd < 0 || chdir(folders.work.c_str()) != 0) _exit(126);
    dup2(fd, 1);
    dup2(fd, 2);
    execv(program.c_str(), argv.data());
    // A failed execv shows up only as exit code 127 from Wait, since Spawn has already returned
    // true.
    _exit(127);
  }
  return true;
}

std::string ProgramProcess::OutputSoFar() const {
  std::ifstream in(output_path_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int ProgramProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Clearing the id makes a second Wait return -1 and keeps the destructor from killing an
  // unrelated process that reuses it.
  pid_ = -1;
  output_ = OutputSoFar();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // For example, SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace zan::robot
