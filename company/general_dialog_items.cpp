// The field moves, buttons and command shared by the module defaults dialogs.
#include "company/general_dialog_items.h"

#include <string>

#include "foundation/amount_items.h"
#include "platform/win/controls_def.h"
#include "platform/win/messages_def.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "storage/data_access.h"
#include "ui/dialog_driver.h"

namespace zan::general_dialog {

void Attach(HWND dialog, LPARAM param) { SetWindowLongPtr(dialog, GWL_USERDATA, param); }

Context* Of(HWND dialog) {
  return reinterpret_cast<Context*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

void ShowText(HWND dialog, int control, const GeneralRecord& r, int offset, int length) {
  SendDlgItemMessage(dialog, control, EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
  // A field read from the file may lack its terminator; the width bounds it.
  SetDlgItemText(dialog, control, GetGeneralText(r, offset, length + 1).c_str());
}

void TakeText(HWND dialog, int control, GeneralRecord& r, int offset, int width, int length) {
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetDlgItemText(dialog, control, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  PutGeneralText(r, offset, width, text);
}

// A word is shown unsigned: shown signed, a value above 32767 would read back as no
// number and be stored as 0 by the next OK.
void ShowWord(HWND dialog, int control, const GeneralRecord& r, int offset) {
  SetDlgItemInt(dialog, control, GetGeneralWord(r, offset), FALSE);
}

void TakeWord(HWND dialog, int control, GeneralRecord& r, int offset) {
  BOOL translated = FALSE;
  const UINT value = GetDlgItemInt(dialog, control, &translated, FALSE);
  PutGeneralWord(r, offset, translated ? static_cast<uint16_t>(value) : uint16_t{0});
}

void ShowAmount(HWND dialog, int control, const GeneralRecord& r, int offset) {
  SetDlgItemAmount(dialog, control, GetGeneralAmount(r, offset));
}

void TakeAmount(HWND dialog, int control, GeneralRecord& r, int offset) {
  PutGeneralAmount(r, offset, GetDlgItemAmount(dialog, control));
}

void ShowFlag(HWND dialog, int control, const GeneralRecord& r, int offset) {
  CheckDlgButton(dialog, control, r[offset] != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void TakeFlag(HWND dialog, int control, GeneralRecord& r, int offset) {
  r[offset] = IsDlgButtonChecked(dialog, control) != 0 ? 1 : 0;
}

bool HandleHelpOrCancel(HWND dialog, WPARAM command) {
  switch (LOWORD(static_cast<DWORD>(command))) {
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return true;
    case 4:  // Help
      ShowHelp(dialog);
      return true;
    default:
      return false;
  }
}

bool RunDefaultsCommand(HWND parent, GeneralModule module, int dialog_id, WORD help_context,
                        DLGPROC proc, ChartFile chart, const GeneralRecord* payroll_fields) {
  GeneralRecord record{};
  if (!ReadModuleDefaultsForChange(record, static_cast<uint16_t>(module))) {
    WriteModuleDefaultsBack(record, RecordChanged::kUnchanged);
    return false;
  }
  WORD& chart_handle = App().data_file_handles[static_cast<int>(DataFile::kChart)];
  bool chart_opened_here = false;
  if (chart == ChartFile::kKeptOpen && chart_handle == kNoFileHandle) {
    // When CHART.DAT cannot be opened the layer has said why; the settings can still be
    // edited (the account fields then look accounts up on their own).
    chart_opened_here = DbOpen(&chart_handle, DataFileName(DataFile::kChart), OpenMode::kShared);
  }
  Context context;
  context.record = &record;
  context.payroll_fields = payroll_fields;
  const int result = RunDialog(App().instance, dialog_id, parent, proc,
                               reinterpret_cast<LPARAM>(&context), help_context);
  if (chart_opened_here) DbClose(&chart_handle);
  const bool ok = result == IDOK;
  const bool written = WriteModuleDefaultsBack(record, ok ? RecordChanged::kChanged : RecordChanged::kUnchanged);
  return ok && written;
}

}  // namespace zan::general_dialog
