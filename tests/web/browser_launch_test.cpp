// Opening the default browser: the token reaches it through a private page, never argv.
#include "platform/display/web/browser_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zan::web {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts them back.
class Environment {
 public:
  // Copies the old value before changing it, since the pointer from getenv may not survive setenv.
  // An empty optional records that the name was not set, which differs from set to an empty
  // string. The name is kept as a pointer and must outlive this object, as the literals used here
  // do.
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    unsetenv(name);
  }
  // Restores in reverse so that the oldest value wins when a name was changed twice: going from A
  // to B to C saves A, then B, and undoing sets B, then A.
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first, it->second->c_str(), 1);
      else unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(WebBrowserLaunch, OpensAPrivateForwardingPageThroughXdgOpen) {
  const fs::path dir = fs::path(ZAN_BINARY_DIR) / "browser_launch_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "run");
  // A stand-in for xdg-open that records its arguments and the page's mode and text.
  const fs::path fake = dir / "bin" / "xdg-open";
  // The script writes the page last, so once it exists the arguments and the mode have been
  // written. The temporary stream closes at the end of this statement, which completes the script
  // before it is run.
  std::ofstream(fake) << "#!/bin/sh\necho \"$@\" > '" << (dir / "argv").string() << "'\nstat -c %a \"$1\" > '"
                      << (dir / "mode").string() << "'\ncp \"$1\" '" << (dir / "page").string() << "'\n";
  fs::permissions(fake, fs::perms::owner_all);

  Environment env;
  env.Set("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
  env.Set("DISPLAY", ":0");
  env.Set("XDG_RUNTIME_DIR", (dir / "run").string());
  const std::string address = "http://127.0.0.1:4242/?token=00112233445566778899aabbccddeeff";
  ASSERT_EQ(OpenInDefaultBrowser(address), BrowserLaunch::kOpened);
  // The launch does not wait for the script, so this polls for up to 200 times 10 ms, two seconds.
  // The pause after it lets cp finish, as the file exists before its text is complete.
  for (int i = 0; i < 200 && !fs::exists(dir / "page"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  auto read = [](const fs::path& p) {
    std::ostringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
  };
  EXPECT_EQ(read(dir / "argv").find("token"), std::string::npos) << "the token is not on the command line";
  // Only the owner may read or write the page, because it holds the token; the newline comes from
  // stat.
  EXPECT_EQ(read(dir / "mode"), "600\n");
  EXPECT_EQ(read(dir / "page"), ForwardingPage(address));
  EXPECT_NE(read(dir / "page").find("url=" + address), std::string::npos);
}

TEST(WebBrowserLaunch, WithoutAGraphicalSessionThereIsNoBrowser) {
  Environment env;
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");
  EXPECT_EQ(OpenInDefaultBrowser("http://127.0.0.1:1/?token=00"), BrowserLaunch::kNoBrowser);
}

TEST(WebBrowserLaunch, TheAddressIsEscapedInThePage) {
  // The quote in the address would end the attribute it is written into, and the tag after it
  // would then be live markup.
  const std::string page = ForwardingPage("http://x/?a=\"><script>");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
}

}  // namespace
}  // namespace zan::web
