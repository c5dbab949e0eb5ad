// Reading HELP.DAT: index lines found by the padded context, long lines in pieces of
// 60, and the line ends and Ctrl-Z of the file format.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "shell/help_file.h"

namespace {

// Gives each test a folder of its own process as drive C:, so that the DOS paths in the tests
// reach the HELP.DAT that write() puts there.
class HelpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zan-help-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    zan::dos::ResetDrives();
    ASSERT_FALSE(zan::dos::Failed(zan::dos::MapDrive('C', folder_.string())));
  }
  void TearDown() override {
    zan::dos::ResetDrives();
    std::filesystem::remove_all(folder_);
  }
  // Binary mode keeps the line ends and Ctrl-Z byte for byte. The temporary stream is closed at
  // the end of the statement, so the file is complete before a test reads it.
  void write(const std::string& bytes) { std::ofstream(folder_ / "HELP.DAT", std::ios::binary) << bytes; }

  std::filesystem::path folder_;
};

TEST_F(HelpFileTest, ContextIsFoundByItsPaddedIndexLineOnly) {
  // "7 99" begins with a 7 but is not the index line of context 7.
  std::string body = "Topic seven\r\n\r\n";
  // A context is right-aligned in six columns: five spaces and 7, four spaces and 17. The second
  // number is returned as it stands; 23 is not where the body begins, which is byte 27.
  write("7 99\r\n     7 23\r\n    17 0\r\n" + body);
  uint16_t offset = 0;
  ASSERT_TRUE(zan::FindHelpTopic("C:\\HELP.DAT", 7, &offset));
  EXPECT_EQ(offset, 23);
  EXPECT_TRUE(zan::FindHelpTopic("C:\\HELP.DAT", 17, &offset));
  EXPECT_EQ(offset, 0);
  EXPECT_FALSE(zan::FindHelpTopic("C:\\HELP.DAT", 70, &offset));
  EXPECT_FALSE(zan::FindHelpTopic("C:\\MISSING.DAT", 7, &offset));
}

TEST_F(HelpFileTest, LongLinesComeInPiecesAndLineEndsOfEveryKindEndThem) {
  std::string seventy_five(75, 'x');
  std::string sixty(60, 'y');
  // The literal is split after \x1A because a hex escape would also take in the "a" and "f" of
  // "after".
  write(seventy_five + "\r\n" + sixty + "\r\nlone lf\nlone cr\rlast\x1A" "after the end\r\n");
  zan::HelpFileReader reader;
  ASSERT_TRUE(reader.Open("C:\\HELP.DAT"));
  std::string line;
  // The first three pieces are compared with built strings, so their places stay null and the loop
  // starts at 3.
  const char* expected[] = {nullptr, nullptr, nullptr, "lone lf", "lone cr", "last"};
  ASSERT_TRUE(reader.ReadLine(60, &line));
  EXPECT_EQ(line, std::string(60, 'x'));
  ASSERT_TRUE(reader.ReadLine(60, &line));
  // 75 characters come as 60 and then the remaining 15.
  EXPECT_EQ(line, std::string(15, 'x'));
  ASSERT_TRUE(reader.ReadLine(60, &line));
  EXPECT_EQ(line, sixty) << "a line of exactly 60 is one piece, with no empty piece after it";
  // A lone LF and a lone CR each end a line, and "last" is still returned although only Ctrl-Z
  // follows it.
  for (int i = 3; i < 6; ++i) {
    ASSERT_TRUE(reader.ReadLine(60, &line));
    EXPECT_EQ(line, expected[i]);
  }
  EXPECT_FALSE(reader.ReadLine(60, &line)) << "Ctrl-Z ends the file";
}

}  // namespace
