// Registration of the framework's classes and the pieces every CONTROLS procedure shares.
#include "ui/controls.h"

#include "platform/win/dialog.h"
#include "platform/win/standard_controls.h"
#include "ui/controls_internal.h"
#include "ui/superlb.h"

namespace zan::tov {
namespace {

// The standard classes' own procedures, to which the derived controls pass on what they don't
// handle. Null until RegisterFrameworkClasses stores them.
WNDPROC g_edit_proc = nullptr;
WNDPROC g_list_proc = nullptr;
WNDPROC g_button_proc = nullptr;

}  // namespace

WNDPROC BaseProc(Base base) {
  switch (base) {
    case Base::kEdit: return g_edit_proc;
    case Base::kListBox: return g_list_proc;
    case Base::kButton: return g_button_proc;
  }
  return nullptr;
}

void SetBaseProcs(WNDPROC edit, WNDPROC list_box, WNDPROC button) {
  g_edit_proc = edit;
  g_list_proc = list_box;
  g_button_proc = button;
}

// Falls back to DefWindowProc while no base procedure is recorded, so a message is still answered.
LRESULT CallBase(Base base, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC proc = BaseProc(base);
  return proc != nullptr ? CallWindowProc(proc, hwnd, msg, wParam, lParam)
                         : DefWindowProc(hwnd, msg, wParam, lParam);
}

// Sent, not posted: the parent has dealt with the code by the time this returns. The control goes
// in the low word and the code in the high word, so control 0x12 with code 257 gives 0x01010012.
void Notify(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELPARAM(control, code));
}

// The top bit of the 16-bit key state means "down", which makes the value negative.
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

void FocusNextTabStop(HWND from, bool backwards) {
  const HWND dialog = GetParent(from);
  const HWND target = GetNextDlgTabItem(dialog, from, backwards ? TRUE : FALSE);
  if (target != 0 && target != from) FocusControl(target);
}

// Goes through the dialog instead of calling SetFocus, so that the dialog manager also keeps its
// default button in step. TRUE says that wParam is a window, not a direction.
void FocusControl(HWND target) {
  const HWND dialog = GetParent(target);
  if (dialog == 0) return;
  SendMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(target), TRUE);
}

// Reads at most length characters; the extra one is room for the terminator, which the resize
// drops again. A failed read gives an empty string.
std::string WindowTextOf(HWND hwnd, int length) {
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowText(hwnd, buffer.data(), length + 1);
  buffer.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return buffer;
}

// The key press does the work; the character that follows it is only swallowed, or the base
// procedure would act on it as typed input. Callers should return at once on kHandled, since the
// dialog may have destroyed hwnd while handling IDCANCEL.
CommonKey HandleCommonKeys(HWND hwnd, UINT msg, WPARAM wParam, bool cancel_on_ctrl_c) {
  if (msg == WM_KEYDOWN) {
    switch (wParam) {
      case VK_TAB:
      case VK_RETURN:
        FocusNextTabStop(hwnd, ShiftDown());
        return CommonKey::kHandled;
      case VK_ESCAPE:
        if (const HWND parent = GetParent(hwnd)) SendMessage(parent, WM_COMMAND, IDCANCEL, 0);
        return CommonKey::kHandled;
      default:
        return CommonKey::kNotHandled;
    }
  }
  if (msg == WM_CHAR) {
    if (wParam == '\t' || wParam == '\r' || wParam == '\x1b' || wParam == '\n') return CommonKey::kHandled;
    // Character 3 is Ctrl+C. Edits pass false here, which leaves it to the base procedure for
    // copying.
    if (cancel_on_ctrl_c && wParam == 3) {
      if (const HWND parent = GetParent(hwnd)) SendMessage(parent, WM_COMMAND, IDCANCEL, 0);
      return CommonKey::kHandled;
    }
  }
  return CommonKey::kNotHandled;
}

}  // namespace zan::tov

