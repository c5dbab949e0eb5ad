// Runs a fuzz target's entry point over the inputs kept under
// fuzz/regressions/<target>/ (what fuzzing found once, and the cases it was asked to
// hold): each must run through without the target aborting. A target is compiled into
// this test with its entry point renamed, so that several fit in one program.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zan::testing {

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

inline void RunRegressionInputs(const std::string& target, FuzzEntry entry) {
  const std::filesystem::path folder =
      std::filesystem::path(ZAN_SOURCE_DIR) / "fuzz" / "regressions" / target;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int inputs = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(item.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(item.path().filename().string());
    EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace zan::testing
