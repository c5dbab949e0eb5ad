// The standard dialog class and DefDlgProc.
//
// DefDlgProc first gives the message to the dialog procedure. When that answers TRUE the
// message is handled: the answer is the procedure's own for WM_INITDIALOG and WM_CTLCOLOR,
// DWL_MSGRESULT otherwise. Otherwise the defaults apply:
//  - WM_ERASEBKGND fills with the button face colour;
//  - WM_CLOSE posts WM_COMMAND IDCANCEL (the close box cancels, never destroys);
//  - WM_ACTIVATE saves the focused control on deactivation and restores it (or the first
//    tab stop) on activation; WM_SETFOCUS on the dialog itself does the same;
//  - WM_NEXTDLGCTL moves the focus (lParam TRUE: to the control in wParam; else to the
//    next, or previous when wParam is non-zero, tab stop);
//  - DM_SETDEFID/DM_GETDEFID keep the default push button id, restyling the buttons with
//    BM_SETSTYLE.
#include "platform/gdi/gdi.h"
#include "platform/win/dialog_manager.h"
#include "platform/win/window_record.h"

namespace zan::win {
namespace {

LRESULT dialog_class_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, msg, wParam, lParam);
}

void restore_focus(HWND dialog, DialogState& d) {
  HWND target = (d.saved_focus && IsChild(dialog, d.saved_focus)) ? d.saved_focus : 0;
  if (!target) target = FirstDialogControl(dialog);
  if (target) SetDialogFocus(dialog, target);
}

bool returns_procedure_answer(UINT msg) { return msg == WM_INITDIALOG || msg == WM_CTLCOLOR; }

}  // namespace

DialogState* FindDialogState(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w ? w->dialog.get() : nullptr;
}

void RegisterDialogClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = dialog_class_proc;
  wc.lpszClassName = kDialogClassName;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(&wc);
}

}  // namespace zan::win

using namespace zan::win;

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState* d = FindDialogState(dialog);
  if (!d) return DefWindowProc(dialog, msg, wParam, lParam);
  if (d->proc) {
    d->msg_result = 0;
    BOOL handled = d->proc(dialog, msg, wParam, lParam);
    d = FindDialogState(dialog);
    if (!d) return handled;
    if (handled) return returns_procedure_answer(msg) ? handled : d->msg_result;
  }
  switch (msg) {
    case WM_ERASEBKGND: {
      if (!wParam) return 0;
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(static_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CLOSE:
      PostMessage(dialog, WM_COMMAND, IDCANCEL,
                  MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
      return 0;
    case WM_ACTIVATE:
      if (wParam == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) d->saved_focus = focus;
      } else {
        HWND coming = FocusBeingSet();
        if (!coming || !IsChild(dialog, coming)) restore_focus(dialog, *d);
      }
      return 0;
    case WM_SETFOCUS:
      restore_focus(dialog, *d);
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(static_cast<DWORD>(lParam))) {
        target = static_cast<HWND>(wParam);
      } else {
        HWND focus = GetFocus();
        target = GetNextDlgTabItem(dialog, IsChild(dialog, focus) ? focus : 0, wParam != 0);
      }
      if (target && IsChild(dialog, target)) SetDialogFocus(dialog, target);
      return 0;
    }
    case DM_GETDEFID:
      return d->has_def_id ? static_cast<LRESULT>(MAKELONG(d->def_id, DC_HASDEFID)) : 0;
    case DM_SETDEFID: {
      d->has_def_id = true;
      d->def_id = wParam;
      HWND focus = GetFocus();
      UpdateDefaultButtonLook(dialog, IsChild(dialog, focus) ? focus : 0);
      return TRUE;
    }
    case WM_GETDLGCODE:
      return 0;
    default:
      return DefWindowProc(dialog, msg, wParam, lParam);
  }
}
