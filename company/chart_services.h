// The account services other modules call (module CHART): validating an account number,
// showing an account's description, department masks, balances and the list line, and
// the chart maintenance dialog itself.
//
// CHART.DAT is reached through its process-wide handle slot
// (App().data_file_handles[DataFile::kChart]); a service that finds it closed opens it
// there and leaves it open, for the command dispatcher closes every data file after the
// command.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/window.h"

namespace zan {

// True when CHART.DAT holds `number` (a text of more than 10 characters never is one). Otherwise
// message 2203 names the number ("[$$$] is not a legal general ledger account."); a file
// that cannot be opened or read has been reported by the data-access layer instead.
[[nodiscard]] bool ValidateAccount(std::string_view number);

// The same without a message: whether CHART.DAT holds `number` (empty: no).
[[nodiscard]] bool AccountOnFile(std::string_view number);

// Reads the account number typed in `number_control` (at most 10 characters, trailing
// blanks removed) and shows its description in `description_control`, or "<Undefined>"
// when the number is empty or not in the chart. True when the account was found.
bool ShowAccountDescription(HWND dialog, int number_control, int description_control);

// 0 when `account` matches the department mask; an empty mask matches every account.
// Every "*" of the mask stands for the account's character at that position, and the
// completed mask must then equal the account exactly: "***10" matches the five-character
// accounts whose fourth and fifth characters are "10". Where a "*" lies beyond the
// account's end the completed mask holds a NUL there and matches no account. Otherwise
// the sign of the byte-wise comparison of the completed mask with the account.
[[nodiscard]] int DepartmentMaskMatch(std::string_view account, std::string_view mask);

// The balance at the end of period `period` (the sum of the net changes of slots 0 to
// period; a period beyond 27 counts as 27), as signed amount text right-aligned in
// `width` characters.
[[nodiscard]] std::string BalanceThroughPeriod(const uint8_t* record, int period, int width);

// The chart list line: the account number padded with blanks to 12 characters, then the
// description.
[[nodiscard]] std::string AccountListLine(const uint8_t* record);
constexpr int kAccountListNumberWidth = 12;

// Chart of accounts maintenance (dialog 100, help context 6) owned by `owner`, opened on
// `start_key` (empty: none). Opens CHART.DAT into its slot when it is not open and leaves
// it open for the caller's command.
void RunChartMaintenance(HWND owner, std::string_view start_key);

}  // namespace zan

BOOL CHART_EDITBUDGETPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
