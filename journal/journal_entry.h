// Journal entry (module JOURNAL): the six journal dialogs (140 general .. 145 payroll),
// run by the dialog driver with JOURNAL_JRNLCALLBACKPROC, and the auxiliary dialogs.
//
// The entry in hand lives in a JournalContext whose address travels in the maintenance
// block's module data. `entry` is the entry as it will be saved: its distribution lines
// are kept there as they are added and removed, and the header fields are taken from the
// dialog before every save; `stored` is the entry as read (sequence 0 for a new entry),
// so a changed entry keeps every byte the dialog does not show (amount paid, the zero
// bytes). A line taken from list 41 for editing leaves `entry` until Add puts it back in
// its place.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "company/general_records.h"
#include "foundation/message_number.h"
#include "journal/journal_entry_unit.h"
#include "journal/journal_records.h"
#include "platform/win/window.h"
#include "shell/app_state.h"
#include "ui/dialog_driver.h"

namespace zan {

namespace journal_ids {
constexpr int kRecur = 0, kSave = 1, kExit = 2, kErase = 3, kHelp = 4, kAdd = 5, kRemove = 6;
constexpr int kSalesTax = 7, kPay = 8, kCommentButton = 8;
constexpr int kPeriodLine = 10, kDate = 11, kTransaction = 12, kParty = 14, kDescription = 15;
constexpr int kReference = 17, kEntries = 19, kInvoice = 22, kDateDue = 23, kBalanceDue = 24;
constexpr int kAccount = 25, kDebit = 26, kCredit = 27, kAccountName = 28, kLessDiscount = 30;
constexpr int kDateDueLabel = 31, kBalanceDueLabel = 32, kLessDiscountLabel = 33, kAmountPaidLabel = 34;
constexpr int kPurchaseOrder = 37, kAmountPaid = 40, kLines = 41, kField = 42, kRegularHours = 44;
constexpr int kWeeks = 45, kOvertimeHours = 46, kSpecialHours = 47, kTotal = 51, kItemDescription = 52;
constexpr int kPartyName = 53, kItem = 54, kQuantity = 55, kSalary = 61, kGross = 63, kFieldName = 64;
constexpr int kPrepayment = 77, kDiscountButton = 80, kAdjust = 81;
// Auxiliary dialogs.
constexpr int kDiscountDate = 36;
constexpr int kTimes = 70, kMonthly = 71, kPerPeriod = 72;
constexpr int kCommentText = 73, kBeforeItems = 74, kAfterItems = 75;
constexpr int kChosenAccount = 90, kChosenAccountName = 91, kUnitPrice = 92;
}  // namespace journal_ids

// What differs between the six journals.
struct JournalKindSetup {
  JournalKind kind;
  int dialog;
  WORD help_context;
  DataFile party_file;         // kCompany: no party (general journal)
  GeneralModule module;        // kLedger: no defaults (general journal)
  int account_offset;          // the journal's account in the module record
  int discount_offset;         // cash journals: the discount account; -1 none
  int multiple_offset;         // "chosen each time" flag; -1 none
  int choice_dialog;           // 203, 204 or 205
  MessageNumber missing_defaults;
  MessageNumber not_legal_party;  // "<not a legal customer>" ...
  int total_sign;              // the running total shows the header amount times this
};

[[nodiscard]] const JournalKindSetup& KindSetup(JournalKind kind);

// The party of the entry in hand, as found by the lookup.
struct PartyInHand {
  bool legal = false;
  StandardTerms terms{};
  double tax_rate = 0;        // customers: percent
  std::string usual_account;  // offered for new lines
  // Employees: how the gross of a check is found.
  bool hourly = false;
  double rate = 0, overtime_rate = 0, other_rate = 0;
};

struct JournalContext {
  const JournalKindSetup* setup = nullptr;
  std::string account;           // the journal's account, given to new entries
  std::string discount_account;  // cash journals
  std::string sales_tax_account; // sales
  std::string prepayment_account; // cash: the receivables or payables account a prepayment goes to
  bool chosen_each_time = false;
  std::array<uint8_t, payroll::kDefinitionsSize> payroll_fields{};
  GeneralRecord ledger{};        // the general-ledger record as last read or written

  JournalEntry entry;            // in hand
  JournalEntry stored;           // as read; sequence 0 while the entry is new
  JournalSupplement supplement;  // sales: the comment in hand
  bool supplement_stored = false;
  std::string reference_kept;    // a new entry keeps the reference typed last

