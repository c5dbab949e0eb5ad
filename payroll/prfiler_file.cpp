// Creation of the employee file.
#include "foundation/messages.h"
#include "payroll/prfiler.h"
#include "storage/data_access.h"

namespace zan {

// Describes the employee file's single key in the byte layout the data-access layer takes, and
// creates the file from that description.
FileSpec EmployeeFileSpec() {
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, employee_record::kSize);
  PutLe16(spec.data() + file_spec::kPageSize, kEmployeePageSize);
  PutLe16(spec.data() + file_spec::kKeyCount, 1);
  uint8_t* id = spec.data() + file_spec::kSegments;
  // Key positions count from 1, so the ID at offset 0 becomes position 1.
  PutLe16(id + segment_spec::kPosition, employee_record::kId + 1);
  PutLe16(id + segment_spec::kLength, employee_record::kIdSize);
  PutLe16(id + segment_spec::kFlags, kSegmentExtendedType);
  id[segment_spec::kExtendedType] = kExtendedTypeZString;
  return spec;
}

bool CreateEmployeeFile() {
  if (DbCreate(LoadText(Msg(52)), EmployeeFileSpec())) return true;
  // Reached only when creation failed.
  ShowMessage(Msg(4900));
  return false;
}

}  // namespace zan
