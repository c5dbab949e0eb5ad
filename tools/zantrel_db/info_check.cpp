/*
 * Reports on one data file, either by printing what its header and parts state or by checking its
 * structure. Both commands take a host path, collect a pf::CheckResult and write to the stream
 * they are given. Info succeeds once the file is readable, while check also fails on a fault and
 * then lists what salvage would take. To learn the key orders, check may first read the file's
 * specification through a DOS path, which resets the drive mappings.
 */
#include <cinttypes>
#include <filesystem>

#include "platform/dos/dos.h"
#include "storage/keyed_file_check.h"
#include "storage/page_check.h"
#include "storage/page_format.h"
#include "tools/zantrel_db/commands.h"
#include "tools/zantrel_db/salvage_command.h"

namespace zan::db {
namespace {

std::string Position(uint32_t p) { return p == pf::format::kNone ? "none" : std::to_string(p); }

// A keyed file orders its keys by the routines its own specification chooses; any
// other physical file (or a keyed file that cannot be opened now) is checked with keys
// compared as unsigned bytes.
pf::CompareProvider ComparesFor(const std::string& host_path) {
  pf::CheckResult head = pf::ReadSummary(host_path);
  const auto& parts = head.summary.parts;
  // The count is tested first, so parts[1] and parts[2] exist when they are looked at. Records of
  // 96 bytes have the length of a file specification.
  if (!head.readable || parts.size() != 9 || parts[1].kind != pf::format::kDataKind ||
      parts[1].record_length != 96 || parts[2].kind != pf::format::kIndexKind)
    return {};
  // Made absolute first, because a bare CHART.DAT has no parent folder to map; the file is then
  // read as C:\CHART.DAT.
  std::filesystem::path path = std::filesystem::absolute(host_path);
  dos::ResetDrives();
  if (dos::Failed(dos::MapDrive('C', path.parent_path().string()))) return {};
  FileSpec spec{};
  if (ReadKeyedFileSpec("C:\\" + path.filename().string(), &spec) != 0) return {};
  return KeyedFileCompares(spec);
}

}  // namespace

int InfoCommand(const std::string& host_path, std::FILE* out) {
  pf::CheckResult r = pf::ReadSummary(host_path);
  if (!r.readable) {
    for (const std::string& fault : r.faults) std::fprintf(out, "%s\n", fault.c_str());
    return 1;
  }
  const pf::FileSummary& s = r.summary;
  std::fprintf(out, "file %s\n", host_path.c_str());
  std::fprintf(out, "  %" PRIu32 " bytes, header %u bytes, highest part %u, %s records\n",
               s.file_size, s.header_size, s.highest_part,
               s.variable ? "variable-length" : "fixed-length");
  std::fprintf(out, "  end of space %" PRIu32 ", free page list %s\n", s.end_of_space,
               Position(s.free_page_head).c_str());
  for (const pf::PartSummary& p : s.parts) {
    if (p.kind == pf::format::kDataKind) {
      std::string length = p.record_length ? std::to_string(p.record_length) : "variable";
      std::fprintf(out, "part %u  data   record length %s  records %" PRIu32 "  first %" PRIu32
                        "  last %" PRIu32 "\n",
                   p.number, length.c_str(), p.records, p.first, p.last);
    } else if (p.kind == pf::format::kIndexKind) {
      // Part 0 is labelled before over_data_part is looked at; 0xFFFF there means the index stands
      // over no data part.
      std::string over = p.number == 0 ? "free space"
                         : p.over_data_part != 0xFFFF ? "over part " + std::to_string(p.over_data_part)
                                                      : "stand-alone";
      std::fprintf(out, "part %u  index  key length %u  %s  capacity %u  height %u  root %s  (%s)\n",
                   p.number, p.key_length, p.duplicates ? "duplicates" : "unique", p.capacity,
                   p.height, Position(p.root).c_str(), over.c_str());
    } else {
      std::fprintf(out, "part %u  free\n", p.number);
    }
  }
  // Faults in a readable file are shown but leave the exit code 0; check turns them into 1.
  for (const std::string& fault : r.faults) std::fprintf(out, "fault: %s\n", fault.c_str());
  return 0;
}

int CheckCommand(const std::string& host_path, std::FILE* out) {
  pf::CheckResult r = pf::CheckPhysicalFile(host_path, ComparesFor(host_path));
  for (const std::string& fault : r.faults) std::fprintf(out, "%s\n", fault.c_str());
  if (!r.readable || !r.faults.empty()) {
    PrintSalvageableRecords(host_path, out);
    return 1;
  }
  std::fprintf(out, "%s: sound\n", host_path.c_str());
  return 0;
}

}  // namespace zan::db
