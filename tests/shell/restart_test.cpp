// What a user stores is there after a restart: the options of File/Options..., and the
// data path corrected in the data path dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/robot/robot_process.h"

namespace {

using zan::robot::ProgramProcess;

// Runs the program once, from start to exit, on the given folders and returns its exit code, or -1
// if it could not be started, in which case output is left as it was. Tests call it repeatedly
// with the same folders, so only what was stored there can pass from one run to the next.
int run(const zan::robot::ProgramFolders& folders, const std::vector<std::string>& script, std::string* output) {
  ProgramProcess program;
  if (!program.Start(zan::robot::ProgramPath(), folders, script)) return -1;
  // The output is taken after the wait, when the program has ended and has no more to write.
  int code = program.Wait();
  *output = program.output();
  return code;
}

TEST(Restart, StoredOptionsShowAfterARestart) {
  auto folders = zan::robot::MakeFolders("restart");
  std::string output;
  // In new folders 107 is the checked option. The script picks 106 and 109 instead and ENTER
  // accepts them.
  ASSERT_EQ(run(folders,
                {"menu File/Options...", "expect checked 107", "click 106", "click 109", "key ENTER", "menu File/Exit",
                 "expect exit 0"},
                &output),
            0)
      << output;
  // A second process on the same folders must show both choices; ESCAPE then closes the dialog.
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
  // A first run with the help file in place must exit normally, so the question in the next run
  // comes from the removal alone.
  ASSERT_EQ(run(folders, {"menu File/Exit", "expect exit 0"}, &output), 0) << output;
  std::filesystem::remove(std::filesystem::path(folders.root) / "ZAN" / "HELP.DAT");
  // Answering the box leads to the options dialog, and ESCAPE there ends the program with code 0,
  // without File/Exit.
  EXPECT_EQ(run(folders,
                {"expect box \"Could not find HELP.DAT in the default data path.\"", "answer OK",
                 "expect caption \"System wide options\"", "key ESCAPE", "expect exit 0"},
                &output),
            0)
      << output;
  zan::robot::RemoveFolders(folders);
}

TEST(Restart, AValidDataPathGivenInTheQuestionIsKept) {
  namespace fs = std::filesystem;
  auto folders = zan::robot::MakeFolders("newpath");
  std::string output;
  ASSERT_EQ(run(folders, {"menu File/Exit", "expect exit 0"}, &output), 0) << output;
  fs::create_directories(fs::path(folders.root) / "BOOKS");
  // The file is moved, not copied: the old path no longer holds it, so only a start that uses
  // BOOKS can find it. The folder must exist before the rename.
  fs::rename(fs::path(folders.root) / "ZAN" / "HELP.DAT", fs::path(folders.root) / "BOOKS" / "HELP.DAT");
  // The same question as after a removal, but 101 is given the new path and ENTER leads on to the
  // main window.
  EXPECT_EQ(run(folders,
                {"answer OK", "expect caption \"System wide options\"", "set 101 \"C:\\BOOKS\"", "key ENTER",
                 "expect caption Zantrel", "menu File/Exit", "expect exit 0"},
                &output),
            0)
      << output;
  // The next start finds the help file at once and asks nothing.
  EXPECT_EQ(run(folders, {"expect caption Zantrel", "menu File/Exit", "expect exit 0"}, &output), 0) << output;
  zan::robot::RemoveFolders(folders);
}

}  // namespace
