// Directory lists in dialogs, over the DOS file layer.
//
// DlgDirList(dialog, spec, list, static, types): when `spec` names a directory part
// ("C:\ZAN\*.DAT", "..\*.*", "A:"), that drive and directory become current and `spec`
// keeps only the file pattern ("*.*" when none). The list box is refilled, in this order:
// the matching files (in lower case, unless DDL_EXCLUSIVE), then the subdirectories as
// "[name]" (DDL_DIRECTORY, ".." included below the root), then the drives as "[-x-]"
// (DDL_DRIVES). The static item shows the current directory ("C:\ZAN"). Answers FALSE,
// changing nothing, when the directory does not exist.
//
// DlgDirSelect(dialog, buffer, list) copies the selected line: "name\" for a directory
// and "x:" for a drive (answering TRUE), the file name for a file (answering FALSE), with
// a final "." when the file name has no extension. `buffer` holds at least 128 bytes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/dialog.h"

namespace {

constexpr size_t kSelectBuffer = 128;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits "C:\ZAN\*.DAT" into the directory part "C:\ZAN\" and the pattern "*.DAT".
void split_spec(const std::string& spec, std::string* directory, std::string* pattern) {
  size_t cut = spec.find_last_of("\\/:");
  if (cut == std::string::npos) {
    directory->clear();
    *pattern = spec;
  } else {
    *directory = spec.substr(0, cut + 1);
    *pattern = spec.substr(cut + 1);
  }
  if (pattern->empty()) *pattern = "*.*";
  // A last component without wildcards that is a directory is the directory itself.
  if (pattern->find_first_of("*?") == std::string::npos) {
    zan::dos::FindData probe;
    if (zan::dos::FindFirst(spec, zan::dos::kAttrDirectory, &probe) == zan::dos::DosError::kOk &&
        (probe.attributes & zan::dos::kAttrDirectory)) {
      *directory = spec + "\\";
      *pattern = "*.*";
    }
  }
}

bool change_to(const std::string& directory) {
  if (directory.empty()) return true;
  std::string d = directory;
  if (d.size() == 2 && d[1] == ':') {
    return zan::dos::SetCurrentDrive(d[0]) == zan::dos::DosError::kOk;
  }
  if (d.size() >= 2 && d[1] == ':' && zan::dos::SetCurrentDrive(d[0]) != zan::dos::DosError::kOk) return false;
  if (d.size() > 1 && (d.back() == '\\' || d.back() == '/') && !(d.size() == 3 && d[1] == ':')) d.pop_back();
  return zan::dos::ChangeDirectory(d) == zan::dos::DosError::kOk;
}

std::vector<zan::dos::FindData> find_all(const std::string& pattern, uint8_t attributes) {
  std::vector<zan::dos::FindData> found;
  zan::dos::FindData f;
  for (auto e = zan::dos::FindFirst(pattern, attributes, &f); e == zan::dos::DosError::kOk;
       e = zan::dos::FindNext(&f))
    found.push_back(f);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return found;
}

}  // namespace

int DlgDirList(HWND dialog, char* path_spec, int list_id, int static_path_id, UINT attributes) {
  std::string spec = path_spec && *path_spec ? path_spec : "*.*";
  std::string directory, pattern;
  split_spec(spec, &directory, &pattern);
  if (!change_to(directory)) return FALSE;
  // The caller's buffer is only known to hold its own text: a longer pattern ("*.*" for
  // "A:") leaves it as it was.
  if (path_spec && *path_spec && pattern.size() <= std::strlen(path_spec))
    std::memcpy(path_spec, pattern.c_str(), pattern.size() + 1);
  if (list_id) {
    HWND list = GetDlgItem(dialog, list_id);
    if (!list) return FALSE;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> lines;
    if (!(attributes & DDL_EXCLUSIVE)) {
      for (const auto& f : find_all(pattern, 0))
        if (!(f.attributes & zan::dos::kAttrDirectory)) lines.push_back(lower(f.name));
    }
    if (attributes & DDL_DIRECTORY) {
      for (const auto& f : find_all("*.*", zan::dos::kAttrDirectory))
        if ((f.attributes & zan::dos::kAttrDirectory) && f.name != ".") lines.push_back("[" + lower(f.name) + "]");
    }
    if (attributes & DDL_DRIVES) {
      for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (!zan::dos::DriveFolder(letter).empty()) lines.push_back(std::string("[-") + static_cast<char>(letter + 32) + "-]");
    }
    for (const std::string& line : lines) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  if (static_path_id) SetDlgItemText(dialog, static_path_id, zan::dos::CurrentDirectoryPath().c_str());
  return TRUE;
}

BOOL DlgDirSelect(HWND dialog, char* buffer, int list_id) {
  if (!buffer) return FALSE;
  buffer[0] = '\0';
  HWND list = GetDlgItem(dialog, list_id);
  if (!list) return FALSE;
  LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (index < 0) return FALSE;
  LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return FALSE;
  std::string line(static_cast<size_t>(length) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
  line.resize(std::strlen(line.c_str()));
  std::string out;
  BOOL is_directory = FALSE;
  if (line.size() == 5 && line.compare(0, 2, "[-") == 0 && line.compare(3, 2, "-]") == 0) {
    out = std::string(1, line[2]) + ":";
    is_directory = TRUE;
  } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    out = line.substr(1, line.size() - 2) + "\\";
    is_directory = TRUE;
  } else {
    out = line;
    if (out.find('.') == std::string::npos) out += '.';
  }
  out = out.substr(0, kSelectBuffer - 1);
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return is_directory;
}
