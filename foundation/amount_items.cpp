/*
 * Moves amounts and integers between dialog items and values, with each read taking the item's
 * text up to a length limit and the parsing, formatting and range check left to the amounts code.
 */
#include "foundation/amount_items.h"

#include <string>

#include "platform/win/dialog.h"

namespace zan {

namespace {

constexpr int kAmountItemLength = 20;
constexpr int kAmountEntryLength = 18;
constexpr int kIntegerItemLength = 32;

std::string item_text(HWND dialog, int item, int length) {
  // One character more than the limit, for the NUL that GetDlgItemText writes; the resize then
  // drops it.
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetDlgItemText(dialog, item, buffer.data(), length + 1);
  buffer.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return buffer;
}

}  // namespace

double GetDlgItemAmount(HWND dialog, int item) {
  return ReadAmount(item_text(dialog, item, kAmountItemLength));
}

void SetDlgItemAmount(HWND dialog, int item, double amount, AmountStyle style) {
  SetDlgItemText(dialog, item, TrimmedAmountDigits(amount, style).c_str());
}

void LeaveAmountItem(HWND dialog, int item) {
  // Text that is no number reads as 0, so the item then shows 0.00.
  const double amount = ReadAmount(item_text(dialog, item, kAmountEntryLength));
  SetDlgItemAmount(dialog, item, amount, AmountStyle::kSigned);
}

std::optional<long> ReadIntegerField(HWND dialog, int item, long low, long high) {
  const std::optional<long> value =
      CheckIntegerField(item_text(dialog, item, kIntegerItemLength), low, high);
  // The message has been shown by now, so the focus moves after it.
  if (!value) {
    SetFocus(GetDlgItem(dialog, item));
    SendDlgItemMessage(dialog, item, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
  return value;
}

}  // namespace zan
