// Line-oriented tokenizer shared by every resource source format.
//
// A line is split into words separated by blanks; a word in double quotes may hold
// blanks and the escapes \" \\ \n \r \t. A '#' outside quotes starts a comment.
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

}  // namespace rescomp
