// Finding a field's calculation: the search name of its tax table family for the payroll
// year, and the first table in key order that answers it.
#include <cstdio>
#include <vector>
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

bool open_and(bool (*walk)(FileHandle, TaxTableSet*, const std::vector<TableRequest>*), TaxTableSet* set,
              const std::vector<TableRequest>* requests) {
  set->tables.clear();
  WORD& slot = DataFileHandle(DataFile::kTaxTable);
  if (slot != kNoFileHandle) return walk(slot, set, requests);
  FileHandle own = kNoFileHandle;
  if (!DbOpen(&own, DataFileName(DataFile::kTaxTable), OpenMode::kShared)) return false;
  const bool ok = walk(own, set, requests);
  DbClose(&own);
  return ok;
}

bool answers(const TaxTable& table, const TableRequest& r) {
  if (table.name() != r.search_name) return false;
  return table.type() == kTaxTypeOther ||
         (table.type() == kTaxTypeWithholding && table.filing_status() == r.filing_status);
}

// Walks in key order keeping the first table that answers each request, and stops once
// every request has its table: the first answer in key order is all FindCalculation
// takes, so the set finds what the whole file would.
bool walk_for(FileHandle file, TaxTableSet* set, const std::vector<TableRequest>* requests) {
  std::vector<bool> answered(requests->size(), false);
  size_t open = requests->size();
  TaxTable table;
  bool more = open > 0 && DbGet(file, GetOp::kFirst, kNoLock, 0, table.bytes);
  while (more) {
    bool kept = false;
    for (size_t i = 0; i < requests->size(); ++i) {
      if (answered[i] || !answers(table, (*requests)[i])) continue;
      answered[i] = true;
      --open;
      if (!kept) set->tables.push_back(table);
      kept = true;
    }
    if (open == 0) return true;
    more = DbGet(file, GetOp::kNext, kNoLock, 0, table.bytes);
  }
  if (requests->empty()) return true;
  const uint16_t status = DbLastStatus(file);
  return status == kStatusEndOfFile || status == kStatusKeyNotFound;
}

bool walk_all(FileHandle file, TaxTableSet* set, const std::vector<TableRequest>*) { return read_all(file, set); }

}  // namespace

bool ReadTaxTableSet(TaxTableSet* set) { return open_and(walk_all, set, nullptr); }

bool ReadTaxTablesFor(const std::vector<TableRequest>& requests, TaxTableSet* set) {
  return open_and(walk_for, set, &requests);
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
