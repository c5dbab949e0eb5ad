// Windows-1252, the character set of every text in the system, and Unicode.
//
// Texts travel as 1252 bytes everywhere; they become Unicode only where they meet cairo
// (drawing) or the outside (the browser page). Bytes 0x00-0x7F and 0xA0-0xFF are the
// same code points; 0x80-0x9F map through one table. The five bytes that 1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value,
// so that every byte has a code point and any text survives a round trip.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zan {

char32_t Cp1252ToUnicode(uint8_t byte);
// The 1252 byte of a code point, or -1 when 1252 has none.
int UnicodeToCp1252(char32_t code_point);

std::string Cp1252ToUtf8(std::string_view text);
// Characters 1252 lacks, and malformed UTF-8 sequences, become `replacement`.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');

}  // namespace zan
