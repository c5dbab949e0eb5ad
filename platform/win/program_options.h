// The program's command line and the folders it works in.
//
//   zantrel [--root DIR] [--config DIR] [--headless] [--script FILE]
//           [--listen ADDR:PORT] [--dde-socket PATH] [--version] [--help]
//
// Options take their value as the next argument or after '=' (--root=DIR). Folders
// and the script are made absolute at parse time, so a later change of the working
// directory changes nothing. Parsing never exits or prints: the caller shows the error
// (with ProgramUsage) or the texts asked for.
#pragma once
#include <string>
#include <vector>

namespace zan {

enum class DisplayKind { kDefault, kHeadless };

struct ProgramOptions {
  std::string root;    // host folder of drive C:
  std::string config;  // folder of WIN.INI
  DisplayKind display = DisplayKind::kDefault;
  std::string script;  // robot script to run, empty for none
  std::string listen;  // ADDR:PORT for the web display, empty for its default
  std::string dde_socket;  // socket of the local DDE bridge, empty for its default
  bool show_version = false;
  bool show_help = false;
};

struct ParsedOptions {
  ProgramOptions options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

// `args` are the arguments after the program name.
[[nodiscard]] ParsedOptions ParseProgramOptions(const std::vector<std::string>& args);
[[nodiscard]] ParsedOptions ParseProgramOptions(int argc, const char* const* argv);
// The same as a yes/no answer: *options filled (defaults applied) or *error set.
[[nodiscard]] bool ParseProgramOptions(int argc, const char* const* argv, ProgramOptions* options, std::string* error);

// The usage text for --help (and after an error), naming the defaults in effect.
std::string ProgramUsage(const std::string& program_name = "zantrel");
// "Zantrel 2.00 (build x.y.z)" for --version.
std::string ProgramVersionText();

// Defaults: $XDG_DATA_HOME/zantrel/root or ~/.local/share/zantrel/root; $XDG_CONFIG_HOME/
// zantrel or ~/.config/zantrel (relative XDG values are ignored, as the XDG rules say).
std::string DefaultRootFolder();
std::string DefaultConfigFolder();

// Splits "host:port" or "[v6]:port"; false when malformed or the port is not 1..65535.
[[nodiscard]] bool SplitListenAddress(const std::string& text, std::string* host, int* port);

}  // namespace zan
