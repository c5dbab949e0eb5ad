// The edit-derived controls: "TOV_Edit", "TOV_EditWithKill", "TOV_Real", "TOV_EditDate" and
// the debit/credit pair "TOV_EditDr"/"TOV_EditCr".
//
// The pair relies on the template's order: the credit field is the sibling directly after
// its debit field. At most one of the two holds an amount; a negative amount typed in one
// moves, as its magnitude, into the other.
#include <cmath>

#include "foundation/amount_items.h"
#include "foundation/amounts.h"
#include "foundation/date_items.h"
#include "platform/win/dialog.h"
#include "ui/controls.h"
#include "ui/controls_internal.h"

namespace zan::tov {
namespace {

enum class EditKind { kPlain, kWithKill, kReal, kDate, kDebit, kCredit };

constexpr int kPairAmountLength = 20;

HWND linked_list(HWND edit) { return static_cast<HWND>(GetWindowWord(edit, 0)); }

// The other field of a debit/credit pair.
HWND partner_of(HWND field, EditKind kind) {
  return GetWindow(field, kind == EditKind::kDebit ? GW_HWNDNEXT : GW_HWNDPREV);
}

bool has_text(HWND hwnd) { return hwnd != 0 && GetWindowTextLength(hwnd) > 0; }

enum class PairAmount { kEmpty, kMoved, kPositive };

// Leaving one field of the pair: zero clears it, a negative amount moves its magnitude into
// the partner, a positive one stays formatted.
PairAmount settle_pair_field(HWND field, HWND partner) {
  const double amount = ReadAmount(WindowTextOf(field, kPairAmountLength));
  if (IsZeroAmount(amount)) {
    SetWindowText(field, "");
    return PairAmount::kEmpty;
  }
  const std::string magnitude = TrimmedAmountDigits(std::fabs(amount), AmountStyle::kSigned);
  if (amount < 0) {
    SetWindowText(field, "");
    if (partner != 0) SetWindowText(partner, magnitude.c_str());
    return PairAmount::kMoved;
  }
  SetWindowText(field, magnitude.c_str());
  return PairAmount::kPositive;
}

// Tab or Enter in a field of the pair. The debit field going forwards and the credit field
// going backwards skip their partner when they keep a positive amount.
void pair_tab(HWND field, EditKind kind, bool backwards) {
  const bool toward_partner = (kind == EditKind::kDebit) != backwards;
  const HWND partner = partner_of(field, kind);
  if (!toward_partner || partner == 0) {
    FocusNextTabStop(field, backwards);
    return;
  }
  if (!has_text(field)) {
    FocusControl(partner);
    return;
  }
  if (settle_pair_field(field, partner) == PairAmount::kPositive) {
    FocusNextTabStop(partner, backwards);
  } else {
    FocusControl(partner);
  }
}

LRESULT on_set_focus(EditKind kind, HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallBase(Base::kEdit, hwnd, WM_SETFOCUS, wParam, lParam);
  const HWND dialog = GetParent(hwnd);
  const int id = GetDlgCtrlID(hwnd);
  if (kind == EditKind::kDate) EnterDateItem(dialog, id);
  if (kind == EditKind::kDebit || kind == EditKind::kCredit) {
    const HWND partner = partner_of(hwnd, kind);
    if (has_text(partner)) {
      // The partner holds the amount: this field stays empty and the focus goes there. Posted,
      // so that this focus change is complete before the next one starts.
      SetWindowText(hwnd, "");
      PostMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(partner), TRUE);
    }
  }
  Notify(hwnd, kEditGainedFocus);
  CallBase(Base::kEdit, hwnd, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  return result;
}

LRESULT on_kill_focus(EditKind kind, HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallBase(Base::kEdit, hwnd, WM_KILLFOCUS, wParam, lParam);
  const HWND dialog = GetParent(hwnd);
  const int id = GetDlgCtrlID(hwnd);
  switch (kind) {
    case EditKind::kReal: LeaveAmountItem(dialog, id); break;
    case EditKind::kDate: LeaveDateItem(dialog, id); break;
    case EditKind::kDebit:
    case EditKind::kCredit: (void)settle_pair_field(hwnd, partner_of(hwnd, kind)); break;
    default: break;
  }
  Notify(hwnd, kEditLostFocus);
  return result;
}

LRESULT edit_proc(EditKind kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case kLinkListMessage:
      SetWindowWord(hwnd, 0, static_cast<WORD>(wParam));
      return 0;
    case WM_SETFOCUS:
      return on_set_focus(kind, hwnd, wParam, lParam);
    case WM_KILLFOCUS:
      return on_kill_focus(kind, hwnd, wParam, lParam);
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
          if (const HWND list = linked_list(hwnd); list != 0 && IsWindow(list)) {
            SendMessage(list, WM_KEYDOWN, wParam, lParam);
            return 0;
          }
          break;
        case VK_TAB:
        case VK_RETURN:
          if (kind == EditKind::kWithKill) Notify(hwnd, kEditKillKey);
          if (kind == EditKind::kDebit || kind == EditKind::kCredit) {
            pair_tab(hwnd, kind, ShiftDown());
            return 0;
          }
          break;
        default:
          break;
      }
      [[fallthrough]];
    case WM_CHAR:
      if (HandleCommonKeys(hwnd, msg, wParam, false) == CommonKey::kHandled) return 0;
      break;
    default:
      break;
  }
  return CallBase(Base::kEdit, hwnd, msg, wParam, lParam);
}

}  // namespace
}  // namespace zan::tov

using zan::tov::EditKind;
using zan::tov::edit_proc;

LRESULT CONTROLS_TOV_EDITWNDPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return edit_proc(EditKind::kPlain, h, m, w, l); }
LRESULT CONTROLS_TOV_EDITWITHKILLWNDPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return edit_proc(EditKind::kWithKill, h, m, w, l); }
LRESULT CONTROLS_REALCONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) { return edit_proc(EditKind::kReal, h, m, w, l); }
LRESULT CONTROLS_DATECONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) { return edit_proc(EditKind::kDate, h, m, w, l); }
LRESULT CONTROLS_DRCONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) { return edit_proc(EditKind::kDebit, h, m, w, l); }
LRESULT CONTROLS_CRCONTROLDRIVER(HWND h, UINT m, WPARAM w, LPARAM l) { return edit_proc(EditKind::kCredit, h, m, w, l); }
