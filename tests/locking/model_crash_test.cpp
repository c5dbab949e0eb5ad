// The model-based crash trials in the suite: transactions killed at random moments and
// stopped at every call, each recovered by a new process. ZAN_MODEL_TRIALS raises the
// number of kill trials (tests/crash_trials_main.cpp runs thousands outside the suite).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/locking/model_crash.h"

namespace zan::testing {
namespace {

TEST(ModelCrash, KilledTransactionsAreRestoredToTheModelAndReportedTruly) {
  crash_model::Options o;
  o.folder = std::filesystem::temp_directory_path() / ("zan_model_crash_" + std::to_string(::getpid()));
  o.tool = std::string(ZAN_BINARY_DIR) + "/zantrel-db";
  o.seed = 20270102;
  o.kill_trials = 120;
  if (const char* env = std::getenv("ZAN_MODEL_TRIALS")) o.kill_trials = std::atoi(env);
  o.ops_per_transaction = 300;
  o.stop_transactions = 1;
  o.stop_ops = 16;
  const crash_model::Tally t = crash_model::RunTrials(o);
  std::filesystem::remove_all(o.folder);
  std::printf("[ model    ] %s\n", crash_model::Describe(t).c_str());
  for (const std::string& f : t.faults) ADD_FAILURE() << f;
  EXPECT_GE(t.trials, o.kill_trials + 50);
  EXPECT_EQ(t.restored, t.trials);
  EXPECT_EQ(t.damaged, 0);
  EXPECT_EQ(t.reported_wrongly, 0);
  EXPECT_GT(t.killed_working, 0);
  EXPECT_GT(t.killed_idle, 0);
  EXPECT_GT(t.recovery_stops, 0);
  EXPECT_GT(t.failed_ops, 0);
}

}  // namespace
}  // namespace zan::testing
