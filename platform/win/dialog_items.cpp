// Dialog items: lookup by id, texts and numbers, check states, and the tab and group order.
//
// Tab order is the z-order of the dialog's controls (template order). GetNextDlgTabItem
// goes round to the next (or previous) visible, enabled WS_TABSTOP control; a group runs
// from a WS_GROUP control up to the next WS_GROUP control, and GetNextDlgGroupItem goes
// round inside it, skipping hidden and disabled controls. Both answer the control given
// when no other qualifies.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/dialog_manager.h"
#include "platform/win/window_record.h"

using namespace zan::win;

namespace {

bool usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Returns a copy, so callers can send messages to the controls without the list changing under
// their loop. An unknown dialog gives an empty list.
std::vector<HWND> children_of(HWND dialog) {
  Window* w = FindWindowRecord(dialog);
  return w ? w->children : std::vector<HWND>{};
}

// The control of `dialog` that `control` is, or lies inside.
HWND direct_child(HWND dialog, HWND control) {
  Window* w = FindWindowRecord(control);
  // For an edit inside a combo box of the dialog, one step up moves `w` from the edit to the combo
  // box, whose parent is the dialog, and the climb stops.
  while (w && w->parent != dialog && w->hwnd != kDesktopWindow && !IsTopLevel(*w))
    w = FindWindowRecord(w->parent);
  return (w && w->parent == dialog) ? w->hwnd : 0;
}

}  // namespace

HWND GetDlgItem(HWND dialog, int id) {
  Window* w = FindWindowRecord(dialog);
  if (!w) return 0;
  // Ids are compared in 16 bits, as create_dialog passes them, so -1 finds the control created
  // with 0xFFFF. With duplicate ids the first in child order is found.
  const WORD wanted = static_cast<WORD>(id);
  for (HWND c : w->children) {
    Window* cw = FindWindowRecord(c);
    if (cw && cw->id == wanted) return c;
  }
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return (w && !IsTopLevel(*w)) ? w->id : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied before the lookup, so a missing item leaves a valid empty string.
  buffer[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  return item ? GetWindowText(item, buffer, size) : 0;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  // Stays FALSE until the whole text has been accepted, so each early return of 0 below reports a
  // failure.
  if (translated) *translated = FALSE;
  char buffer[64];
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  const char* p = buffer;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // A sign is accepted only for signed reads; in an unsigned read "-5" fails the digit test that
  // follows.
  if (is_signed && (*p == '-' || *p == '+')) negative = (*p++ == '-');
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  long value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    value = value * 10 + (*p++ - '0');
    // Checked after each digit so that long input cannot overflow `value`: it never gets past
    // 65535 * 10 + 9.
    if (value > 65535) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Only blanks may follow the digits: "12 " is 12, "12a" is refused.
  if (*p != '\0') return 0;
  if (negative) value = -value;
  // The limits are those of 16-bit numbers: "40000" is accepted unsigned but refused signed.
  if (is_signed ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back converted to UINT; a signed caller has to convert it back.
  return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  char buffer[16];
  // The signed form takes the low 16 bits as the number: 65535 is written as "-1" and 40000 as
  // "-25536".
  if (is_signed)
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(static_cast<int16_t>(value)));
  else
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(value));
  return SetDlgItemText(dialog, id, buffer);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  // TRUE says that the item exists, not what it answered.
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id) {
  bool any = false;
  for (HWND c : children_of(dialog)) {
    int id = GetDlgCtrlID(c);
    // Both ends of the range are included. A check_id outside it leaves the whole range unchecked.
    if (id < first_id || id > last_id) continue;
    SendMessage(c, BM_SETCHECK, id == check_id ? BST_CHECKED : BST_UNCHECKED, 0);
    any = true;
  }
  return any ? TRUE : FALSE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items = children_of(dialog);
  if (items.empty()) return 0;
  HWND from = control ? direct_child(dialog, control) : 0;
  const int n = static_cast<int>(items.size());
  // Stays -1 when no control is given or it is not inside the dialog; the search then begins at
  // the first control, or at the last one when going back.
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (items[static_cast<size_t>(i)] == from) start = i;
  // Running k up to n tests the starting control last. With five controls and start 3, going
  // forward visits 4, 0, 1, 2, 3 and going back visits 2, 1, 0, 4, 3.
  for (int k = 1; k <= n; ++k) {
    int i;
    if (start < 0)
      i = previous ? n - k : k - 1;
    else
      i = previous ? ((start - k) % n + n) % n : (start + k) % n;
    HWND c = items[static_cast<size_t>(i)];
    if ((style_of(c) & WS_TABSTOP) && usable(c)) return c;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items = children_of(dialog);
  HWND from = control ? direct_child(dialog, control) : 0;
  const int n = static_cast<int>(items.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (items[static_cast<size_t>(i)] == from) at = i;
  // Without a known starting control the first control is answered, whether or not it is usable.
  if (at < 0) return n ? items.front() : 0;
  // The group around `at`: from its WS_GROUP control up to the next one.
  int first = at;
  while (first > 0 && !(style_of(items[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  // With WS_GROUP on controls 0 and 3 of five, at = 1 gives first 0 and last 2. With no later
  // WS_GROUP the group runs to the last control.
  int last = at;
  while (last + 1 < n && !(style_of(items[static_cast<size_t>(last + 1)]) & WS_GROUP)) ++last;
  const int size = last - first + 1;
  for (int k = 1; k < size; ++k) {
    // % keeps the sign of a negative left side, hence the added size. For first 2, size 3 and at
    // 2, one step back is -1, which becomes offset 2, control 4.
    int offset = previous ? ((at - first - k) % size + size) % size : (at - first + k) % size;
    HWND c = items[static_cast<size_t>(first + offset)];
    if (usable(c)) return c;
  }
  // Answers the window passed in, which may lie deeper than the dialog's direct child used for the
  // search.
  return control;
}

