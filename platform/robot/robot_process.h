// The robot's C++ interface for tests: runs the program as its own process with a script
// of user steps (the same steps as --script files), on a data root and configuration
// folder of its own, and gives back the exit code and everything the run printed.
// Several copies can run side by side on one data root; `touch` and `waitfor` in their
// scripts let them meet.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace zan::robot {

struct ProgramFolders {
  std::string root;    // host folder of drive C:
  std::string config;  // folder of WIN.INI
  std::string work;    // working directory: relative snapshot and touch paths land here
};

// Fresh folders under the system's temporary folder; removed by RemoveFolders.
ProgramFolders MakeFolders(const std::string& tag);
void RemoveFolders(const ProgramFolders& folders);

class ProgramProcess {
 public:
  ProgramProcess() = default;
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  ~ProgramProcess();

  // Starts `program` (the zantrel executable) with the script; false when it cannot start.
  [[nodiscard]] bool Start(const std::string& program, const ProgramFolders& folders,
                           const std::vector<std::string>& script_lines);
  // Starts `program` without a script, on the display its `arguments` choose (none: the
  // browser display on the default address), on the folders' data root and configuration.
  [[nodiscard]] bool StartWithArguments(const std::string& program, const ProgramFolders& folders,
                                        const std::vector<std::string>& arguments);
  // Waits for the end; the exit code (128 + signal when killed).
  int Wait();
  pid_t pid() const { return pid_; }
  // What the run printed on standard output and standard error, once it has ended.
  const std::string& output() const { return output_; }
  // What it has printed so far, while it runs.
  std::string OutputSoFar() const;

 private:
  bool Spawn(const std::string& program, const ProgramFolders& folders, const std::vector<std::string>& arguments);

  pid_t pid_ = -1;
  std::string output_path_;
  std::string output_;
};

// The zantrel executable of this build (from ZAN_BINARY_DIR).
std::string ProgramPath();

}  // namespace zan::robot
