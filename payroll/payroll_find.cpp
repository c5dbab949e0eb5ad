// Finding a field's calculation: the search name of its tax table family for the payroll
// year, and the first table in key order that answers it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "company/party_maintenance.h"
#include "foundation/messages.h"
#include "payroll/payroll_calc.h"
#include "shell/app_state.h"
#include "storage/recmgr_status.h"

namespace zan {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Every table of an open TAXTABLE.DAT in key order; false when a read fails with anything
// but the end of the file (the data-access layer has shown why).
bool read_all(FileHandle file, TaxTableSet* set) {
  TaxTable table;
  bool more = DbGet(file, GetOp::kFirst, kNoLock, 0, table.bytes);
  while (more) {
    set->tables.push_back(table);
    more = DbGet(file, GetOp::kNext, kNoLock, 0, table.bytes);
  }
  const uint16_t status = DbLastStatus(file);
  return status == kStatusEndOfFile || (set->tables.empty() && status == kStatusKeyNotFound);
}

// The same by stepping through the records as they lie in the file (a read-only open),
// which needs no index walk per record, then sorted into key order: the Tax ID, compared
// as the key compares it, byte by byte up to the NUL.
bool step_all(FileHandle file, TaxTableSet* set) {
  TaxTable table;
  while (DbStep(file, table.bytes)) set->tables.push_back(table);
  if (DbLastStatus(file) != kStatusEndOfFile) return false;
  std::sort(set->tables.begin(), set->tables.end(), [](const TaxTable& a, const TaxTable& b) {
    return std::strncmp(reinterpret_cast<const char*>(a.bytes.data() + tax_table_record::kTaxId),
                        reinterpret_cast<const char*>(b.bytes.data() + tax_table_record::kTaxId),
                        tax_table_record::kTaxIdSize) < 0;
  });
  return true;
}

}  // namespace

bool ReadTaxTableSet(TaxTableSet* set) {
  set->tables.clear();
  WORD& slot = DataFileHandle(DataFile::kTaxTable);
  if (slot != kNoFileHandle) return read_all(slot, set);
  FileHandle own = kNoFileHandle;
  if (!DbOpen(&own, DataFileName(DataFile::kTaxTable), OpenMode::kReadOnly)) return false;
  const bool ok = step_all(own, set);
  DbClose(&own);
  return ok;
}

std::string CalculationSearchName(std::string_view family, uint16_t payroll_year) {
  char year[8];
  std::snprintf(year, sizeof year, "%3d", payroll_year % 100);
  return std::string(trimmed(family)) + year;
}

const TaxTable* FindCalculation(const TaxTableSet& set, std::string_view search_name, uint8_t filing_status,
                                MissingCalculation notice) {
  for (const TaxTable& table : set.tables) {
    if (table.name() != search_name) continue;
    if (table.type() == kTaxTypeOther) return &table;
    if (table.type() == kTaxTypeWithholding && table.filing_status() == filing_status) return &table;
  }
  if (notice == MissingCalculation::kShowMessage) ShowMessageText(Msg(4500), search_name);
  return nullptr;
}

}  // namespace zan
