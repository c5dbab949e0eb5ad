// The W-2 box definitions dialog (159): one row a slot, in the order of the boxes on the
// form (6, 7, 13, 14, 16, 17, 18, 20, 21; slot 9 is box 16, whose name the user types).
// A row has its payroll-field box, chosen from the field list, its limit and nine check
// boxes of the fields 2..10 to subtract first.
#include "company/general_dialog_items.h"
#include "company/general_dialogs.h"
#include "company/general_w2_fields.h"
#include "shell/app_state.h"
#include "shell/help_contexts.h"

namespace zan {

namespace {

using general_dialog::Context;

constexpr int kNameLength = 12;
constexpr int kFieldBoxLength = 15;
// Posted by a payroll-field box's focus notification: the list runs once the focus has
// settled in the box (wParam the box's control id).
constexpr UINT kRunFieldList = WM_USER + 1;

int slot_of_field_box(int control) {
  const int slot = control - W2FieldControl(0);
  return slot >= 1 && slot <= w2::kSlotCount ? slot : 0;
}

std::string field_box_text(HWND dialog, int slot) {
  char text[kFieldBoxLength + 1] = {};
  GetDlgItemText(dialog, W2FieldControl(slot), text, sizeof text);
  return text;
}

void show_boxes(HWND dialog, const Context& context) {
  const GeneralRecord& r = *context.record;
  for (int s = 1; s <= w2::kSlotCount; ++s) {
    SetDlgItemText(dialog, W2FieldControl(s), w2_fields::SlotText(*context.payroll_fields, r, s).c_str());
    general_dialog::ShowAmount(dialog, W2LimitControl(s), r, w2::Slot(s) + w2::slot::kLimit);
    for (int k = 2; k <= payroll::kFieldCount; ++k) {
      general_dialog::ShowFlag(dialog, W2SubtractControl(s, k), r, w2::Slot(s) + w2::slot::Subtract(k));
    }
  }
  general_dialog::ShowText(dialog, kW2StateName, r, w2::kStateName, kNameLength);
  general_dialog::ShowText(dialog, kW2Locality, r, w2::kLocality, kNameLength);
  general_dialog::ShowText(dialog, kW2Box16Name, r, w2::kBox16Name, kNameLength);
}

void take_boxes(HWND dialog, GeneralRecord& r) {
  for (int s = 1; s <= w2::kSlotCount; ++s) {
    for (int k = 2; k <= payroll::kFieldCount; ++k) {
      general_dialog::TakeFlag(dialog, W2SubtractControl(s, k), r, w2::Slot(s) + w2::slot::Subtract(k));
    }
    w2_fields::StoreSlotField(r, s, field_box_text(dialog, s));
    general_dialog::TakeAmount(dialog, W2LimitControl(s), r, w2::Slot(s) + w2::slot::kLimit);
  }
  general_dialog::TakeText(dialog, kW2StateName, r, w2::kStateName, w2::kNameSize, kNameLength);
  general_dialog::TakeText(dialog, kW2Locality, r, w2::kLocality, w2::kNameSize, kNameLength);
  general_dialog::TakeText(dialog, kW2Box16Name, r, w2::kBox16Name, w2::kNameSize, kNameLength);
}

// A payroll-field box got the focus: the first time the list is to run; the second time
// (the focus coming back as the list closes) it moves on to the row's limit.
void on_field_box_focus(HWND dialog, Context& context, int control) {
  if (!context.opened) return;
  if (context.remembered_field_box == control) {
    context.remembered_field_box = 0;
    SetFocus(GetDlgItem(dialog, W2LimitControl(slot_of_field_box(control))));
    return;
  }
  context.remembered_field_box = control;
  PostMessage(dialog, kRunFieldList, static_cast<WPARAM>(control), 0);
}

void run_field_list(HWND dialog, Context& context, int control) {
  const HWND box = GetDlgItem(dialog, control);
  if (context.remembered_field_box != control || GetFocus() != box) {
    // The focus went on before the list could open.
    if (context.remembered_field_box == control) context.remembered_field_box = 0;
    return;
  }
  const int chosen = w2_fields::RunFieldList(dialog, box, *context.payroll_fields);
  SetWindowText(box, w2_fields::FieldText(*context.payroll_fields, chosen).c_str());
  if (context.remembered_field_box == control) {
    // The focus did not come back to the box as the list closed: move on all the same.
    context.remembered_field_box = 0;
    SetFocus(GetDlgItem(dialog, W2LimitControl(slot_of_field_box(control))));
  }
}

}  // namespace

bool EditW2Boxes(HWND parent) {
  // The dialog names the payroll fields by their descriptions.
  GeneralRecord payroll_fields{};
  if (!ReadModuleDefaults(payroll_fields, static_cast<uint16_t>(GeneralModule::kPayroll))) return false;
  return general_dialog::RunDefaultsCommand(parent, GeneralModule::kW2, kW2BoxesDialog, kHelpW2Boxes,
                                            GENERAL_EDITW2DRIVER, general_dialog::ChartFile::kNotNeeded,
                                            &payroll_fields);
}

}  // namespace zan

BOOL GENERAL_EDITW2DRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  switch (msg) {
    case WM_INITDIALOG: {
      general_dialog::Attach(dialog, lParam);
      Context& context = *general_dialog::Of(dialog);
      show_boxes(dialog, context);
      // The first row's limit takes the focus, so that the field list does not open
      // before the dialog is on the screen.
      SetFocus(GetDlgItem(dialog, W2LimitControl(1)));
      context.opened = true;
      return FALSE;
    }
    case kRunFieldList:
      if (Context* context = general_dialog::Of(dialog)) run_field_list(dialog, *context, static_cast<int>(wParam));
      return TRUE;
    case WM_COMMAND: {
      Context* context = general_dialog::Of(dialog);
      if (context == nullptr) return FALSE;
      const int id = LOWORD(static_cast<DWORD>(wParam));
      const WORD code = HIWORD(static_cast<DWORD>(lParam));
      if (slot_of_field_box(id) != 0) {
        if (code == EN_SETFOCUS) on_field_box_focus(dialog, *context, id);
        return TRUE;
      }
      if (code != 0) return FALSE;
      if (id == IDOK) {
        take_boxes(dialog, *context->record);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return general_dialog::HandleHelpOrCancel(dialog, wParam) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}
