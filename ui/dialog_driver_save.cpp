// The dialog driver's Save and Erase.
#include <string>

#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "ui/dialog_driver_internal.h"
#include "ui/superlb.h"

namespace zan::driver {
namespace {

constexpr int kSaveButton = 1;

// The line of the record in hand replaces the selected line.
void replace_selected_line(MaintenanceBlock* b, HWND dialog) {
  char line[256] = {};
  if (!Call(b, dialog, MaintenanceStep::kListLine, 0, reinterpret_cast<LPARAM>(line))) return;
  const LRESULT selected = SendMessage(b->list_window, SLB_GETCURSEL, 0, 0);
  if (selected > 0) SendMessage(b->list_window, SLB_SETSTRING, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(line));
}

void save_changed(MaintenanceBlock* b, HWND dialog) {
  Call(b, dialog, MaintenanceStep::kTake);
  Call(b, dialog, MaintenanceStep::kSaveChanged);
  replace_selected_line(b, dialog);
}

}  // namespace

void Save(MaintenanceBlock* b, HWND dialog) {
  FocusQuietly(b, dialog, kSaveButton);
  const std::string id = IdFieldText(b, dialog);
  if (id.empty() || id.find_first_of("*?+") != std::string::npos) {
    ShowMessage(id.empty() ? Msg(21103) : Msg(21102));
    FocusQuietly(b, dialog, b->id_control);
    return;
  }
  // An ID typed but not yet read (Save reached without leaving the field): the fields
  // belong to it; a record still in hand is released.
  if (id != b->current_id) {
    if (b->current_id[0] != 0 && !b->new_record) Call(b, dialog, MaintenanceStep::kRelease);
    b->new_record = 0;
    if (ReadId(b, dialog, id) == ReadOutcome::kInUse) {
      FocusQuietly(b, dialog, b->id_control);
      return;
    }
  }
  if (!Call(b, dialog, MaintenanceStep::kValidate)) {
    FocusQuietly(b, dialog, b->focus_control);
    return;
  }
  if (b->new_record) {
    Call(b, dialog, MaintenanceStep::kTake);
    const bool saved = Call(b, dialog, MaintenanceStep::kSaveNew);
    b->new_record = 0;
    if (saved) {
      // The list is refilled so that the new line stands at its place in the order.
      FillList(b, dialog);
      SelectCurrentLine(b);
    } else {
      const int answer = ShowMessage(Msg(21101));
      FillList(b, dialog);
      SelectCurrentLine(b);
      if (answer == IDYES) {
        if (ReadId(b, dialog, id) == ReadOutcome::kRead) Call(b, dialog, MaintenanceStep::kShow);
      } else if (answer == IDNO) {
        // The user's data goes over the record the other copy added (read with its lock).
        if (ReadId(b, dialog, id) == ReadOutcome::kRead) save_changed(b, dialog);
      }
    }
  } else {
    save_changed(b, dialog);
  }
  FocusQuietly(b, dialog, b->id_control);
}

void Erase(MaintenanceBlock* b, HWND dialog) {
  const std::string id = IdFieldText(b, dialog);
  if (!b->new_record && !id.empty()) {
    if (ShowMessage(Msg(21100)) == IDYES) {
      if (ReadId(b, dialog, id) == ReadOutcome::kRead) {
        Call(b, dialog, MaintenanceStep::kErase);
        b->current_id[0] = 0;
        FillList(b, dialog);
      }
      b->new_record = 0;
    }
  } else {
    ShowMessage(Msg(21103));
  }
  FocusQuietly(b, dialog, b->id_control);
}

}  // namespace zan::driver
