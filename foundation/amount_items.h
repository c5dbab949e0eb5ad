// Amounts and integers in dialog items.
#pragma once
#include <optional>

#include "foundation/amounts.h"
#include "platform/win/win_types.h"

namespace zan {

// The amount typed in the item (at most 20 characters read; implied cents as in
// ReadAmount).
[[nodiscard]] double GetDlgItemAmount(HWND dialog, int item);
// Shows the amount digits of `amount` without leading blanks.
void SetDlgItemAmount(HWND dialog, int item, double amount,
                      AmountStyle style = AmountStyle::kSigned);
// Leaving an amount item: what was typed (at most 18 characters) is shown again as signed
// amount digits, so 1234 becomes 12.34.
void LeaveAmountItem(HWND dialog, int item);

// Read integer field: the item's value when it is an unsigned integer within low..high.
// Otherwise message 20500 "Number must be between ### and ###." is shown, the focus goes
// to the item with its whole text selected, and the answer is empty (the caller names
// the item as the one in error).
[[nodiscard]] std::optional<long> ReadIntegerField(HWND dialog, int item, long low, long high);

}  // namespace zan
