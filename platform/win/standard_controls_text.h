// Letter case of Windows-1252 texts, as the standard controls use it: ES_UPPERCASE and
// ES_LOWERCASE edits convert typed letters, and sorted list boxes and the LB_FIND*
// searches compare lines without regard to case.
//
// The mapping covers ASCII letters and the accented letters of Windows-1252:
// 0xE0..0xFE <-> 0xC0..0xDE except 0xF7/0xD7 (division and multiplication signs),
// plus the pairs 0x9A/0x8A (s caron), 0x9C/0x8C (oe), 0x9E/0x8E (z caron), 0xFF/0x9F (y
// diaeresis). 0xDF (sharp s) has no single-byte capital and stays as it is.
#pragma once
#include <string_view>

namespace zan::controls {

char AnsiUpper(char c);
char AnsiLower(char c);

// <0, 0, >0 like strcmp, comparing the lower-case forms byte by byte (unsigned).
int CompareNoCase(std::string_view a, std::string_view b);
// True when `text` starts with `prefix` without regard to case (an empty prefix matches).
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace zan::controls
