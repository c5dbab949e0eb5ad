/*
 * Resolves a handle to its open file and part before an operation uses them, and reads record
 * blocks for the callers to copy out or build keys from. Fixed and variable-length blocks keep
 * their links at the same place but differ in where the length comes from.
 */
#include "storage/page_access.h"

#include <algorithm>
#include <cstring>

#include "storage/page_alloc.h"

namespace zan::pf {

Target BeginOperation(IHandle h, PartKind kind) {
  Target t;
  FileControl* f = FindFile(h.file);
  if (f == nullptr) {
    ShowFileError(FileError::kNotFHandle);
    return t;
  }
  // The part number is held against highest_part first, because it indexes the parts array.
  if (h.part > f->highest_part || !f->parts[h.part].open) {
    ShowFileError(FileError::kNotIHandle);
    return t;
  }
  PartState& p = f->parts[h.part];
  // Clearing comes before the kind checks, so an error they set stays on the part.
  p.error = 0;
  if (kind == PartKind::kData && p.kind != format::kDataKind) {
    SetError(p, FileError::kNotDataPart, Show::kYes);
    return t;
  }
  if (kind == PartKind::kIndex && p.kind != format::kIndexKind) {
    SetError(p, FileError::kNotIndexPart, Show::kYes);
    return t;
  }
  t.file = f;
  t.part = &p;
  return t;
}

FileError ReadRecord(FileControl& f, uint16_t data, uint32_t position, RecordBlock* block,
                     std::vector<uint8_t>* data_out, OnHostFailure on_failure) {
  const PartState& p = f.parts[data];
  uint32_t length = p.record_length;
  // One read for the links and the data of a fixed-length record; a variable one first
  // needs its length from the two bytes before it.
  uint8_t head[2 + format::kFixedOverhead];
  uint32_t links_at = 0;
  // A record length of 0 marks a part with variable-length records. Refusing positions below 2
  // keeps the subtraction in the read from wrapping.
  if (p.record_length == 0) {
    if (position < 2 || !InsideSpace(f, uint64_t{position} - 2, 2 + format::kFixedOverhead))
      return FileError::kIoError;
    FileError e = ReadBytes(f, position - 2, head, 2 + format::kFixedOverhead, on_failure);
    if (e != FileError::kNone) return e;
    length = format::Get16(head);
    if (length + format::kVariableOverhead >= format::kBlockTooLarge) return FileError::kIoError;
    // head begins two bytes before the block, so head[3] is the byte at position + 1, where the
    // fixed-length path also starts reading its links.
    links_at = 3;
  }
  // A length read from the file is checked against the allocated space before a buffer is sized by
  // it.
  if (!InsideSpace(f, position, format::kFixedOverhead + uint64_t{length})) return FileError::kIoError;
  std::vector<uint8_t> local;
  std::vector<uint8_t>& bytes = data_out ? *data_out : local;
  FileError e = FileError::kNone;
  if (p.record_length == 0) {
    bytes.resize(data_out ? length : 0);
    if (data_out && length)
      e = ReadBytes(f, position + format::kRecData, bytes.data(), length, on_failure);
    block->next = format::Get32(head + links_at);
    block->previous = format::Get32(head + links_at + 4);
  } else {
    size_t wanted = data_out ? 8 + size_t{length} : 8;
    bytes.resize(wanted);
    e = ReadBytes(f, position + 1, bytes.data(), wanted, on_failure);
    if (e != FileError::kNone) return e;
    block->next = format::Get32(bytes.data());
    block->previous = format::Get32(bytes.data() + 4);
    // The two links came in with the data; removing their 8 bytes leaves the record alone.
    bytes.erase(bytes.begin(), bytes.begin() + 8);
  }
  block->length = static_cast<uint16_t>(length);
  return e;
}

void CopyOut(const std::vector<uint8_t>& record, std::span<uint8_t> buffer, uint16_t* length) {
  size_t n = std::min(record.size(), buffer.size());
  if (n) std::memcpy(buffer.data(), record.data(), n);
  // The full length is given even when the copy is cut: a 100-byte record and a 60-byte buffer
  // copy 60 bytes and answer 100.
  if (length) *length = static_cast<uint16_t>(record.size());
}

void ExtractKey(const PartState& index, const std::vector<uint8_t>& record, uint8_t* key) {
  // Key bytes that the extract routine leaves unwritten are therefore zero.
  std::memset(key, 0, index.key_length);
  index.extract(record.data(), static_cast<uint16_t>(record.size()), key);
}

}  // namespace zan::pf
