// The browser display: the desktop in a web page on this machine.
//
// StartWebDisplay binds the server (web_server.h), installs the display and the idle work
// on the message-loop thread, and answers the address to open (with the token). From then
// on, on the loop thread: DesktopChanged gathers the changed area; when the loop runs out
// of work (the idle hook) the display composes that area into an image and hands it to
// the server's thread, which encodes and sends it; after changes it sends the window tree
// for the page's accessibility layer. Input from the page is posted with PostInputEvent.
#pragma once
#include <string>

#include "platform/win/program_options.h"

namespace zan::web {

// Starts the web display. `listen` is ADDR:PORT or empty (127.0.0.1, a free port). A
// non-loopback address prints a warning to stderr. False with *error set when the
// address cannot be used.
[[nodiscard]] bool StartWebDisplay(const std::string& listen, std::string* address, std::string* error);
[[nodiscard]] bool StartWebDisplay(const ProgramOptions& options, std::string* address, std::string* error);
// Prints the one line with the address to open ("Open Zantrel at http://..."), and with
// OpenBrowser::kYes (./run.sh sets ZAN_OPEN_BROWSER) opens it in the default browser and
// says whether it could.
enum class OpenBrowser { kNo, kYes };
void AnnounceWebDisplay(const std::string& address, OpenBrowser open);

// Stops the server and returns to the headless display (tests; the program just exits).
void StopWebDisplay();

// The display's work when the loop is idle: apply a new desktop size to maximised windows,
// send the changed area and the window tree. Installed as the idle hook by
// StartWebDisplay; a caller that installs its own idle hook calls this from it.
void RunWebDisplayIdleWork();

}  // namespace zan::web
