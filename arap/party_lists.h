// The customer list, the vendor list and the line item list.
#pragma once
#include "arap/arap_params.h"
#include "arap/arap_side.h"

namespace zan::arap {

constexpr int kListDialog = 183;

ReportOutcome PrintPartyList(HWND owner, Destination destination, const SideDescription& side,
                             const ListParams& params);
ReportOutcome PrintLineItemList(HWND owner, Destination destination);

// Dialog 183 over `params`; false on Cancel.
[[nodiscard]] bool AskListParams(HWND owner, Destination destination, const SideDescription& side,
                                 ListParams* params);

}  // namespace zan::arap
