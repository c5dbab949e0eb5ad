// Reading a physical file straight from its bytes, without opening it through the
// layer: a summary of its header and parts, and a check of every structural invariant.
// Damage of any kind is reported as faults; nothing is trusted before it is checked.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/page_file.h"

namespace zan::pf {

struct PartSummary {
  uint16_t number = 0;
  uint8_t kind = 2;          // 0 index, 1 data, 2 free
  uint16_t record_length = 0;  // data
  uint32_t records = 0;        // data
  uint32_t first = 0, last = 0;
  uint16_t key_length = 0;     // index
  uint16_t capacity = 0;
  uint16_t height = 0;
  uint32_t root = 0;
  bool duplicates = false;
  uint16_t over_data_part = 0xFFFF;  // the data part an index belongs to (by layout)
};

struct FileSummary {
  uint32_t file_size = 0;
  uint16_t header_size = 0;
  uint16_t highest_part = 0;
  bool variable = false;
  uint32_t end_of_space = 0;
  uint32_t free_page_head = 0;
  std::vector<PartSummary> parts;
};

// How keys of an index part compare; the default compares unsigned bytes (part 0:
// unsigned 16-bit).
using CompareProvider = std::function<KeyCompare(uint16_t part, const PartSummary&)>;

struct CheckResult {
  bool readable = false;  // the header could be read at all
  FileSummary summary;
  std::vector<std::string> faults;
};

// `host_path` is a host file name (the data tool works on host paths).
CheckResult CheckPhysicalFile(const std::string& host_path, CompareProvider compare = {});
// Only the header and descriptors (for `info`).
CheckResult ReadSummary(const std::string& host_path);

}  // namespace zan::pf
