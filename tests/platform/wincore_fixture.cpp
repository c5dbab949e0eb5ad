/*
 * Routes what the test windows receive into one shared message log, then turns that log into
 * readable lines that a test can compare. The window procedures append to Log() before they act,
 * Name() links handles to labels, and LogLines() joins the two when a test asks. The log and the
 * name map are process-wide state, so WincoreTest empties them between tests. SetUp registers the
 * classes, runs the queue and clears; TearDown removes the idle hook, then the windows, then
 * whatever is still queued.
 */
#include "tests/platform/wincore_fixture.h"

#include <map>

#include "platform/win/window_internal.h"
#include "tests/support/message_pump.h"
#include "tests/support/robot_steps.h"

namespace wincore_test {
namespace {

std::map<HWND, std::string>& names() {
  static std::map<HWND, std::string> n;
  return n;
}

// A message without a case here comes out as "?", so two such messages look alike in LogLines. Add
// a case before a test compares lines for a new message.
const char* message_name(UINT m) {
  switch (m) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_PAINT: return "WM_PAINT";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_QUERYENDSESSION: return "WM_QUERYENDSESSION";
    case WM_ENDSESSION: return "WM_ENDSESSION";
    case WM_USER: return "WM_USER";
    case WM_USER + 1: return "WM_USER+1";
    case WM_USER + 2: return "WM_USER+2";
    default: return "?";
  }
}

LRESULT record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Logged{hwnd, msg, wParam, lParam});
  return 0;
}

// Logs before the default handling, so messages that DefWindowProc sends from inside this call
// come later in the log than the one that caused them.
LRESULT recorder_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  record(hwnd, msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT recorder_dlg_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  record(hwnd, msg, wParam, lParam);
  return DefDlgProc(hwnd, msg, wParam, lParam);
}

// Packs the control's id into wParam, and the window and the code into the low and high words of
// lParam. LogLines unpacks the same layout, so the two must change together: id 3 with code 0
// reads "(3,0)".
void notify(HWND hwnd, WORD code) {
  SendMessage(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd, code));
}

