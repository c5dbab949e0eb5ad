// GLREPORTS: the general ledger reports under Display / Print General ledger reports
// (chooser titles 251 and 261, items from 300): General Ledger (300), Trial Balance
// (301), Working Trial Balance (302), Yearly General Ledger (303), Chart of Accounts (304);
// and the permanent data lists (chooser titles 253 and 263, items from 320, "Chart of
// Accounts" first). The choice stored for Multiple reports is the report's message number
// (4 bytes); a ledger asks for its account range when it runs, also when replayed.
#pragma once
#include "report/report_params.h"

namespace zan {

constexpr uint16_t kGlReportsDisplayTitle = 251;
constexpr uint16_t kGlReportsPrintTitle = 261;
constexpr uint16_t kFirstGlReport = 300;
constexpr uint16_t kChartListing = 304;
constexpr uint16_t kPermanentListsDisplayTitle = 253;
constexpr uint16_t kPermanentListsPrintTitle = 263;
constexpr uint16_t kFirstPermanentList = 320;
constexpr uint16_t kChartPermanentList = 320;

void RunGlReports(HWND owner, Destination destination, ReportParams* params);
void RunPermanentLists(HWND owner, Destination destination, ReportParams* params);

// The Chart of Accounts listing; answers how the report ended.
ReportOutcome PrintChartOfAccounts(HWND owner, Destination destination);

// The choice of a report module's parameter block: asked (modes 0 and 2) with the
// chooser `title` / `first_item`, or the stored one (mode 1). 0 when there is nothing
// to run now (cancelled, or mode 2, whose choice has been stored).
[[nodiscard]] uint32_t ReportChoice(HWND owner, ReportParams* params, uint16_t title, uint16_t first_item);

}  // namespace zan
