// Reading a tax table file from outside the company (a file of new tables to load) whole,
// read-only and quietly, before anything of it is merged. Such a file may be anything: a
// short or damaged copy, another keyed file, a file of some other program. Every record
// is read in key order and checked; the verdict says whether the file may be loaded and,
// if not, where and why it was refused. Nothing is shown here: the caller words it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "payroll/taxtable_access.h"

namespace zan {

enum class TaxTableFileVerdict : uint8_t {
  kReadable,         // `tables` holds every record, each well-formed
  kCannotOpen,       // the open failed (no such file, access denied, ...)
  kNotTaxTableFile,  // no keyed file, or not record length 344 with one unique 9-byte key at 1
  kEmpty,            // a tax table file without records
  kDamaged,          // a read other than the first failed with anything but end of file
  kBadRecord,        // record `place` is not a well-formed tax table (`fault`)
};

struct TaxTableFileReading {
  TaxTableFileVerdict verdict = TaxTableFileVerdict::kCannotOpen;
  std::vector<TaxTable> tables;  // in key order; complete only for kReadable
  int place = 0;                 // kDamaged, kBadRecord: the table's place, from 1
  uint16_t status = 0;           // the record manager's status of the failed open or read
  TaxTableFault fault = TaxTableFault::kNone;
  std::string tax_id;            // kBadRecord: the record's Tax ID (cut to its field)
};

// More tables than any tax table file holds: a file that reads on past this is damaged.
constexpr int kMaxTaxTablesInFile = 10000;

[[nodiscard]] TaxTableFileReading ReadTaxTableFile(const std::string& dos_path);

}  // namespace zan
