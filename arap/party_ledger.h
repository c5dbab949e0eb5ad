// The customer ledgers and vendor ledgers: per party, the posted entries of a date range
// with the balance brought forward and a running balance.
#pragma once
#include "arap/arap_params.h"
#include "arap/arap_side.h"

namespace zan::arap {

ReportOutcome PrintLedgers(HWND owner, Destination destination, const SideDescription& side,
                           const LedgerParams& params);

// Dialog 174/171 over `params`; false on Cancel.
[[nodiscard]] bool AskLedgerParams(HWND owner, Destination destination, const SideDescription& side,
                                   LedgerParams* params);

}  // namespace zan::arap