  PartyInHand party;
  std::string party_looked_up;       // the number the party lookup last read
  bool discount_overridden = false;  // the discount dialog set the amount
  int editing_line = 0;              // the line taken out of list 41 goes back here (1..)
  bool calculating = false;          // payroll: a check is being calculated
  std::string payroll_inputs;        // payroll: what the check was last calculated from
  double item_price = 0;             // sales: the item's (or adjusted) price and account
  std::string item_account;
  bool item_taxable = false;
  JournalEntry invoice;              // cash: the invoice of the payment line being edited
  bool invoice_found = false;
};

[[nodiscard]] JournalContext* JournalContextOf(MaintenanceBlock* block);
[[nodiscard]] inline bool IsCashKind(JournalKind k) {
  return k == JournalKind::kCashReceipts || k == JournalKind::kCashDisbursements;
}
[[nodiscard]] inline JournalKind KindOf(const JournalContext& ctx) { return ctx.setup->kind; }

// Journal command (commands 30..35): runs the journal's dialog.
void RunJournalEntry(HWND owner, JournalKind kind);

// Fields (journal_entry_fields.cpp).
void LimitJournalFields(JournalContext& ctx, HWND dialog);
void ShowEntry(JournalContext& ctx, HWND dialog);
// Header fields of the dialog into `entry` (lines kept).
void TakeHeader(JournalContext& ctx, HWND dialog, JournalEntry& entry);
// A fresh new entry: reference kept, lines, total and working values cleared; 12 shows
// "New" (kNew) or keeps the number typed for the new entry (kKeep).
enum class NewEntryId : uint8_t { kNew, kKeep };
void StartNewEntry(JournalContext& ctx, HWND dialog, NewEntryId id = NewEntryId::kNew);
[[nodiscard]] std::string DialogText(HWND dialog, int item, int length);

// Party (journal_entry_party.cpp). The party number in 14 is read: its terms, tax rate,
// usual account and name (53), or the standard terms and "<not a legal ...>". kApply
// also sets the date due and discount date from the date (a party taken by the user);
// kKeep leaves an entry's stored dates as they are (an entry shown).
enum class TermsToDates : uint8_t { kApply, kKeep };
void LookUpParty(JournalContext& ctx, HWND dialog, TermsToDates dates);
// Date due and discount date from the entry's date and the party's terms.
void ApplyTermsToDates(JournalContext& ctx, JournalEntry& entry);
[[nodiscard]] bool PartyOnFile(const JournalContext& ctx, const std::string& number);

// Lines (journal_entry_lines.cpp).
void ShowLines(JournalContext& ctx, HWND dialog);
// The header amount from the lines (minus the lines and, for cash, their discounts),
// the kind's discount amount, and the running total in 51.
void Recompute(JournalContext& ctx, HWND dialog);
[[nodiscard]] bool AddEditedLine(JournalContext& ctx, HWND dialog);
void RemoveSelectedLine(JournalContext& ctx, HWND dialog);
void TakeLineForEditing(JournalContext& ctx, HWND dialog);
void ClearLineFields(JournalContext& ctx, HWND dialog);
[[nodiscard]] uint8_t* LineAt(JournalEntry& entry, int index);  // from 1
[[nodiscard]] const uint8_t* LineAt(const JournalEntry& entry, int index);
[[nodiscard]] int LineCountOf(const JournalEntry& entry);  // 0..100 (a damaged count shows 100)
[[nodiscard]] bool AppendLine(JournalContext& ctx, const uint8_t* line, int at);  // 2450 when full
[[nodiscard]] double DebitCredit(HWND dialog);  // debit positive, credit negative
void ShowDebitCredit(HWND dialog, double amount);

// Cash (journal_entry_cash.cpp).
void LookUpInvoice(JournalContext& ctx, HWND dialog);
void PayInvoice(JournalContext& ctx, HWND dialog);
void PrepaymentChanged(JournalContext& ctx, HWND dialog);
[[nodiscard]] bool BuildPaymentLine(JournalContext& ctx, HWND dialog, uint8_t* line);
// A prepayment's one line: the account in 25 and the check typed in 26/27.
void TakePrepaymentLine(HWND dialog, JournalEntry& entry);
[[nodiscard]] bool IsPrepayment(HWND dialog);
void ShowPrepaymentLine(JournalContext& ctx, HWND dialog);

// Sales (journal_entry_sales.cpp).
void LookUpItem(JournalContext& ctx, HWND dialog);
void ItemQuantityChanged(JournalContext& ctx, HWND dialog);
void AddSalesTax(JournalContext& ctx, HWND dialog);
[[nodiscard]] double ReadPlainNumber(HWND dialog, int item);  // "8" is 8
void RunAdjustDialog(JournalContext& ctx, MaintenanceBlock* b, HWND dialog);
void RunCommentDialog(JournalContext& ctx, MaintenanceBlock* b, HWND dialog);
void RunDiscountDialog(JournalContext& ctx, MaintenanceBlock* b, HWND dialog);
int RunJournalAuxiliary(MaintenanceBlock* b, HWND dialog, int template_id, DLGPROC proc, LPARAM param);

// Payroll (journal_entry_payroll.cpp).
void LookUpEmployee(JournalContext& ctx, HWND dialog, const std::string& number);
[[nodiscard]] bool IsMemoField(const JournalContext& ctx, int field);
// The gross of the check from hours or salary, as field 1's line on the home account,
// and the check calculated; only when the employee, date, weeks, salary or hours differ
// from what the check was last calculated from, so that leaving a field unchanged keeps
// the lines the user has overridden.
void ShowPayrollGross(JournalContext& ctx, HWND dialog);
// Takes the dialog's employee, date, weeks, salary and hours as calculated already.
void NotePayrollInputs(JournalContext& ctx, HWND dialog);
void ShowFieldName(JournalContext& ctx, HWND dialog);

// Validation (journal_entry_validate.cpp): the first failure shows its message, names
// its control in block->focus_control and answers false. `recurring` skips the
// required invoice number of the purchase journal (Recur needs it blank).
enum class ValidationPurpose : uint8_t { kSave, kRecur };
[[nodiscard]] bool ValidateEntry(JournalContext& ctx, MaintenanceBlock* b, HWND dialog, ValidationPurpose purpose);

// Saving and erasing (journal_entry_save.cpp). Each is one unit with the counters: the
// general-ledger record is held locked from the start, and a failure undoes what was
// done, so a failed insert never loses the old entry.
[[nodiscard]] bool SaveEntryInHand(JournalContext& ctx, HWND dialog);
[[nodiscard]] bool EraseEntryInHand(JournalContext& ctx);
// Within `unit`: inserts `entry` as new under its own key (the period of its date, the
// next sequence number or `typed_sequence`), with the comment in hand for a sales entry,
// and counts it as new.
[[nodiscard]] bool InsertNewEntry(JournalContext& ctx, JournalUnit& unit, JournalEntry& entry,
                                  uint16_t typed_sequence = 0);
// Saves the entry in hand within `unit` (new, changed, or moved to another period).
[[nodiscard]] bool SaveEntryWithin(JournalContext& ctx, JournalUnit& unit, HWND dialog);
// The same for an entry already taken from the dialog: `ctx.entry` as it is to be stored,
// `ctx.stored` as read (sequence 0: new, under `typed_sequence` when not 0).
[[nodiscard]] bool StoreEntryInHand(JournalContext& ctx, JournalUnit& unit, uint16_t typed_sequence);

// Recur (journal_recur.cpp).
void RecurEntry(JournalContext& ctx, MaintenanceBlock* b, HWND dialog);
enum class RecurInterval : uint8_t { kMonth, kPeriod };
// The date of the copy after one dated `previous` in `previous_period`: a month later;
// once per period, months are added until the date lies in a later period, and a period
// skipped on the way gives the first date of the period after the previous one (beyond
// the year's last period the date stays, in period 28).
[[nodiscard]] Date NextRecurrenceDate(const GeneralRecord& ledger, Date previous, int previous_period,
                                      RecurInterval interval);
// Within `unit`: the `times` - 1 copies of the entry in hand (its header taken), each a
// new entry under its own key; a copy in period 28 is the last. Answers false on a failure.
[[nodiscard]] bool MakeRecurringCopies(JournalContext& ctx, JournalUnit& unit, int times, RecurInterval interval);

// The commands of the journal dialogs (journal_entry_commands.cpp).
[[nodiscard]] bool JournalCommand(JournalContext& ctx, MaintenanceBlock* b, HWND dialog, WPARAM wParam, LPARAM lParam);
// Before a save or a recurrence: the party looked up when its number was typed but not
// left, and a line taken out for editing put back (false when it cannot be).
[[nodiscard]] bool PrepareToStore(JournalContext& ctx, HWND dialog);
// After a save, erase or recurrence: the list again and a new entry in hand.
void AfterEntryStored(JournalContext& ctx, MaintenanceBlock* b, HWND dialog);

}  // namespace zan

bool JOURNAL_JRNLCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog, WPARAM wParam,
                              LPARAM lParam);
BOOL JOURNAL_EDITDISCOUNTPROC(HWND, UINT, WPARAM, LPARAM);
BOOL JOURNAL_RECURPARAMPROC(HWND, UINT, WPARAM, LPARAM);
BOOL JOURNAL_INVCOMMENTPROC(HWND, UINT, WPARAM, LPARAM);
BOOL JOURNAL_INVADJUSTPROC(HWND, UINT, WPARAM, LPARAM);
BOOL JOURNAL_JRNLACNTPROC(HWND, UINT, WPARAM, LPARAM);
