// ARREPORTS and APREPORTS: the receivables and payables reports under Display / Print
// Accounts receivable reports (commands 55/75, chooser titles 255/265, items from 344)
// and Accounts payable reports (56/76, titles 254/264, items from 333).
//
// | Item | Report             | Item | Report           |
// |------|--------------------|------|------------------|
// | 344  | Aged receivables   | 333  | Aged payables    |
// | 345  | Invoice register   | 334  | Check register   |
// | 346  | Customer ledgers   | 335  | Vendor ledgers   |
// | 347  | Customer List      | 336  | Vendor List      |
// | 348  | Line Item List     |      |                  |
//
// Modes of the parameter block (report/report_params.h): 0 asks the chooser and the
// report's dialog and produces it; 2 asks both and stores the choice (the item's message
// number and that report's parameters); 1 produces the stored choice without a dialog.
// The aging and register reports first offer to post the side's journals.
#pragma once
#include "report/report_params.h"

namespace zan {

constexpr uint16_t kCmdDisplayApReports = 56;
constexpr uint16_t kCmdDisplayArReports = 55;
constexpr uint16_t kCmdPrintApReports = 76;
constexpr uint16_t kCmdPrintArReports = 75;

void RunArReports(HWND owner, Destination destination, ReportParams* params);
void RunApReports(HWND owner, Destination destination, ReportParams* params);

// The lists of Display / Print Permanent data lists (items 321 "Customer List", 322
// "Vendor List", 323 "Line Item List"), for the chooser of that command: the same mode
// protocol, with the item already chosen. Any other item does nothing.
constexpr uint16_t kCustomerListItem = 321;
constexpr uint16_t kVendorListItem = 322;
constexpr uint16_t kLineItemListItem = 323;
void RunPermanentList(HWND owner, Destination destination, uint16_t item, ReportParams* params);
// The list item (321..323) a stored choice names; 0 for any other choice.
[[nodiscard]] uint16_t PermanentListChoice(const ReportParams& params);

}  // namespace zan
