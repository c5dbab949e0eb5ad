// CHART: the chart of accounts in CHART.DAT, one 938-byte record per account.
//
// CHART.DAT: fixed records of 938 bytes, page size 1024, one key: the account number,
// 11 bytes at offset 0, a zero-terminated string, unique and not modifiable.
#pragma once
#include <cstdint>

#include "storage/file_spec.h"

namespace zan {

constexpr uint16_t kChartRecordSize = 938;
constexpr uint16_t kChartPageSize = 1024;
constexpr uint16_t kAccountNumberSize = 11;  // up to 10 characters and the NUL

// The specification CHART.DAT is created with (and rebuilt with by a repair).
[[nodiscard]] FileSpec ChartFileSpec();

// Creates an empty CHART.DAT in the current directory, left closed; message 2200 on
// failure. An existing file is never replaced.
[[nodiscard]] bool CreateChartFile();

}  // namespace zan
