// SIGTERM ends the session as the windowing system's shut-down would: the quit question
// (message 200 with the title), Cancel refuses and the program goes on, OK ends it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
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

// The script tells the test when the program is up, then awaits the quit question the
// signal brings: the signal reaches the message loop through its own thread whenever that
// thread runs, so the script presses nothing and waits for the box itself.
int run_with_sigterm(const std::string& answer, std::vector<std::string> after, std::string* output) {
  auto folders = zan::robot::MakeFolders("session");
  std::vector<std::string> script = {"expect caption Zantrel", "touch ready",
                                     "await box \"Do you really want to QUIT Zantrel?\" 60", "answer " + answer};
  script.insert(script.end(), after.begin(), after.end());
  ProgramProcess program;
  EXPECT_TRUE(program.Start(zan::robot::ProgramPath(), folders, script));
  std::filesystem::path work = folders.work;
  EXPECT_TRUE(wait_for_file(work / "ready"));
  kill(program.pid(), SIGTERM);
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

namespace {

TEST(SessionEnd, WithoutTheSignalTheAwaitedQuestionFailsTheScriptInTime) {
  auto folders = zan::robot::MakeFolders("session");
  ProgramProcess program;
  ASSERT_TRUE(program.Start(zan::robot::ProgramPath(), folders,
                            {"expect caption Zantrel", "await box \"Do you really want to QUIT Zantrel?\" 0.2"}));
  EXPECT_NE(program.Wait(), 0);
  EXPECT_NE(program.output().find("no message box after waiting"), std::string::npos) << program.output();
  zan::robot::RemoveFolders(folders);
}

}  // namespace
