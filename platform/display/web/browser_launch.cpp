/*
 * Opens an address in the user's browser by way of a small HTML page that redirects to it.
 * OpenInDefaultBrowser first checks that a graphical session and xdg-open are there, then writes
 * the page to a temporary file and spawns xdg-open on it. Once the spawn succeeds, a detached
 * thread owns the file and the child process; on failures before that the function unlinks the
 * file itself.
 */
#include "platform/display/web/browser_launch.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace zan::web {
namespace {

constexpr auto kPageLifetime = std::chrono::seconds(30);

// A single pass over the input, so the '&' of an inserted entity is not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    // An empty PATH entry means the current directory: for "/bin:" the second round has start 5
    // and end 5 and tries ".".
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool HasGraphicalSession() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

std::string ForwardingPage(const std::string& address) {
  const std::string a = Escaped(address);
  return "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<title>Zantrel</title>\n"
         "<meta http-equiv=\"refresh\" content=\"0; url=" + a + "\">\n"
         "<a href=\"" + a + "\">Open Zantrel</a>\n";
}

BrowserLaunch OpenInDefaultBrowser(const std::string& address) {
  if (!HasGraphicalSession() || !OnPath("xdg-open")) return BrowserLaunch::kNoBrowser;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string name = std::string(runtime && *runtime == '/' ? runtime : "/tmp") + "/zantrel-open-XXXXXX.html";
  // The 5 is the length of ".html", the suffix after the Xs that mkstemps fills in; name then
  // holds the real path.
  const int fd = mkstemps(name.data(), 5);  // mode 0600
  if (fd < 0) return BrowserLaunch::kFailed;
  const std::string page = ForwardingPage(address);
  const bool written = write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
  close(fd);
  if (!written) {
    unlink(name.c_str());
    return BrowserLaunch::kFailed;
  }
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), name.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
    unlink(name.c_str());
    return BrowserLaunch::kFailed;
  }
  // Reap xdg-open and remove the page once the browser has had time to read it.
  std::thread([pid, name] {
    int status = 0;
    waitpid(pid, &status, 0);
    std::this_thread::sleep_for(kPageLifetime);
    unlink(name.c_str());
  }).detach();
  return BrowserLaunch::kOpened;
}

}  // namespace zan::web
