// The picker window procedure: the list and maintenance gestures, the list's
// notifications, and the end of a picker. Everything else is "TOV_Edit"'s.
#include "shell/pickers.h"

#include "foundation/memory_table.h"
#include "shell/pickers_internal.h"
#include "shell/zanmain.h"
#include "ui/superlb.h"

namespace zan {
namespace pickers {

WNDPROC& BaseEditProc() {
  static WNDPROC proc = nullptr;
  return proc;
}

namespace {

std::string picker_text(HWND picker) {
  char text[256] = {};
  GetWindowText(picker, text, sizeof text);
  return text;
}

void take_focus(HWND picker) {
  if (GetFocus() != picker) SetFocus(picker);
}

// Releases the kind's list and destroys its window (when it is still one).
void end_list(PickerState& state) {
  const HWND list = state.list;
  ReleasePickerList(state);
  if (list != 0 && IsWindow(list)) DestroyWindow(list);
}

void ask_for_list(const PickerKind& kind, PickerState& state, HWND picker) {
  take_focus(picker);
  state.last_text = PickerKeyText(picker_text(picker), kind.key_length);
  if (state.list_exists && !IsWindow(state.list)) ReleasePickerList(state);
  if (state.list_exists) {
    const HWND list = state.list;
    SendMessage(list, SLB_SETOWNER, static_cast<WPARAM>(picker), 0);
    const LPARAM text = reinterpret_cast<LPARAM>(state.last_text.c_str());
    if (state.name_order) {
      SendMessage(list, SLB_SELECTSTRING, 0xFFFF, text);
    } else {
      SendMessage(list, SLB_SELECTKEY, 0, text);
    }
    ShowWindow(list, SW_SHOW);
    SetFocus(list);
    return;
  }
  if (kind.list_line == nullptr) {
    MessageBeep(0);
    return;
  }
  CreatePickerList(kind, state, picker);
}

// The selected record's number becomes the picker's text; the list is hidden and kept for
// the next request. An empty list leaves the text as it was.
void choose(const PickerKind& kind, PickerState& state, HWND picker) {
  const HWND list = state.list;
  int key_width = kind.key_length;
  if (const ListBlock* block = LockListBlock(list)) {
    key_width = block->key_width;
    UnlockMemoryBlock(static_cast<WORD>(list));
  }
  if (SendMessage(list, SLB_GETCURSEL, 0, 0) > 0) {
    SetWindowText(picker, SelectedNumber(list, key_width).c_str());
  }
  SetFocus(picker);
  ShowWindow(list, SW_HIDE);
}

void on_list_notification(const PickerKind& kind, PickerState& state, HWND picker, WORD code) {
  const bool orders = kind.name_order == NameOrder::kOffered;
  switch (code) {
    case SLN_DBLCLK:
    case SLN_OK:
      choose(kind, state, picker);
      return;
    case SLN_EXIT:
      SetFocus(picker);
      end_list(state);
      return;
    case SLN_NEEDNEXT:
    case SLN_NEEDPREVIOUS:
    case SLN_NEEDSTART:
      AnswerLineRequest(kind, state, code);
      return;
    case SLN_HELP:
      ShowHelp(state.list);
      return;
    case SLN_INDEXKEY:
      if (orders && state.name_order) ReorderPickerList(kind, state, false);
      return;
    case SLN_INDEXDESCRIPT:
      if (orders && !state.name_order) ReorderPickerList(kind, state, true);
      return;
    default:  // 1, the selection moved, and anything else: nothing
      return;
  }
}

// The kind's maintenance dialog on the typed key. The picker's text is not changed.
void ask_for_maintenance(const PickerKind& kind, PickerState& state, HWND picker) {
  take_focus(picker);
  if (state.list_exists) end_list(state);
  if (kind.maintenance == nullptr) {
    MessageBeep(0);
    return;
  }
  const std::string text = PickerKeyText(picker_text(picker), kind.key_length);
  auto& handles = App().data_file_handles;
  FileHandle& chart = handles[static_cast<int>(DataFile::kChart)];
  FileHandle& own = handles[static_cast<int>(kind.file)];
  const bool chart_was_closed = chart == kNoFileHandle;
  const bool own_was_closed = own == kNoFileHandle;
  // The dialog works on the kind's file through its process-wide handle.
  if (own_was_closed && !DbOpen(&own, DataFileName(kind.file), OpenMode::kShared)) {
    SetFocus(picker);  // the layer has said why
    return;
  }
  const HWND parent = GetParent(picker);
  if (parent != 0) EnableWindow(parent, FALSE);
  kind.maintenance(parent != 0 ? parent : picker, text);
  if (parent != 0) EnableWindow(parent, TRUE);
  // Files the dialog opened for itself are closed again: the dialog around the picker
  // finds the handles as it left them. (The other kinds' dialogs open CHART.DAT too.)
  if (own_was_closed && own != kNoFileHandle) DbClose(&own);
  if (chart_was_closed && chart != kNoFileHandle) DbClose(&chart);
  if (IsWindow(picker)) SetFocus(picker);
}

}  // namespace
}  // namespace pickers

LRESULT PickerWindowProc(const PickerKind& kind, PickerState& state, HWND picker, UINT msg, WPARAM wParam,
                         LPARAM lParam) {
  using namespace pickers;
  switch (msg) {
    case WM_CHAR:
      if (wParam == '?') {
        ask_for_list(kind, state, picker);
        return 0;
      }
      if (wParam == '+') {
        ask_for_maintenance(kind, state, picker);
        return 0;
      }
      break;
    case WM_RBUTTONDOWN:
      ask_for_list(kind, state, picker);
      return 0;
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
      ask_for_maintenance(kind, state, picker);
      return 0;
    case WM_COMMAND:
      if (state.list_exists && static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))) == state.list) {
        on_list_notification(kind, state, picker, HIWORD(static_cast<DWORD>(lParam)));
        return 0;
      }
      break;
    case WM_DESTROY:
      if (state.list_exists) end_list(state);
      break;
    default:
      break;
  }
  return CallWindowProc(BaseEditProc(), picker, msg, wParam, lParam);
}

}  // namespace zan
