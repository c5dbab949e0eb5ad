#include <cinttypes>

#include "storage/page_check.h"
#include "storage/page_format.h"
#include "tools/zantrel_db/commands.h"

namespace zan::db {
namespace {

std::string Position(uint32_t p) { return p == pf::format::kNone ? "none" : std::to_string(p); }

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
  for (const std::string& fault : r.faults) std::fprintf(out, "fault: %s\n", fault.c_str());
  return 0;
}

int CheckCommand(const std::string& host_path, std::FILE* out) {
  pf::CheckResult r = pf::CheckPhysicalFile(host_path);
  for (const std::string& fault : r.faults) std::fprintf(out, "%s\n", fault.c_str());
  if (!r.readable || !r.faults.empty()) return 1;
  std::fprintf(out, "%s: sound\n", host_path.c_str());
  return 0;
}

}  // namespace zan::db
