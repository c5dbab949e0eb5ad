// The program's command line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/program_options.h"

namespace {

using zan::DisplayKind;
using zan::ParseProgramOptions;

// Feeds argument lists to ParseProgramOptions and reads the outcome from p.ok(), p.error and the
// fields of p.options. The cases cover values given as a separate word or after an equals sign,
// refused input, folders taken from the environment when no argument names them, and the usage and
// version texts. One test changes process-wide environment variables and must put them back at its
// end, since later tests run in the same process.
TEST(KernelOptions, ValuesInBothFormsAndAbsoluteFolders) {
  auto p = ParseProgramOptions({"--root", "/data/c", "--config=/etc/zan", "--headless", "--script", "rel/run.zan",
                                "--listen", "127.0.0.1:8080"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.root, "/data/c");
  EXPECT_EQ(p.options.config, "/etc/zan");
  EXPECT_EQ(p.options.display, DisplayKind::kHeadless);
  // A relative script path is resolved against the current folder and normalized, so the expected
  // text has to be built at run time.
  EXPECT_EQ(p.options.script, (std::filesystem::current_path() / "rel/run.zan").lexically_normal().string());
  EXPECT_EQ(p.options.listen, "127.0.0.1:8080");
  EXPECT_FALSE(p.options.show_help);
  EXPECT_FALSE(p.options.show_version);
}

TEST(KernelOptions, Errors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"file.txt"}, "unexpected argument file.txt"},
      {{"--root"}, "--root needs a value"},
      {{"--root", "--headless"}, "--root needs a value"},
      {{"--config="}, "--config needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--listen", "8080"}, "--listen needs ADDR:PORT"},
      {{"--listen", "localhost:0"}, "--listen needs ADDR:PORT"},
      {{"--listen", "localhost:70000"}, "--listen needs ADDR:PORT"},
      {{"--listen", "::1:80"}, "--listen needs ADDR:PORT"},
  };
  for (const auto& c : cases) {
    auto p = ParseProgramOptions(c.args);
    EXPECT_FALSE(p.ok()) << c.args[0];
    // rfind with position 0 can match only at the very start, so this is a prefix test and the
    // message may go on after the listed text.
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
  }
  std::string host;
  int port = 0;
  // The brackets tell the colons of an IPv6 host from the one before the port, and they are not
  // part of the returned host. Without them, "::1:80" is refused above.
  EXPECT_TRUE(zan::SplitListenAddress("[::1]:8443", &host, &port));
  EXPECT_EQ(host, "::1");
  EXPECT_EQ(port, 8443);
}

TEST(KernelOptions, DefaultsFollowTheUsersFolders) {
  // The values are copied into strings before the first setenv, because changing the environment
  // may invalidate the pointers getenv returned.
  std::string old_data = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string old_config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/home/kim", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  // A relative XDG folder is not used, so the config folder falls back to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  auto p = ParseProgramOptions(std::vector<std::string>{});
  EXPECT_EQ(p.options.root, "/xdg/data/zantrel/root");
  EXPECT_EQ(p.options.config, "/home/kim/.config/zantrel");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(zan::DefaultRootFolder(), "/home/kim/.local/share/zantrel/root");
  auto restore = [](const char* name, const std::string& v) { v.empty() ? unsetenv(name) : setenv(name, v.c_str(), 1); };
  restore("XDG_DATA_HOME", old_data);
  restore("XDG_CONFIG_HOME", old_config);
  restore("HOME", old_home);
}

TEST(KernelOptions, HelpAndVersionAreAskedForNotActedOn) {
  auto p = ParseProgramOptions({"--help", "--version"});
  ASSERT_TRUE(p.ok());
  EXPECT_TRUE(p.options.show_help);
  EXPECT_TRUE(p.options.show_version);
  std::string usage = zan::ProgramUsage("zantrel");
  for (const char* option : {"--root DIR", "--config DIR", "--headless", "--script FILE", "--listen ADDR:PORT",
                             "--version", "--help", "WIN.INI"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(zan::ProgramVersionText().rfind("Zantrel 2.00", 0), 0u);
}

}  // namespace
