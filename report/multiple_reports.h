// REPORTOPS: Print / Multiple reports... (command 79), dialog 155. The user queues report
// choices of several categories, each with a number of copies, and prints them in one go.
//
// Queue entry: category (16-bit, the message number 260..266), copies (16-bit), then the
// report module's parameter block: mode (byte), choice length (byte), the choice. The
// queue stays below 19,996 bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "report/report_params.h"

namespace zan {

constexpr int kMultipleReportsDialog = 155;
constexpr int kPossibleReports = 101;
constexpr int kCopies = 102;
constexpr int kSelectedReports = 103;
constexpr int kAddReport = 104;
constexpr uint16_t kFirstReportCategory = 260;
constexpr uint16_t kLastReportCategory = 266;
constexpr size_t kMaxQueueBytes = 19996;

void RunMultipleReports(HWND owner);

}  // namespace zan

BOOL REPORTOPS_MULTIPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
