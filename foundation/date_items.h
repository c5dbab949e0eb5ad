// Dates in dialog items: an item at rest shows the long text; while the user edits it, it
// holds the short text (the date edit control switches on entering and leaving). All
// texts follow the current date settings.
#pragma once
#include "foundation/dates.h"
#include "platform/win/win_types.h"

namespace zan {

// Reads the item's long text into `date` and answers whether it is a valid date.
[[nodiscard]] bool GetDlgItemDate(HWND dialog, int item, Date* date);
// Shows `date` in the item as long text ("?" for an invalid date).
void SetDlgItemDate(HWND dialog, int item, Date date);
// Entering a date item: its long text becomes the short text to edit (an empty item
// starts from 1 January 1987).
void EnterDateItem(HWND dialog, int item);
// Leaving a date item: the short text typed is read and shown as long text.
void LeaveDateItem(HWND dialog, int item);

}  // namespace zan
