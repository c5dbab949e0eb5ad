// GLRPTGEN: the financial statement formats in REPORT.DAT.
//
// REPORT.DAT is a keyed file of record length 396, page size 1536, with one key of two
// segments: bytes 1-2 (unsigned integer, continued by the next segment) and bytes 3-4
// (unsigned integer). Both compare as unsigned little-endian integers, so records are
// ordered by format number, then line number. Integers are 16-bit little-endian; texts
// are NUL-terminated within their fields; bytes beyond a text and spare bytes are zero.
//
// Statement format record (396 bytes)
// | Offset | Size | Field                                                             |
// |--------|------|-------------------------------------------------------------------|
// | 0      | 2    | format number, 1 to 32700                                         |
// | 2      | 2    | line number: 0 for the name record, 1 to 32700 for format lines   |
// | 4      | 2    | line type of a format line, 17 to 24; 0 in the name record        |
// | 6      | 390  | body by line type; in the name record the format's name (up to    |
// |        |      | 39 characters significant)                                        |
#pragma once
#include <array>
#include <cstdint>

#include "storage/file_spec.h"

namespace zan {

namespace report_format_record {
constexpr int kSize = 396;
constexpr int kFormatNumber = 0;
constexpr int kLineNumber = 2;
constexpr int kLineType = 4;
constexpr int kBody = 6;
constexpr int kBodySize = 390;
constexpr int kFormatName = 6;
constexpr int kFormatNameCompared = 39;
static_assert(kLineNumber == kFormatNumber + 2 && kLineType == kLineNumber + 2);
static_assert(kBody == kLineType + 2 && kBody + kBodySize == kSize);
}  // namespace report_format_record

using ReportFormatRecord = std::array<uint8_t, report_format_record::kSize>;

constexpr uint16_t kReportPageSize = 1536;

// The specification REPORT.DAT is created with (and rebuilt with by a repair).
[[nodiscard]] FileSpec ReportFileSpec();

// Creates an empty REPORT.DAT in the current directory, left closed. On failure the
// data-access layer has shown the record manager's status; an existing file is never
// replaced. Company creation goes on after a failure here.
[[nodiscard]] bool CreateReportFile();

}  // namespace zan
