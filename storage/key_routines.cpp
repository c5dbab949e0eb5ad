/*
 * Builds index keys from records and orders two such keys, following the extract and compare kinds
 * stored in the key definition. The two halves depend on each other: extraction puts integers into
 * an order that a plain byte compare can use.
 */
#include "storage/key_routines.h"

#include <cstring>

namespace zan {

namespace {

// The name that ends a segmented key: its last 31 bytes.
constexpr size_t kNameLength = 31;

void copy_segment(const KeySegment& s, const uint8_t* record, size_t record_length, uint8_t* out) {
  const size_t start = static_cast<size_t>(s.position) - 1;
  for (size_t i = 0; i < s.length; ++i) {
    const size_t at = start + i;
    const uint8_t byte = at < record_length ? record[at] : 0;
    // The number 258 in a four-byte segment is 02 01 00 00 in the record and 00 00 01 02 in the
    // key.
    if (s.flags & kSegmentUnsigned) {
      out[s.length - 1 - i] = byte;
    } else {
      out[i] = byte;
    }
  }
}

}  // namespace

int CompareKeyZString(const uint8_t* a, const uint8_t* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? kKeySmaller : kKeyGreater;
    // The bytes are equal here, so a zero ends both strings and whatever follows it is ignored.
    if (a[i] == 0) break;
  }
  return kKeyEqual;
}

int CompareKeyBytes(const uint8_t* a, const uint8_t* b, size_t length) {
  // memcmp promises only the sign of its result, so it is mapped to the three answers.
  const int c = length ? std::memcmp(a, b, length) : 0;
  return c < 0 ? kKeySmaller : c > 0 ? kKeyGreater : kKeyEqual;
}

void ExtractKey(const KeyDefinition& key, const uint8_t* record, size_t record_length,
                uint8_t* key_out) {
  if (key.extract == KeyExtractKind::kLeadingBytes) {
    const size_t n = record_length < key.length ? record_length : key.length;
    if (n) std::memcpy(key_out, record, n);
    std::memset(key_out + n, 0, key.length - n);
    return;
  }
  uint8_t* out = key_out;
  for (int i = 0; i < key.segment_count; ++i) {
    copy_segment(key.segments[i], record, record_length, out);
    out += key.segments[i].length;
  }
}

int CompareKeys(const KeyDefinition& key, const uint8_t* a, const uint8_t* b) {
  switch (key.compare) {
    case KeyCompareKind::kZString:
      return CompareKeyZString(a, b, key.length);
    case KeyCompareKind::kBytesThenName: {
      // The last segment of such a key is 31 bytes long, so this cannot go below zero. A four-byte
      // number before the name gives a lead of 4.
      const size_t lead = key.length - kNameLength;
      const int c = CompareKeyBytes(a, b, lead);
      return c != kKeyEqual ? c : CompareKeyZString(a + lead, b + lead, kNameLength);
    }
    case KeyCompareKind::kBytes:
      break;
  }
  return CompareKeyBytes(a, b, key.length);
}

pf::KeyCompare MakeKeyCompare(const KeyDefinition& key) {
  // The length passed in is ignored; the captured definition has its own.
  return [key](const uint8_t* a, const uint8_t* b, uint16_t) { return CompareKeys(key, a, b); };
}

pf::KeyExtract MakeKeyExtract(const KeyDefinition& key) {
  return [key](const uint8_t* record, uint16_t length, uint8_t* out) {
    ExtractKey(key, record, length, out);
  };
}

}  // namespace zan
