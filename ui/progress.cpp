// The progress box. Its data is a block in the memory handle table keyed by the box,
// locked only while a message uses it.
#include "ui/progress.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "foundation/memory_table.h"
#include "platform/win/standard_controls_paint.h"

namespace zan {
namespace {

constexpr int kProgressDialog = 25000;
constexpr int kTextItem = 5;
constexpr int kCounterItem = 6;
constexpr int kFrameItem = 7;
constexpr int kBarItem = 8;

// A step lets through at most this many messages: what is waiting when it is called, and
// a little more. Without a bound, a peer that fills the queue again as fast as it is
// emptied (a DDE client asking again the moment it is answered busy) would keep the run
// inside one step for as long as it went on. What is left waits for the next step, or
// for the loop once the run is over.
constexpr int kMessagesPerStep = 32;

// One per box, filled from the values OpenProgressBox passes. A total of 0 or less means no bar;
// the owner is kept so that CloseProgressBox knows which window to enable.
struct ProgressData {
  ProgressKind kind;
  long count;
  long total;
  bool cancel_allowed;
  bool cancelled;
  HWND owner;
};

// The box's data, locked for the life of this object.
class LockedData {
 public:
  // LockMemoryBlock gives null when the box has no block, so test the object before using ->. The
  // destructor unlocks just what was locked; a copy would unlock twice, hence no copying.
  explicit LockedData(HWND box) : box_(box), data_(static_cast<ProgressData*>(LockMemoryBlock(box))) {}
  ~LockedData() {
    if (data_ != nullptr) UnlockMemoryBlock(box_);
  }
  LockedData(const LockedData&) = delete;
  LockedData& operator=(const LockedData&) = delete;
  ProgressData* operator->() const { return data_; }
  ProgressData* get() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  HWND box_;
  ProgressData* data_;
};

// The bar's frame spans the scale text, so that 0% and 100% stand at its ends.
void fit_scale(HWND box) {
  const HWND counter = GetDlgItem(box, kCounterItem);
  const HWND frame = GetDlgItem(box, kFrameItem);
  const HFONT fixed = controls::FixedPitchFont(controls::ControlFont(counter, 0));
  // The item must draw in the font the width is measured with, or the frame would not match the
  // scale.
  SendMessage(counter, WM_SETFONT, static_cast<WPARAM>(fixed), FALSE);
  const std::string scale = LoadText(Msg(20800));
  const HDC dc = GetDC(counter);
  const HGDIOBJ old = SelectObject(dc, fixed);
  const int width = LOWORD(GetTextExtent(dc, scale.data(), static_cast<int>(scale.size())));
  SelectObject(dc, old);
  ReleaseDC(counter, dc);
  RECT r;
  GetWindowRect(frame, &r);
  // GetWindowRect answers in screen coordinates, while MoveWindow takes the box's client
  // coordinates.
  POINT p{r.left, r.top};
  ScreenToClient(box, &p);
  // "0%" starts at the frame's left edge and "100%" ends at its right edge.
  MoveWindow(frame, p.x, p.y, width + 2, r.bottom - r.top, TRUE);
  SetDlgItemText(box, kCounterItem, scale.c_str());
}

void show_count(HWND box, long count) {
  LockedData d(box);
  if (!d) return;
  // The count is kept even when nothing is drawn, since AdvanceProgressBox reads it to get the
  // next one.
  d->count = count;
  if (d->kind == ProgressKind::kPrint) {
    char text[32];
    std::snprintf(text, sizeof text, "  Page%3ld", count);
    SetDlgItemText(box, kCounterItem, text);
    return;
  }
  // Also keeps a total of 0 out of the division below.
  if (d->total <= 0) return;
  const HWND frame = GetDlgItem(box, kFrameItem);
  const HWND bar = GetDlgItem(box, kBarItem);
  RECT r;
  GetWindowRect(frame, &r);
  POINT p{r.left, r.top};
  ScreenToClient(box, &p);
  const int inner = (r.right - r.left) - 2;
  const long done = std::clamp(count, 0L, d->total);
  // With an inner width of 200 and a total of 50, count 10 gives 40 pixels; count 60 is clamped to
  // 50 and gives 200. The product is taken in long long because it can exceed a 32-bit long.
  const int width = static_cast<int>(static_cast<long long>(inner) * done / d->total);
  MoveWindow(bar, p.x + 1, p.y + 1, width, (r.bottom - r.top) - 2, TRUE);
  ShowWindow(bar, width > 0 ? SW_SHOW : SW_HIDE);
}

}  // namespace

HWND OpenProgressBox(HWND owner, std::string_view text, long total_count, CancelAllowed cancel,
                     ProgressKind kind) {
  // Printing starts on page 1, other runs at 0 steps done. WM_INITDIALOG copies this block during
  // CreateDialogParam, so a local is enough.
  const ProgressData initial{kind, kind == ProgressKind::kPrint ? 1 : 0, total_count,
                             cancel == CancelAllowed::kYes, false, owner};
  // From here each failing return has to enable the owner again.
  if (owner != 0) EnableWindow(owner, FALSE);
  const HWND box = CreateDialogParam(GetProgramInstance(), MAKEINTRESOURCE(kProgressDialog), owner,
                                     PROGRESS_PROCPROGRESSBOX, reinterpret_cast<LPARAM>(&initial));
  if (box != 0 && !LockedData(box)) {  // no memory for its data (message 20301 shown)
    DestroyWindow(box);
    if (owner != 0) EnableWindow(owner, TRUE);
    return 0;
  }
  if (box == 0) {
    if (owner != 0) EnableWindow(owner, TRUE);
    return 0;
  }
  if (kind == ProgressKind::kPrint) {
    SetWindowText(box, (LoadText(Msg(25010)) + MessageCaption()).c_str());
    SetDlgItemText(box, kTextItem, (LoadText(Msg(25011)) + std::string(text)).c_str());
    show_count(box, 1);
  } else {
    SetWindowText(box, std::string(text).c_str());
    SetDlgItemText(box, kTextItem, "");
    if (total_count > 0) fit_scale(box);
    else SetDlgItemText(box, kCounterItem, "");
  }
  const bool bar = kind == ProgressKind::kProgress && total_count > 0;
  ShowWindow(GetDlgItem(box, kFrameItem), bar ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(box, kBarItem), SW_HIDE);
  const HWND cancel_button = GetDlgItem(box, IDCANCEL);
  ShowWindow(cancel_button, cancel == CancelAllowed::kYes ? SW_SHOW : SW_HIDE);
  ShowWindow(box, SW_SHOW);
  if (cancel == CancelAllowed::kYes) SetFocus(cancel_button);
  // Paints at once, since the run may not let messages through until its next AdvanceProgressBox.
  UpdateWindow(box);
  return box;
}

bool AdvanceProgressBox(HWND box) {
  if (!PumpProgressBox(box) && !IsWindow(box)) return false;
  const long next = ProgressBoxCount(box) + 1;
  SendMessage(box, kProgressShowCount, 0, next);
  LockedData d(box);
  return d && !d->cancelled;
}

bool PumpProgressBox(HWND box) {
  MSG msg;
  for (int handled = 0; handled < kMessagesPerStep && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++handled) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that waits for it
      break;
    }
    if (IsWindow(box) && IsDialogMessage(box, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (!IsWindow(box)) return false;
  LockedData d(box);
  return d && !d->cancelled;
}

long ProgressBoxCount(HWND box) {
  LockedData d(box);
  return d ? d->count : 0;
}

void CloseProgressBox(HWND box) {
  if (!IsWindow(box)) return;
  HWND owner = 0;
  {
    LockedData d(box);
    if (d) owner = d->owner;
  }
  // Enabled before the box goes: with a disabled owner Windows would activate some other window.
  if (owner != 0) EnableWindow(owner, TRUE);
  DestroyWindow(box);
  DeleteMemoryBlock(box);
}

}  // namespace zan

BOOL PROGRESS_PROCPROGRESSBOX(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      if (zan::CreateMemoryBlock(box, sizeof(zan::ProgressData))) {
        zan::LockedData d(box);
        if (d) *d.get() = *reinterpret_cast<const zan::ProgressData*>(lParam);
      }
      return FALSE;  // the opener places the focus
    case zan::kProgressShowCount:
      zan::show_count(box, static_cast<long>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDCANCEL) {
        zan::LockedData d(box);
        // Esc also sends IDCANCEL, even with the button hidden, so the permission is tested here.
        // The press only sets a flag, which the next AdvanceProgressBox reports; the box stays
        // open until CloseProgressBox.
        if (d && d->cancel_allowed) {
          d->cancelled = true;
          EnableWindow(GetDlgItem(box, IDCANCEL), FALSE);
        }
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
