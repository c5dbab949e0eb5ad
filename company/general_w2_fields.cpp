// Payroll field names of the W-2 dialog and its field list (dialog 192).
#include "company/general_w2_fields.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "company/general_dialogs.h"
#include "foundation/message_number.h"
#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "platform/win/messages_def.h"
#include "shell/app_state.h"
#include "shell/help_contexts.h"
#include "ui/dialog_driver.h"
#include "ui/superlb.h"

namespace zan::w2_fields {

namespace {

// Turns a W-2 slot's stored payroll field into box text and back, and runs the list from which the
// user picks a field. The text starts with a number, and LeadingNumber reads just that number
// back, so the name after it is for display. Field 1 has two numbers in text, 1 and 11, told apart
// in the record by the gross byte. The list's procedure finds its ListContext through the window's
// user data, and its ways of closing all go through end_list.
constexpr int kMaxNumber = 99999;  // beyond any field; keeps the parse in range

std::string description(const GeneralRecord& payroll, int k) {
  return GetGeneralText(payroll, payroll::Field(k) + payroll::field::kDescription,
                        payroll::field::kDescriptionSize);
}

std::string numbered(int number, std::string_view name) {
  return std::to_string(number) + " " + std::string(name);
}

// Lives on the stack of RunFieldList, which is long enough because RunDialog returns only after
// the list has ended.
struct ListContext {
  HWND box;
  const GeneralRecord* payroll;
  // The first way of ending counts: the focus moving while the list closes must not
  // change its answer.
  bool ended = false;
};

HWND list_of(HWND dialog) { return GetDlgItem(dialog, kW2FieldListControl); }

std::string selected_text(HWND dialog) {
  char text[256] = {};
  // A negative answer, as when no line is selected, gives an empty text, which LeadingNumber turns
  // into 0.
  if (SendMessage(list_of(dialog), SLB_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text)) < 0) return {};
  return text;
}

ListContext* context_of(HWND dialog) {
  return reinterpret_cast<ListContext*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

// After a Cancel has answered 0, a WM_KILLFOCUS still comes through here with the selected line's
// number; the flag, set before EndDialog, makes that second call do nothing.
void end_list(HWND dialog, int number) {
  ListContext* context = context_of(dialog);
  if (context == nullptr || context->ended) return;
  context->ended = true;
  EndDialog(dialog, number);
}

// The list opens just below its box (above it when the screen ends), so that it reads as
// the box's own list.
void place_below(HWND dialog, HWND box) {
  RECT field, list;
  if (!GetWindowRect(box, &field) || !GetWindowRect(dialog, &list)) return;
  const int width = list.right - list.left;
  const int height = list.bottom - list.top;
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 640 wide, a list 200 wide for a box at 500 moves left to 440. Likewise a list 150
  // high under a box ending at 400 would reach 550 on a screen of 480, so it goes above the box.
  // The final max with 0 keeps the top left corner visible when neither place fits.
  int x = std::min(static_cast<int>(field.left), screen_width - width);
  int y = field.bottom;
  if (y + height > screen_height) y = field.top - height;
  SetWindowPos(dialog, HWND_TOP, std::max(x, 0), std::max(y, 0), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void end_with_selection(HWND dialog) { end_list(dialog, LeadingNumber(selected_text(dialog))); }

}  // namespace

std::string FieldText(const GeneralRecord& payroll, int number) {
  if (number == 1) return numbered(1, LoadText(Msg(5511)));
  if (number == kStateGrossNumber) return numbered(kStateGrossNumber, LoadText(Msg(5512)));
  if (number >= 2 && number <= payroll::kFieldCount) return numbered(number, description(payroll, number));
  return {};
}

std::string SlotText(const GeneralRecord& payroll, const GeneralRecord& w2, int slot) {
  const int s = w2::Slot(slot);
  const int field = GetGeneralWord(w2, s + w2::slot::kPayrollField);
  if (field == 1 && w2[s + w2::slot::kFederalGross] == 0) return FieldText(payroll, kStateGrossNumber);
  // 11 exists only in text, not as a stored field number, so a record holding 11 shows an empty
  // box instead of the state gross.
  return field == kStateGrossNumber ? std::string() : FieldText(payroll, field);
}

int LeadingNumber(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  int number = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
    // Further digits are skipped once the number reaches the limit: "1234567" gives 123456, and no
    // input gives more than 999989. Such a result is above the limit yet fits an int, and
    // StoreSlotField treats it as no field.
    if (number < kMaxNumber) number = number * 10 + (text[i] - '0');
  }
  return number;
}

void StoreSlotField(GeneralRecord& w2, int slot, const std::string& text) {
  const int s = w2::Slot(slot);
  const int number = LeadingNumber(text);
  if (number == kStateGrossNumber) {
    // 11 is stored as field 1 with gross byte 0, which SlotText reads back as 11; a plain 1 is
    // stored with gross byte 1.
    PutGeneralWord(w2, s + w2::slot::kPayrollField, 1);
    w2[s + w2::slot::kFederalGross] = 0;
  } else if (number >= 1 && number <= payroll::kFieldCount) {
    PutGeneralWord(w2, s + w2::slot::kPayrollField, static_cast<uint16_t>(number));
    w2[s + w2::slot::kFederalGross] = 1;
  } else {
    // No number, or one that names no payroll field: the box is not used. A field number
    // beyond 10 would have the W-2 calculation read past the ten payroll amounts.
    PutGeneralWord(w2, s + w2::slot::kPayrollField, 0);
  }
}

std::vector<std::string> ListLines(const GeneralRecord& payroll) {
  std::vector<std::string> lines;
  for (int k = 1; k <= payroll::kFieldCount; ++k) {
    // Field 1 is also left out when its description is empty, though its line shows a message text
    // and not that description.
    if (description(payroll, k).empty()) continue;
    lines.push_back(FieldText(payroll, k));
  }
  lines.push_back(FieldText(payroll, kStateGrossNumber));
  lines.emplace_back(" ");
  return lines;
}

int RunFieldList(HWND dialog, HWND box, const GeneralRecord& payroll) {
  ListContext context{box, &payroll};
  const int result = RunDialog(App().instance, kW2FieldListDialog, dialog, GENERAL_W2LISTBOXCONTROL,
                               reinterpret_cast<LPARAM>(&context), kHelpSelectField);
  // Cancel, the blank line and a negative result from a failed dialog all come out as 0, for which
  // FieldText gives an empty text.
  return result > 0 ? result : 0;
}

}  // namespace zan::w2_fields

BOOL GENERAL_W2LISTBOXCONTROL(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  using namespace zan::w2_fields;
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      const auto* context = reinterpret_cast<const ListContext*>(lParam);
      place_below(dialog, context->box);
      const HWND list = list_of(dialog);
      char current[256] = {};
      GetWindowText(context->box, current, sizeof current);
      const std::string shown = current;
      int line = 0;
      for (const std::string& text : ListLines(*context->payroll)) {
        // The line's index is taken from the list's answer, so the selection below does not rely
        // on counting the lines.
        const int n = static_cast<int>(SendMessage(list, SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
        // An empty box stands for the line of one blank.
        if (line == 0 && (text == shown || (shown.empty() && text == " "))) line = n;
      }
      if (line > 0) SendMessage(list, SLB_SETCURSEL, static_cast<WPARAM>(line), 0);
      SetFocus(list);
      // FALSE keeps the focus just set on the list; TRUE would let Windows move it to the default
      // control.
      return FALSE;
    }
    case WM_KILLFOCUS:
      end_with_selection(dialog);
      return TRUE;
    case WM_COMMAND: {
      const ListContext* context = context_of(dialog);
      if (context == nullptr) return FALSE;
      const WORD id = LOWORD(static_cast<DWORD>(wParam));
      const WORD code = HIWORD(static_cast<DWORD>(lParam));
      if (id == kW2FieldListControl) {
        if (code == SLN_SELCHANGE) SetWindowText(context->box, selected_text(dialog).c_str());
        if (code == SLN_DBLCLK) end_with_selection(dialog);
        return TRUE;
      }
      if (id == kW2FieldListEnd) {
        // The hidden edit getting the focus (Tab or Enter in the list), or Enter itself.
        if (code == EN_SETFOCUS || code == 0) end_with_selection(dialog);
        return TRUE;
      }
      if (id == IDCANCEL) {
        end_list(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
