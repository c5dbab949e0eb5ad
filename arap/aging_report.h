// The aged receivables and aged payables reports.
#pragma once
#include "arap/arap_params.h"
#include "arap/arap_side.h"

namespace zan::arap {

// Produces the aging over `params` (no dialog); how the report ended. An empty range
// shows 3700/3800 after the (empty) report; a file that cannot be opened ends it
// without a report (the data-access layer said why).
ReportOutcome PrintAging(HWND owner, Destination destination, const SideDescription& side,
                         const AgingParams& params);

// Dialog 173/170 over `params` (opened with them, filled on OK); false on Cancel.
[[nodiscard]] bool AskAgingParams(HWND owner, Destination destination, const SideDescription& side,
                                  AgingParams* params);

}  // namespace zan::arap
