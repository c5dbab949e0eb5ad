// The creator of a company's GENERAL.DAT: the file and its five initial records.
#include <array>

#include "company/general_records.h"
#include "foundation/message_number.h"
#include "foundation/messages.h"
#include "storage/data_access.h"

namespace zan {

// 925-byte fixed records, page 1024, key 0 the module number (2 bytes, extended type 14).
FileSpec GeneralFileSpec() {
  // Starts zeroed, so whatever is not set below stays 0.
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, kGeneralRecordSize);
  PutLe16(spec.data() + file_spec::kPageSize, kGeneralPageSize);
  PutLe16(spec.data() + file_spec::kKeyCount, 1);
  uint8_t* segment = spec.data() + file_spec::kSegments;
  // Positions count from 1, so the key covers the first two bytes of the record.
  PutLe16(segment + segment_spec::kPosition, 1);
  PutLe16(segment + segment_spec::kLength, 2);
  // No duplicates flag is combined with this one, so a second record for the same module is
  // refused.
  PutLe16(segment + segment_spec::kFlags, kSegmentExtendedType);
  segment[segment_spec::kExtendedType] = kExtendedTypeUnsignedBinary;
  return spec;
}

namespace {

constexpr std::array<GeneralModule, 5> kInsertionOrder = {
    GeneralModule::kLedger, GeneralModule::kPayroll, GeneralModule::kW2,
    GeneralModule::kReceivables, GeneralModule::kPayables};

}  // namespace

// The repair pass makes the file empty and copies old records in; this path fills a new one with
// initial records instead.
bool CreateGeneralFile() {
  const std::string name = GeneralFileName();
  if (!DbCreate(name, GeneralFileSpec())) {
    ShowMessage(Msg(5500));
    return false;
  }
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name, OpenMode::kShared)) {
    ShowMessageNumber(Msg(5501), DbLastOpenStatus());
    return false;
  }
  bool ok = true;
  for (GeneralModule module : kInsertionOrder) {
    const GeneralRecord record = InitialGeneralRecord(module);
    if (!DbInsert(handle, record)) {
      // The open failure above has no handle to ask for its status; here the handle holds it.
      ShowMessageNumber(Msg(5501), DbLastStatus(handle));
      ok = false;
      // Leaves the loop but still reaches the close. Records already inserted stay: a failure on
      // kW2 leaves two.
      break;
    }
  }
  DbClose(&handle);
  return ok;
}

}  // namespace zan
