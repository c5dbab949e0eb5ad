/*
 * Scans code as plain text, line by line, and appends one entry per match, repeats included.
 */
#include "code_references.h"

#include <cctype>
#include <fstream>

namespace rescomp {

void scan_code_file(const std::string& path, std::vector<CodeReference>* refs) {
  std::ifstream in(path);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    for (size_t pos = line.find("Msg("); pos != std::string::npos; pos = line.find("Msg(", pos + 4)) {
      // Only the whole word Msg counts (not ShowMsg( or kMsg().
      if (pos > 0 && (std::isalnum(static_cast<unsigned char>(line[pos - 1])) || line[pos - 1] == '_')) continue;
      size_t i = pos + 4;
      long value = 0;
      size_t digits = 0;
      while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
        value = value * 10 + (line[i] - '0');
        ++i;
        ++digits;
        // Stopping here keeps a long run of digits from overflowing value; 70000 ends the loop and
        // is then rejected below.
        if (value > 65535) break;
      }
      // Calls whose argument is not a plain number closed at once by a parenthesis, such as
      // Msg(id), are passed over silently.
      if (digits == 0 || i >= line.size() || line[i] != ')' || value > 65535) continue;
      refs->push_back({path, number, static_cast<uint16_t>(value)});
    }
  }
}

}  // namespace rescomp
