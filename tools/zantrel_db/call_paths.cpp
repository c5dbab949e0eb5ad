/*
 * Translates host paths into drive-letter paths by giving each new folder a letter and remembering
 * it for the life of the process. MapDefaultDrive comes first if the current folder is to be C:,
 * since the search for a free letter begins at D.
 */
#include "tools/zantrel_db/call_paths.h"

#include <filesystem>
#include <map>

#include "platform/dos/dos.h"

namespace zan::db {

namespace {

std::map<std::string, char>& mapped_folders() {
  static std::map<std::string, char> folders;
  return folders;
}

bool is_dos_path(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && path[0] == '\\';
}

}  // namespace

void MapDefaultDrive() {
  // Only C: is tested, so an existing mapping of it is left alone and then not recorded in
  // mapped_folders.
  if (!dos::DriveFolder('C').empty()) return;
  const std::string cwd = std::filesystem::current_path().string();
  if (!dos::Failed(dos::MapDrive('C', cwd))) mapped_folders()[cwd] = 'C';
}

std::string ToEnginePath(std::string_view path) {
  if (is_dos_path(path)) return std::string(path);
  std::error_code ec;
  const std::filesystem::path host = std::filesystem::absolute(std::filesystem::path(path), ec);
  if (ec) return {};
  const std::string folder = host.parent_path().lexically_normal().string();
  const std::string name = host.filename().string();
  auto found = mapped_folders().find(folder);
  // A folder seen before keeps its letter; a new one takes the first free from D to Z, and the
  // result is empty once none is left.
  if (found == mapped_folders().end()) {
    char letter = 0;
    for (char c = 'D'; c <= 'Z'; ++c) {
      if (dos::DriveFolder(c).empty()) {
        letter = c;
        break;
      }
    }
    if (letter == 0 || dos::Failed(dos::MapDrive(letter, folder))) return {};
    found = mapped_folders().emplace(folder, letter).first;
  }
  return std::string(1, found->second) + ":\\" + name;
}

}  // namespace zan::db
