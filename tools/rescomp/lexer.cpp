/*
 * Turns resource source text into words, numbers and raw bytes for the format readers. Each line
 * of a source file is cut into words, and quoted text is re-encoded on the way from UTF-8 to one
 * Windows-1252 byte per character. A line that fails to split is reported and skipped while the
 * rest of the file is still read. Results go out through the caller's pointers, and nothing is
 * kept between calls.
 */
#include "lexer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace rescomp {

namespace {

// Windows-1252 codes 0x80..0x9F by their Unicode characters (0 where the code is unused).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes below 0x80 and in 0xA0..0xFF are equal in both sets. Others are looked up in the table,
// where index plus 0x80 is the byte: U+2019 sits at index 18 and gives 0x92.
bool to_cp1252(char32_t c, char* out) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    *out = static_cast<char>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] != 0 && kCp1252High[i] == c) {
      *out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// Decodes one UTF-8 character at line[*i]; false when the bytes are not UTF-8.
bool decode_utf8(const std::string& line, size_t* i, char32_t* c) {
  unsigned char b = static_cast<unsigned char>(line[*i]);
  // Number of continuation bytes, chosen by the lead byte. 0x80..0xC1 and 0xF5 upwards cannot
  // start a character; 0xC0 and 0xC1 could only begin overlong forms.
  int extra = b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
  if (extra < 0 || *i + static_cast<size_t>(extra) >= line.size()) return false;
  // The mask keeps the five, four or three payload bits of the lead byte. For E2 82 AC, v goes
  // from 2 to 0x82 to 0x20AC.
  char32_t v = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = static_cast<unsigned char>(line[*i + k]);
    if ((n & 0xC0) != 0x80) return false;
    v = (v << 6) | (n & 0x3F);
  }
  // Refuses overlong three- and four-byte forms, codes past U+10FFFF and surrogates. *i and *c are
  // still untouched at this point.
  if ((extra == 2 && v < 0x800) || (extra == 3 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF)) {
    return false;
  }
  *i += static_cast<size_t>(extra) + 1;
  *c = v;
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool split_line(const std::string& line, std::vector<Word>* words, std::string* error) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // Counting the carriage return as a blank lets lines with CR LF endings split like the others.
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
        if (static_cast<unsigned char>(d) >= 0x80) {
          char32_t c = 0;
          // i has already moved past the lead byte, so decoding starts one back; on success `at`
          // ends just after the whole character.
          size_t at = i - 1;
          char byte = 0;
          if (!decode_utf8(line, &at, &c)) {
            *error = "text is not valid UTF-8";
            return false;
          }
          if (!to_cp1252(c, &byte)) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "character U+%04X has no Windows-1252 code", static_cast<unsigned>(c));
            *error = buf;
            return false;
          }
          w.text += byte;
          i = at;
          continue;
        }
        if (d == '\\') {
          // A backslash as the last character leaves the text unclosed, so it is reported below as
          // unterminated.
          if (i >= line.size()) break;
          char e = line[i++];
          switch (e) {
            case '"': w.text += '"'; break;
            case '\\': w.text += '\\'; break;
            case 'n': w.text += '\n'; break;
            case 'r': w.text += '\r'; break;
            case 't': w.text += '\t'; break;
            case 'x': {
              int hi = i < line.size() ? hex_digit(line[i]) : -1;
              int lo = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
              if (hi < 0 || lo < 0) {
                *error = "\\x needs two hexadecimal digits";
                return false;
              }
              w.text += static_cast<char>(hi * 16 + lo);
              i += 2;
              break;
            }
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
      // Unquoted words are copied byte for byte, without escapes or conversion.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        w.text += line[i++];
      }
    }
    // A quoted "" still counts as a word, so a word's text may be empty, but only if it is quoted.
    words->push_back(std::move(w));
  }
  return true;
}

bool parse_int(const std::string& text, long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 0);
  // errno catches values too large for long, and the end test refuses trailing characters such as
  // 12x. *value is then left unchanged.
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
    // Blank and rejected lines are counted as well, so that reported numbers match the file.
    ++number;
    SourceLine src;
    src.number = number;
    std::string err;
    if (!split_line(line, &src.words, &err)) {
      report_error(path, number, err);
      continue;
    }
    // Dropping lines without words guarantees readers that words[0] exists.
    if (!src.words.empty()) lines->push_back(std::move(src));
  }
  return true;
}

// Reports nothing itself, unlike read_source_lines. Binary mode keeps line endings as stored, and
// an empty file gives an empty string and true.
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
