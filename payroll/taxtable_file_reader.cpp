// The whole-file read of a tax table file to load. It goes to the record manager itself
// rather than through the data-access layer: the layer's messages ("run repair company")
// are advice for the company's own files, and a foreign file's faults are the load's to
// word. The file is opened read-only and closed again before the verdict is returned.
#include "payroll/taxtable_file_reader.h"

#include <cstring>

#include "storage/file_spec.h"
#include "storage/position_block.h"
#include "storage/recmgr.h"

namespace zan {

namespace {

namespace r = tax_table_record;

// Record length 344, fixed-length records, one key of one segment: position 1, length 9,
// no duplicates.
bool is_tax_table_spec(const FileSpec& spec) {
  const uint8_t* key = spec.data() + file_spec::kSegments;
  const uint16_t flags = GetLe16(key + segment_spec::kFlags);
  return GetLe16(spec.data() + file_spec::kRecordLength) == r::kSize &&
         GetLe16(spec.data() + file_spec::kFileFlags) == 0 && GetLe16(spec.data() + file_spec::kKeyCount) == 1 &&
         GetLe16(key + segment_spec::kPosition) == r::kTaxId + 1 &&
         GetLe16(key + segment_spec::kLength) == r::kTaxIdSize &&
         (flags & (kSegmentDuplicates | kSegmentContinued)) == 0;
}

// Reads every record in key order into `reading` once the file is open and its
// specification is a tax table file's.
void read_records(PositionBlock& block, TaxTableFileReading& reading) {
  uint16_t op = kOpGetFirst;
  for (int place = 1;; ++place) {
    TaxTable table;
    const uint16_t status = RECMGR(op, block, table.bytes.data(), r::kSize, 0);
    op = kOpGetNext;
    if (status == kStatusEndOfFile || (place == 1 && status == kStatusKeyNotFound)) {
      reading.verdict = place == 1 ? TaxTableFileVerdict::kEmpty : TaxTableFileVerdict::kReadable;
      return;
    }
    if (status != kStatusSuccess || place > kMaxTaxTablesInFile) {
      reading.verdict = TaxTableFileVerdict::kDamaged;
      reading.place = place;
      reading.status = status;
      return;
    }
    const TaxTableFault fault = CheckTaxTable(table);
    if (fault != TaxTableFault::kNone) {
      reading.verdict = TaxTableFileVerdict::kBadRecord;
      reading.place = place;
      reading.fault = fault;
      const char* id = reinterpret_cast<const char*>(table.bytes.data() + r::kTaxId);
      reading.tax_id.assign(id, strnlen(id, r::kTaxIdSize));
      return;
    }
    reading.tables.push_back(table);
  }
}

}  // namespace

TaxTableFileReading ReadTaxTableFile(const std::string& dos_path) {
  TaxTableFileReading reading;
  PositionBlock block;
  if (!SetFileName(block, dos_path)) return reading;
  uint8_t identity[2] = {0, 0};
  reading.status = RECMGR(kOpOpen, block, identity, sizeof identity, kOpenReadOnly);
  if (reading.status == kStatusNotKeyedFile) reading.verdict = TaxTableFileVerdict::kNotTaxTableFile;
  if (reading.status != kStatusSuccess) return reading;
  FileSpec spec{};
  reading.status = RECMGR(kOpStat, block, spec.data(), static_cast<uint16_t>(spec.size()), 0);
  if (reading.status != kStatusSuccess || !is_tax_table_spec(spec)) {
    reading.verdict = TaxTableFileVerdict::kNotTaxTableFile;
  } else {
    reading.status = 0;
    read_records(block, reading);
  }
  (void)RECMGR(kOpClose, block, nullptr, 0, 0);
  if (reading.verdict != TaxTableFileVerdict::kReadable) reading.tables.clear();
  return reading;
}

}  // namespace zan
