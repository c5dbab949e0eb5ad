// TAXTABLE: tax table maintenance (dialog 177 "Payroll Tax Table Entry", help 45), run
// by the dialog driver, and its list line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/window.h"
#include "ui/dialog_driver.h"

namespace zan {

// Control ids of dialog 177.
namespace tax_table_ids {
constexpr int kSave = 1, kExit = 2, kErase = 3, kHelp = 4;
constexpr int kTaxId = 5, kName = 6, kList = 7;
constexpr int kOther = 10, kWithholding = 12;  // the type values themselves
// Type 10.
constexpr int kGrossPercentLabel = 100, kGrossPercent = 101, kLimitLabel = 102, kLimit = 103;
constexpr int kSubtractHeading = 109, kFirstSubtract = 110;  // 110..118: payroll fields 2..10
constexpr int kFederal = 119, kState = 120, kWhichGrossGroup = 121;
// Type 12.
constexpr int kStatusGroup = 201, kSingle = 202, kMarried = 203, kHeadOfHousehold = 204;
constexpr int kBracketHeading = 205, kWithholdHeading = 237, kPercentHeading = 238;
constexpr int kDeductionLabel = 206, kDeduction = 207, kDeductionLabel2 = 233;
constexpr int kFirstFloor = 208, kFirstWithhold = 215, kFirstPercent = 222;  // seven rows each
constexpr int kStandardLabel = 229, kStandardDeduction = 230;
constexpr int kCreditLabel = 231, kCredit = 232, kCreditLabel2 = 236;
constexpr int kMinimumLabel = 234, kMinimumTaxable = 235;
}  // namespace tax_table_ids

constexpr int kTaxTableDialog = 177;

// The list line: the Tax ID padded to 9 characters, then the Name.
[[nodiscard]] std::string TaxTableListLine(const uint8_t* record);

// Tax table maintenance on TAXTABLE.DAT through its slot (opened for the dialog and closed
// after it when found closed); `start_key` is the table to show first ("" for none).
void RunTaxTableMaintenance(HWND owner, std::string_view start_key);

}  // namespace zan

bool TAXTABLE_TAXTABLECALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog,
                                   WPARAM wParam, LPARAM lParam);
