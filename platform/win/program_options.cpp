/*
 * Turns the command line into a ProgramOptions and supplies the folders used when none are named.
 * The argc/argv overloads both end in the vector overload, which looks each argument up in
 * kOptions, settles where its value comes from, and then stores it. The first bad argument ends
 * parsing with an error text. Default folders come from the environment at the time of the call,
 * so parsing and the usage text agree as long as the environment stays the same.
 */
#include "platform/win/program_options.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#ifndef ZAN_VERSION
// Used only when the build does not define ZAN_VERSION; a build's own value must also be a string.
#define ZAN_VERSION "2.0.0"
#endif

namespace zan {

namespace {

// Tries HOME if it is an absolute path, then the user's passwd entry, then /tmp, so the result is
// never a null pointer turned into a string.
std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return "/tmp";
}

std::string xdg_folder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return home_folder() + "/" + fallback;
}

// Works on the text only, so the path need not exist: with working directory /w, "a/../b" becomes
// "/w/b". If the working directory cannot be read, the path comes back unchanged.
std::string absolute(const std::string& path) {
  std::error_code ec;
  auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

enum class Takes { kNothing, kValue };

struct OptionSpec {
  const char* name;
  Takes takes;
};

// A name added here also needs a branch in ParseProgramOptions, or it is accepted and has no
// effect.
constexpr OptionSpec kOptions[] = {
    {"--root", Takes::kValue},     {"--config", Takes::kValue}, {"--headless", Takes::kNothing},
    {"--script", Takes::kValue},   {"--listen", Takes::kValue}, {"--version", Takes::kNothing},
    {"--help", Takes::kNothing},   {"--dde-socket", Takes::kValue},
};

}  // namespace

std::string DefaultRootFolder() { return xdg_folder("XDG_DATA_HOME", ".local/share") + "/zantrel/root"; }
std::string DefaultConfigFolder() { return xdg_folder("XDG_CONFIG_HOME", ".config") + "/zantrel"; }

// "[::1]:8080" splits at the last colon into "[::1]" and "8080", and the host loses its brackets.
// The outputs are written only on success.
bool SplitListenAddress(const std::string& text, std::string* host, int* port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  std::string h = text.substr(0, colon);
  if (h.front() == '[') {
    if (h.size() < 3 || h.back() != ']') return false;
    h = h.substr(1, h.size() - 2);
  } else if (h.find(':') != std::string::npos) {
    return false;  // a v6 address needs brackets
  }
  int p = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    p = p * 10 + (c - '0');
    // Checking after each digit keeps p small enough that the next multiplication cannot overflow,
    // however long the text is.
    if (p > 65535) return false;
  }
  if (p < 1) return false;
  *host = h;
  *port = p;
  return true;
}

// A repeated option overwrites the earlier value. --help and --version only set flags, so a bad
// argument after them is still an error.
ParsedOptions ParseProgramOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  ProgramOptions& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inline_value = false;
    // Splits at the first '=', so "--root=/a=b" gives the value "/a=b".
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inline_value = true;
    }
    const OptionSpec* spec = nullptr;
    for (const auto& s : kOptions) {
      if (arg == s.name) spec = &s;
    }
    if (spec == nullptr) {
      result.error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
      return result;
    }
    if (spec->takes == Takes::kNothing && inline_value) {
      result.error = arg + " takes no value";
      return result;
    }
    if (spec->takes == Takes::kValue && !inline_value) {
      // A following argument that starts with "--" counts as the next option; such a value can
      // still be given after '='.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        result.error = arg + " needs a value";
        return result;
      }
      value = args[++i];
    }
    // Catches both "--root=" and an empty next argument.
    if (spec->takes == Takes::kValue && value.empty()) {
      result.error = arg + " needs a value";
      return result;
    }
    if (arg == "--root") {
      o.root = absolute(value);
    } else if (arg == "--config") {
      o.config = absolute(value);
    } else if (arg == "--script") {
      o.script = absolute(value);
    } else if (arg == "--listen") {
      std::string host;
      int port = 0;
      if (!SplitListenAddress(value, &host, &port)) {
        result.error = "--listen needs ADDR:PORT with a port from 1 to 65535, not " + value;
        return result;
      }
      // Host and port were split only to check them; the text is kept whole.
      o.listen = value;
    } else if (arg == "--dde-socket") {
      o.dde_socket = absolute(value);
    } else if (arg == "--headless") {
      o.display = DisplayKind::kHeadless;
    } else if (arg == "--version") {
      o.show_version = true;
    } else if (arg == "--help") {
      o.show_help = true;
    }
  }
  // Filled in last, so a folder given on the command line wins. After an error return these may
  // still be empty.
  if (o.root.empty()) o.root = DefaultRootFolder();
  if (o.config.empty()) o.config = DefaultConfigFolder();
  return result;
}

ParsedOptions ParseProgramOptions(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseProgramOptions(args);
}

// Leaves *options untouched on failure and *error untouched on success.
bool ParseProgramOptions(int argc, const char* const* argv, ProgramOptions* options, std::string* error) {
  ParsedOptions parsed = ParseProgramOptions(argc, argv);
  if (!parsed.ok()) {
    *error = parsed.error;
    return false;
  }
  *options = parsed.options;
  return true;
}

std::string ProgramUsage(const std::string& program_name) {
  return "Usage: " + program_name +
         " [OPTION]...\n"
         "Zantrel, bookkeeping for a small business.\n"
         "\n"
         "  --root DIR          host folder that is drive C: (default " +
         DefaultRootFolder() +
         ")\n"
         "  --config DIR        folder of the settings file WIN.INI (default " +
         DefaultConfigFolder() +
         ")\n"
         "  --headless          run without a screen (windows are still drawn, for snapshots)\n"
         "  --script FILE       run a robot script and exit 0 when every expectation held\n"
         "  --listen ADDR:PORT  address of the browser display (e.g. 127.0.0.1:8080)\n"
         "  --dde-socket PATH   socket of the local DDE bridge (default in $XDG_RUNTIME_DIR/zantrel)\n"
         "  --version           show the version and exit\n"
         "  --help              show this text and exit\n";
}

std::string ProgramVersionText() { return std::string("Zantrel 2.00 (build ") + ZAN_VERSION + ")"; }

}  // namespace zan
