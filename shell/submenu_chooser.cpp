// The submenu chooser (dialog 21): a list of consecutive string-table texts; the answer
// is the message number of the chosen text, 0 when cancelled.
#include <string>

#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/zanmain.h"

namespace zan {

namespace {

constexpr int kListId = 0;
constexpr int kTitleSize = 60;
// LB_GETTEXT takes no buffer length, so an item text must fit in 255 characters plus the NUL.
constexpr int kItemSize = 255;

struct ChooserRequest {
  WORD title_message;
  WORD first_item_message;
};

void fill(HWND dialog, const ChooserRequest& request) {
  char title[kTitleSize + 1];
  LoadText(MessageNumber{request.title_message}, title, kTitleSize);
  SetWindowText(dialog, title);
  // The list ends at the first number without a text.
  for (unsigned n = request.first_item_message; n <= 0xFFFF; ++n) {
    // n is wider than the 16-bit message number, so it can pass 0xFFFF and end the loop; a WORD
    // would wrap to 0.
    std::string item = LoadText(MessageNumber{static_cast<uint16_t>(n)});
    if (item.empty()) break;
    SendDlgItemMessage(dialog, kListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
}

// The number of the selected text, found again from the first item on.
void choose(HWND dialog, const ChooserRequest& request) {
  LRESULT selection = SendDlgItemMessage(dialog, kListId, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR) {
    // With nothing selected, Cancel in the message closes the chooser with 0; another answer
    // leaves it open.
    if (ShowMessage(Msg(201)) == IDCANCEL) EndDialog(dialog, 0);
    return;
  }
  char chosen[kItemSize + 1] = {};
  SendDlgItemMessage(dialog, kListId, LB_GETTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(chosen));
  // Matching by text keeps the answer independent of the row order in the list. With first item
  // 500 and the text of 502 selected, 500 and 501 are passed over and the dialog ends with 502. Of
  // two equal texts the lower number is answered.
  for (unsigned n = request.first_item_message; n <= 0xFFFF; ++n) {
    std::string item = LoadText(MessageNumber{static_cast<uint16_t>(n)});
    if (item.empty()) break;
    if (item == chosen) {
      EndDialog(dialog, static_cast<int>(n));
      return;
    }
  }
  EndDialog(dialog, 0);
}

}  // namespace

BOOL ZANMAIN_CHOOSESUBMENU(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer. It refers to a local of ChooseSubmenu, which
  // stays alive because DialogBoxParam returns only after the dialog has ended.
  auto* request = reinterpret_cast<ChooserRequest*>(GetWindowLongPtr(dialog, GWL_USERDATA));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      fill(dialog, *reinterpret_cast<ChooserRequest*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (request == nullptr) return FALSE;
      // The list's id is 0, so the notification code in the high word of lParam must also be a
      // double-click.
      if (wParam == IDOK || (wParam == kListId && HIWORD(static_cast<DWORD>(lParam)) == LBN_DBLCLK)) {
        choose(dialog, *request);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

WORD ChooseSubmenu(HWND parent, WORD title_message, WORD first_item_message) {
  AppState& app = App();
  ChooserRequest request{title_message, first_item_message};
  WORD saved_context = CurrentHelpContext();
  SetHelpContext(kHelpSubmenuChooser);
  int result = DialogBoxParam(app.instance, MAKEINTRESOURCE(21), parent, ZANMAIN_CHOOSESUBMENU,
                              reinterpret_cast<LPARAM>(&request));
  SetHelpContext(saved_context);
  // DialogBoxParam answers -1 on failure; without the test the cast would make that message number
  // 65535.
  return result > 0 ? static_cast<WORD>(result) : 0;
}

}  // namespace zan
