/*
 * Turns a line of space-separated name=value words into the 96-byte file specification. The
 * segments of all keys collect in one flat list, because the stored form separates keys only by
 * the continued flag on their segments. The bytes are written after the whole text has been read
 * and the counts fit, so a caller gets a complete specification or nothing. Whether the segments
 * lie inside the record is not judged here; DeriveKeys decides that.
 */
#include "storage/file_spec_text.h"

#include <charconv>
#include <vector>

namespace zan {

namespace {

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The parts
// are views into `text` and last only as long as its characters.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The whole text must be digits: "12x" stops the conversion before `end` and is refused. The limit
// of 0xFFFF used by the callers is what makes their later casts to 16 bits lossless.
bool to_number(std::string_view text, unsigned limit, unsigned* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && !text.empty() && *value <= limit;
}

// IsStringSegment looks at extended_type only when the extended flag is set, so "z" and "b" must
// set both. "s" sets neither, which already means a string.
bool set_type(std::string_view type, KeySegment* s) {
  if (type == "z") {
    s->flags |= kSegmentExtendedType;
    s->extended_type = kExtendedTypeZString;
  } else if (type == "u") {
    s->flags |= kSegmentUnsigned;
  } else if (type == "b") {
    s->flags |= kSegmentExtendedType;
    s->extended_type = kExtendedTypeUnsignedBinary;
  } else if (type != "s") {
    return false;
  }
  return true;
}

// One key: segments joined by '+', flags after the last one.
bool parse_key(std::string_view text, std::vector<KeySegment>* segments, std::string* error) {
  const std::vector<std::string_view> pieces = split(text, '+');
  const size_t first = segments->size();
  uint16_t key_flags = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::vector<std::string_view> fields = split(pieces[i], ':');
    const bool last = i + 1 == pieces.size();
    // Only the last segment may carry more than three fields, since dup and mod belong to the key
    // as a whole.
    if (fields.size() < 3 || (!last && fields.size() != 3)) {
      *error = "a segment is position:length:type: " + std::string(pieces[i]);
      return false;
    }
    KeySegment s;
    unsigned position = 0, length = 0;
    if (!to_number(fields[0], 0xFFFF, &position) || !to_number(fields[1], 0xFFFF, &length) ||
        !set_type(fields[2], &s)) {
      *error = "bad segment: " + std::string(pieces[i]);
      return false;
    }
    s.position = static_cast<uint16_t>(position);
    s.length = static_cast<uint16_t>(length);
    if (!last) s.flags |= kSegmentContinued;
    for (size_t f = 3; f < fields.size(); ++f) {
      if (fields[f] == "dup") {
        key_flags |= kSegmentDuplicates;
      } else if (fields[f] == "mod") {
        key_flags |= kSegmentModifiable;
      } else {
        *error = "unknown key flag: " + std::string(fields[f]);
        return false;
      }
    }
    segments->push_back(s);
  }
  // The key flags are known only after the last segment, so they are added to all segments of this
  // key afterwards. 7:10:z+17:4:u:dup:mod gives flags 0x113 and 0x007.
  for (size_t i = first; i < segments->size(); ++i) (*segments)[i].flags |= key_flags;
  return true;
}

}  // namespace

std::optional<FileSpec> ParseFileSpecText(std::string_view text, std::string* error) {
  error->clear();
  unsigned record_length = 0, variable = 0, page = 1024;
  bool have_length = false;
  int key_count = 0;
  std::vector<KeySegment> segments;
  // A repeated reclen, var or page replaces the earlier value, while a second keys= adds its keys
  // after those already read.
  for (std::string_view word : split(text, ' ')) {
    if (word.empty()) continue;
    const size_t eq = word.find('=');
    const std::string_view name = word.substr(0, eq);
    // A word without "=" gets an empty value, which none of the fields accepts.
    const std::string_view value = eq == std::string_view::npos ? "" : word.substr(eq + 1);
    if (name == "reclen") {
      have_length = to_number(value, 0xFFFF, &record_length);
      if (!have_length) *error = "bad record length: " + std::string(value);
    } else if (name == "var") {
      if (!to_number(value, 0xFFFF, &variable)) *error = "bad var: " + std::string(value);
    } else if (name == "page") {
      if (!to_number(value, 0xFFFF, &page)) *error = "bad page size: " + std::string(value);
    } else if (name == "keys") {
      for (std::string_view key : split(value, ',')) {
        if (!parse_key(key, &segments, error)) return std::nullopt;
        ++key_count;
      }
    } else {
      *error = "unknown field: " + std::string(word);
    }
    if (!error->empty()) return std::nullopt;
  }
  if (!have_length) {
    *error = "reclen= is missing";
    return std::nullopt;
  }
  // This bound keeps the segment loop below inside the five segment places of the array.
  if (segments.size() > static_cast<size_t>(kMaxSegments) || key_count > kMaxKeys) {
    *error = "at most 5 keys and 5 segments in all";
    return std::nullopt;
  }
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, static_cast<uint16_t>(record_length));
  PutLe16(spec.data() + file_spec::kPageSize, static_cast<uint16_t>(page));
  PutLe16(spec.data() + file_spec::kKeyCount, static_cast<uint16_t>(key_count));
  PutLe16(spec.data() + file_spec::kFileFlags, static_cast<uint16_t>(variable));
  for (size_t i = 0; i < segments.size(); ++i) {
    uint8_t* p = spec.data() + file_spec::kSegments + i * kKeySegmentSpecSize;
    PutLe16(p + segment_spec::kPosition, segments[i].position);
    PutLe16(p + segment_spec::kLength, segments[i].length);
    PutLe16(p + segment_spec::kFlags, segments[i].flags);
    p[segment_spec::kExtendedType] = segments[i].extended_type;
  }
  return spec;
}

}  // namespace zan
