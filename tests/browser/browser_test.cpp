// Runs the browser test script (through_the_page.mjs) against the built program. Skipped when
// node, Chromium or playwright-core is missing (the scripts install them: ./test.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Browser, TheProgramWorkedThroughThePage) {
  const std::string binary = ZAN_BINARY_DIR;
  // playwright-core is installed into the normal build's folder; other builds (the
  // sanitizer build) borrow it from there.
  std::string modules = binary + "/node_modules";
  if (access((modules + "/playwright-core").c_str(), F_OK) != 0) modules = std::string(ZAN_SOURCE_DIR) + "/build/node_modules";
  const std::string command = "NODE_PATH='" + modules + "' node '" + ZAN_SOURCE_DIR +
                              "/tests/browser/through_the_page.mjs' '" + binary + "/zantrel' '" + binary + "/browser'";
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "chromium, playwright-core or the web display is missing";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
