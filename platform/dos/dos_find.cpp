// Find first / find next over a host directory with DOS patterns and attributes.
//
// FindFirst lists the matching entries once, in name order (case-insensitive) so that a
// search is repeatable; FindNext hands them out one by one.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/dos/dos_internal.h"

namespace zan::dos {
namespace {

// Folds only ASCII a..z, whatever the locale, so bytes above 127 match only themselves.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "*" matches any run, "?" any one character (or none at the end, as DOS pads names).
bool Glob(std::string_view p, std::string_view s) {
  // star is the position of the last "*" seen in the pattern and mark the name position where its
  // run currently ends; npos means there is no "*" to fall back to.
  size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || Upper(p[pi]) == Upper(s[si]))) {
      ++pi;
      ++si;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last "*" swallows one more character and matching restarts behind it.
      // With "*AB" and "AAB", the "B" fails against the second "A", so mark becomes 1 and "AB" is
      // matched again from there. Only the latest "*" needs retrying.
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) ++pi;
  // Pattern characters left over here need something the name no longer has, so the match fails.
  return pi == p.size();
}

using Entry = FindData::Entry;

// Packs local time. 5 March 2024, 14:30:10 gives the date 44 << 9 | 3 << 5 | 5 = 22629 and the
// time 14 << 11 | 30 << 5 | 5 = 29637.
void Pack(time_t t, FindData* f) {
  tm local{};
  localtime_r(&t, &local);
  // The year has seven bits, so years outside 1980..2107 are pinned to the nearer end while month
  // and day stay as they are.
  int year = std::clamp(local.tm_year + 1900 - 1980, 0, 127);
  f->date = static_cast<uint16_t>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  f->time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

std::vector<Entry> List(const FindData& f) {
  std::vector<Entry> out;
  if ((f.search_attributes & kAttrVolumeLabel) && f.in_root && MatchesPattern(f.pattern, "ZANTREL"))
    out.push_back({"ZANTREL", kAttrVolumeLabel, 0, 0});
  DIR* d = opendir(f.host_directory.c_str());
  if (d == nullptr) return out;
  std::vector<Entry> files;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    bool dots = name == "." || name == "..";
    if (dots && f.in_root) continue;
    struct stat st;
    std::string host = f.host_directory + "/" + name;
    // stat follows links, so a link is listed with its target's type and size; a dangling link or
    // an entry deleted meanwhile is skipped.
    if (stat(host.c_str(), &st) != 0) continue;
    uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= kAttrDirectory;
    else if (!S_ISREG(st.st_mode)) continue;
    else attr |= kAttrArchive;
    if (!dots && name[0] == '.') attr |= kAttrHidden;
    if ((attr & kAttrDirectory) && !(f.search_attributes & kAttrDirectory)) continue;
    if ((attr & kAttrHidden) && !(f.search_attributes & kAttrHidden)) continue;
    if (!dots && !MatchesPattern(f.pattern, name)) continue;
    if (dots && !MatchesPattern(f.pattern, name) && f.pattern != "*.*") continue;
    // Sizes beyond 32 bits are reported as 0xFFFFFFFF.
    files.push_back({name, attr,
                     st.st_size > off_t{0xFFFFFFFF} ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtime)});
  }
  closedir(d);
  std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) {
    std::string x = a.name, y = b.name;
    for (char& c : x) c = Upper(c);
    for (char& c : y) c = Upper(c);
    // Names that differ only in case can coexist on the host; comparing the raw bytes then keeps
    // their order fixed.
    return x != y ? x < y : a.name < b.name;
  });
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Base and extension are split at the last dot and matched separately: "A.B.DAT" becomes "A.B"
  // and "DAT". A pattern without a dot is matched against the whole name, so "A*" also finds
  // "A.TXT".
  size_t pdot = pattern.rfind('.');
  if (pdot == std::string_view::npos) return Glob(pattern, name);
  // "." and ".." have no extension in DOS terms.
  size_t ndot = (name == "." || name == "..") ? std::string_view::npos : name.rfind('.');
  std::string_view nbase = ndot == std::string_view::npos ? name : name.substr(0, ndot);
  std::string_view next = ndot == std::string_view::npos ? std::string_view() : name.substr(ndot + 1);
  return Glob(pattern.substr(0, pdot), nbase) && Glob(pattern.substr(pdot + 1), next);
}

DosError FindFirst(std::string_view dos_pattern, uint8_t attributes, FindData* find) {
  // The separator stays with the directory part: "C:*.DAT" splits into "C:" and "*.DAT", and the
  // directory looked up is "C:.", the current directory of drive C.
  size_t cut = dos_pattern.find_last_of("\\/:");
  std::string_view dir = cut == std::string_view::npos ? std::string_view() : dos_pattern.substr(0, cut + 1);
  std::string_view pattern = cut == std::string_view::npos ? dos_pattern : dos_pattern.substr(cut + 1);
  if (pattern.empty()) return DosError::kNoMoreFiles;
  internal::Resolved r;
  std::string dir_text(dir.empty() ? std::string_view(".") : dir);
  if (!dir.empty() && dir.back() == ':') dir_text += ".";
  DosError e = internal::Resolve(dir_text, internal::LastComponent::kMustExist, &r);
  // The last component here is itself a directory, so its absence is a missing path.
  if (e == DosError::kFileNotFound) return DosError::kPathNotFound;
  if (Failed(e)) return e;
  struct stat st;
  if (stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosError::kPathNotFound;
  *find = FindData{};
  find->host_directory = r.host;
  find->pattern = std::string(pattern);
  find->search_attributes = attributes;
  find->in_root = r.relative.empty();
  find->entries = List(*find);
  find->next = 0;
  return FindNext(find);
}

DosError FindNext(FindData* find) {
  // At the end the result fields keep the values of the last entry handed out. The search runs on
  // the list made by FindFirst, so later changes in the directory are not seen and an abandoned
  // search has nothing to close.
  if (find->next >= find->entries.size()) return DosError::kNoMoreFiles;
  const Entry& e = find->entries[find->next++];
  find->name = e.name;
  find->attributes = e.attributes;
  find->size = e.size;
  Pack(static_cast<time_t>(e.modified), find);
  return DosError::kOk;
}

}  // namespace zan::dos