namespace zan {
namespace {

// A class derived from a standard one: its attributes, another procedure, `extra` more
// window bytes.
bool register_derived(HINSTANCE instance, const char* base, const char* name, WNDPROC proc,
                      int extra, WNDPROC* base_proc) {
  WNDCLASS wc;
  if (!GetClassInfo(0, base, &wc)) return false;
  *base_proc = wc.lpfnWndProc;
  // An existing class counts as success. base_proc is already set by now, so a repeated
  // registration still hands back the standard procedure.
  WNDCLASS existing;
  if (GetClassInfo(instance, name, &existing)) return true;
  wc.lpfnWndProc = proc;
  // Added to the bytes the standard class reserves, not put in their place.
  wc.cbWndExtra += extra;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  // The copied attributes may mark the class as global; without the flag it belongs to this
  // instance alone.
  wc.style &= ~CS_GLOBALCLASS;
  return RegisterClass(&wc) != 0;
}

bool register_own(HINSTANCE instance, const char* name, WNDPROC proc) {
  WNDCLASS existing;
  if (GetClassInfo(instance, name, &existing)) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

// Room for the 16-bit list handle that the edit procedure keeps in the window's extra bytes.
constexpr int kLinkedListBytes = 2;

}  // namespace

// The standard classes come first because each derived class is copied from one of them. Later
// failures don't stop the run: the remaining classes are still registered and the answer is false.
bool RegisterFrameworkClasses(HINSTANCE instance) {
  if (!RegisterStandardControls()) return false;
  struct Derived {
    const char* base;
    const char* name;
    WNDPROC proc;
    int extra;
  };
  static constexpr Derived kDerived[] = {
      {"EDIT", "TOV_Edit", CONTROLS_TOV_EDITWNDPROC, kLinkedListBytes},
      {"EDIT", "TOV_Real", CONTROLS_REALCONTROLDRIVER, kLinkedListBytes},
      {"EDIT", "TOV_EditDate", CONTROLS_DATECONTROLDRIVER, kLinkedListBytes},
      {"EDIT", "TOV_EditDr", CONTROLS_DRCONTROLDRIVER, kLinkedListBytes},
      {"EDIT", "TOV_EditCr", CONTROLS_CRCONTROLDRIVER, kLinkedListBytes},
      {"EDIT", "TOV_EditWithKill", CONTROLS_TOV_EDITWITHKILLWNDPROC, kLinkedListBytes},
      {"LISTBOX", "TOV_Listbox", CONTROLS_TOVLISTCONTROLDRIVER, 0},
      {"BUTTON", "TOV_CHECK", CONTROLS_CHECKCONTROLDRIVER, 0},
      {"BUTTON", "DefButton", CONTROLS_DEFAULTBUTTONCONTROLDRIVER, 0},
      {"BUTTON", "TOV_Radio", CONTROLS_RADIOCONTROLDRIVER, 0},
  };
  WNDPROC edit = nullptr, list_box = nullptr, button = nullptr;
  bool ok = true;
  for (const Derived& d : kDerived) {
    WNDPROC base_proc = nullptr;
    // The call stands to the left of "&& ok", so it is made even after an earlier failure.
    ok = register_derived(instance, d.base, d.name, d.proc, d.extra, &base_proc) && ok;
    // The first letter is enough to tell EDIT, LISTBOX and BUTTON apart. Rows with the same base
    // overwrite each other, so a new base with one of these initials would need another test.
    if (d.base[0] == 'E') edit = base_proc;
    if (d.base[0] == 'L') list_box = base_proc;
    if (d.base[0] == 'B') button = base_proc;
  }
  // Must happen before a derived window is created, or its messages would go to DefWindowProc.
  tov::SetBaseProcs(edit, list_box, button);
  ok = register_own(instance, "PassThru", CONTROLS_PASSTHRUPROC) && ok;
  ok = register_own(instance, "Redirect", CONTROLS_REDIRECTPROC) && ok;
  ok = RegisterSuperListBox(instance) && ok;
  return ok;
}

}  // namespace zan
