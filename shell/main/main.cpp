// The program: options, the first-run set-up, the data root as drive C:, the display
// (the browser display, or the headless one with --headless or a script), the robot when
// a script is given, then the shell's start-up and message loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dde_bridge/dde_bridge.h"
#include "platform/display/web/web_display.h"
#include "platform/robot/robot.h"
#include "platform/win/program_options.h"
#include "platform/win/window.h"
#include "shell/drive_mapping.h"
#include "shell/first_run.h"
#include "shell/session_signals.h"
#include "shell/zanmain.h"

int main(int argc, char** argv) {
  zan::ParsedOptions parsed = zan::ParseProgramOptions(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "zantrel: %s\n%s", parsed.error.c_str(), zan::ProgramUsage("zantrel").c_str());
    return 2;
  }
  const zan::ProgramOptions& options = parsed.options;
  if (options.show_help) {
    std::fputs(zan::ProgramUsage("zantrel").c_str(), stdout);
    return 0;
  }
  if (options.show_version) {
    std::printf("%s\n", zan::ProgramVersionText().c_str());
    return 0;
  }
  std::string error;
  if (!zan::PrepareFirstRun(options.root, options.config, &error)) {
    std::fprintf(stderr, "zantrel: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> warnings;
  if (!zan::MapProgramDrives(options.root, &warnings, &error)) {
    std::fprintf(stderr, "zantrel: %s\n", error.c_str());
    return 1;
  }
  for (const auto& warning : warnings) std::fprintf(stderr, "zantrel: %s\n", warning.c_str());
  zan::StartSessionSignalWatcher();
  zan::bridge::ConfigureDdeBridge(options.dde_socket, options.config);

  if (!options.script.empty()) {
    if (!zan::robot::StartScript(options.script, &error)) {
      std::fprintf(stderr, "zantrel: %s\n", error.c_str());
      return 2;
    }
  } else if (options.display == zan::DisplayKind::kHeadless) {
    std::printf("Zantrel is running on the headless display (no screen); end it with Ctrl+C.\n");
    std::fflush(stdout);
  } else {
    std::string address;
    if (!zan::web::StartWebDisplay(options, &address, &error)) {
      std::fprintf(stderr, "zantrel: %s\n", error.c_str());
      return 1;
    }
    // ./run.sh asks for the browser to be opened; the address is printed either way.
    zan::web::AnnounceWebDisplay(address, std::getenv("ZAN_OPEN_BROWSER") ? zan::web::OpenBrowser::kYes
                                                                          : zan::web::OpenBrowser::kNo);
  }

  int code = zan::ZanMain(GetProgramInstance(), GetPreviousInstance(), "", SW_SHOWMAXIMIZED);
  if (!options.script.empty()) return zan::robot::FinishScript(code) == 0 ? 0 : 1;
  return code;
}
