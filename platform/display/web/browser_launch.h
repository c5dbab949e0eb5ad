// Opening the address in the user's default browser (./run.sh asks for it).
//
// The tokenised address never goes on a command line, where every user of the machine
// could read it (/proc/PID/cmdline): a private page (mode 0600, in the user's runtime
// folder) that forwards to the address is written, and xdg-open opens that page. The page
// is removed a little later; a copy left behind by a crash holds a token that died with
// the program.
#pragma once
#include <string>

namespace zan::web {

enum class BrowserLaunch {
  kOpened,     // xdg-open was started with the forwarding page
  kNoBrowser,  // no graphical session (DISPLAY, WAYLAND_DISPLAY) or no xdg-open on PATH
  kFailed,     // the page could not be written or xdg-open not started
};

[[nodiscard]] BrowserLaunch OpenInDefaultBrowser(const std::string& address);

// The forwarding page's text (the address made safe for an attribute).
std::string ForwardingPage(const std::string& address);

}  // namespace zan::web
