// The maintenance commands of the module defaults (module GENERAL): receivables and
// payables defaults, payroll field definitions and W-2 box definitions, each a dialog over
// its GENERAL.DAT record.
//
// Every command reads its record for change (nothing more happens when that fails), runs
// its dialog with its help context, and writes the record back only when the dialog ended
// with OK. The receivables, payables and payroll commands keep CHART.DAT open in the
// process-wide handle while the dialog runs, for the account fields' lookups.
//
// Control ids of the dialogs (the dialog resources in resources/dialogs/defaults.dlg):
//   164 receivables: accounts 10..13, "Multiple" 70 (beside 10) and 71 (beside 11), terms
//       30..33, aging days 16..19 and headings 20..23, age by 14/15, next invoice 34,
//       company name and address 61, statement options 40..43 and 46, balance 44, days 45,
//       dunning messages button 5.
//   186 dunning messages: days 51..54, messages 55..58.
//   165 payables: the receivables ids it has (10..12, 70, 71, 30..33, 16..23, 14, 15, 34).
//   158 payroll fields, row k = 2..10: description 100+k, memo 50+k, account 90+k, calc
//       60+k, tax table 70+k, federal gross 110+k, state gross 1010+k; cash account 121,
//       next check 122, multiple 123.
//   159 W-2 boxes, slot s = 1..9: payroll field 79+s, limit 89+s, subtract field k = 2..10
//       W2SubtractControl(s, k); state name 31, locality 32, box-16 name 33.
//   192 the field list of a W-2 payroll field: list 100, hidden edit 1, Cancel 2.
// Every dialog: OK 1, Cancel 2, Help 4.
#pragma once
#include "platform/win/window.h"

namespace zan {

constexpr int kReceivablesDefaultsDialog = 164;
constexpr int kDunningMessagesDialog = 186;
constexpr int kPayablesDefaultsDialog = 165;
constexpr int kPayrollFieldsDialog = 158;
constexpr int kW2BoxesDialog = 159;
constexpr int kW2FieldListDialog = 192;

constexpr int kDefaultsHelpButton = 4;
constexpr int kDunningButton = 5;
constexpr int kW2FieldListControl = 100;
constexpr int kW2FieldListEnd = 1;  // the list's hidden edit: reaching it ends the list

constexpr int W2FieldControl(int slot) { return 79 + slot; }
constexpr int W2LimitControl(int slot) { return 89 + slot; }
constexpr int W2SubtractControl(int slot, int field) { return 200 + 10 * slot + field; }
constexpr int kW2StateName = 31;
constexpr int kW2Locality = 32;
constexpr int kW2Box16Name = 33;

// The four commands, called with the main window as parent. Each answers whether the
// dialog ended with OK and its record was written.
[[nodiscard]] bool EditReceivablesDefaults(HWND parent);
[[nodiscard]] bool EditPayablesDefaults(HWND parent);
[[nodiscard]] bool EditPayrollFields(HWND parent);
[[nodiscard]] bool EditW2Boxes(HWND parent);

}  // namespace zan

BOOL GENERAL_EDITARDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GENERAL_EDITDUNNINGDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GENERAL_EDITAPDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GENERAL_EDITPRDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GENERAL_EDITW2DRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GENERAL_W2LISTBOXCONTROL(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
