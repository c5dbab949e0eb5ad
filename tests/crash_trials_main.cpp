// crash_trials: the model-based crash trials of tests/locking/model_crash.h as a program
// of their own, for long runs outside the suite.
//
//   crash_trials [--trials N] [--seed S] [--ops N] [--stops N] [--folder DIR] [--tool PATH]
//
// Prints the counts; exit 0 when every trial was restored and none was reported wrongly.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/locking/model_crash.h"

int main(int argc, char** argv) {
  zan::crash_model::Options o;
  o.folder = std::filesystem::temp_directory_path() / ("zan_crash_trials_" + std::to_string(::getpid()));
  o.tool = std::string(ZAN_BINARY_DIR) + "/zantrel-db";
  o.kill_trials = 2000;
  o.stop_transactions = 10;
  o.verbose = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--trials") o.kill_trials = std::atoi(value);
    else if (name == "--seed") o.seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    else if (name == "--ops") o.ops_per_transaction = std::atoi(value);
    else if (name == "--stops") o.stop_transactions = std::atoi(value);
    else if (name == "--folder") o.folder = value;
    else if (name == "--tool") o.tool = value;
    else {
      std::fprintf(stderr, "crash_trials: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  const zan::crash_model::Tally t = zan::crash_model::RunTrials(o);
  std::filesystem::remove_all(o.folder);
  std::printf("%s\n", zan::crash_model::Describe(t).c_str());
  for (const std::string& f : t.faults) std::printf("fault: %s\n", f.c_str());
  return t.restored == t.trials && t.reported_wrongly == 0 && t.faults.empty() ? 0 : 1;
}
