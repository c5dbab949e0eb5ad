// Styles, messages and notifications of the standard controls ("BUTTON", "EDIT",
// "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR") and of dialogs.
//
// Notifications reach the parent as WM_COMMAND: wParam the control id, lParam
// MAKELPARAM(control window, code).
#pragma once
#include "platform/win/messages_def.h"

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_TYPEMASK = 0x0F;
constexpr DWORD BS_LEFTTEXT = 0x20;

// Button messages and notifications.
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;  // wParam: new style, lParam: redraw
constexpr WORD BN_CLICKED = 0;             // fixed
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD BN_SETFOCUS = 6;
constexpr WORD BN_KILLFOCUS = 7;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
constexpr int BST_PUSHED = 4;
constexpr int BST_FOCUS = 8;

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

// Edit messages. EM_SETSEL: lParam MAKELPARAM(start, end); end 0xFFFF or past the text
// means the end; start 0 and end 0xFFFF selects all. EM_GETSEL answers MAKELONG(start, end).
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_GETRECT = WM_USER + 2;
constexpr UINT EM_SCROLL = WM_USER + 5;
constexpr UINT EM_LINESCROLL = WM_USER + 6;
constexpr UINT EM_GETMODIFY = WM_USER + 8;
constexpr UINT EM_SETMODIFY = WM_USER + 9;
constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
constexpr UINT EM_LINEINDEX = WM_USER + 11;
constexpr UINT EM_LINELENGTH = WM_USER + 17;
constexpr UINT EM_REPLACESEL = WM_USER + 18;  // lParam: const char*
constexpr UINT EM_GETLINE = WM_USER + 20;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;  // wParam: maximum characters, 0 = no limit
constexpr UINT EM_CANUNDO = WM_USER + 22;
constexpr UINT EM_UNDO = WM_USER + 23;
constexpr UINT EM_LINEFROMCHAR = WM_USER + 25;
constexpr UINT EM_GETFIRSTVISIBLELINE = WM_USER + 30;
constexpr UINT EM_SETREADONLY = WM_USER + 31;
// Edit notifications: outside the framework's codes 0, 256, 257, 512, 513.
constexpr WORD EN_SETFOCUS = 0x0300;
constexpr WORD EN_KILLFOCUS = 0x0301;
constexpr WORD EN_CHANGE = 0x0302;
constexpr WORD EN_UPDATE = 0x0303;
constexpr WORD EN_ERRSPACE = 0x0304;
constexpr WORD EN_MAXTEXT = 0x0305;
constexpr WORD EN_HSCROLL = 0x0306;
constexpr WORD EN_VSCROLL = 0x0307;

// Static styles.
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr UINT STM_SETICON = WM_USER + 0;
constexpr UINT STM_GETICON = WM_USER + 1;

// List box styles.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// List box messages (1025..1037 fixed). Lines count from 0; LB_ERR (-1) means none.
// wParam indexes are 16-bit; 0xFFFF is -1. Texts travel in lParam as const char*/char*.
constexpr UINT LB_ADDSTRING = 1025;
constexpr UINT LB_INSERTSTRING = 1026;  // wParam: index, -1 appends
constexpr UINT LB_DELETESTRING = 1027;
constexpr UINT LB_RESETCONTENT = 1029;
constexpr UINT LB_SETSEL = 1030;
constexpr UINT LB_SETCURSEL = 1031;  // wParam: index, -1 removes the selection
constexpr UINT LB_GETSEL = 1032;
constexpr UINT LB_GETCURSEL = 1033;
constexpr UINT LB_GETTEXT = 1034;
constexpr UINT LB_GETTEXTLEN = 1035;
constexpr UINT LB_GETCOUNT = 1036;
constexpr UINT LB_SELECTSTRING = 1037;  // wParam: start after, -1 whole list; prefix match
constexpr UINT LB_DIR = 1038;
constexpr UINT LB_GETTOPINDEX = 1039;
constexpr UINT LB_FINDSTRING = 1040;  // like LB_SELECTSTRING without selecting
constexpr UINT LB_SETTOPINDEX = 1048;
constexpr UINT LB_GETITEMRECT = 1049;
constexpr UINT LB_GETITEMDATA = 1050;
constexpr UINT LB_SETITEMDATA = 1051;
constexpr UINT LB_FINDSTRINGEXACT = 1059;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;  // fixed
constexpr WORD LBN_DBLCLK = 2;     // fixed
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// Combo box (drop-down list only): styles, messages, notifications.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;
constexpr UINT CB_ADDSTRING = WM_USER + 3;
constexpr UINT CB_DELETESTRING = WM_USER + 4;
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10;
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_FINDSTRING = WM_USER + 12;
constexpr UINT CB_SELECTSTRING = WM_USER + 13;
constexpr UINT CB_SETCURSEL = WM_USER + 14;
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
constexpr LRESULT CB_ERR = -1;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_DROPDOWN = 7;

// Scroll bar control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// Dialog styles, messages, and WM_GETDLGCODE answers (DLGC_WANTALLKEYS fixed at 4).
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_CENTER = 0x800;  // centred over the owner (the desktop without one)
constexpr UINT DM_GETDEFID = WM_USER + 0;  // answers MAKELONG(id, DC_HASDEFID)
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;  // fixed
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;
