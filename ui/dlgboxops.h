// Small operations on dialog items (module DLGBOXOPS), used by every dialog.
//
// Amounts, dates and the integer range check live with their formats and are used from
// there: GetDlgItemAmount / SetDlgItemAmount / ReadIntegerField (foundation/amount_items.h)
// and GetDlgItemDate / SetDlgItemDate (foundation/date_items.h). Setting an item's text is
// SetDlgItemText.
#pragma once
#include <string>
#include <string_view>

#include "foundation/amount_items.h"
#include "foundation/date_items.h"
#include "platform/win/window.h"

namespace zan {

// The item's text without leading and trailing blanks, at most `length` characters,
// written into `buffer` (of length + 1 bytes) whose rest is cleared; answers the length.
int GetTrimmedItemText(HWND dialog, int item, char* buffer, int length);
[[nodiscard]] std::string TrimmedItemText(HWND dialog, int item, int length);

// The offset from `first` of the checked button among first..last; 0 when none is checked.
[[nodiscard]] int CheckedRadioIndex(HWND dialog, int first, int last);

enum class Visibility { kHidden, kShown };
void ShowItem(HWND dialog, int item, Visibility visibility);
void ShowItems(HWND dialog, int first, int last, Visibility visibility);

void FocusItem(HWND dialog, int item);
// Focuses an edit item and selects its whole text, so that typing replaces it.
void FocusAndSelectItem(HWND dialog, int item);

// Selects in a combo box or list box item the line whose text, cut at its first blank,
// equals `text` (also cut at its first blank); answers the line's index, -1 when none
// (the selection then stays).
int SelectLineByLeadingText(HWND dialog, int item, std::string_view text);

}  // namespace zan
