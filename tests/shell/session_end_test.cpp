// SIGTERM ends the session as the windowing system's shut-down would: the quit question
// (message 200 with the title), Cancel refuses and the program goes on, OK ends it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/robot/robot_process.h"

namespace {

using zan::robot::ProgramProcess;

bool wait_for_file(const std::filesystem::path& path) {
  for (int i = 0; i < 1000; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The script waits at "go" until the test has sent the signal; the harmless Shift press
// then lets the loop handle the queued session end before the robot looks.
int run_with_sigterm(const std::string& answer, std::vector<std::string> after, std::string* output) {
  auto folders = zan::robot::MakeFolders("session");
  std::vector<std::string> script = {"expect caption Zantrel", "touch ready", "waitfor go 20", "key SHIFT",
                                     "expect box \"Do you really want to QUIT Zantrel?\"", "answer " + answer};
  script.insert(script.end(), after.begin(), after.end());
  ProgramProcess program;
  EXPECT_TRUE(program.Start(zan::robot::ProgramPath(), folders, script));
  std::filesystem::path work = folders.work;
  EXPECT_TRUE(wait_for_file(work / "ready"));
  kill(program.pid(), SIGTERM);
  std::ofstream(work / "go").flush();
  int code = program.Wait();
  *output = program.output();
  zan::robot::RemoveFolders(folders);
  return code;
}

TEST(SessionEnd, CancelRefusesAndTheProgramGoesOn) {
  std::string output;
  int code = run_with_sigterm("Cancel", {"expect caption Zantrel", "menu File/Exit", "expect exit 0"}, &output);
  EXPECT_EQ(code, 0) << output;
}

TEST(SessionEnd, OkEndsTheProgram) {
  std::string output;
  int code = run_with_sigterm("OK", {"expect exit 0"}, &output);
  EXPECT_EQ(code, 0) << output;
}

}  // namespace