LRESULT button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  record(hwnd, msg, wParam, lParam);
  // Read afresh for each message, because BM_SETSTYLE can change the type after creation.
  const DWORD type = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  switch (msg) {
    case WM_GETDLGCODE:
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case BM_GETCHECK: return GetWindowLongPtr(hwnd, GWL_USERDATA);
    // The check state lives in the window's user data, so a test can't keep data of its own there.
    case BM_SETCHECK: SetWindowLongPtr(hwnd, GWL_USERDATA, wParam); return 0;
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      // Swaps the type bits and keeps the rest, so that flags such as WS_VISIBLE and WS_TABSTOP
      // survive a change of the default button.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_LBUTTONUP:
      // The state changes before the parent is told, so a BN_CLICKED handler that asks for
      // BM_GETCHECK gets the new value. A check box goes 0, 1, 0 on repeated clicks; a radio
      // button stays at 1.
      if (type == BS_AUTOCHECKBOX) SetWindowLongPtr(hwnd, GWL_USERDATA, !GetWindowLongPtr(hwnd, GWL_USERDATA));
      if (type == BS_AUTORADIOBUTTON) SetWindowLongPtr(hwnd, GWL_USERDATA, 1);
      notify(hwnd, BN_CLICKED);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  record(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A multi-line edit wants Enter and the rest, but leaves Tab and Escape to the dialog.
      const MSG* m = reinterpret_cast<const MSG*>(lParam);
      // lParam may be null when the caller has no message at hand; a multi-line edit then still
      // claims all keys.
      const bool leaves = m && m->message == WM_KEYDOWN && (m->wParam == VK_TAB || m->wParam == VK_ESCAPE);
      if ((GetWindowLong(hwnd, GWL_STYLE) & ES_MULTILINE) && !leaves) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS: notify(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notify(hwnd, EN_KILLFOCUS); return 0;
    case WM_CHAR: {
      char text[256];
      // The size passed is one less than the buffer, which keeps room for the new character and
      // the terminator: at most 254 characters come back, so the last write is at index 255.
      int n = GetWindowText(hwnd, text, sizeof text - 1);
      text[n] = static_cast<char>(wParam);
      text[n + 1] = 0;
      SetWindowText(hwnd, text);
      return 0;
    }
    case EM_SETSEL: return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  record(hwnd, msg, wParam, lParam);
  if (msg == WM_GETDLGCODE) return DLGC_STATIC;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void register_one(const char* name, WNDPROC proc, UINT style = 0) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClass(&wc);  // already there after the first test
}

// Returning TRUE keeps EnumWindows going to the last window.
BOOL collect_top(HWND hwnd, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

void Name(HWND hwnd, const std::string& name) { names()[hwnd] = name; }

// An unnamed window reads as "#" and its handle number, so a message to an unexpected window still
// shows up in a failed comparison.
std::string NameOf(HWND hwnd) {
  if (hwnd == 0) return "0";
  auto it = names().find(hwnd);
  return it == names().end() ? "#" + std::to_string(hwnd) : it->second;
}

// Names are looked up now, not when the message was logged. Messages sent during CreateWindow can
// therefore carry a name given afterwards, and destroyed windows keep theirs. An empty `wanted`
// gives no lines.
std::vector<std::string> LogLines(const std::vector<UINT>& wanted) {
  std::vector<std::string> lines;
  for (const Logged& l : Log()) {
    bool keep = false;
    for (UINT w : wanted) keep = keep || w == l.message;
    if (!keep) continue;
    std::string line = NameOf(l.hwnd) + ":" + message_name(l.message);
    if (l.message == WM_SETFOCUS || l.message == WM_KILLFOCUS) line += "(" + NameOf(l.wParam) + ")";
    if (l.message == WM_ACTIVATE) line += l.wParam == WA_INACTIVE ? "(inactive)" : "(active)";
    if (l.message == WM_COMMAND)
      line += "(" + std::to_string(static_cast<int16_t>(l.wParam)) + "," +
              std::to_string(HIWORD(static_cast<DWORD>(l.lParam))) + ")";
    lines.push_back(line);
  }
  return lines;
}

void RegisterTestClasses() {
  register_one("Recorder", recorder_proc, CS_DBLCLKS);
  register_one("RecorderNoDbl", recorder_proc);
  register_one("TestButton", button_proc);
  register_one("TestEdit", edit_proc);
  register_one("TestStatic", static_proc);
  WNDCLASS dlg;
  // Starts from the system dialog class so that the fields not replaced below, such as the extra
  // window bytes that DefDlgProc relies on, stay as they are.
  GetClassInfo(0, "#32770", &dlg);
  dlg.lpfnWndProc = recorder_dlg_proc;
  dlg.lpszClassName = "RecorderDlg";
  dlg.lpszMenuName = nullptr;
  RegisterClass(&dlg);
}

void Pump() { ui_test::PumpMessages(); }

void Key(WORD vk, char character, bool shift, bool alt) {
  ui_test::PressKey(vk, character, ui_test::KeyModifiers{.shift = shift, .alt = alt});
}

void Click(HWND hwnd, int x, int y, DWORD time) {
  // A time of 0 is passed on as 0 for both press and release. Otherwise the release comes 10
  // later: 1000 gives 1000 and 1010.
  ui_test::ClickAt(hwnd, x, y, time, time ? time + 10 : 0);
}

void WincoreTest::SetUp() {
  RegisterTestClasses();
  // Runs before the log is cleared, so that messages still waiting can't be logged into the new
  // test.
  Pump();
  Log().clear();
  names().clear();
}

void WincoreTest::TearDown() {
  // A hook may capture a test's locals by reference, and these are gone by now, so it has to go
  // before Pump runs the queue again.
  SetIdleHook(nullptr);
  std::vector<HWND> tops;
  EnumWindows(collect_top, reinterpret_cast<LPARAM>(&tops));
  // The handles are gathered first, so that the window list doesn't change while it is being
  // enumerated.
  for (HWND t : tops) DestroyWindow(t);
  Pump();
  MSG msg;
  // Throws away, without dispatching, what Pump left behind, so that it can't reach the next test.
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
  }
  Log().clear();
}

HWND MakeTopLevel(const char* name, DWORD style, HWND owner) {
  HWND h = CreateWindow("Recorder", name, style, 10, 10, 300, 200, owner, 0, 0, nullptr);
  Name(h, name);
  return h;
}

HWND MakeChild(HWND parent, const char* name, int id, DWORD style, const char* class_name) {
  // Stacks children in eight rows, 25 apart and 20 high, so ids 0 to 7 don't overlap: id 3 sits at
  // y 80. Id 9 wraps round to the row of id 1, at y 30.
  HWND h = CreateWindow(class_name, name, style, 5, 5 + 25 * (id % 8), 80, 20, parent,
                        static_cast<HMENU>(id), 0, nullptr);
  Name(h, name);
  return h;
}

}  // namespace wincore_test
