// Reading and writing the module records of GENERAL.DAT. The process keeps one handle for
// the file: a read for change opens it and leaves the record locked (lock bias 200) until
// the paired write back updates the record and closes the file, so that program copies
// sharing a company change the general-ledger record one after the other.
#include <algorithm>

#include "company/general_records.h"
#include "foundation/message_number.h"
#include "foundation/messages.h"
#include "storage/data_access.h"

namespace zan {

namespace {

FileHandle general_handle = kNoFileHandle;
// Whether the last read for change found its record: only then is there a record to update.
bool record_held = false;


bool OpenGeneral() {
  if (general_handle != kNoFileHandle) return true;
  return DbOpen(&general_handle, GeneralFileName(), OpenMode::kShared);
}

bool GetModule(FileHandle handle, GeneralRecord& record, uint16_t module, uint16_t bias) {
  record.fill(0);
  PutGeneralWord(record, general::kModule, module);
  return DbGet(handle, GetOp::kEqual, bias, 0, record);
}

}  // namespace

std::string GeneralFileName() { return LoadText(Msg(53)); }

bool GeneralFileOpen() { return general_handle != kNoFileHandle; }

// The unlocked read always goes through a handle of its own, opened and closed here: the
// process's handle may be positioned on a record held for change, and moving it would make
// the paired write back update the wrong record.
bool ReadModuleDefaults(GeneralRecord& record, uint16_t module) {
  FileHandle handle = kNoFileHandle;
  const bool ok = DbOpen(&handle, GeneralFileName(), OpenMode::kShared) &&
                  GetModule(handle, record, module, kNoLock);
  if (handle != kNoFileHandle) DbClose(&handle);
  if (!ok) ShowMessageNumber(Msg(5502), module);
  return ok;
}

bool ReadModuleDefaultsForChange(GeneralRecord& record, uint16_t module) {
  const bool ok = OpenGeneral() && GetModule(general_handle, record, module, kLockBias);
  record_held = ok;
  if (!ok) ShowMessageNumber(Msg(5502), module);
  return ok;
}

bool WriteModuleDefaultsBack(const GeneralRecord& record, RecordChanged changed) {
  bool ok = true;
  if (changed == RecordChanged::kChanged) {
    // After a failed read for change there is no record to update: updating then would
    // write the caller's buffer over whatever the handle last stood on, or fail as an
    // unrecoverable file error.
    ok = record_held && general_handle != kNoFileHandle && DbUpdate(general_handle, record);
  }
  record_held = false;
  if (general_handle != kNoFileHandle) DbClose(&general_handle);
  return ok;
}

bool ReadStandardTerms(StandardTerms* terms, uint16_t module) {
  int offset = 0;
  if (module == static_cast<uint16_t>(GeneralModule::kReceivables)) {
    offset = receivables::kTerms;
  } else if (module == static_cast<uint16_t>(GeneralModule::kPayables)) {
    offset = payables::kTerms;
  } else {
    return false;
  }
  GeneralRecord record{};
  if (!ReadModuleDefaults(record, module)) return false;
  *terms = GetStandardTerms(record, offset);
  return true;
}

bool GeneralLedgerPrinted(LedgerPrinted printed) {
  GeneralRecord record{};
  if (!ReadModuleDefaultsForChange(record, static_cast<uint16_t>(GeneralModule::kLedger))) {
    WriteModuleDefaultsBack(record, RecordChanged::kUnchanged);
    return false;
  }
  const int current = GetGeneralWord(record, ledger::kCurrentPeriod);
  uint16_t mask = GetGeneralWord(record, ledger::kPostedPeriods);
  if (printed == LedgerPrinted::kPrinted) {
    mask = static_cast<uint16_t>(mask & ~ledger::PeriodBit(current));
  } else {
    // Bits (current - 14) up to the number of periods; a word has bits 0..15 only.
    const int count = GetGeneralWord(record, ledger::kPeriodCount);
    for (int bit = current - 14; bit <= std::min(count, 15); ++bit) {
      if (bit >= 0) mask = static_cast<uint16_t>(mask | (1u << bit));
    }
  }
  PutGeneralWord(record, ledger::kPostedPeriods, mask);
  return WriteModuleDefaultsBack(record, RecordChanged::kChanged);
}

bool HistoricalGeneralLedgerPrinted() {
  GeneralRecord record{};
  if (!ReadModuleDefaultsForChange(record, static_cast<uint16_t>(GeneralModule::kLedger))) {
    WriteModuleDefaultsBack(record, RecordChanged::kUnchanged);
    return false;
  }
  record[ledger::kHistoricalPrinted] = 1;
  const int current = GetGeneralWord(record, ledger::kCurrentPeriod);
  uint16_t mask = GetGeneralWord(record, ledger::kPostedPeriods);
  for (int bit = 1; bit <= std::min(current - 14, 15); ++bit) {
    mask = static_cast<uint16_t>(mask & ~(1u << bit));
  }
  PutGeneralWord(record, ledger::kPostedPeriods, mask);
  return WriteModuleDefaultsBack(record, RecordChanged::kChanged);
}

}  // namespace zan
