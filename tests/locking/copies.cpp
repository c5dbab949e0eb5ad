/*
 * Runs the data tool through a shell: the input goes to a temporary file redirected to standard
 * input, and output and errors come back in one string beside the exit code.
 */
#include "tests/locking/copies.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zan::testing {

ToolRun RunTool(const std::string& arguments, const std::string& input,
                const std::string& directory) {
  static int counter = 0;
  // The process id separates forked copies, the counter the calls within one process.
  const std::filesystem::path in = std::filesystem::temp_directory_path() /
                                   ("zan_tool_in_" + std::to_string(::getpid()) + "_" +
                                    std::to_string(++counter));
  {
    // The unnamed stream closes with this statement, so the input is complete before the shell
    // opens it.
    std::ofstream(in) << input;
  }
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

}  // namespace zan::testing
