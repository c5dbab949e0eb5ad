/*
 * Goes through RECMGR to fetch a keyed file's specification and to test whether its records can be
 * stepped from end to end, and turns a specification into the key orders the structural check
 * needs. Both RECMGR users follow one sequence: name the file in a local position block, open
 * read-only, Stat, then close whatever Stat answered. The walk also takes the file's size from
 * DOS, so that a damaged record count can be refused before it is used.
 */
#include "storage/keyed_file_check.h"

#include <vector>

#include "platform/dos/dos.h"
#include "storage/key_routines.h"
#include "storage/page_format.h"
#include "storage/recmgr.h"

namespace zan {

// The layout is derived once and captured by value, so the provider does not depend on `spec`
// afterwards. Part 4 is key 0, so part 5 of a two-key file gets keys[1] and part 6 an empty
// compare, as does every key part when no layout can be derived.
pf::CompareProvider KeyedFileCompares(const FileSpec& spec) {
  const std::optional<KeyLayout> layout = DeriveKeys(spec, SpecCheck::kStored);
  return [layout](uint16_t part, const pf::PartSummary&) -> pf::KeyCompare {
    if (part == 2) return [](const uint8_t*, const uint8_t*, uint16_t) { return pf::kKeyEqual; };
    if (!layout || part < 4 || part - 4 >= layout->key_count) return {};
    return MakeKeyCompare(layout->keys[part - 4]);
  };
}

uint16_t ReadKeyedFileSpec(const std::string& dos_path, FileSpec* spec) {
  PositionBlock block;
  if (!SetFileName(block, dos_path)) return kStatusFileNotFound;
  uint8_t identity[2] = {0, 0};
  uint16_t status = RECMGR(kOpOpen, block, identity, sizeof identity, kOpenReadOnly);
  if (status != kStatusSuccess) return status;
  status = RECMGR(kOpStat, block, spec->data(), static_cast<uint16_t>(spec->size()), 0);
  (void)RECMGR(kOpClose, block, nullptr, 0, 0);
  return status;
}

namespace {

// Answers 0 on any failure, which makes largest_count 0 and so fails a file that counts even one
// record.
uint32_t size_of(const std::string& dos_path) {
  dos::DosHandle handle = 0;
  uint32_t size = 0;
  if (dos::Failed(dos::Open(dos_path, dos::kOpenRead, &handle))) return 0;
  if (dos::Failed(dos::FileSize(handle, &size))) size = 0;
  (void)dos::Close(handle);
  return size;
}

// How many records of `spec` a file of `size` bytes could hold at most.
uint32_t largest_count(uint32_t size, const FileSpec& spec) {
  // An upper bound, since header and index pages are counted as if they held records. With record
  // and overhead together 860 bytes, a file of 10000 bytes gives 11.
  const bool variable = GetLe16(spec.data() + file_spec::kFileFlags) != 0;
  const uint32_t block = GetLe16(spec.data() + file_spec::kRecordLength) +
                         (variable ? pf::format::kVariableOverhead : pf::format::kFixedOverhead);
  return size / block;
}

}  // namespace

bool ReadsWhole(const std::string& dos_path, const FileSpec& expected) {
  const uint32_t size = size_of(dos_path);  // before the open, which denies others
  PositionBlock block;
  if (!SetFileName(block, dos_path)) return false;
  uint8_t identity[2] = {0, 0};
  if (RECMGR(kOpOpen, block, identity, sizeof identity, kOpenReadOnly) != kStatusSuccess) return false;
  FileSpec spec{};
  bool whole = RECMGR(kOpStat, block, spec.data(), static_cast<uint16_t>(spec.size()), 0) == kStatusSuccess;
  const auto same_field = [&](int offset) {
    return GetLe16(spec.data() + offset) == GetLe16(expected.data() + offset);
  };
  const auto variable = [](const FileSpec& s) { return GetLe16(s.data() + file_spec::kFileFlags) != 0; };
  whole = whole && same_field(file_spec::kRecordLength) && variable(spec) == variable(expected);
  const uint32_t count = GetLe32(spec.data() + file_spec::kRecordCount);
  // A count the file's size cannot hold is damage; it must not bound the walk either,
  // or a chain that runs in a ring would be followed for ever.
  whole = whole && count <= largest_count(size, spec);
  std::vector<uint8_t> buffer(0xFFFF);
  uint32_t read = 0;
  uint16_t status = kStatusSuccess;
  // One step more than the count is allowed, because the end must be seen too: with count 3 the
  // fourth step has to answer end of file. If it finds a record instead, read becomes 4 and the
  // loop stops with a success status, which fails the test below.
  while (whole && read <= count) {
    status = RECMGR(kOpStepNext, block, buffer.data(), static_cast<uint16_t>(buffer.size()), 0);
    if (status != kStatusSuccess) break;
    ++read;
  }
  (void)RECMGR(kOpClose, block, nullptr, 0, 0);
  return whole && status == kStatusEndOfFile && read == count;
}

}  // namespace zan
