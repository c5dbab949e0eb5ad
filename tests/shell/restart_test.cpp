// What a user stores is there after a restart: the options of File/Options..., and the
// data path corrected in the data path dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/robot/robot_process.h"

namespace {

using zan::robot::ProgramProcess;

int run(const zan::robot::ProgramFolders& folders, const std::vector<std::string>& script, std::string* output) {
  ProgramProcess program;
  if (!program.Start(zan::robot::ProgramPath(), folders, script)) return -1;
  int code = program.Wait();
  *output = program.output();
  return code;
}

TEST(Restart, StoredOptionsShowAfterARestart) {
  auto folders = zan::robot::MakeFolders("restart");
  std::string output;
  ASSERT_EQ(run(folders,
                {"menu File/Options...", "expect checked 107", "click 106", "click 109", "key ENTER", "menu File/Exit",
                 "expect exit 0"},
                &output),
            0)
      << output;
  EXPECT_EQ(run(folders,
                {"menu File/Options...", "expect checked 106", "expect checked 109", "key ESCAPE", "menu File/Exit",
                 "expect exit 0"},
                &output),
            0)
      << output;
  zan::robot::RemoveFolders(folders);
}

TEST(Restart, WithoutHelpFileTheNextStartAsksAndCancelEndsIt) {
  auto folders = zan::robot::MakeFolders("datapath");
  std::string output;
  ASSERT_EQ(run(folders, {"menu File/Exit", "expect exit 0"}, &output), 0) << output;
  std::filesystem::remove(std::filesystem::path(folders.root) / "ZAN" / "HELP.DAT");
  EXPECT_EQ(run(folders,
                {"expect box \"Could not find HELP.DAT in the default data path.\"", "answer OK",
                 "expect caption \"System wide options\"", "key ESCAPE", "expect exit 0"},
                &output),
            0)
      << output;
  zan::robot::RemoveFolders(folders);
}

}  // namespace
