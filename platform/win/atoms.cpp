// Global atoms: string atoms from 0xC000 up, reference counted, compared without
// regard to case; "#123" is the integer atom 123 (no table entry, never deleted).
// An atom value is not given out again while its atom lives.
#include "platform/win/atoms.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr std::size_t kMaxAtomLength = 255;

struct AtomEntry {
  std::string text;  // as first added
  int references = 0;
};

// Both maps describe the same atoms and must change together: by_atom holds the text as given,
// by_key finds the atom by its upper-cased form. The search for a free value starts at next.
struct AtomTable {
  std::unordered_map<ATOM, AtomEntry> by_atom;
  std::unordered_map<std::string, ATOM> by_key;  // upper-cased text
  ATOM next = kFirstStringAtom;
};

AtomTable& table() {
  static AtomTable t;
  return t;
}

std::string key_of(const char* text) {
  std::string k(text);
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

// The integer atom "#n" stands for (1..0xBFFF), 0 when `text` is not one.
ATOM integer_atom(const char* text) {
  if (text[0] != '#' || text[1] == '\0') return 0;
  unsigned long n = 0;
  for (const char* p = text + 1; *p; ++p) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    n = n * 10 + static_cast<unsigned long>(*p - '0');
    // Testing at each digit also keeps a long number from overflowing. "#49151" is the last
    // integer atom; "#49152" is handled as a string.
    if (n >= kFirstStringAtom) return 0;
  }
  return static_cast<ATOM>(n);
}

bool valid_text(const char* text) { return text != nullptr && text[0] != '\0' && std::strlen(text) <= kMaxAtomLength; }

}  // namespace

ATOM GlobalAddAtom(const char* text) {
  if (!valid_text(text)) return 0;
  if (ATOM a = integer_atom(text)) return a;
  AtomTable& t = table();
  std::string key = key_of(text);
  auto found = t.by_key.find(key);
  if (found != t.by_key.end()) {
    // Adding "Text" after "TEXT" raises the count of the same atom, and the first spelling stays.
    ++t.by_atom[found->second].references;
    return found->second;
  }
  // There are 0x4000 values, 16384, from 0xC000 to 0xFFFF. Refusing when all are taken is also
  // what lets the search below end.
  if (t.by_atom.size() >= 0x10000u - kFirstStringAtom) return 0;
  ATOM atom = t.next;
  while (t.by_atom.count(atom)) atom = atom == 0xFFFF ? kFirstStringAtom : static_cast<ATOM>(atom + 1);
  // Moves on past the value given out, so the value of a deleted atom comes back only after the
  // search has wrapped round.
  t.next = atom == 0xFFFF ? kFirstStringAtom : static_cast<ATOM>(atom + 1);
  t.by_atom[atom] = AtomEntry{text, 1};
  t.by_key[key] = atom;
  return atom;
}

ATOM GlobalFindAtom(const char* text) {
  if (!valid_text(text)) return 0;
  if (ATOM a = integer_atom(text)) return a;
  auto found = table().by_key.find(key_of(text));
  return found == table().by_key.end() ? 0 : found->second;
}

ATOM GlobalDeleteAtom(ATOM atom) {
  if (atom != 0 && atom < kFirstStringAtom) return 0;  // integer atoms need no deleting
  AtomTable& t = table();
  auto it = t.by_atom.find(atom);
  // An unknown string atom is handed back as the sign of failure.
  if (it == t.by_atom.end()) return atom;
  if (--it->second.references == 0) {
    // The key is rebuilt from the entry's text, so by_key must be cleared before the entry goes.
    t.by_key.erase(key_of(it->second.text.c_str()));
    t.by_atom.erase(it);
  }
  return 0;
}

UINT GlobalGetAtomName(ATOM atom, char* buffer, int size) {
  if (buffer == nullptr || size <= 0 || atom == 0) return 0;
  std::string text;
  if (atom < kFirstStringAtom) {
    text = "#" + std::to_string(atom);
  } else {
    auto it = table().by_atom.find(atom);
    if (it == table().by_atom.end()) {
      buffer[0] = '\0';
      return 0;
    }
    text = it->second.text;
  }
  // One byte is kept for the null: size 4 cuts "HELLO" to "HEL" and the answer is 3.
  std::size_t n = text.size() < static_cast<std::size_t>(size - 1) ? text.size() : static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

std::size_t GlobalAtomCount() { return table().by_atom.size(); }
