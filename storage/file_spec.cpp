#include "storage/file_spec.h"

namespace zan {

namespace {

KeySegment read_segment(const FileSpec& spec, int index) {
  const uint8_t* p = spec.data() + file_spec::kSegments + index * kKeySegmentSpecSize;
  KeySegment s;
  s.position = GetLe16(p + segment_spec::kPosition);
  s.length = GetLe16(p + segment_spec::kLength);
  s.flags = GetLe16(p + segment_spec::kFlags);
  s.extended_type = p[segment_spec::kExtendedType];
  return s;
}

// The compare and extract routines of a key, chosen by its shape:
//  - a single string segment at position 1 of length 9, 11 or 16 (the account, party and
//    number fields) is taken straight from the record and compared as a zero-terminated
//    string;
//  - a key ending in a 31-byte string segment (a name) compares that segment as a
//    zero-terminated string; a one-segment key of that shape is all name;
//  - everything else is built segment by segment and compared as unsigned bytes.
void choose_routines(KeyDefinition& key) {
  const KeySegment& first = key.segments[0];
  const KeySegment& last = key.segments[key.segment_count - 1];
  const bool plain = key.segment_count == 1 && first.position == 1 && IsStringSegment(first);
  if (plain && (key.length == 9 || key.length == 11 || key.length == 16)) {
    key.extract = KeyExtractKind::kLeadingBytes;
    key.compare = KeyCompareKind::kZString;
    return;
  }
  key.extract = KeyExtractKind::kSegments;
  if (last.length == 31 && IsStringSegment(last)) {
    // A segmented key compares its leading segments as bytes: comparing the whole key as
    // one 31-byte string would stop at the first zero byte of a leading number and
    // ignore the name, so distinct keys would collide.
    key.compare = key.segment_count == 1 ? KeyCompareKind::kZString : KeyCompareKind::kBytesThenName;
    return;
  }
  key.compare = KeyCompareKind::kBytes;
}

}  // namespace

bool IsStringSegment(const KeySegment& segment) {
  if (segment.flags & kSegmentUnsigned) return false;
  if (!(segment.flags & kSegmentExtendedType)) return true;
  return segment.extended_type == kExtendedTypeZString;
}

std::optional<KeyLayout> DeriveKeys(const FileSpec& spec, SpecCheck check) {
  KeyLayout layout;
  layout.record_length = GetLe16(spec.data() + file_spec::kRecordLength);
  layout.variable_length = GetLe16(spec.data() + file_spec::kFileFlags) != 0;
  const int key_count = GetLe16(spec.data() + file_spec::kKeyCount);
  if (key_count > kMaxKeys) return std::nullopt;
  layout.key_count = key_count;

  int next_segment = 0;
  for (int k = 0; k < key_count; ++k) {
    KeyDefinition& key = layout.keys[k];
    unsigned length = 0;
    for (;;) {
      if (next_segment >= kMaxSegments) return std::nullopt;
      KeySegment segment = read_segment(spec, next_segment++);
      if (segment.position == 0) return std::nullopt;
      if (check == SpecCheck::kNew) {
        if (segment.length == 0) return std::nullopt;
        const unsigned end = unsigned{segment.position} - 1 + segment.length;
        if (!layout.variable_length && end > layout.record_length) return std::nullopt;
      }
      length += segment.length;
      if (length > static_cast<unsigned>(kMaxKeyLength)) return std::nullopt;
      key.segments[key.segment_count++] = segment;
      if (!(segment.flags & kSegmentContinued)) break;
    }
    if (length == 0) return std::nullopt;
    const KeySegment& last = key.segments[key.segment_count - 1];
    key.length = static_cast<uint16_t>(length);
    key.duplicates = (last.flags & kSegmentDuplicates) != 0;
    key.modifiable = (last.flags & kSegmentModifiable) != 0;
    choose_routines(key);
  }
  return layout;
}

FileSpec MakeFileSpec(uint16_t record_length, uint16_t page_size, int key_count,
                      std::initializer_list<KeySegment> segments) {
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, record_length);
  PutLe16(spec.data() + file_spec::kPageSize, page_size);
  PutLe16(spec.data() + file_spec::kKeyCount, static_cast<uint16_t>(key_count));
  uint8_t* p = spec.data() + file_spec::kSegments;
  int written = 0;
  for (const KeySegment& segment : segments) {
    if (written == kMaxSegments) break;
    PutLe16(p + segment_spec::kPosition, segment.position);
    PutLe16(p + segment_spec::kLength, segment.length);
    PutLe16(p + segment_spec::kFlags, segment.flags);
    p[segment_spec::kExtendedType] = segment.extended_type;
    p += kKeySegmentSpecSize;
    ++written;
  }
  return spec;
}

}  // namespace zan
