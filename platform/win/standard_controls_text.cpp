/*
 * Folds case one byte at a time with fixed rules, independent of the C locale. Both comparisons
 * rest on the lower-case mapping, so they agree on which texts are equal.
 */
#include "platform/win/standard_controls_text.h"

namespace zan::controls {

namespace {

// Plain char may be signed; without this, 0xE0 would be negative and miss the range tests.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
char Char(unsigned v) { return static_cast<char>(static_cast<unsigned char>(v)); }

}  // namespace

char AnsiUpper(char c) {
  const unsigned v = Byte(c);
  if (v >= 'a' && v <= 'z') return Char(v - 0x20);
  if (v >= 0xE0 && v <= 0xFE && v != 0xF7) return Char(v - 0x20);
  switch (v) {
    case 0x9A: return Char(0x8A);
    case 0x9C: return Char(0x8C);
    case 0x9E: return Char(0x8E);
    case 0xFF: return Char(0x9F);
    default: return c;
  }
}

char AnsiLower(char c) {
  const unsigned v = Byte(c);
  if (v >= 'A' && v <= 'Z') return Char(v + 0x20);
  if (v >= 0xC0 && v <= 0xDE && v != 0xD7) return Char(v + 0x20);
  switch (v) {
    case 0x8A: return Char(0x9A);
    case 0x8C: return Char(0x9C);
    case 0x8E: return Char(0x9E);
    case 0x9F: return Char(0xFF);
    default: return c;
  }
}

// Folding to lower case puts "_" (0x5F) before the letters. When one text begins the other, the
// shorter sorts first: "Ab" against "abc" gives -1.
int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const int ca = Byte(AnsiLower(a[i]));
    const int cb = Byte(AnsiLower(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace zan::controls
