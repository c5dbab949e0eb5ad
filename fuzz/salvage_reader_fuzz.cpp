// The salvage reader over arbitrary bytes taken as a damaged keyed file: with no
// specification of its own to fall back on, with a fixed-length one (the chart) and a
// variable-length one (the journal). Every record it answers must lie inside the bytes
// given (each is read whole here, so that a span outside them is caught), and none may
// be answered twice.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>

#include "company/company_file_specs.h"
#include "storage/record_salvage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zan;
  if (size > 1 << 20) return 0;
  static const FileSpec chart = *CompanyFileSpecOf("CHART");
  static const FileSpec journal = *CompanyFileSpecOf("JOURNAL");
  const std::span<const uint8_t> file(data, size);
  for (const FileSpec* fallback : {static_cast<const FileSpec*>(nullptr), &chart, &journal}) {
    const SalvageResult result = SalvageRecords(file, fallback);
    std::set<uint32_t> seen;
    unsigned sum = 0;
    for (const SalvagedRecord& r : result.records) {
      if (r.data.data() < data || r.data.data() + r.data.size() > data + size) std::abort();
      if (!seen.insert(r.position).second) std::abort();
      for (uint8_t b : r.data) sum += b;
    }
    if (sum == 0xFFFFFFFF) std::abort();  // keeps the reads above
  }
  return 0;
}
