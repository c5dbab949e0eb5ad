/*
 * Moves dates between dialog items and Date values: the item's text is copied out, converted under
 * the current date settings and, for entering and leaving, written back to the same item, so the
 * date lives there as text.
 */
#include "foundation/date_items.h"

#include <string>

#include "foundation/date_edit.h"
#include "foundation/date_text.h"
#include "platform/win/dialog.h"

namespace zan {

namespace {

// Longer than any date text, so that what the user typed is read whole.
constexpr int kItemTextSize = 64;

std::string item_text(HWND dialog, int item) {
  char buffer[kItemTextSize] = {};
  GetDlgItemText(dialog, item, buffer, kItemTextSize);
  return buffer;
}

}  // namespace

// The caller's date is overwritten even when the answer is false.
bool GetDlgItemDate(HWND dialog, int item, Date* date) {
  *date = ReadLongDate(item_text(dialog, item));
  return IsValidDate(*date);
}

void SetDlgItemDate(HWND dialog, int item, Date date) {
  SetDlgItemText(dialog, item, LongDateText(date).c_str());
}

void EnterDateItem(HWND dialog, int item) {
  SetDlgItemText(dialog, item, DateTextOnEnter(item_text(dialog, item)).c_str());
}

void LeaveDateItem(HWND dialog, int item) {
  SetDlgItemText(dialog, item, DateTextOnLeave(item_text(dialog, item)).c_str());
}

}  // namespace zan
