// What the module defaults dialogs share: the record a dialog edits, the moves of one
// field between a control and the record, the buttons every one of them has, and the
// command that reads, edits and writes back a record.
#pragma once
#include <cstdint>

#include "company/general_records.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"

namespace zan::general_dialog {

// Handed to a dialog as its creation parameter and kept with the dialog window.
struct Context {
  GeneralRecord* record = nullptr;                 // the record being edited
  const GeneralRecord* payroll_fields = nullptr;   // the W-2 dialog: the field names
  int remembered_field_box = 0;  // the W-2 payroll-field box whose list has just run
  bool opened = false;           // focus notifications count once the dialog is shown
};

// WM_INITDIALOG: keeps the context given as the dialog's parameter.
void Attach(HWND dialog, LPARAM param);
// The context of a dialog (nullptr before Attach).
[[nodiscard]] Context* Of(HWND dialog);

// Text fields: at most `length` characters typed (limit set on the control) and taken.
void ShowText(HWND dialog, int control, const GeneralRecord& r, int offset, int length);
void TakeText(HWND dialog, int control, GeneralRecord& r, int offset, int width, int length);
// Words: shown as the unsigned number they hold; taken as an unsigned number, text that
// is no number (or beyond a word) giving 0.
void ShowWord(HWND dialog, int control, const GeneralRecord& r, int offset);
void TakeWord(HWND dialog, int control, GeneralRecord& r, int offset);
// Amounts in amount controls, read through the amount parser.
void ShowAmount(HWND dialog, int control, const GeneralRecord& r, int offset);
void TakeAmount(HWND dialog, int control, GeneralRecord& r, int offset);
// Flags in check boxes.
void ShowFlag(HWND dialog, int control, const GeneralRecord& r, int offset);
void TakeFlag(HWND dialog, int control, GeneralRecord& r, int offset);

// Help (4) shows help for the dialog's context; Cancel (2) ends it with IDCANCEL.
// Answers whether the command was one of these.
[[nodiscard]] bool HandleHelpOrCancel(HWND dialog, WPARAM command);

enum class ChartFile : uint8_t { kKeptOpen, kNotNeeded };

// Reads `module` for change into a fresh buffer (nothing more when that fails), runs the
// dialog with `help_context` and the context as its parameter, writes the record back,
// changed when the dialog ended with OK. `payroll_fields` goes into the context.
[[nodiscard]] bool RunDefaultsCommand(HWND parent, GeneralModule module, int dialog_id,
                                      WORD help_context, DLGPROC proc, ChartFile chart,
                                      const GeneralRecord* payroll_fields = nullptr);

}  // namespace zan::general_dialog
