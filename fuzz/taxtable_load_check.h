// One load of a tax table file from arbitrary bytes, as Load tax tables does it, with the
// promises checked: the whole-file read never crashes or hangs; a refused file leaves the
// company's TAXTABLE.DAT byte for byte as it was; an accepted one leaves every company
// record well-formed. Shared by the fuzz target and the regression test, which runs the
// kept findings in the normal suite.
//
// The caller has mapped drive C: to a folder of its own and made it current; the load
// works on C:\TAXTABLE.DAT (made from the default tables on first use) and C:\NEW.DAT.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "payroll/taxtable.h"
#include "payroll/taxtable_access.h"
#include "payroll/taxtable_file_reader.h"
#include "payroll/taxtable_merge.h"
#include "platform/dos/dos.h"
#include "storage/data_access.h"

namespace zan::taxtable_load_check {

inline std::vector<uint8_t> file_bytes(const char* path) {
  std::vector<uint8_t> bytes;
  dos::DosHandle file = 0;
  if (dos::Failed(dos::Open(path, dos::kOpenRead, &file))) return bytes;
  uint8_t chunk[4096];
  size_t read = 0;
  while (!dos::Failed(dos::Read(file, chunk, sizeof chunk, &read)) && read > 0) bytes.insert(bytes.end(), chunk, chunk + read);
  (void)dos::Close(file);
  return bytes;
}

inline bool put_bytes(const char* path, const uint8_t* data, size_t size) {
  dos::DosHandle file = 0;
  if (dos::Failed(dos::Create(path, 0, &file))) return false;
  size_t written = 0;
  const bool ok = size == 0 || (!dos::Failed(dos::Write(file, data, size, &written)) && written == size);
  return !dos::Failed(dos::Close(file)) && ok;
}

// The company file as a new company has it, made once and restored before every load.
inline const std::vector<uint8_t>& pristine_company() {
  static const std::vector<uint8_t> bytes = [] {
    if (dos::FileExists("C:\\TAXTABLE.DAT")) (void)dos::Delete("C:\\TAXTABLE.DAT");
    if (!CreateDefaultTaxTables()) return std::vector<uint8_t>{};
    return file_bytes("C:\\TAXTABLE.DAT");
  }();
  return bytes;
}

inline std::vector<TaxTable> records(FileHandle file) {
  std::vector<TaxTable> out;
  TaxTable table;
  for (bool more = DbGet(file, GetOp::kFirst, kNoLock, 0, table.bytes); more;
       more = DbGet(file, GetOp::kNext, kNoLock, 0, table.bytes)) {
    out.push_back(table);
  }
  return out;
}

inline bool same(const std::vector<TaxTable>& a, const std::vector<TaxTable>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].bytes != b[i].bytes) return false;
  }
  return true;
}

// The default tables as the pristine company file holds them, in key order.
inline const std::vector<TaxTable>& pristine_records() {
  static const std::vector<TaxTable> tables = [] {
    (void)pristine_company();
    FileHandle file = kNoFileHandle;
    std::vector<TaxTable> read;
    if (DbOpen(&file, "C:\\TAXTABLE.DAT", OpenMode::kReadOnly)) read = records(file);
    DbClose(&file);
    return read;
  }();
  return tables;
}

enum class Outcome { kRefused, kLoaded, kBroken };

// Loads `data` as the new file; kBroken names a broken promise (the description of
// which goes to *why).
inline Outcome Run(const uint8_t* data, size_t size, std::string* why) {
  const std::vector<uint8_t>& pristine = pristine_company();
  (void)pristine_records();
  if (pristine.empty() || !put_bytes("C:\\TAXTABLE.DAT", pristine.data(), pristine.size()) ||
      !put_bytes("C:\\NEW.DAT", data, size)) {
    *why = "set-up";
    return Outcome::kBroken;
  }
  const TaxTableFileReading reading = ReadTaxTableFile("C:\\NEW.DAT");
  if (reading.verdict != TaxTableFileVerdict::kReadable) {
    if (file_bytes("C:\\TAXTABLE.DAT") != pristine) {
      *why = "a refused file changed the company's tables";
      return Outcome::kBroken;
    }
    return Outcome::kRefused;
  }
  for (const TaxTable& table : reading.tables) {
    if (CheckTaxTable(table) != TaxTableFault::kNone) {
      *why = "an accepted table is not well-formed";
      return Outcome::kBroken;
    }
  }
  FileHandle company = kNoFileHandle;
  if (!DbOpen(&company, "C:\\TAXTABLE.DAT", OpenMode::kExclusive) || !DbBeginTransaction()) {
    DbClose(&company);
    *why = "company file";
    return Outcome::kBroken;
  }
  TaxTableMergeCounts counts;
  const TaxTableMergeResult result = MergeTaxTables(company, reading.tables, nullptr, &counts);
  const bool committed = result == TaxTableMergeResult::kMerged && DbEndTransaction();
  if (!committed) (void)DbAbortTransaction();
  const std::vector<TaxTable> after = records(company);
  DbClose(&company);
  if (result == TaxTableMergeResult::kFailed) {
    *why = "the merge of an accepted file failed";
    return Outcome::kBroken;
  }
  if (!committed) {
    if (!same(after, pristine_records())) {
      *why = "an aborted load left changes";
      return Outcome::kBroken;
    }
    return Outcome::kRefused;
  }
  if (after.size() != pristine_records().size() + static_cast<size_t>(counts.loaded)) {
    *why = "the load lost or doubled tables";
    return Outcome::kBroken;
  }
  for (const TaxTable& t : after) {
    if (CheckTaxTable(t) != TaxTableFault::kNone) {
      *why = "a company table is not well-formed after the load";
      return Outcome::kBroken;
    }
  }
  return Outcome::kLoaded;
}

}  // namespace zan::taxtable_load_check
