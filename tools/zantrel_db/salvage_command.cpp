/*
 * Recovers records from the bytes of a damaged keyed file, and either inserts them into a new file
 * or lists them. Both public functions start with salvage(), which reads the file whole and
 * settles on a specification, and both give up when there is none. The command then creates,
 * opens, fills and closes the new file through one PositionBlock, in that order.
 */
#include "tools/zantrel_db/salvage_command.h"

#include <vector>

#include "company/company_file_specs.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/recmgr.h"
#include "storage/record_salvage.h"
#include "tools/zantrel_db/call_paths.h"

namespace zan::db {

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "zantrel-db salvage: %s\n", why.c_str());
  return 1;
}

// The salvaged records of the file at `path`; the specification of the company file
// named `named_after` stands in for a lost one.
struct Salvaged {
  std::vector<uint8_t> bytes;
  SalvageResult result;
};

bool salvage(const std::string& path, const std::string& named_after, Salvaged* out) {
  if (!ReadWholeFile(ToEnginePath(path), &out->bytes)) return false;
  std::optional<FileSpec> fallback = CompanyFileSpecOf(named_after);
  if (!fallback) fallback = CompanyFileSpecOf(path);
  out->result = SalvageRecords(out->bytes, fallback ? &*fallback : nullptr);
  return true;
}

// The first key of a record: a string segment as text up to its NUL, any other as hex.
std::string first_key(const SalvagedRecord& record, const KeyLayout& layout) {
  std::string text;
  if (layout.key_count == 0) return text;
  const KeyDefinition& key = layout.keys[0];
  for (int s = 0; s < key.segment_count; ++s) {
    const KeySegment& segment = key.segments[s];
    const size_t begin = segment.position - 1u;
    // Positions count from 1, so position 5 with length 4 covers bytes 4 to 7. Position 0 would
    // wrap round in the subtraction and is refused here, as is a segment reaching past the record;
    // "?" then replaces the whole key.
    if (segment.position == 0 || begin + segment.length > record.data.size()) return "?";
    const bool zstring = (segment.flags & kSegmentExtendedType) && segment.extended_type == kExtendedTypeZString;
    for (size_t i = begin; i < begin + segment.length; ++i) {
      const uint8_t c = record.data[i];
      // Ends this segment only; the next segment is still appended.
      if (zstring && c == 0) break;
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", c);
      // Unprintable bytes of a string also come out as hex: the bytes 41 42 01 give "AB01" in a
      // string and "414201" in any other segment.
      text += zstring && c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
  }
  return text;
}

}  // namespace

int RunSalvageCommand(int argc, char** argv) {
  if (argc != 2) return fail("usage: zantrel-db salvage OLD NEW");
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  // Comes before the first ToEnginePath, since it acts only while no drive is mapped.
  MapDefaultDrive();
  const std::string new_path = ToEnginePath(argv[1]);
  if (new_path.empty()) return fail(std::string("cannot reach ") + argv[1]);
  if (dos::FileExists(new_path)) return fail(std::string(argv[1]) + " exists; salvage makes a new file");
  Salvaged found;
  if (!salvage(argv[0], argv[1], &found)) return fail(std::string("cannot read ") + argv[0]);
  // Tested before the create call, so a lost specification leaves no new file behind.
  if (!found.result.have_spec) {
    return fail(std::string(argv[0]) + " has lost its specification; name " + argv[1] +
                " after the company file it is (CHART.DAT, JOURNAL.DAT, ...)");
  }

  PositionBlock block;
  if (!SetFileName(block, new_path)) return fail(std::string("cannot reach ") + argv[1]);
  block.spec = found.result.spec;
  uint16_t status = RECMGR(kOpCreate, block, nullptr, 0, 0);
  if (status != kStatusSuccess) return fail("create answers status " + std::to_string(status));
  uint8_t identity[2] = {0, 0};
  status = RECMGR(kOpOpen, block, identity, sizeof identity, kOpenExclusive);
  if (status != kStatusSuccess) return fail("open answers status " + std::to_string(status));
  // From here status changes only at an insert. When no record is plausible it keeps the success
  // of the open, and the exit code is 0 with an empty new file.
  long salvaged = 0, skipped = 0;
  for (const SalvagedRecord& record : found.result.records) {
    if (!record.plausible) {
      std::printf("skipped record at %u: damaged\n", record.position);
      ++skipped;
      continue;
    }
    std::vector<uint8_t> copy(record.data.begin(), record.data.end());
    status = RECMGR(kOpInsert, block, copy.data(), static_cast<uint16_t>(copy.size()), 0);
    if (status == kStatusSuccess) {
      ++salvaged;
      continue;
    }
    std::printf("skipped record at %u: the new file refuses it (status %u)\n", record.position, status);
    ++skipped;
    // A duplicate key concerns this record alone, so the loop goes on; another status ends it. The
    // close below is reached either way.
    if (status != kStatusDuplicateKey) break;  // the new file takes no more
  }
  // Kept apart from status, which the exit code still needs for the last insert.
  const uint16_t closed = RECMGR(kOpClose, block, nullptr, 0, 0);
  std::printf("%s: %zu records read, %ld salvaged into %s, %ld skipped as damaged", argv[0],
              found.result.records.size(), salvaged, argv[1], skipped);
  if (found.result.stated_count) std::printf("; the file held %u", *found.result.stated_count);
  std::printf("\n");
  if (closed != kStatusSuccess) return fail("close answers status " + std::to_string(closed));
  return status == kStatusSuccess || status == kStatusDuplicateKey ? 0 : 1;
}

void PrintSalvageableRecords(const std::string& path, std::FILE* out) {
  Salvaged found;
  if (!salvage(path, path, &found) || !found.result.have_spec) return;
  const std::optional<KeyLayout> layout = DeriveKeys(found.result.spec, SpecCheck::kStored);
  if (!layout) return;
  std::fprintf(out, "salvage would take %ld of the %zu records found%s:\n", found.result.plausible_count(),
               found.result.records.size(),
               found.result.spec_from_file ? "" : " (judged by the company file's specification)");
  for (const SalvagedRecord& record : found.result.records) {
    if (record.plausible) {
      std::fprintf(out, "  record at %u: key %s\n", record.position, first_key(record, *layout).c_str());
    } else {
      std::fprintf(out, "  damaged block at %u\n", record.position);
    }
  }
}

}  // namespace zan::db
