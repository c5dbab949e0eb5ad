#include "lexer.h"

#include <cerrno>
#include <cstdlib>

namespace rescomp {

bool split_line(const std::string& line, std::vector<Word>* words, std::string* error) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Word w;
    if (c == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          if (i >= line.size()) break;
          char e = line[i++];
          switch (e) {
            case '"': w.text += '"'; break;
            case '\\': w.text += '\\'; break;
            case 'n': w.text += '\n'; break;
            case 'r': w.text += '\r'; break;
            case 't': w.text += '\t'; break;
            default:
              *error = std::string("unknown escape \\") + e;
              return false;
          }
          continue;
        }
        w.text += d;
      }
      if (!closed) {
        *error = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        w.text += line[i++];
      }
    }
    words->push_back(std::move(w));
  }
  return true;
}

bool parse_int(const std::string& text, long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  *value = v;
  return true;
}

}  // namespace rescomp

#include <fstream>
#include <sstream>

#include "diagnostics.h"

namespace rescomp {

bool read_source_lines(const std::string& path, std::vector<SourceLine>* lines) {
  std::ifstream in(path);
  if (!in) {
    report_error(path, 0, "cannot read the file");
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    SourceLine src;
    src.number = number;
    std::string err;
    if (!split_line(line, &src.words, &err)) {
      report_error(path, number, err);
      continue;
    }
    if (!src.words.empty()) lines->push_back(std::move(src));
  }
  return true;
}

bool read_file_bytes(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  *bytes = s.str();
  return true;
}

}  // namespace rescomp
