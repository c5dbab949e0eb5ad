// The invoice register and the check register: the invoices (checks) whose numbers lie
// in a range, read by JOURNAL.DAT key 2 (the reference) from the starting number.
//
// The check register takes its settings from its caller, so that the payroll reports
// run the same register with their title and messages (and payroll checks only).
#pragma once
#include <string>

#include "arap/arap_params.h"
#include "arap/arap_side.h"

namespace zan::arap {

struct CheckRegisterSettings {
  std::string title;             // the report title as the window and the printed file show it
  uint16_t empty_message = 0;    // no check in the range
  uint16_t all_accounts = 0;     // header line without a filter, "(All Cash Accounts)"
  uint16_t one_account = 0;      // header line with a filter, "(Cash Account: $$$)"
};

// The payables register's settings for `destination`.
[[nodiscard]] CheckRegisterSettings PayablesCheckRegister(Destination destination);

ReportOutcome PrintInvoiceRegister(HWND owner, Destination destination, const RegisterParams& params);
ReportOutcome PrintCheckRegister(HWND owner, Destination destination, const CheckRegisterSettings& settings,
                                 const RegisterParams& params);

// Dialog 185 (invoice register) or 184 (check register) over `params`; false on Cancel.
enum class Register : uint8_t { kInvoices, kChecks };
[[nodiscard]] bool AskRegisterParams(HWND owner, Destination destination, Register which, RegisterParams* params);

// Dialog 184 as another module runs it. The payroll reports: "Payroll Checks" (25) on
// and disabled, the cash account filter shown only where the payroll defaults allow
// several cash accounts, their own text for an empty filter and their help context.
struct CheckRegisterDialog {
  std::string caption;  // empty: the dialog's own ("Check Register")
  bool payroll_only = false;
  bool filter_shown = true;
  uint16_t blank_filter = 3853;  // "<All Accounts>"
  uint16_t help_context = 0;
};
[[nodiscard]] bool AskCheckRegisterParams(HWND owner, const CheckRegisterDialog& dialog, RegisterParams* params);

}  // namespace zan::arap
