// Windows-1252 <-> Unicode, the one table every drawn text goes through.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/cp1252.h"

namespace {

// Checks the conversions between Windows-1252 bytes, code points and UTF-8, in both directions.
// Sample bytes are looked up and mapped back, then every byte value goes through UTF-8 and
// returns, and last come inputs that 1252 can't hold or that aren't valid UTF-8.
TEST(GdiCp1252, TableSpotChecks) {
  struct Case {
    uint8_t byte;
    char32_t code_point;
  };
  const Case cases[] = {
      {0x41, U'A'},     {0x80, 0x20AC},   {0x82, 0x201A}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152},
      {0x91, 0x2018},   {0x93, 0x201C},   {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9F, 0x0178},
      {0xA0, 0x00A0},   {0xA3, 0x00A3},   {0xC4, 0x00C4}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
      {0x81, 0x0081},   {0x8D, 0x008D},   {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},  // unassigned
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zan::Cp1252ToUnicode(c.byte), c.code_point) << std::hex << int(c.byte);
    EXPECT_EQ(zan::UnicodeToCp1252(c.code_point), c.byte) << std::hex << int(c.byte);
  }
  // Byte 0x80 belongs to the euro sign, so U+0080 has no byte of its own, unlike U+0081, which
  // maps to itself.
  EXPECT_EQ(zan::UnicodeToCp1252(0x0080), -1);
  EXPECT_EQ(zan::UnicodeToCp1252(0x4E2D), -1);
}

TEST(GdiCp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  // The string starts with a zero byte, so the conversions must go by its length and not stop at a
  // terminator.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = zan::Cp1252ToUtf8(all);
  EXPECT_EQ(zan::Utf8ToCp1252(utf8), all);
  EXPECT_EQ(zan::Cp1252ToUtf8("\x80 5,00 \xE9t\xE9"), "\xE2\x82\xAC 5,00 \xC3\xA9t\xC3\xA9");
}

TEST(GdiCp1252, ForeignAndMalformedUtf8BecomesTheReplacement) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  // A valid character that 1252 lacks gives one replacement whatever its length, while the
  // malformed overlong and surrogate sequences give one for each byte.
  const Case cases[] = {
      {"\xE4\xB8\xAD", "?"},             // a character 1252 lacks
      {"a\xC3", "a?"},                   // cut short
      {"\xC0\xAF", "??"},                // overlong
      {"\xED\xA0\x80", "???"},           // a surrogate
      {"\xF0\x9F\x98\x80!", "?!"},       // outside the basic plane
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},
  };
  for (const Case& c : cases) EXPECT_EQ(zan::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  EXPECT_EQ(zan::Utf8ToCp1252("\xE4\xB8\xAD", '_'), "_");
}

}  // namespace
