// The text of an INI file as lines, so that a change rewrites only the line it touches:
// comments, blank lines and lines we do not understand are kept as they were, in place.
//
//   [Section]        a section header (name trimmed; found without regard to case)
//   key=value        a key line (key and value trimmed of blanks; the value is kept as
//                    written otherwise: case, quotes and inner blanks stay)
//   ; comment        anything else is kept untouched
//
// A key is looked up in the first section of that name; lines before the first section
// header belong to no section. Line ends are kept: a file whose first line ends with
// CR LF is written back with CR LF, any other with LF.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zan::profile {

class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);
  std::string Serialize() const;

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // The keys of a section in file order (first spelling of each), empty when none.
  std::vector<std::string> Keys(std::string_view section) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Answer whether something was removed.
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

 private:
  enum class Kind { kOther, kSection, kKey };
  struct Line {
    Kind kind = Kind::kOther;
    std::string raw;   // the line as read, without its line end
    std::string name;  // section name or key
    std::string value;
  };
  // Index of the first header of `section`, or -1.
  long FindSection(std::string_view section) const;
  // Index of `key` within the section starting at header `start`, or -1.
  long FindKey(long start, std::string_view key) const;
  // One past the last line of the section starting at `start`.
  long SectionEnd(long start) const;

  std::vector<Line> lines_;
  bool crlf_ = false;
};

bool SameNoCase(std::string_view a, std::string_view b);

}  // namespace zan::profile
