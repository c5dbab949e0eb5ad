// Dialogs from templates; modal dialogs and their nested loop.
//
// Creation: the dialog window (the template's class, or the standard dialog class) is
// sized so that its client area has the template's size in dialog units, positioned in
// dialog units from its owner's client area (kept on the desktop); the controls are created in template order
// (which is their tab order) with WS_CHILD | WS_VISIBLE; the first control that answers
// DLGC_DEFPUSHBUTTON gives the default id; WM_INITDIALOG (wParam the first tab stop, or
// the first control that can take the focus; lParam the caller's parameter) answering
// TRUE gives that control the focus.
// A dialog that cannot be created, or any of its controls, leaves nothing behind.
//
// DialogBox: the owner's top-level window is disabled while the dialog runs; each message
// goes first to the WH_MSGFILTER chain with MSGF_DIALOGBOX, then to IsDialogMessage, then
// to its window. EndDialog enables the owner again before the dialog disappears, so that
// the owner is activated. WM_QUIT ends the loop and is posted again for the outer loop.
#include <algorithm>
#include <utility>

#include "platform/display/display.h"
#include "platform/win/dialog_manager.h"
#include "platform/win/hooks.h"
#include "platform/win/menu.h"
#include "platform/win/window_record.h"

namespace zan::win {

struct BaseUnits {
  int x = 0;
  int y = 0;
};
BaseUnits MeasureDialogFont();
int DialogUnitsToPixels(int units, int base, int divisor);

namespace {

HWND create_dialog(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                   LPARAM param, bool modal) {
  if (!tmpl) return 0;
  const BaseUnits units = MeasureDialogFont();
  auto px = [&](int v) { return DialogUnitsToPixels(v, units.x, 4); };
  auto py = [&](int v) { return DialogUnitsToPixels(v, units.y, 8); };
  const char* class_name = tmpl->class_name.empty() ? kDialogClassName : tmpl->class_name.c_str();
  DWORD style = tmpl->style;
  const bool child = (style & WS_CHILD) != 0;
  if (!child) style |= WS_POPUP;
  int x = px(tmpl->x), y = py(tmpl->y);
  if (!child && owner && !(style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    x += origin.x;
    y += origin.y;
  }
  const int client_w = px(tmpl->cx), client_h = py(tmpl->cy);
  HMENU menu = (!child && !tmpl->menu.empty()) ? LoadMenu(instance, tmpl->menu.c_str()) : 0;
  HWND dialog = CreateWindow(class_name, tmpl->caption.c_str(), style & ~WS_VISIBLE, x, y, client_w,
                             client_h, owner, menu, instance, nullptr);
  if (!dialog) return 0;
  Window* w = FindWindowRecord(dialog);
  w->dialog = std::make_unique<DialogState>();
  w->dialog->proc = proc;
  w->dialog->modal = modal;
  w->dialog->base_x = units.x;
  w->dialog->base_y = units.y;
  RecalculateClientArea(*w);
  // Grow the window so that the client area has the template's size.
  const int nc_w = (w->rect.right - w->rect.left) - (w->client.right - w->client.left);
  const int nc_h = (w->rect.bottom - w->rect.top) - (w->client.bottom - w->client.top);
  const int width = client_w + nc_w, height = client_h + nc_h;
  if (!child && (style & DS_CENTER)) {
    RECT over{0, 0, GetDesktopSize().x, GetDesktopSize().y};
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
    x = over.left + ((over.right - over.left) - width) / 2;
    y = over.top + ((over.bottom - over.top) - height) / 2;
  }
  if (!child) {
    // A dialog placed past the desktop's edge is moved back onto it, as far as it fits.
    const POINT desktop = GetDesktopSize();
    x = std::max(0, std::min(x, desktop.x - width));
    y = std::max(0, std::min(y, desktop.y - height));
  }
  SetWindowPos(dialog, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

  for (const DialogItemTemplate& item : tmpl->items) {
    HWND control = CreateWindow(item.class_name.c_str(), item.text.c_str(),
                                item.style | WS_CHILD | WS_VISIBLE, px(item.x), py(item.y), px(item.cx),
                                py(item.cy), dialog, static_cast<HMENU>(item.id & 0xFFFF), instance, nullptr);
    if (!control) {
      DestroyWindow(dialog);
      return 0;
    }
    DialogState* d = FindDialogState(dialog);
    if (d && !d->has_def_id && (DialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON)) {
      d->has_def_id = true;
      d->def_id = static_cast<WORD>(item.id);
    }
  }
  HWND first = FirstDialogControl(dialog);
  if (SendMessage(dialog, WM_INITDIALOG, first, param) && IsWindow(dialog)) {
    HWND target = FirstDialogControl(dialog);
    if (target) SetDialogFocus(dialog, target);
  }
  if (!IsWindow(dialog)) return 0;
  if (!modal && (tmpl->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

}  // namespace
}  // namespace zan::win

using namespace zan::win;

HWND CreateDialog(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateDialogIndirectParam(instance, FindDialogTemplate(instance, name), owner, proc, param);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param) {
  return create_dialog(instance, tmpl, owner, proc, param, false);
}

int DialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParam(instance, FindDialogTemplate(instance, name), owner, proc, param);
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                           LPARAM param) {
  HWND owner_top = owner ? TopLevelOf(owner) : 0;
  HWND dialog = create_dialog(instance, tmpl, owner_top ? owner_top : owner, proc, param, true);
  if (!dialog) return -1;
  DialogState* d = FindDialogState(dialog);
  if (owner_top && IsWindowEnabled(owner_top) && d && !d->ended) {
    d->owner_to_enable = owner_top;
    EnableWindow(owner_top, FALSE);
  }
  d = FindDialogState(dialog);
  const HWND disabled_owner = d ? d->owner_to_enable : 0;
  if (d && !d->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  MSG msg;
  bool quit = false;
  int quit_code = 0;
  while ((d = FindDialogState(dialog)) != nullptr && !d->ended) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      quit = true;
      quit_code = msg.wParam;
      break;
    }
    if (CallMsgFilter(&msg, MSGF_DIALOGBOX)) continue;
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  int result = 0;
  if ((d = FindDialogState(dialog)) != nullptr) {
    result = d->result;
    if (d->owner_to_enable) EnableWindow(std::exchange(d->owner_to_enable, 0), TRUE);
    DestroyWindow(dialog);
  } else if (disabled_owner && IsWindow(disabled_owner)) {
    EnableWindow(disabled_owner, TRUE);  // destroyed without EndDialog
    if (!GetActiveWindow()) SetActiveWindow(disabled_owner);
  }
  if (quit) PostQuitMessage(quit_code);
  return result;
}

BOOL EndDialog(HWND dialog, int result) {
  DialogState* d = FindDialogState(dialog);
  if (!d) return FALSE;
  d->ended = true;
  d->result = result;
  if (d->owner_to_enable) EnableWindow(std::exchange(d->owner_to_enable, 0), TRUE);
  if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
  PostMessage(dialog, WM_NULL, 0, 0);  // wakes the dialog's loop if it is waiting
  return TRUE;
}
