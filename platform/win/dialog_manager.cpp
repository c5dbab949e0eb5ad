// IsDialogMessage: the keyboard interface of dialogs.
//
// For a key message to the dialog or one of its controls, the focused control is asked
// with WM_GETDLGCODE first; a control answering DLGC_WANTALLKEYS gets every key itself.
//   Tab / Shift+Tab   next / previous WS_TABSTOP control (hidden and disabled ones skipped),
//                     unless the control wants tabs (DLGC_WANTTAB)
//   arrows            next / previous control of the WS_GROUP group, unless it wants arrows;
//                     an automatic radio button reached this way is checked and clicked
//   Enter             a focused push button is clicked, otherwise the default push button
//                     (DM_GETDEFID), otherwise IDOK; a disabled default button does nothing
//   Escape            IDCANCEL (unless the Cancel button is disabled)
//   Alt+letter        the control with that mnemonic; for a label or group box, the
//                     control after it; the letter alone does the same when the focused
//                     control takes no characters (DLGC_WANTCHARS)
// Commands are WM_COMMAND with wParam the id and lParam MAKELPARAM(control, BN_CLICKED).
#include <cctype>
#include <string>

#include "platform/win/dialog_manager.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

bool usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

bool is_push_button(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

char mnemonic_of(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}

std::string text_of(HWND hwnd) {
  char buffer[256];
  int n = GetWindowText(hwnd, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(std::max(n, 0)));
}

// All controls of the dialog in tab order (depth first through nested child windows that
// are not controls of their own, i.e. have children).
void collect(HWND parent, std::vector<HWND>& out) {
  Window* w = FindWindowRecord(parent);
  if (!w) return;
  for (HWND c : w->children) {
    out.push_back(c);
    Window* cw = FindWindowRecord(c);
    if (cw && cw->dialog) collect(c, out);  // a dialog inside a dialog
  }
}

void click_radio(HWND dialog, HWND radio) {
  if ((GetWindowLong(radio, GWL_STYLE) & BS_TYPEMASK) != BS_AUTORADIOBUTTON) return;
  if (SendMessage(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) return;
  // Uncheck the rest of the group, check this one, tell the dialog.
  HWND start = radio;
  for (HWND cur = GetNextDlgGroupItem(dialog, radio, FALSE); cur && cur != start;
       cur = GetNextDlgGroupItem(dialog, cur, FALSE)) {
    if (DialogCode(cur, nullptr) & DLGC_RADIOBUTTON) SendMessage(cur, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
  SendCommand(GetParent(radio), GetDlgCtrlID(radio), radio, BN_CLICKED);
}

bool handle_key_down(HWND dialog, MSG* msg) {
  HWND focus = GetFocus();
  HWND target = (focus && (focus == dialog || IsChild(dialog, focus))) ? focus : msg->hwnd;
  const UINT code = target == dialog ? 0 : DialogCode(target, msg);
  if (code & DLGC_WANTALLKEYS) return false;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(dialog, target == dialog ? 0 : target, shift);
      if (next && next != dialog) SetDialogFocus(dialog, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      if (target == dialog) return true;
      const bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, target, previous);
      if (!next || next == target) return true;
      SetDialogFocus(dialog, next);
      if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON) click_radio(dialog, next);
      return true;
    }
    case VK_RETURN: {
      if (target != dialog && is_push_button(code) && usable(target)) {
        SendCommand(dialog, GetDlgCtrlID(target), target, BN_CLICKED);
        return true;
      }
      LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
      int id = IDOK;
      if (HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID) id = LOWORD(static_cast<DWORD>(def));
      HWND button = GetDlgItem(dialog, id);
      if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return true;
      }
      SendCommand(dialog, id, button, BN_CLICKED);
      return true;
    }
    case VK_ESCAPE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel)) SendCommand(dialog, IDCANCEL, cancel, BN_CLICKED);
      return true;
    }
    default:
      return false;
  }
}

