// The platform layer sits under every module: no file of platform/ includes a header of a
// folder above it (only platform/ itself, the standard library and the system's libraries).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Layering, PlatformIncludesNothingAboveIt) {
  const fs::path root(ZAN_SOURCE_DIR);
  std::vector<std::string> upward;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "platform")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      const std::string kInclude = "#include \"";
      if (line.rfind(kInclude, 0) != 0) continue;
      const std::string target = line.substr(kInclude.size());
      if (target.rfind("platform/", 0) == 0 || target.find('/') == std::string::npos) continue;
      upward.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + " " + line);
    }
  }
  EXPECT_GT(files, 50u);  // the tree was found
  EXPECT_EQ(upward, std::vector<std::string>{});
}

}  // namespace
