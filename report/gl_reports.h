// GLREPORTS: the general ledger reports under Display / Print General ledger reports
// (chooser titles 251 and 261, items from 300): General Ledger (300), Trial Balance
// (301), Working Trial Balance (302), Yearly General Ledger (303), Chart of Accounts (304).
// The choice stored for Multiple reports is the report's message number (4 bytes).
#pragma once
#include "report/report_params.h"

namespace zan {

constexpr uint16_t kGlReportsDisplayTitle = 251;
constexpr uint16_t kGlReportsPrintTitle = 261;
constexpr uint16_t kFirstGlReport = 300;
constexpr uint16_t kChartListing = 304;

void RunGlReports(HWND owner, Destination destination, ReportParams* params);

// The Chart of Accounts listing; answers how the report ended.
ReportOutcome PrintChartOfAccounts(HWND owner, Destination destination);

}  // namespace zan
