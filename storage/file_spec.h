// The file specification of a keyed file and the keys derived from it.
//
// The specification is 96 bytes: the input of Create, the output of Stat and the one
// record of the spec data part (part 1) of every keyed file. All integers little-endian.
//
// File specification (96 bytes)
// | Offset | Size | Field                                                              |
// |--------|------|--------------------------------------------------------------------|
// | 0      | 2    | record length (unsigned); used for fixed-length files              |
// | 2      | 2    | page size; stored and returned, never interpreted                  |
// | 4      | 2    | number of keys                                                     |
// | 6      | 4    | number of records; ignored by Create, filled in by Stat            |
// | 10     | 2    | file flags: non-zero means variable-length records                 |
// | 12     | 4    | not interpreted; stored unchanged                                  |
// | 16     | 80   | five key segment specifications of 16 bytes                        |
//
// Key segment specification (16 bytes)
// | Offset | Size | Field                                                              |
// |--------|------|--------------------------------------------------------------------|
// | 0      | 2    | position of the segment in the record, counted from 1              |
// | 2      | 2    | length of the segment in bytes                                     |
// | 4      | 2    | flags: 0x001 duplicates, 0x002 modifiable, 0x004 unsigned integer  |
// |        |      | (little-endian), 0x010 segmented (next spec continues this key),   |
// |        |      | 0x100 extended type present                                        |
// | 6      | 4    | not interpreted                                                    |
// | 10     | 1    | extended type: 11 zero-terminated string                           |
// | 11     | 5    | not interpreted                                                    |
//
// A key is the concatenation of its segments (at most 128 bytes); its duplicates and
// modifiable flags are those of its last segment. Segments are read one after another
// until as many keys have ended (a segment without 0x010) as offset 4 says.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace zan {

constexpr int kFileSpecSize = 96;
constexpr int kKeySegmentSpecSize = 16;
constexpr int kMaxKeys = 5;
constexpr int kMaxSegments = 5;
constexpr int kMaxKeyLength = 128;

namespace file_spec {
constexpr int kRecordLength = 0;
constexpr int kPageSize = 2;
constexpr int kKeyCount = 4;
constexpr int kRecordCount = 6;
constexpr int kFileFlags = 10;
constexpr int kReserved = 12;
constexpr int kSegments = 16;
}  // namespace file_spec

namespace segment_spec {
constexpr int kPosition = 0;
constexpr int kLength = 2;
constexpr int kFlags = 4;
constexpr int kReserved = 6;
constexpr int kExtendedType = 10;
constexpr int kReserved2 = 11;
}  // namespace segment_spec

static_assert(file_spec::kSegments + kMaxSegments * kKeySegmentSpecSize == kFileSpecSize);
static_assert(segment_spec::kReserved2 + 5 == kKeySegmentSpecSize);

constexpr uint16_t kSegmentDuplicates = 0x001;
constexpr uint16_t kSegmentModifiable = 0x002;
constexpr uint16_t kSegmentUnsigned = 0x004;
constexpr uint16_t kSegmentContinued = 0x010;
constexpr uint16_t kSegmentExtendedType = 0x100;
constexpr uint8_t kExtendedTypeZString = 11;
constexpr uint8_t kExtendedTypeUnsignedBinary = 14;

using FileSpec = std::array<uint8_t, kFileSpecSize>;

// Little-endian fields of the stored layouts.
inline uint16_t GetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct KeySegment {
  uint16_t position = 0;  // from 1
  uint16_t length = 0;
  uint16_t flags = 0;
  uint8_t extended_type = 0;
};

// A string segment: neither an unsigned integer nor of an extended type other than 11.
bool IsStringSegment(const KeySegment& segment);

// How the keys of an index are ordered. Every compare answers 0 (first smaller),
// 1 (equal) or 2 (first greater).
enum class KeyCompareKind : uint8_t {
  kZString,       // zero-terminated string of at most the key length (a prefix sorts first)
  kBytes,         // unsigned bytes over the whole key length
  kBytesThenName  // unsigned bytes, then a 31-byte zero-terminated string at the end
};

// How a key is taken from a record.
enum class KeyExtractKind : uint8_t {
  kLeadingBytes,  // the record's first `length` bytes, as they stand
  kSegments       // the segments in order; unsigned-integer segments byte-reversed
};

struct KeyDefinition {
  std::array<KeySegment, kMaxSegments> segments{};
  int segment_count = 0;
  uint16_t length = 0;
  bool duplicates = false;
  bool modifiable = false;
  KeyCompareKind compare = KeyCompareKind::kBytes;
  KeyExtractKind extract = KeyExtractKind::kSegments;
};

struct KeyLayout {
  int key_count = 0;
  std::array<KeyDefinition, kMaxKeys> keys{};
  uint16_t record_length = 0;  // the specification's; 0 is stored for variable files
  bool variable_length = false;
  int highest_key() const { return key_count - 1; }
};

// How strictly a specification is read: a new one (Create) must also place every
// segment inside a fixed-length record and have no empty segment; a stored one (Open)
// is only refused where its keys cannot be built at all.
enum class SpecCheck : uint8_t { kStored, kNew };

// The keys of a specification, or nothing when the specification cannot describe a
// keyed file (more than five keys, more segments than the record holds, a key over
// 128 bytes, a segment at position 0).
[[nodiscard]] std::optional<KeyLayout> DeriveKeys(const FileSpec& spec, SpecCheck check);

// Builds the file specification a creator hands to Create: fixed records of `record_length`,
// `key_count` keys made of `segments` in order (a segment flagged kSegmentContinued goes
// on into the next one). At most five segments.
[[nodiscard]] FileSpec MakeFileSpec(uint16_t record_length, uint16_t page_size, int key_count,
                                    std::initializer_list<KeySegment> segments);

// A one-segment zero-terminated string key of `length` bytes at `offset` (from 0).
constexpr KeySegment ZStringSegment(uint16_t offset, uint16_t length, uint16_t flags = 0) {
  return KeySegment{static_cast<uint16_t>(offset + 1), length,
                    static_cast<uint16_t>(flags | kSegmentExtendedType), kExtendedTypeZString};
}

}  // namespace zan
