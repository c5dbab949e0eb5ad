/*
 * Helpers that read, show, focus and select dialog controls by their item number. They keep no
 * state: each call looks the control up again and talks to it through window messages. Text is
 * read by TrimmedItemText, on which the buffer variant is built, and the focus moves through the
 * dialog manager. List boxes and combo boxes share one search, which picks the message set by
 * window class.
 */
#include "ui/dlgboxops.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"

namespace zan {
namespace {

// Text that starts with a blank has an empty leading word. The result points into `text`, which
// must outlive it.
std::string_view leading_word(std::string_view text) {
  const size_t blank = text.find(' ');
  return blank == std::string_view::npos ? text : text.substr(0, blank);
}

bool is_combo(HWND control) {
  char name[32] = {};
  GetClassName(control, name, sizeof name);
  std::string n(name);
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return n == "COMBOBOX";
}

}  // namespace

// `buffer` must hold length + 1 bytes; the text is never longer than `length`, so the zero fill
// terminates it.
int GetTrimmedItemText(HWND dialog, int item, char* buffer, int length) {
  std::memset(buffer, 0, static_cast<size_t>(length) + 1);
  const std::string text = TrimmedItemText(dialog, item, length);
  std::memcpy(buffer, text.data(), text.size());
  return static_cast<int>(text.size());
}

std::string TrimmedItemText(HWND dialog, int item, int length) {
  const HWND control = GetDlgItem(dialog, item);
  std::string text(static_cast<size_t>(std::max(GetWindowTextLength(control), 0)) + 1, '\0');
  text.resize(static_cast<size_t>(std::max(GetWindowText(control, text.data(), static_cast<int>(text.size())), 0)));
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() > static_cast<size_t>(length)) {
    text.resize(static_cast<size_t>(length));
    // Cutting can expose a blank inside the text: "AB CD" cut to 3 is "AB ", which becomes "AB".
    text.erase(text.find_last_not_of(' ') + 1);
  }
  return text;
}

int CheckedRadioIndex(HWND dialog, int first, int last) {
  for (int id = first; id <= last; ++id) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) return id - first;
  }
  // No button checked gives the same answer as the first one checked.
  return 0;
}

void ShowItem(HWND dialog, int item, Visibility visibility) {
  ShowWindow(GetDlgItem(dialog, item), visibility == Visibility::kShown ? SW_SHOW : SW_HIDE);
}

void ShowItems(HWND dialog, int first, int last, Visibility visibility) {
  for (int id = first; id <= last; ++id) {
    // Gaps in the number range are allowed and skipped.
    if (GetDlgItem(dialog, id) != 0) ShowItem(dialog, id, visibility);
  }
}

void FocusItem(HWND dialog, int item) {
  // Unlike a bare SetFocus, this message lets the dialog manager keep the default button's border
  // right.
  if (const HWND control = GetDlgItem(dialog, item)) SendMessage(dialog, WM_NEXTDLGCTL, control, TRUE);
}

void FocusAndSelectItem(HWND dialog, int item) {
  FocusItem(dialog, item);
  // The 16-bit form of the message packs start and end into lParam; 0 to 0xFFFF selects the whole
  // text.
  SendDlgItemMessage(dialog, item, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

int SelectLineByLeadingText(HWND dialog, int item, std::string_view text) {
  const HWND control = GetDlgItem(dialog, item);
  if (control == 0) return -1;
  const bool combo = is_combo(control);
  const UINT get_count = combo ? CB_GETCOUNT : LB_GETCOUNT;
  const UINT get_length = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT get_text = combo ? CB_GETLBTEXT : LB_GETTEXT;
  const UINT set_selection = combo ? CB_SETCURSEL : LB_SETCURSEL;
  const std::string_view wanted = leading_word(text);
  const int count = static_cast<int>(SendMessage(control, get_count, 0, 0));
  for (int i = 0; i < count; ++i) {
    const LRESULT length = SendMessage(control, get_length, static_cast<WPARAM>(i), 0);
    if (length < 0) continue;
    std::string line(static_cast<size_t>(length) + 1, '\0');
    SendMessage(control, get_text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    line.resize(std::strlen(line.c_str()));
    // Whole words are compared, with case: "12" finds "12 Miller" but not "123 Miller". The first
    // match wins, and without one the selection stays as it was.
    if (leading_word(line) == wanted) {
      SendMessage(control, set_selection, static_cast<WPARAM>(i), 0);
      return i;
    }
  }
  return -1;
}

}  // namespace zan
