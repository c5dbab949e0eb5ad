// Key extract and compare routines of the record manager's indexes.
//
// Extract builds a key of the key's length from a record; compare orders two keys of
// that length and answers 0 when the first is smaller, 1 when equal, 2 when greater.
// The routine of each key is chosen from the file specification (storage/file_spec.h)
// at every Create and Open.
//
// Zero-terminated strings compare by unsigned bytes up to the first zero byte or the
// length, a proper prefix sorting first. Unsigned-integer segments are stored
// little-endian in the record and copied into the key most significant byte first, so
// that unsigned byte comparison orders them as numbers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "storage/file_spec.h"
#include "storage/page_file.h"

namespace zan {

using pf::kKeyEqual;
using pf::kKeyGreater;
using pf::kKeySmaller;

// Writes key.length bytes to `key_out`. Bytes of a segment beyond the end of the record
// (a short variable-length record) are zero.
void ExtractKey(const KeyDefinition& key, const uint8_t* record, size_t record_length,
                uint8_t* key_out);

[[nodiscard]] int CompareKeys(const KeyDefinition& key, const uint8_t* a, const uint8_t* b);

// The building blocks, for keys of a given length.
[[nodiscard]] int CompareKeyZString(const uint8_t* a, const uint8_t* b, size_t length);
[[nodiscard]] int CompareKeyBytes(const uint8_t* a, const uint8_t* b, size_t length);

// The routines of `key` in the form the page file layer keeps them (each holds its own
// copy of the definition).
pf::KeyCompare MakeKeyCompare(const KeyDefinition& key);
pf::KeyExtract MakeKeyExtract(const KeyDefinition& key);

}  // namespace zan
