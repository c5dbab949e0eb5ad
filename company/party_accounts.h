// The general-ledger account fields of the master dialogs: the usual sales or purchase
// account of a customer or vendor and a line item's sales account.
#pragma once
#include <string_view>

#include "platform/win/window.h"

namespace zan {

// True when the chart has the account; otherwise message 2203 names it.
[[nodiscard]] bool PartyAccountValid(std::string_view account);
// The account's description (or "<Undefined>") into `name_item`.
void ShowPartyAccountName(HWND dialog, int account_item, int name_item);

}  // namespace zan
