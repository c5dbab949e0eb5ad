// The top-level browse variant of the super list box: its menu (class menu 25001, the
// popups the style bits keep), the owner's commands, and the search dialog 25002.
#include <cstring>

#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "ui/superlb_state.h"

namespace zan::superlb {
namespace {

// Menu 25001: command ids of its items.
constexpr WORD kMenuSearch = 40;
constexpr WORD kMenuNext = 41;
constexpr WORD kMenuPrintAll = 231;
constexpr WORD kMenuPrintRange = 232;
constexpr WORD kMenuPrintSelection = 233;
constexpr int kSearchDialog = 25002;

// A popup of the bar holding the item `command` (-1 when none).
int popup_holding(HMENU bar, UINT command) {
  // GetMenuState answers -1, as an unsigned value, when the popup lacks the item. A plain item of
  // the bar has no submenu and is skipped.
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    const HMENU popup = GetSubMenu(bar, i);
    if (popup != 0 && GetMenuState(popup, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) return i;
  }
  return -1;
}

void remove_popup_of(HMENU bar, UINT command) {
  // Looked up afresh for each removal, because deleting a popup moves the ones to its right down
  // by one position.
  const int at = popup_holding(bar, command);
  if (at >= 0) DeleteMenu(bar, static_cast<UINT>(at), MF_BYPOSITION);
}

// Searches from `from` to the end, then from the top; selects what it finds.
void search_from(HWND list, ListState& s, int from) {
  int n = FindLine(list, s, from, s.search, Compare::kIgnoreCase);
  if (n == 0 && from > 1) n = FindLine(list, s, 1, s.search, Compare::kIgnoreCase);
  const HMENU bar = GetMenu(list);
  if (n == 0) {
    // Forgetting the text makes Next do nothing until a new search is entered, in step with the
    // greying below.
    s.search.clear();
    MessageBeep(0);
  } else if (Select(list, s, n)) {
    Notify(list, s, SLN_SELCHANGE);
  }
  if (bar != 0) {
    EnableMenuItem(bar, kMenuNext, MF_BYCOMMAND | (n == 0 ? MF_GRAYED : MF_ENABLED));
    DrawMenuBar(list);
  }
}

}  // namespace

void SetUpBrowseMenu(HWND list, ListState& s) {
  const HMENU bar = GetMenu(list);
  if (bar == 0) return;
  if ((s.style & kSuperListKeepEditAdd) == 0) {
    DeleteMenu(bar, SLN_EDIT, MF_BYCOMMAND);
    DeleteMenu(bar, SLN_ADD, MF_BYCOMMAND);
  }
  if ((s.style & kSuperListKeepPrint) == 0) remove_popup_of(bar, kMenuPrintAll);
  if ((s.style & kSuperListKeepRange) == 0) remove_popup_of(bar, SLN_RANGEON);
  if ((s.style & kSuperListKeepIndex) == 0) remove_popup_of(bar, SLN_INDEXKEY);
  EnableMenuItem(bar, kMenuNext, MF_BYCOMMAND | MF_GRAYED);
  // The marks match the defaults of ListState, where index_by_description and range are false. If
  // a popup was removed above, its item is not found and nothing changes.
  CheckMenuItem(bar, SLN_INDEXKEY, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(bar, SLN_RANGEOFF, MF_BYCOMMAND | MF_CHECKED);
  DrawMenuBar(list);
}

void OnBrowseCommand(HWND list, ListState& s, WORD command) {
  const HMENU bar = GetMenu(list);
  switch (command) {
    case kMenuSearch: {
      // One byte more than the longest search text, zeroed, so a copy of 8 characters still ends
      // in a zero at text[8].
      char text[kSearchLength + 1] = {};
      std::memcpy(text, s.search.data(), std::min<size_t>(s.search.size(), kSearchLength));
      // The dialog is modal, so this local buffer lives as long as the dialog uses it, first for
      // the old text and then for the new.
      const int answer = DialogBoxParam(GetWindowInstance(list), MAKEINTRESOURCE(kSearchDialog), list,
                                        SUPERLB_SEARCHMANAGER, reinterpret_cast<LPARAM>(text));
      // Cancelling, a failed dialog or an empty text keeps the previous search.
      if (answer != IDOK || text[0] == 0) return;
      s.search = text;
      search_from(list, s, s.selected > 0 ? s.selected : 1);
      return;
    }
    case kMenuNext:
      if (!s.search.empty()) search_from(list, s, s.selected + 1);
      return;
    // The kind of printing takes the place of the control id in the notification's wParam.
    case kMenuPrintAll: Notify(list, s, SLN_PRINT, kPrintAll); return;
    case kMenuPrintRange: Notify(list, s, SLN_PRINT, kPrintRange); return;
    case kMenuPrintSelection: Notify(list, s, SLN_PRINT, kPrintSelection); return;
    case SLN_RANGEON:
    case SLN_RANGEOFF:
      s.range = command == SLN_RANGEON;
      // Only switching the range on sets its start; switching it off leaves the old value in
      // place.
      if (s.range) s.range_start = s.selected;
      CheckMenuItem(bar, SLN_RANGEON, MF_BYCOMMAND | (s.range ? MF_CHECKED : MF_UNCHECKED));
      CheckMenuItem(bar, SLN_RANGEOFF, MF_BYCOMMAND | (s.range ? MF_UNCHECKED : MF_CHECKED));
      Notify(list, s, command);
      return;
    case SLN_INDEXKEY:
    case SLN_INDEXDESCRIPT:
      s.index_by_description = command == SLN_INDEXDESCRIPT;
      CheckMenuItem(bar, SLN_INDEXKEY, MF_BYCOMMAND | (s.index_by_description ? MF_UNCHECKED : MF_CHECKED));
      CheckMenuItem(bar, SLN_INDEXDESCRIPT, MF_BYCOMMAND | (s.index_by_description ? MF_CHECKED : MF_UNCHECKED));
      Notify(list, s, command);
      return;
    case SLN_EDIT:
    case SLN_ADD:
    case SLN_OK:
    case SLN_EXIT:
    case SLN_HELP:
      Notify(list, s, command);
      return;
    default:
      return;
  }
}

}  // namespace zan::superlb

// The search dialog: one edit of at most 8 characters; lParam the caller's 9-byte buffer.
BOOL SUPERLB_SEARCHMANAGER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using zan::superlb::kSearchLength;
  constexpr int kEdit = 10;
  switch (msg) {
    case WM_INITDIALOG:
      // Kept with the window because WM_COMMAND does not carry the buffer's address.
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      SendDlgItemMessage(dialog, kEdit, EM_LIMITTEXT, kSearchLength, 0);
      SetDlgItemText(dialog, kEdit, reinterpret_cast<const char*>(lParam));
      SetFocus(GetDlgItem(dialog, kEdit));
      SendDlgItemMessage(dialog, kEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      // FALSE keeps the dialog manager from moving the focus that was just set.
      return FALSE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        auto* text = reinterpret_cast<char*>(GetWindowLongPtr(dialog, GWL_USERDATA));
        // The size counts the closing zero, so 8 characters fill the 9 bytes. Cancel skips this
        // step and leaves the buffer as it was.
        GetDlgItemText(dialog, kEdit, text, kSearchLength + 1);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
