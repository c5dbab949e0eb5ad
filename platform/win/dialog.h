// Dialog templates, modal and modeless dialogs, the dialog manager and dialog items.
//
// Templates are in dialog units: horizontal = average character width of the dialog
// font / 4, vertical = its height / 8. The dialog manager does Tab/Shift+Tab over
// WS_TABSTOP controls (skipping hidden and disabled ones), arrows within a WS_GROUP group,
// Enter to the default push button (unless the control's WM_GETDLGCODE wants all keys),
// Escape to IDCANCEL, and Alt+letter (or the letter alone, where the focus does not take
// characters) to the control after the label with that mnemonic.
#pragma once
#include <string>
#include <vector>

#include "platform/win/controls_def.h"
#include "platform/win/window.h"

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

struct DialogItemTemplate {
  std::string class_name;  // "BUTTON", "EDIT", ... or a registered class of ours
  std::string text;
  int id = 0;              // stored in 16 bits; -1 is 0xFFFF
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;         // WS_CHILD | WS_VISIBLE are implied
};

struct DialogTemplate {
  int number = 0;        // resource number (0 for a name)
  std::string name;
  std::string caption;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string class_name;  // empty: the standard dialog class
  std::string menu;
  std::vector<DialogItemTemplate> items;
};

// The template of a dialog resource (by name or MAKEINTRESOURCE(number)); nullptr if none.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, const char* name);

// Runs a modal dialog in a nested message loop with its owner disabled; answers the
// value given to EndDialog, or -1 when the dialog cannot be created. The loop calls the
// WH_MSGFILTER hook with MSGF_DIALOGBOX before handling each message.
int DialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param);
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                           LPARAM param);
HWND CreateDialog(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, int result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();  // MAKELONG(horizontal, vertical) base units in pixels

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
// Unsigned or signed number of an item; *translated (if given) says whether the text was
// a number at all, so that an empty item can be told from 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Directory lists in dialogs (DOS paths; the DOS layer resolves them). DlgDirSelect writes
// at most 128 bytes into its buffer.
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;
int DlgDirList(HWND dialog, char* path_spec, int list_id, int static_path_id, UINT attributes);
BOOL DlgDirSelect(HWND dialog, char* buffer, int list_id);
