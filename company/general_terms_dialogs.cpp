// The receivables defaults dialog (164) with its dunning messages (186), and the payables
// defaults dialog (165), which has the receivables dialog's controls but for the sales
// tax account, dunning, statement and company-name options.
#include "company/general_dialog_items.h"
#include "company/general_dialogs.h"
#include "shell/app_state.h"
#include "shell/help_contexts.h"
#include "ui/dialog_driver.h"

namespace zan {

namespace {

using general_dialog::Context;

// Carries the receivables and payables defaults between a module's record and the controls of its
// dialog. Both dialog procedures run terms_dialog, and a TermsLayout tells it which byte offset
// belongs to each shared control. WM_INITDIALOG attaches the context and fills the controls from
// its record; IDOK reads them back into the same record before the dialog ends. The dunning dialog
// is opened from the receivables dialog with the same context, so both work on one buffer.
constexpr int kAccountLength = general::kAccountSize - 1;      // 10
constexpr int kHeadingLength = 15;
constexpr int kNumberLength = general::kNumberTextSize - 1;    // 8
constexpr int kDunningLength = receivables::kDunningSize - 1;  // 79

// Control ids the two dialogs share.
constexpr int kFirstAccount = 10;
// The two radio buttons need neighbouring ids, for CheckRadioButton clears the whole range from
// the first to the second. They follow straight on the account boxes: four accounts from 10 end at
// 13, so a fifth would land on 14.
constexpr int kAgeByInvoiceDate = 14;
constexpr int kAgeByDueDate = 15;
// Day counts start at 16 and headings at 20, which leaves ids for four aging columns; a fifth day
// count would fall on the first heading.
constexpr int kFirstAgingDays = 16;
constexpr int kFirstAgingHeading = 20;
constexpr int kNetDays = 30;
constexpr int kDiscountDays = 31;
constexpr int kDiscountPercent = 32;
constexpr int kCreditLimit = 33;
constexpr int kNextNumber = 34;
constexpr int kMultipleFirstAccount = 70;   // beside the receivables / payables account
constexpr int kMultipleCash = 71;           // beside the cash account

struct Field {
  int control;
  int offset;
};

// Where the shared controls keep their values, per module.
struct TermsLayout {
  GeneralModule module;
  // Entry i belongs to control 10 + i, so the order of the array is the order of the account
  // controls.
  const int* account_offsets;  // account fields from control 10 ...
  int accounts;                // ... and how many
  int aging_days_1;            // aging column 1; each column 18 bytes on
  int aging_heading_1;
  int age_by;
  int next_number;
  // Start of the block of payment terms; the offsets in general::terms are added to it, so the
  // block must have the same inner arrangement in both records.
  int terms;
  int multiple_first;          // flag beside control 10
  int multiple_cash;           // flag beside control 11
};

constexpr int kReceivablesAccounts[] = {receivables::kReceivablesAccount, receivables::kCashAccount,
                                        receivables::kDiscountsAccount, receivables::kSalesTaxAccount};
constexpr int kPayablesAccounts[] = {payables::kPayablesAccount, payables::kCashAccount,
                                     payables::kDiscountsAccount};

// The initialisers go by position and nearly all are plain ints, so two swapped entries would
// still compile and send values to the wrong bytes. The count must match the array, 4 here and 3
// for payables, since the pointer does not carry its length.
constexpr TermsLayout kReceivablesLayout{GeneralModule::kReceivables,
                                         kReceivablesAccounts,
                                         4,
                                         receivables::AgingDays(1),
                                         receivables::AgingHeading(1),
                                         receivables::kAgeBy,
                                         receivables::kNextInvoice,
                                         receivables::kTerms,
                                         receivables::kMultipleReceivables,
                                         receivables::kMultipleCash};
constexpr TermsLayout kPayablesLayout{GeneralModule::kPayables,
                                      kPayablesAccounts,
                                      3,
                                      payables::AgingDays(1),
                                      payables::AgingHeading(1),
                                      payables::kAgeBy,
                                      payables::kNextCheck,
                                      payables::kTerms,
                                      payables::kMultiplePayables,
                                      payables::kMultipleCash};

// The receivables statement options: check boxes and the two values they name.
constexpr Field kStatementFlags[] = {
    {40, receivables::kZeroBalanceStatements},  {41, receivables::kNegativeBalanceStatements},
    {42, receivables::kMinimumBalanceOnly},     {43, receivables::kOverdueInvoiceOnly},
    {46, receivables::kAnyActivityStatements},  {61, receivables::kPrintCompanyAddress},
};
constexpr int kMinimumBalance = 44;
constexpr int kOverdueDays = 45;

// m counts from 1, so the days boxes start at 51 and the message boxes at 55. That leaves room for
// four messages: a fifth days box would have id 55, the first message box.
constexpr int DunningDaysControl(int m) { return 50 + m; }
constexpr int DunningMessageControl(int m) { return 54 + m; }

void show_terms(HWND dialog, const TermsLayout& layout, const GeneralRecord& r) {
  using namespace general_dialog;
  const int* accounts = layout.account_offsets;
  for (int i = 0; i < layout.accounts; ++i) ShowText(dialog, kFirstAccount + i, r, accounts[i], kAccountLength);
  ShowFlag(dialog, kMultipleFirstAccount, r, layout.multiple_first);
  ShowFlag(dialog, kMultipleCash, r, layout.multiple_cash);
  ShowWord(dialog, kNetDays, r, layout.terms + general::terms::kNetDays);
  ShowWord(dialog, kDiscountDays, r, layout.terms + general::terms::kDiscountDays);
  ShowAmount(dialog, kDiscountPercent, r, layout.terms + general::terms::kDiscountPercent);
  ShowAmount(dialog, kCreditLimit, r, layout.terms + general::terms::kCreditLimit);
  for (int c = 0; c < general::kAgingColumns; ++c) {
    // Columns lie one stride apart in the record: with 18 bytes a column, c = 2 fills control 18
    // from aging_days_1 + 36 and control 22 from aging_heading_1 + 36.
    ShowWord(dialog, kFirstAgingDays + c, r, layout.aging_days_1 + general::kAgingColumnStride * c);
    ShowText(dialog, kFirstAgingHeading + c, r, layout.aging_heading_1 + general::kAgingColumnStride * c,
             kHeadingLength);
  }
  CheckRadioButton(dialog, kAgeByInvoiceDate, kAgeByDueDate,
                   r[layout.age_by] != 0 ? kAgeByDueDate : kAgeByInvoiceDate);
  ShowText(dialog, kNextNumber, r, layout.next_number, kNumberLength);
}

// Mirror of show_terms, control for control; a field added to one needs its line in the other, or
// it would be shown and not stored. It changes only the buffer in memory.
void take_terms(HWND dialog, const TermsLayout& layout, GeneralRecord& r) {
  using namespace general_dialog;
  const int* accounts = layout.account_offsets;
  for (int i = 0; i < layout.accounts; ++i) {
    TakeText(dialog, kFirstAccount + i, r, accounts[i], general::kAccountSize, kAccountLength);
  }
  TakeFlag(dialog, kMultipleFirstAccount, r, layout.multiple_first);
  TakeFlag(dialog, kMultipleCash, r, layout.multiple_cash);
  TakeWord(dialog, kNetDays, r, layout.terms + general::terms::kNetDays);
  TakeWord(dialog, kDiscountDays, r, layout.terms + general::terms::kDiscountDays);
  TakeAmount(dialog, kDiscountPercent, r, layout.terms + general::terms::kDiscountPercent);
  TakeAmount(dialog, kCreditLimit, r, layout.terms + general::terms::kCreditLimit);
  for (int c = 0; c < general::kAgingColumns; ++c) {
    TakeWord(dialog, kFirstAgingDays + c, r, layout.aging_days_1 + general::kAgingColumnStride * c);
    TakeText(dialog, kFirstAgingHeading + c, r, layout.aging_heading_1 + general::kAgingColumnStride * c,
             general::kHeadingSize, kHeadingLength);
  }
  // Only the invoice date button is asked, so the byte becomes exactly 0 or 1, and 1 also when
  // neither button is checked. show_terms takes any nonzero byte as due date.
  r[layout.age_by] = IsDlgButtonChecked(dialog, kAgeByInvoiceDate) != 0 ? 0 : 1;
  TakeText(dialog, kNextNumber, r, layout.next_number, general::kNumberTextSize, kNumberLength);
}

void show_statement_options(HWND dialog, const GeneralRecord& r) {
  for (const Field& f : kStatementFlags) general_dialog::ShowFlag(dialog, f.control, r, f.offset);
  general_dialog::ShowAmount(dialog, kMinimumBalance, r, receivables::kMinimumBalance);
  general_dialog::ShowWord(dialog, kOverdueDays, r, receivables::kOverdueDays);
}

void take_statement_options(HWND dialog, GeneralRecord& r) {
  for (const Field& f : kStatementFlags) general_dialog::TakeFlag(dialog, f.control, r, f.offset);
  general_dialog::TakeAmount(dialog, kMinimumBalance, r, receivables::kMinimumBalance);
  general_dialog::TakeWord(dialog, kOverdueDays, r, receivables::kOverdueDays);
}

// The procedure both defaults dialogs run; `layout` tells which.
BOOL terms_dialog(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, const TermsLayout& layout) {
  // Only the receivables dialog has statement options and dunning messages.
  const bool receivables_dialog = layout.module == GeneralModule::kReceivables;
  switch (msg) {
    case WM_INITDIALOG: {
      // Attach has to run first, as Of gets the context back from the dialog, here and in later
      // WM_COMMAND messages.
      general_dialog::Attach(dialog, lParam);
      const GeneralRecord& r = *general_dialog::Of(dialog)->record;
      show_terms(dialog, layout, r);
      if (receivables_dialog) show_statement_options(dialog, r);
      return TRUE;
    }
    case WM_COMMAND: {
      Context* context = general_dialog::Of(dialog);
      // Commands can reach the procedure before WM_INITDIALOG has attached a context, so null is
      // turned away. The high word of lParam is the notification code: 0 is a button click, while
      // edit box notices such as a change of focus carry other codes and are ignored.
      if (context == nullptr || HIWORD(static_cast<DWORD>(lParam)) != 0) return FALSE;
      if (wParam == IDOK) {
        // The record is filled before the dialog ends with IDOK; other commands skip both takes,
        // so what was typed in this dialog's own controls does not reach the record without OK.
        take_terms(dialog, layout, *context->record);
        if (receivables_dialog) take_statement_options(dialog, *context->record);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Neither take function touches the dunning offsets, so a later OK here leaves the messages
      // as the inner dialog stored them.
      if (receivables_dialog && wParam == kDunningButton) {
        // The messages go into the same buffer at once; only this dialog's OK writes it.
        RunDialog(App().instance, kDunningMessagesDialog, dialog, GENERAL_EDITDUNNINGDRIVER,
                  reinterpret_cast<LPARAM>(context), kHelpDunningMessages);
        return TRUE;
      }
      return general_dialog::HandleHelpOrCancel(dialog, wParam) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

// Module, dialog and driver must belong together: the driver picks its layout by itself, so the
// payables driver on a receivables record would use the wrong offsets.
bool EditReceivablesDefaults(HWND parent) {
  return general_dialog::RunDefaultsCommand(parent, GeneralModule::kReceivables, kReceivablesDefaultsDialog,
                                            kHelpReceivablesDefaults, GENERAL_EDITARDRIVER,
                                            general_dialog::ChartFile::kKeptOpen);
}

bool EditPayablesDefaults(HWND parent) {
  return general_dialog::RunDefaultsCommand(parent, GeneralModule::kPayables, kPayablesDefaultsDialog,
                                            kHelpPayablesDefaults, GENERAL_EDITAPDRIVER,
                                            general_dialog::ChartFile::kKeptOpen);
}

}  // namespace zan

BOOL GENERAL_EDITARDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  return zan::terms_dialog(dialog, msg, wParam, lParam, zan::kReceivablesLayout);
}

BOOL GENERAL_EDITAPDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  return zan::terms_dialog(dialog, msg, wParam, lParam, zan::kPayablesLayout);
}

// Needs no layout table: the offsets come from receivables::DunningDays(m) and DunningMessage(m),
// counted from 1 like the control ids. The record is written in the IDOK branch alone, so leaving
// without OK keeps the messages as they were when the dialog opened.
BOOL GENERAL_EDITDUNNINGDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  switch (msg) {
    case WM_INITDIALOG: {
      general_dialog::Attach(dialog, lParam);
      const GeneralRecord& r = *general_dialog::Of(dialog)->record;
      for (int m = 1; m <= receivables::kDunningCount; ++m) {
        general_dialog::ShowWord(dialog, DunningDaysControl(m), r, receivables::DunningDays(m));
        general_dialog::ShowText(dialog, DunningMessageControl(m), r, receivables::DunningMessage(m),
                                 kDunningLength);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      general_dialog::Context* context = general_dialog::Of(dialog);
      if (context == nullptr || HIWORD(static_cast<DWORD>(lParam)) != 0) return FALSE;
      if (wParam == IDOK) {
        GeneralRecord& r = *context->record;
        for (int m = 1; m <= receivables::kDunningCount; ++m) {
          general_dialog::TakeWord(dialog, DunningDaysControl(m), r, receivables::DunningDays(m));
          general_dialog::TakeText(dialog, DunningMessageControl(m), r, receivables::DunningMessage(m),
                                   receivables::kDunningSize, kDunningLength);
        }
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return general_dialog::HandleHelpOrCancel(dialog, wParam) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}
