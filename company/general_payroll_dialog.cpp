// The payroll field definitions dialog (158): one row for each of fields 2 to 10 (field 1
// is the gross pay, always named "Gross", with no account, memo, calc or tax table of its
// own), the fields added to the federal and the state gross, and the payroll cash account
// with the next check number.
#include "company/general_dialog_items.h"
#include "company/general_dialogs.h"
#include "foundation/message_number.h"
#include "foundation/messages.h"
#include "shell/help_contexts.h"

namespace zan {

namespace {

// Edits the payroll record through a dialog. EditPayrollFields passes the dialog procedure to
// RunDefaultsCommand, whose context arrives with WM_INITDIALOG and is attached to the window.
// show_fields then fills the controls from the context's record, and OK makes take_fields copy
// them back into it. Until OK the record in memory is not touched, so Cancel has nothing to undo.
constexpr int kDescriptionLength = payroll::field::kDescriptionSize - 1;  // 11
// One below the field's width, leaving the last byte for the closing zero: 11 - 1 = 10 characters.
constexpr int kAccountLength = general::kAccountSize - 1;                // 10
constexpr int kTaxTableLength = payroll::field::kTaxTableSize - 1;       // 15
constexpr int kNumberLength = general::kNumberTextSize - 1;              // 8

constexpr int DescriptionControl(int k) { return 100 + k; }
constexpr int MemoControl(int k) { return 50 + k; }
constexpr int AccountControl(int k) { return 90 + k; }
constexpr int CalculatedControl(int k) { return 60 + k; }
constexpr int TaxTableControl(int k) { return 70 + k; }
constexpr int FederalGrossControl(int k) { return 110 + k; }
// Numbered apart from the other blocks: federal gross ends at 120, and 120 + k would give row 2
// the 122 of the next check number.
constexpr int StateGrossControl(int k) { return 1010 + k; }
constexpr int kCashAccount = 121;
constexpr int kNextCheck = 122;
constexpr int kMultipleCash = 123;

void show_fields(HWND dialog, const GeneralRecord& r) {
  using namespace general_dialog;
  for (int k = 2; k <= payroll::kFieldCount; ++k) {
    // Start of the row's 41-byte definition: for row 2, 41 * 2 - 21 = 61, so its account lies at
    // 61 + 13 = 74 and shows in control 92.
    const int f = payroll::Field(k);
    ShowText(dialog, DescriptionControl(k), r, f + payroll::field::kDescription, kDescriptionLength);
    ShowFlag(dialog, MemoControl(k), r, f + payroll::field::kMemo);
    ShowText(dialog, AccountControl(k), r, f + payroll::field::kAccount, kAccountLength);
    ShowFlag(dialog, CalculatedControl(k), r, f + payroll::field::kCalculated);
    ShowText(dialog, TaxTableControl(k), r, f + payroll::field::kTaxTable, kTaxTableLength);
    // The gross flags lie outside the definition, near the record's start (field 2: offsets 2 and
    // 11), so f is not added.
    ShowFlag(dialog, FederalGrossControl(k), r, payroll::FederalGross(k));
    ShowFlag(dialog, StateGrossControl(k), r, payroll::StateGross(k));
  }
  ShowText(dialog, kCashAccount, r, payroll::kCashAccount, kAccountLength);
  ShowText(dialog, kNextCheck, r, payroll::kNextCheck, kNumberLength);
  ShowFlag(dialog, kMultipleCash, r, payroll::kMultipleCash);
}

// A row whose description is emptied keeps its other settings: nothing but what the row's
// controls show is taken.
void take_fields(HWND dialog, GeneralRecord& r) {
  using namespace general_dialog;
  for (int k = 2; k <= payroll::kFieldCount; ++k) {
    const int f = payroll::Field(k);
    TakeText(dialog, DescriptionControl(k), r, f + payroll::field::kDescription,
             payroll::field::kDescriptionSize, kDescriptionLength);
    TakeFlag(dialog, MemoControl(k), r, f + payroll::field::kMemo);
    TakeText(dialog, AccountControl(k), r, f + payroll::field::kAccount, general::kAccountSize, kAccountLength);
    TakeFlag(dialog, CalculatedControl(k), r, f + payroll::field::kCalculated);
    TakeText(dialog, TaxTableControl(k), r, f + payroll::field::kTaxTable, payroll::field::kTaxTableSize,
             kTaxTableLength);
    TakeFlag(dialog, FederalGrossControl(k), r, payroll::FederalGross(k));
    TakeFlag(dialog, StateGrossControl(k), r, payroll::StateGross(k));
  }
  // Field 1 has no controls, so its name is put back on each OK from message 5510, cut to 11
  // characters if longer.
  PutGeneralText(r, payroll::Field(1) + payroll::field::kDescription, payroll::field::kDescriptionSize,
                 LoadText(Msg(5510)));
  TakeText(dialog, kCashAccount, r, payroll::kCashAccount, general::kAccountSize, kAccountLength);
  TakeText(dialog, kNextCheck, r, payroll::kNextCheck, general::kNumberTextSize, kNumberLength);
  TakeFlag(dialog, kMultipleCash, r, payroll::kMultipleCash);
}

}  // namespace

bool EditPayrollFields(HWND parent) {
  return general_dialog::RunDefaultsCommand(parent, GeneralModule::kPayroll, kPayrollFieldsDialog,
                                            kHelpPayrollFields, GENERAL_EDITPRDRIVER,
                                            general_dialog::ChartFile::kKeptOpen);
}

}  // namespace zan

BOOL GENERAL_EDITPRDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  switch (msg) {
    case WM_INITDIALOG:
      general_dialog::Attach(dialog, lParam);
      // Attach has to come first: Of answers nullptr until then, and the result is used here
      // without a test.
      show_fields(dialog, *general_dialog::Of(dialog)->record);
      return TRUE;
    case WM_COMMAND: {
      general_dialog::Context* context = general_dialog::Of(dialog);
      // Commands can arrive before the context is attached; those are left alone, as are
      // notifications with a nonzero code, since a button click has code 0.
      if (context == nullptr || HIWORD(static_cast<DWORD>(lParam)) != 0) return FALSE;
      if (wParam == IDOK) {
        // The record must be complete before the dialog ends, because the command writes it back
        // once the dialog has returned.
        take_fields(dialog, *context->record);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return general_dialog::HandleHelpOrCancel(dialog, wParam) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}
