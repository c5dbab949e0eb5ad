// Creation of the tax table file with the default tables.
#include "foundation/messages.h"
#include "payroll/taxtable.h"
#include "storage/data_access.h"

namespace zan {

FileSpec TaxTableFileSpec() {
  // Zeroed first, so whatever is not set below stays 0.
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, tax_table_record::kSize);
  PutLe16(spec.data() + file_spec::kPageSize, kTaxTablePageSize);
  PutLe16(spec.data() + file_spec::kKeyCount, 1);
  uint8_t* id = spec.data() + file_spec::kSegments;
  // Key positions count from 1, record offsets from 0.
  PutLe16(id + segment_spec::kPosition, tax_table_record::kTaxId + 1);
  PutLe16(id + segment_spec::kLength, tax_table_record::kTaxIdSize);
  // The flag goes with the extended type set on the next line; no flag for duplicates or
  // modification is added, in keeping with the key's rules.
  PutLe16(id + segment_spec::kFlags, kSegmentExtendedType);
  id[segment_spec::kExtendedType] = kExtendedTypeZString;
  return spec;
}

bool CreateDefaultTaxTables() {
  const std::string name = LoadText(Msg(59));
  if (!DbCreate(name, TaxTableFileSpec())) {
    ShowMessage(Msg(4950));
    return false;
  }
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name, OpenMode::kShared)) return false;
  bool complete = true;
  for (const TaxTableRecord& table : DefaultTaxTables()) {
    if (!DbInsert(handle, table)) {
      // Leaves the loop instead of returning, so that the handle is still closed below.
      complete = false;
      break;
    }
  }
  DbClose(&handle);
  return complete;
}

}  // namespace zan
