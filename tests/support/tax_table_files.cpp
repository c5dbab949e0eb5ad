/*
 * Makes and reads tax table files through the keyed storage calls, and whole files as raw bytes
 * through the DOS calls. The raw pair lets a test copy or alter a file below the record level.
 * Paths are DOS paths, so a drive must be mapped before any of the file functions is used.
 */
#include "tests/support/tax_table_files.h"

#include "platform/dos/dos.h"
#include "storage/data_access.h"

namespace zan::testing {

bool WriteTaxTableFile(const std::string& dos_path, const std::vector<TaxTable>& tables) {
  if (dos::FileExists(dos_path) && dos::Failed(dos::Delete(dos_path))) return false;
  if (!DbCreate(dos_path, TaxTableFileSpec())) return false;
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, dos_path, OpenMode::kShared)) return false;
  bool inserted = true;
  // After the first failed insert the && skips the rest, yet the file is still closed below.
  for (const TaxTable& table : tables) inserted = inserted && DbInsert(handle, table.bytes);
  DbClose(&handle);
  return inserted;
}

std::vector<TaxTable> ReadTaxTables(const std::string& dos_path) {
  std::vector<TaxTable> tables;
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, dos_path, OpenMode::kReadOnly)) return tables;
  TaxTable table;
  for (bool more = DbGet(handle, GetOp::kFirst, kNoLock, 0, table.bytes); more;
       more = DbGet(handle, GetOp::kNext, kNoLock, 0, table.bytes)) {
    // push_back copies the record; the next DbGet overwrites the same buffer.
    tables.push_back(table);
  }
  DbClose(&handle);
  return tables;
}

std::vector<uint8_t> ReadFileBytes(const std::string& dos_path) {
  std::vector<uint8_t> bytes;
  dos::DosHandle file = 0;
  if (dos::Failed(dos::Open(dos_path, dos::kOpenRead, &file))) return bytes;
  uint8_t chunk[4096];
  size_t read = 0;
  // A successful read of 0 bytes is the end of the file. A read error also ends the loop, and the
  // bytes read so far are returned.
  while (!dos::Failed(dos::Read(file, chunk, sizeof chunk, &read)) && read > 0) {
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  (void)dos::Close(file);
  return bytes;
}

bool WriteFileBytes(const std::string& dos_path, const std::vector<uint8_t>& bytes) {
  dos::DosHandle file = 0;
  if (dos::Failed(dos::Create(dos_path, 0, &file))) return false;
  size_t written = 0;
  // A DOS write can succeed with fewer bytes than asked, as on a full disk, so the count is
  // compared too.
  const bool ok = !dos::Failed(dos::Write(file, bytes.data(), bytes.size(), &written)) && written == bytes.size();
  // Close comes first in the expression so that the handle is released even when the write failed.
  return !dos::Failed(dos::Close(file)) && ok;
}

TaxTable DefaultTaxTable(const std::string& tax_id) {
  for (const TaxTableRecord& record : DefaultTaxTables()) {
    TaxTable table;
    table.bytes = record;
    if (table.tax_id() == tax_id) return table;
  }
  return {};
}

}  // namespace zan::testing
