/*
 * Adds the entries of one string file to a table the caller may pass again for the next file,
 * which is how a number used in two files is noticed. A rejected line is reported and skipped, so
 * one run can show several mistakes.
 */
#include "string_table.h"

#include <fstream>
#include <vector>

#include "diagnostics.h"
#include "lexer.h"

namespace rescomp {

void read_string_file(const std::string& path, StringTable* table) {
  std::ifstream in(path);
  if (!in) {
    report_error(path, 0, "cannot read the file");
    return;
  }
  std::string line;
  int number = 0;
  std::vector<Word> words;
  while (std::getline(in, line)) {
    ++number;
    std::string err;
    if (!split_line(line, &words, &err)) {
      report_error(path, number, err);
      continue;
    }
    if (words.empty()) continue;
    long id = 0;
    if (words.size() != 2 || words[0].quoted || !words[1].quoted || !parse_int(words[0].text, &id)) {
      report_error(path, number, "expected: NUMBER \"text\"");
      continue;
    }
    // This must precede the cast to uint16_t below, which would otherwise wrap 65536 to 0.
    if (id < 0 || id > 65535) {
      report_error(path, number, "string number outside 0..65535");
      continue;
    }
    if (words[1].text.size() > 255) {
      report_error(path, number, "text longer than 255 characters");
      continue;
    }
    // emplace never overwrites, so the first definition stays and `it` then points to it for the
    // message.
    auto [it, inserted] = table->emplace(static_cast<uint16_t>(id), StringSource{path, number, words[1].text});
    if (!inserted) {
      report_error(path, number,
                   "string " + std::to_string(id) + " is already defined at " + it->second.file + ":" +
                       std::to_string(it->second.line));
    }
  }
}

}  // namespace rescomp
