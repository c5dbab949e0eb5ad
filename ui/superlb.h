// The super list box (module SUPERLB, class "SuperListBox"): the program's own list
// control for long record lists. It keeps its lines in discardable memory chunks
// (ui/superlb_store.h), asks its owner for lines it does not hold, scrolls by keyboard,
// mouse and scroll bar, searches, and reports to its owner as WM_COMMAND notifications:
// wParam the control id (0 for the top-level variant), lParam MAKELPARAM(list, code).
//
// Two variants, chosen by WS_CHILD at creation: a dialog item, and a top-level browse
// window with the class menu 25001 (Search..., Next, and the owner's commands). Style bits
// of the low word: kOnDemand, and for the top-level variant the kKeep* bits; a menu whose
// bit is absent is removed.
//
// Lines are numbered from 1 and passed in the 16-bit wParam (0xFFFF is -1); answers are
// full-width. Texts are passed and returned through lParam as char pointers (buffers of
// 256 bytes).
#pragma once
#include <cstdint>

#include "platform/win/window.h"

namespace zan {

// Style bits.
constexpr DWORD kSuperListKeepEditAdd = 0x01;
constexpr DWORD kSuperListKeepIndex = 0x02;
constexpr DWORD kSuperListKeepRange = 0x04;
constexpr DWORD kSuperListKeepPrint = 0x08;
constexpr DWORD kSuperListOnDemand = 0x10;

// Messages to the list (1025..1037 as the system list box's of the same numbers).
constexpr UINT SLB_ADDSTRING = 1025;     // lParam text -> its line number
constexpr UINT SLB_INSERTSTRING = 1026;  // replace line wParam (-1: add) -> line number
constexpr UINT SLB_DELETESTRING = 1027;  // on-demand: remove line; else: empty its text
constexpr UINT SLB_SETSTRING = 1028;     // as 1026
constexpr UINT SLB_RESETCONTENT = 1029;
constexpr UINT SLB_SETCURSEL = 1031;     // select line wParam, scroll it into view
constexpr UINT SLB_GETCURSEL = 1033;     // -> selected line, -1 none
constexpr UINT SLB_GETTEXT = 1034;       // line wParam into lParam -> length, -1 out of range
constexpr UINT SLB_GETTEXTLEN = 1035;
constexpr UINT SLB_GETCOUNT = 1036;      // -> number of the last line
constexpr UINT SLB_SELECTSTRING = 1037;  // search lParam from wParam (-1: top), select -> line, -1
constexpr UINT SLB_SETTOTAL = 1044;      // on-demand: total lines (lParam, else wParam)
constexpr UINT SLB_GETSELTEXT = 1045;    // selected text into lParam -> selected line, -1
constexpr UINT SLB_SETKEYCOLUMNS = 1046; // wParam first column (from 0), lParam width
constexpr UINT SLB_GETKEY = 1047;        // key text of line wParam into lParam -> length, -1
constexpr UINT SLB_GETSELKEY = 1048;     // selected key into lParam -> selected line, -1
constexpr UINT SLB_SELECTKEY = 1049;     // select the line whose key equals lParam -> line, -1
constexpr UINT SLB_GETREQUEST = 1053;    // -> address of the pending LineRequest, 0 none
constexpr UINT SLB_SEARCH = 1054;        // search lParam (upper-cased) from wParam -> line, -1
constexpr UINT SLB_SEARCHEXACT = 1055;   // unchanged text; wParam 0: from the key index's line
constexpr UINT SLB_SETOWNER = 1056;      // wParam: the window that receives notifications

// Notification codes.
constexpr WORD SLN_SELCHANGE = 1;
constexpr WORD SLN_DBLCLK = 2;
constexpr WORD SLN_NEEDNEXT = 11;      // the line after the request's key line
constexpr WORD SLN_NEEDPREVIOUS = 12;  // the line before the request's key line
constexpr WORD SLN_NEEDSTART = 13;     // line `wanted`, counted on from the key line
constexpr WORD SLN_EDIT = 21;
constexpr WORD SLN_ADD = 22;
constexpr WORD SLN_PRINT = 23;         // wParam: the choice, kPrintAll, kPrintRange, kPrintSelection
constexpr WORD SLN_OK = 24;
constexpr WORD SLN_EXIT = 25;
constexpr WORD SLN_RANGEON = 26;
constexpr WORD SLN_RANGEOFF = 27;
constexpr WORD SLN_HELP = 28;
constexpr WORD SLN_INDEXKEY = 31;
constexpr WORD SLN_INDEXDESCRIPT = 32;

// The pending line request (answered by SLB_GETREQUEST while a code 11..13 notification is
// being handled). The owner writes the line's text into `answer`, or leaves it empty when it
// has no such line.
//   offset size field
//   0      4    line wanted
//   4      80   key text of the line the request starts from (empty: from the first record)
//   84     4    that line's number (0 when none)
//   88     256  answer
// Line numbers are 32-bit so that lists longer than 65,535 lines work.
// For 11 and 13 the key line is the nearest line at or before the wanted one that the list
// knows; for 12 it is the line just after the wanted one.
struct LineRequest {
  uint32_t wanted;
  char key[80];
  uint32_t key_line;
  char answer[256];
};
static_assert(sizeof(LineRequest) == 344, "line request block");

constexpr WPARAM kPrintAll = 1;
constexpr WPARAM kPrintRange = 2;
constexpr WPARAM kPrintSelection = 3;

// Registers "SuperListBox" (done by RegisterFrameworkClasses).
[[nodiscard]] bool RegisterSuperListBox(HINSTANCE instance);

// For tests and the benchmark: the chunks the list holds memory for, the lines a page
// shows, and the first line shown.
[[nodiscard]] int SuperListChunksInUse(HWND list);
[[nodiscard]] int SuperListLinesPerPage(HWND list);
[[nodiscard]] int SuperListTopLine(HWND list);
// The height of one line in pixels (the list's fixed-pitch font).
[[nodiscard]] int SuperListLineHeight(HWND list);
// The client rectangle of line n as shown now; false when the line is not in view. (The
// list box's LB_GETITEMRECT number, 1049, selects by key here.)
[[nodiscard]] bool SuperListLineRect(HWND list, int n, RECT* rect);

}  // namespace zan

LRESULT SUPERLB_SUPERLISTBOX(HWND, UINT, WPARAM, LPARAM);
BOOL SUPERLB_SEARCHMANAGER(HWND, UINT, WPARAM, LPARAM);
