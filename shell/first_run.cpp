/*
 * Makes the root and profile folders at each start and, while no profile file exists, also the
 * data folder, its help file and the profile. The profile is written last because its existence
 * marks the set-up as done: if an earlier step fails, the next start tries again. The first
 * failure fills the error text and stops the rest.
 */
#include "shell/first_run.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/win/profile.h"
#include "platform/win/resources.h"

namespace zan {

namespace {

// This and kDataFolder name one folder from two sides and must change together: with root
// /srv/data as drive C:, C:\ZAN is /srv/data/ZAN.
constexpr char kDefaultDataPath[] = "C:\\ZAN";
constexpr char kDataFolder[] = "ZAN";
constexpr char kHelpFile[] = "HELP.DAT";

bool make_folder(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  // An existing folder is not an error here, so repeated starts pass.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Writes the HELP.DAT delivered with the program, unless the folder already has one.
bool install_help_file(const std::filesystem::path& folder, std::string* error) {
  std::filesystem::path target = folder / kHelpFile;
  if (std::filesystem::exists(target)) return true;
  HRSRC resource = FindResource(0, kHelpFile, RT_ASSET);
  if (resource == 0) {
    *error = "the program carries no HELP.DAT";
    return false;
  }
  HGLOBAL loaded = LoadResource(0, resource);
  const void* bytes = LockResource(loaded);
  DWORD size = SizeofResource(0, resource);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), size);
  FreeResource(loaded);
  if (!out) {
    *error = "cannot write " + target.string();
    return false;
  }
  return true;
}

}  // namespace

bool PrepareFirstRun(const std::string& root, const std::string& config, std::string* error) {
  if (!make_folder(root, error) || !make_folder(config, error)) return false;
  // Must come before ProfilePath() and WriteProfileString, which depend on the folder set here.
  SetProfileFolder(config);
  if (std::filesystem::exists(ProfilePath())) return true;
  std::filesystem::path data = std::filesystem::path(root) / kDataFolder;
  if (!make_folder(data, error) || !install_help_file(data, error)) return false;
  if (!WriteProfileString("ZAN", "DATAPATH", kDefaultDataPath)) {
    *error = "cannot write " + ProfilePath();
    return false;
  }
  return true;
}

}  // namespace zan
