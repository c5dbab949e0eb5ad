// The list- and button-derived controls ("TOV_Listbox", "TOV_CHECK", "DefButton",
// "TOV_Radio") and the invisible focus steering classes ("PassThru", "Redirect").
#include <string_view>

#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "ui/controls.h"
#include "ui/controls_internal.h"

namespace zan::tov {
namespace {

// Both tests are needed: the class name catches a "TOV_Radio" whatever its style bits, and the
// masked style catches standard radio buttons.
bool is_radio(HWND hwnd) {
  char name[32] = {};
  GetClassName(hwnd, name, sizeof name);
  const DWORD type = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  return (std::string_view(name) == "TOV_Radio") || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Every other radio button of `button`'s group loses its check.
void uncheck_group_others(HWND button) {
  const HWND dialog = GetParent(button);
  constexpr int kMaxGroup = 256;  // a group that never leads back ends here
  HWND other = GetNextDlgGroupItem(dialog, button, FALSE);
  // The walk ends on returning to `button`, on a null result or after 256 steps. In a group A, B,
  // C with B just checked it visits C, then A, and stops at B.
  for (int i = 0; i < kMaxGroup && other != 0 && other != button; ++i) {
    if (is_radio(other)) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    other = GetNextDlgGroupItem(dialog, other, FALSE);
  }
}

// Keys that HandleCommonKeys leaves alone still reach the base class, so its own keyboard handling
// keeps working.
LRESULT derived_proc(Base base, WORD focus_code, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_CHAR:
      if (HandleCommonKeys(hwnd, msg, wParam, true) == CommonKey::kHandled) return 0;
      break;
    case WM_SETFOCUS: {
      // The base class takes the focus first, so the parent hears of it only once the control has
      // finished its own focus work.
      const LRESULT result = CallBase(base, hwnd, msg, wParam, lParam);
      Notify(hwnd, focus_code);
      return result;
    }
    default:
      break;
  }
  return CallBase(base, hwnd, msg, wParam, lParam);
}

LRESULT radio_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case BM_SETCHECK: {
      const LRESULT result = CallBase(Base::kButton, hwnd, msg, wParam, lParam);
      // Only a check spreads to the group. The unchecks sent from there come back through this
      // case and stop here, so two radios never keep calling each other.
      if (wParam == BST_CHECKED) uncheck_group_others(hwnd);
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CallBase(Base::kButton, hwnd, msg, wParam, lParam);
      // Sent as a message rather than straight to the base, so that the case above clears the rest
      // of the group before the parent is notified.
      SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      // The code is 0, the same value as BN_CLICKED, so the parent sees gaining the focus as a
      // click.
      Notify(hwnd, kRadioGainedFocus);
      return result;
    }
    case WM_KEYDOWN: {
      const bool back = wParam == VK_UP || wParam == VK_LEFT;
      if (back || wParam == VK_DOWN || wParam == VK_RIGHT) {
        const HWND target = GetNextDlgGroupItem(GetParent(hwnd), hwnd, back ? TRUE : FALSE);
        // Moving the focus is enough to select: a "TOV_Radio" target checks itself on WM_SETFOCUS.
        // The arrow key is swallowed even when there is no other button to go to.
        if (target != 0 && target != hwnd) FocusControl(target);
        return 0;
      }
      [[fallthrough]];
    }
    case WM_CHAR:
      if (HandleCommonKeys(hwnd, msg, wParam, true) == CommonKey::kHandled) return 0;
      break;
    default:
      break;
  }
  return CallBase(Base::kButton, hwnd, msg, wParam, lParam);
}

// The invisible classes paint nothing and keep no state.
LRESULT invisible_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // The empty BeginPaint/EndPaint pair validates the update region; without it Windows would
    // keep sending WM_PAINT.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace
}  // namespace zan::tov

using namespace zan::tov;

LRESULT CONTROLS_TOVLISTCONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) {
  return derived_proc(Base::kListBox, zan::kControlGainedFocus, h, m, w, l);
}

LRESULT CONTROLS_CHECKCONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) {
  return derived_proc(Base::kButton, zan::kControlGainedFocus, h, m, w, l);
}

LRESULT CONTROLS_DEFAULTBUTTONCONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_GETDLGCODE: {
      // Default or not as its style now is, so that the dialog manager takes the default
      // look back from it when another button becomes the default.
      const LRESULT base = CallBase(Base::kButton, h, m, w, l) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
      // If the base reports neither flag, the button counts as a non-default push button, so the
      // dialog manager still recognises it as one.
      return DLGC_WANTALLKEYS | (base != 0 ? base : DLGC_UNDEFPUSHBUTTON);
    }
    case WM_SETFOCUS: {
      const LRESULT result = CallBase(Base::kButton, h, m, w, l);
      // The button with the focus becomes the dialog's default; unlike the other controls here, it
      // sends no focus notification.
      if (const HWND dialog = GetParent(h)) SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(h)), 0);
      return result;
    }
    case WM_KEYDOWN:
    case WM_CHAR:
      if (HandleCommonKeys(h, m, w, true) == CommonKey::kHandled) return 0;
      break;
    default:
      break;
  }
  return CallBase(Base::kButton, h, m, w, l);
}

LRESULT CONTROLS_RADIOCONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) { return radio_proc(h, m, w, l); }

// Never stopped at: the focus goes on in the direction it came from.
LRESULT CONTROLS_PASSTHRUPROC(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETFOCUS) {
    const HWND dialog = GetParent(h);
    const HWND came_from = static_cast<HWND>(w);
    const HWND next = GetNextDlgTabItem(dialog, h, FALSE);
    // Coming from the next tab stop means the user is moving backwards. In the order A, this
    // window, B: from A the next stop is B, so the focus goes to B; from B it goes to A. With no
    // previous window it goes forwards.
    const HWND target = (came_from != 0 && came_from == next) ? GetNextDlgTabItem(dialog, h, TRUE) : next;
    // Posted, so that this focus change completes before the next one starts.
    if (target != 0 && target != h) PostMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(target), TRUE);
    return 0;
  }
  return invisible_default(h, m, w, l);
}

// Unlike "PassThru" it keeps the focus and only reports gain and loss with the edit codes, leaving
// the parent to decide where to go.
LRESULT CONTROLS_REDIRECTPROC(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SETFOCUS) {
    Notify(h, zan::kEditGainedFocus);
    return 0;
  }
  if (m == WM_KILLFOCUS) {
    Notify(h, zan::kEditLostFocus);
    return 0;
  }
  return invisible_default(h, m, w, l);
}
