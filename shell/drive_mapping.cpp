/*
 * Rebuilds the drive table from nothing. C: is mapped to the data root first, and a failure there
 * ends the set-up. The other letters follow in order with the folders the profile gives them, and
 * a letter with no folder stays unmapped.
 */
#include "shell/drive_mapping.h"

#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/win/profile.h"

namespace zan {

namespace {

constexpr char kDrivesSection[] = "Drives";
constexpr int kFolderSize = 1024;

std::string configured_folder(char letter) {
  // The key is the bare letter, "N" for drive N:, and a missing entry gives an empty folder.
  char key[2] = {letter, 0};
  char folder[kFolderSize] = {};
  GetProfileString(kDrivesSection, key, "", folder, sizeof folder);
  return folder;
}

}  // namespace

bool MapProgramDrives(const std::string& root, std::vector<std::string>* warnings, std::string* error) {
  dos::ResetDrives();
  if (dos::Failed(dos::MapDrive('C', root))) {
    *error = "cannot use " + root + " as drive C:";
    return false;
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (letter == 'C') continue;
    std::string folder = configured_folder(letter);
    bool from_profile = !folder.empty();
    if (!from_profile && letter == 'A') {
      const char* home = std::getenv("HOME");
      if (home != nullptr) folder = home;
    }
    if (folder.empty()) continue;
    // Only a folder named in the profile earns a warning; a HOME that cannot be mapped leaves A:
    // out silently.
    if (dos::Failed(dos::MapDrive(letter, folder)) && from_profile) {
      warnings->push_back(std::string("drive ") + letter + ": names " + folder + ", which does not exist; it is left out");
    }
  }
  // The first drive mapped became the current drive; the data lives on C:.
  (void)dos::SetCurrentDrive('C');
  return true;
}

}  // namespace zan