bool handle_char(HWND dialog, MSG* msg, bool alt) {
  HWND focus = GetFocus();
  HWND target = (focus && (focus == dialog || IsChild(dialog, focus))) ? focus : msg->hwnd;
  const UINT code = target == dialog ? 0 : DialogCode(target, msg);
  if (!alt && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
  char ch = static_cast<char>(msg->wParam);
  if (ch == 0 || ch == '\t' || ch == '\r' || ch == '\x1b' || ch == ' ') return false;
  HWND control = FindMnemonicControl(dialog, target == dialog ? 0 : target, ch);
  if (!control) {
    if (!alt) MessageBeep(0);
    return !alt;  // Alt+letter without a control goes on to the menu
  }
  ActivateMnemonicControl(dialog, control);
  return true;
}

}  // namespace

UINT DialogCode(HWND control, const MSG* msg) {
  return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                       reinterpret_cast<LPARAM>(msg)));
}

HWND FirstDialogControl(HWND dialog) {
  HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  if (first && first != dialog) return first;
  std::vector<HWND> controls;
  collect(dialog, controls);
  for (HWND c : controls)
    if (usable(c) && !(DialogCode(c, nullptr) & DLGC_STATIC)) return c;
  return 0;
}

void SendCommand(HWND dialog, int id, HWND control, WORD code) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, code));
}

void UpdateDefaultButtonLook(HWND dialog, HWND focus) {
  DialogState* d = FindDialogState(dialog);
  if (!d) return;
  HWND wanted = 0;
  if (focus && is_push_button(DialogCode(focus, nullptr))) {
    wanted = focus;
  } else if (d->has_def_id) {
    HWND def = GetDlgItem(dialog, d->def_id);
    if (def && is_push_button(DialogCode(def, nullptr))) wanted = def;
  }
  std::vector<HWND> controls;
  collect(dialog, controls);
  for (HWND c : controls) {
    if (c == wanted) continue;
    if (DialogCode(c, nullptr) & DLGC_DEFPUSHBUTTON) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (wanted && (DialogCode(wanted, nullptr) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void SetDialogFocus(HWND dialog, HWND control) {
  if (!control) return;
  const UINT code = DialogCode(control, nullptr);
  UpdateDefaultButtonLook(dialog, control);
  SetFocus(control);
  if ((code & DLGC_HASSETSEL) && GetFocus() == control)
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

HWND FindMnemonicControl(HWND dialog, HWND start, char ch) {
  std::vector<HWND> controls;
  collect(dialog, controls);
  if (controls.empty()) return 0;
  size_t first = 0;
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == start) first = i + 1;
  const int wanted = std::toupper(static_cast<unsigned char>(ch));
  for (size_t k = 0; k < controls.size(); ++k) {
    HWND c = controls[(first + k) % controls.size()];
    if (!usable(c)) continue;
    if ((GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX) && (DialogCode(c, nullptr) & DLGC_STATIC)) continue;
    char m = mnemonic_of(text_of(c));
    if (m && std::toupper(static_cast<unsigned char>(m)) == wanted) return c;
  }
  return 0;
}

void ActivateMnemonicControl(HWND dialog, HWND control) {
  const UINT code = DialogCode(control, nullptr);
  const bool group_box = (code & DLGC_STATIC) == 0 && (code & DLGC_BUTTON) &&
                         (GetWindowLong(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
  if ((code & DLGC_STATIC) || group_box) {
    // A label names the next control that can take the focus.
    HWND next = control;
    while ((next = GetWindow(next, GW_HWNDNEXT)) != 0) {
      UINT c = DialogCode(next, nullptr);
      bool label = (c & DLGC_STATIC) ||
                   ((c & DLGC_BUTTON) && (GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
      if (!label && usable(next)) break;
    }
    if (next) SetDialogFocus(dialog, next);
    return;
  }
  if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) {
    // A button is pressed as by the mouse: it takes the focus, checks itself and notifies.
    if (!is_push_button(code)) SetDialogFocus(dialog, control);
    SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessage(control, WM_LBUTTONUP, 0, 0);
    return;
  }
  SetDialogFocus(dialog, control);
}

}  // namespace zan::win

using namespace zan::win;

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !FindDialogState(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (handle_key_down(dialog, msg)) return TRUE;
      break;
    case WM_CHAR:
      if (handle_char(dialog, msg, false)) return TRUE;
      break;
    case WM_SYSCHAR:
      if (handle_char(dialog, msg, true)) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
