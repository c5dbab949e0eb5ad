// Salvage: the records of a damaged keyed file, read straight from its bytes when the
// record manager cannot open it or read it to its end.
//
// Nothing of the file is trusted before it is checked. The header is not needed: a keyed
// file's header is always 2560 bytes (highest part 8), and its part descriptors, which
// lie behind the first 512 bytes, are used only where they are sound. The specification
// is the file's own (the one record of part 1) when that can still be found, else the
// one the caller gives (the company's creator of that file).
//
// A record block is taken to be there (is "read") when the bytes at its position show
// the shape of a block (it lies wholly inside the file; for variable-length records its
// length word is inside the specification's bounds) and at least one thing outside the
// block vouches for it:
//   1. a neighbour block links back: the block's next names a block whose previous
//      names it, or its previous names a block whose next names it;
//   2. the sound descriptor of the data part names it as the first record (and its
//      previous is 0) or as the last (and its next is 0);
//   3. an entry of a sound key index (parts 4..8) names it, under the key its data gives.
// One damaged link, page or header therefore never hides a whole record. A block is
// "plausible" when its data fits the specification: the record length (fixed files)
// or the bounds (variable files), every key segment inside the record, zero-terminated
// string keys without control characters, and not all zero bytes (a released block is
// zeroed). Read but implausible blocks are reported as damaged, never offered.
//
// Records come in physical order: runs of blocks that link to each other in chain order,
// the run holding the descriptor's first record first, the others by position.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "storage/file_spec.h"

namespace zan {

struct SalvagedRecord {
  uint32_t position = 0;           // the record position (the block's lock byte)
  std::span<const uint8_t> data;   // the record's bytes, inside the file given
  bool plausible = false;          // false: damaged, not to be inserted
};

struct SalvageResult {
  FileSpec spec{};                       // the specification the records were judged by
  bool have_spec = false;                // false: neither the file nor the caller had one
  bool spec_from_file = false;
  std::optional<uint32_t> stated_count;  // the data part's record count, when sound and
                                         // no more than the file's size can hold
  std::vector<SalvagedRecord> records;   // in physical order
  [[nodiscard]] long plausible_count() const;
};

// Salvages the records of a keyed file from its bytes `file` (the records' data refer
// into it, so it must outlive the result). `fallback` is used when the file's own
// specification is lost; null for none.
[[nodiscard]] SalvageResult SalvageRecords(std::span<const uint8_t> file, const FileSpec* fallback);

// Whether `record` fits `spec` as described above (exposed for the rebuild and tests).
[[nodiscard]] bool PlausibleRecord(std::span<const uint8_t> record, const KeyLayout& layout);

// Reads every byte of the file at `dos_path` (through the DOS layer, any sharing);
// false when it cannot be opened or read.
[[nodiscard]] bool ReadWholeFile(std::string_view dos_path, std::vector<uint8_t>* bytes);

}  // namespace zan
