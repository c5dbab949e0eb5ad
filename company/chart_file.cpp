// Creation of the chart of accounts file.
#include "company/chart_records.h"
#include "foundation/messages.h"
#include "storage/data_access.h"

namespace zan {

FileSpec ChartFileSpec() {
  return MakeFileSpec(kChartRecordSize, kChartPageSize, 1, {ZStringSegment(0, kAccountNumberSize)});
}

bool CreateChartFile() {
  if (DbCreate(LoadText(Msg(51)), ChartFileSpec())) return true;
  ShowMessage(Msg(2200));
  return false;
}

}  // namespace zan
