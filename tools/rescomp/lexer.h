// Line-oriented tokenizer shared by every resource source format.
//
// A line is split into words separated by blanks; a word in double quotes may hold
// blanks and the escapes \" \\ \n \r \t and \xNN (one byte). A '#' outside quotes
// starts a comment.
//
// Sources are UTF-8; the program's texts are Windows-1252. Quoted texts are converted
// (a character with no Windows-1252 code, or bytes that are not UTF-8, is an error);
// \xNN gives a Windows-1252 byte as it is.
#pragma once
#include <string>
#include <vector>

namespace rescomp {

struct Word {
  std::string text;
  bool quoted = false;
};

// Splits one line; answers false (with *error set) on an unterminated quote or bad escape.
bool split_line(const std::string& line, std::vector<Word>* words, std::string* error);

// Parses a decimal (or 0x hexadecimal) integer, possibly negative; false when not a number.
bool parse_int(const std::string& text, long* value);

// A source file as its non-empty lines, split into words.
struct SourceLine {
  int number = 0;
  std::vector<Word> words;
};

// Reads and splits a whole file; lines that do not split are reported and left out.
// Answers false (reported) when the file cannot be read.
bool read_source_lines(const std::string& path, std::vector<SourceLine>* lines);

// Reads a whole file as bytes; false when it cannot be read.
bool read_file_bytes(const std::string& path, std::string* bytes);

}  // namespace rescomp
