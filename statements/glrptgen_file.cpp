// Creation of the statement format file.
#include "foundation/messages.h"
#include "statements/glrptgen.h"
#include "storage/data_access.h"

namespace zan {

FileSpec ReportFileSpec() {
  namespace r = report_format_record;
  // Starts zeroed, so fields not set below stay 0.
  FileSpec spec{};
  PutLe16(spec.data() + file_spec::kRecordLength, r::kSize);
  PutLe16(spec.data() + file_spec::kPageSize, kReportPageSize);
  PutLe16(spec.data() + file_spec::kKeyCount, 1);
  uint8_t* format = spec.data() + file_spec::kSegments;
  // Key positions count from 1 while the record offsets count from 0: offset 0 becomes position 1,
  // and the line number at offset 2 becomes position 3.
  PutLe16(format + segment_spec::kPosition, r::kFormatNumber + 1);
  PutLe16(format + segment_spec::kLength, 2);
  // The continued flag joins the next segment to this key; the second segment lacks it and so ends
  // the key.
  PutLe16(format + segment_spec::kFlags, kSegmentUnsigned | kSegmentContinued);
  uint8_t* line = format + kKeySegmentSpecSize;
  PutLe16(line + segment_spec::kPosition, r::kLineNumber + 1);
  PutLe16(line + segment_spec::kLength, 2);
  PutLe16(line + segment_spec::kFlags, kSegmentUnsigned);
  return spec;
}

bool CreateReportFile() { return DbCreate(LoadText(Msg(55)), ReportFileSpec()); }

}  // namespace zan
