// Tax table maintenance (dialog 177), run by the dialog driver.
//
// Both types share the lower part of the dialog; the type's radio decides which set of
// controls shows. A save writes the chosen type's body only and zeroes the bytes that
// type does not use, so that no figure of the other type lingers in the record. The
// which-gross group shows for both types: a withholding table's which-gross byte picks
// the federal or state gross and whether the additional federal withholding is added,
// so a withholding table typed in by hand must be able to say "Federal".
#include "payroll/taxtable_maintenance.h"

#include <algorithm>
#include <cstring>

#include "company/general_records.h"
#include "company/party_maintenance.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "payroll/taxtable_access.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/help_contexts.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = tax_table_ids;
namespace r = tax_table_record;

// Lets the user browse, enter, change and delete tax tables through the dialog driver, which calls
// back one step at a time. The context holds two copies of a table: the one being edited and the
// one last read or saved. A read fills both, show puts the edited copy into the controls, take
// gathers the controls back into it, and a successful save brings the stored copy level. Unsaved
// changes are found by comparing bytes, so take must build a record the same way every time.
// Changing and deleting first read the record again by its Tax ID.
constexpr int kIdLength = r::kTaxIdSize - 1;
// Eight characters of Tax ID and a blank. The driver gets the same number as its key width, so the
// list lines and the driver must agree on it.
constexpr int kListKeyWidth = 9;

struct TaxTableContext {
  TaxTable record;
  // The table as last read or saved; the modified step compares the dialog with it.
  TaxTable stored;
  // The payroll fields 2..10 that have a description (their boxes are shown for type 10).
  std::array<bool, r::kSubtractFlagCount> described{};
};

TaxTableContext* context_of(MaintenanceBlock* b) { return MaintenanceContext<TaxTableContext>(b); }

// Steps through the file for the list, using the driver's list_key as the place reached. An empty
// key starts at the first or last record; otherwise the next greater or smaller key is read. After
// "FIT M", a forward step finds the next higher Tax ID, even if "FIT M" has been deleted
// meanwhile, because the key and not a file position marks the place.
bool list_line(MaintenanceBlock* b, bool forward, LPARAM buffer) {
  TaxTable scratch;
  const std::string key(b->list_key);
  GetOp op = forward ? GetOp::kGreater : GetOp::kLess;
  if (key.empty()) op = forward ? GetOp::kFirst : GetOp::kLast;
  scratch.set_tax_id(key);
  if (!DbGet(b->file_handle, op, kNoLock, 0, scratch.bytes)) return false;
  PutMaintenanceListLine(buffer, TaxTableListLine(scratch.bytes.data()));
  // Cleared in full first, so a shorter ID leaves no tail of a longer one behind and the last byte
  // stays zero.
  std::memset(b->list_key, 0, sizeof b->list_key);
  const std::string id = scratch.tax_id();
  std::memcpy(b->list_key, id.data(), std::min(id.size(), sizeof b->list_key - 1));
  return true;
}

void check(HWND dialog, int item, bool on) { CheckDlgButton(dialog, item, on ? BST_CHECKED : BST_UNCHECKED); }
bool checked(HWND dialog, int item) { return IsDlgButtonChecked(dialog, item) == BST_CHECKED; }

// The subtract boxes are missing here because each also depends on its field having a description.
constexpr int kOtherItems[] = {ids::kGrossPercentLabel, ids::kGrossPercent, ids::kLimitLabel, ids::kLimit,
                               ids::kSubtractHeading};
// The 21 bracket fields are missing here because show_type_controls switches them as one range of
// control IDs.
constexpr int kWithholdingItems[] = {
    ids::kStatusGroup,     ids::kSingle,        ids::kMarried,       ids::kHeadOfHousehold,
    ids::kBracketHeading,  ids::kWithholdHeading, ids::kPercentHeading, ids::kDeductionLabel, ids::kDeductionLabel2, ids::kDeduction,
    ids::kStandardLabel,   ids::kStandardDeduction, ids::kCreditLabel, ids::kCreditLabel2,
    ids::kCredit,          ids::kMinimumLabel,  ids::kMinimumTaxable};

// Shows the controls of `type` and hides the other type's; a subtract box shows only for
// a described payroll field. Hidden boxes keep their check marks.
void show_type_controls(const TaxTableContext& ctx, HWND dialog, uint16_t type) {
  const bool other = type == kTaxTypeOther;
  const Visibility for_other = other ? Visibility::kShown : Visibility::kHidden;
  const Visibility for_withholding = other ? Visibility::kHidden : Visibility::kShown;
  for (int item : kOtherItems) ShowItem(dialog, item, for_other);
  for (int i = 0; i < r::kSubtractFlagCount; ++i) {
    ShowItem(dialog, ids::kFirstSubtract + i, other && ctx.described[i] ? Visibility::kShown : Visibility::kHidden);
  }
  for (int item : kWithholdingItems) ShowItem(dialog, item, for_withholding);
  // Relies on the IDs of the floor, withhold and percent fields running on without a foreign
  // control between the first floor and the last percent.
  ShowItems(dialog, ids::kFirstFloor, ids::kFirstPercent + r::kBrackets - 1, for_withholding);
}

// For a type set by the program: it moves the radios as well as the controls. After a click the
// radios have already moved, so command() calls show_type_controls alone.
void check_type(const TaxTableContext& ctx, HWND dialog, uint16_t type) {
  check(dialog, ids::kOther, type == kTaxTypeOther);
  check(dialog, ids::kWithholding, type != kTaxTypeOther);
  show_type_controls(ctx, dialog, type);
}

// Anything but a checked Other counts as withholding, so a saved type is 10 or 12 even if neither
// radio is checked.
uint16_t checked_type(HWND dialog) { return checked(dialog, ids::kOther) ? kTaxTypeOther : kTaxTypeWithholding; }

void show(const TaxTableContext& ctx, HWND dialog) {
  const TaxTable& t = ctx.record;
  SetDlgItemText(dialog, ids::kTaxId, t.tax_id().c_str());
  SetDlgItemText(dialog, ids::kName, t.name().c_str());
  // A cleared record has type 0 and is shown as a withholding table.
  check_type(ctx, dialog, t.type() == kTaxTypeOther ? kTaxTypeOther : kTaxTypeWithholding);
  check(dialog, ids::kFederal, t.which_gross() == kFederalGross);
  check(dialog, ids::kState, t.which_gross() != kFederalGross);
  // Each type's controls show its own fields; the other type's controls are cleared.
  const bool other = t.type() == kTaxTypeOther;
  // The two bodies overlap: byte 43 is the filing status of one type and the first byte of the
  // rate of the other. Reading the other type's fields from a zero record shows zeros instead of
  // misread bytes.
  TaxTable empty;
  const TaxTable& as_other = other ? t : empty;
  const TaxTable& as_withholding = other ? empty : t;
  SetDlgItemAmount(dialog, ids::kGrossPercent, as_other.gross_percent());
  SetDlgItemAmount(dialog, ids::kLimit, as_other.limit());
  for (int f = 2; f <= 10; ++f) check(dialog, ids::kFirstSubtract + f - 2, as_other.subtract(f));
  // For a type 10 table this is 0 from the empty record, so Single is checked, ready for a switch
  // to withholding.
  const uint8_t status = as_withholding.filing_status();
  check(dialog, ids::kSingle, status == kFilingSingle);
  check(dialog, ids::kMarried, status == kFilingMarried);
  check(dialog, ids::kHeadOfHousehold, status == kFilingHeadOfHousehold);
  for (int b = 0; b < r::kBrackets; ++b) {
    const TaxBracket bracket = as_withholding.bracket(b);
    SetDlgItemAmount(dialog, ids::kFirstFloor + b, bracket.floor);
    SetDlgItemAmount(dialog, ids::kFirstWithhold + b, bracket.withhold);
    SetDlgItemAmount(dialog, ids::kFirstPercent + b, bracket.percent);
  }
  SetDlgItemAmount(dialog, ids::kDeduction, as_withholding.allowance_deduction());
  SetDlgItemAmount(dialog, ids::kStandardDeduction, as_withholding.standard_deduction());
  SetDlgItemAmount(dialog, ids::kCredit, as_withholding.allowance_credit());
  SetDlgItemAmount(dialog, ids::kMinimumTaxable, as_withholding.minimum_taxable());
}

double amount(HWND dialog, int item) { return GetDlgItemAmount(dialog, item); }

// The dialog's fields into `t`: the Tax ID, Name, which gross, type and the body of the
// checked type; the bytes that type does not use become zero.
void take(HWND dialog, const char* tax_id, TaxTable& t) {
  t.set_tax_id(tax_id);
  // One less than the field, to leave room for the NUL.
  t.set_name(TrimmedItemText(dialog, ids::kName, r::kNameSize - 1));
  t.set_which_gross(checked(dialog, ids::kFederal) ? kFederalGross : kStateGross);
  const uint16_t type = checked_type(dialog);
  t.set_type(type);
  // Clears from byte 43 on, so the type at bytes 41 and 42 survives. It has to come before the
  // body's setters, or it would wipe what they wrote.
  std::fill(t.bytes.begin() + r::kBody, t.bytes.end(), uint8_t{0});
  if (type == kTaxTypeOther) {
    t.set_gross_percent(amount(dialog, ids::kGrossPercent));
    t.set_limit(amount(dialog, ids::kLimit));
    for (int f = 2; f <= 10; ++f) t.set_subtract(f, checked(dialog, ids::kFirstSubtract + f - 2));
    return;
  }
  // Single stands when no status button is checked.
  uint8_t status = kFilingSingle;
  if (checked(dialog, ids::kMarried)) status = kFilingMarried;
  if (checked(dialog, ids::kHeadOfHousehold)) status = kFilingHeadOfHousehold;
  t.set_filing_status(status);
  t.set_allowance_deduction(amount(dialog, ids::kDeduction));
  for (int b = 0; b < r::kBrackets; ++b) {
    t.set_bracket(b, {amount(dialog, ids::kFirstFloor + b), amount(dialog, ids::kFirstWithhold + b),
                      amount(dialog, ids::kFirstPercent + b)});
  }
  t.set_minimum_taxable(amount(dialog, ids::kMinimumTaxable));
  t.set_standard_deduction(amount(dialog, ids::kStandardDeduction));
  t.set_allowance_credit(amount(dialog, ids::kCredit));
}

// A new entry starts as a withholding table; the fields keep what they show.
void start_new_record(TaxTableContext& ctx, MaintenanceBlock* b, HWND dialog) {
  ctx.record = TaxTable{};
  ctx.record.set_tax_id(b->current_id);
  ctx.record.set_type(kTaxTypeWithholding);
  // The stored copy is this bare record, so figures still showing in the fields count as changes
  // to be saved.
  ctx.stored = ctx.record;
  check_type(ctx, dialog, kTaxTypeWithholding);
}

bool read(TaxTableContext& ctx, MaintenanceBlock* b, HWND dialog) {
  // Read with a lock bias, unlike the list's reads; the release step unlocks the file again.
  if (GetTaxTable(b->file_handle, b->current_id, kLockBias, &ctx.record)) {
    ctx.stored = ctx.record;
    return true;
  }
  // An unknown ID begins a new entry. Any other failure leaves both copies blank, so no earlier
  // table can be taken for this one. Both cases return false.
  if (DbLastStatus(b->file_handle) == kStatusNotFound) {
    start_new_record(ctx, b, dialog);
  } else {
    ctx.record = TaxTable{};
    ctx.stored = ctx.record;
  }
  return false;
}

bool save_changed(TaxTableContext& ctx, MaintenanceBlock* b) {
  TaxTable again;
  // DbUpdate is given no key, so the record must be made current first. It is read into a separate
  // table because reading into ctx.record would overwrite the edits.
  if (!GetTaxTable(b->file_handle, ctx.record.tax_id(), kLockBias, &again)) {
    ShowMessage(Msg(20308));
    return false;
  }
  if (!DbUpdate(b->file_handle, ctx.record.bytes)) return false;
  // Brought level after a successful write alone; after a failed one the edits still count as
  // unsaved.
  ctx.stored = ctx.record;
  return true;
}

bool save_new(TaxTableContext& ctx, MaintenanceBlock* b) {
  if (DbInsert(b->file_handle, ctx.record.bytes)) {
    ctx.stored = ctx.record;
    return true;
  }
  // A failed insert, for instance of a Tax ID already on file, drops the entry from both copies.
  ctx.record = TaxTable{};
  ctx.stored = ctx.record;
  return false;
}

bool erase(TaxTableContext& ctx, MaintenanceBlock* b) {
  TaxTable again;
  // The delete names no record either: this read makes the right one current, and if it fails
  // nothing is deleted.
  if (!GetTaxTable(b->file_handle, ctx.record.tax_id(), kLockBias, &again)) return false;
  return DbDelete(b->file_handle);
}

// The payroll field descriptions label boxes 110..118; an empty description hides its box.
void label_subtract_boxes(TaxTableContext& ctx, HWND dialog) {
  GeneralRecord defaults{};
  // If the payroll defaults cannot be read, every description is empty and no subtract box is
  // shown.
  const bool read = ReadModuleDefaults(defaults, static_cast<uint16_t>(GeneralModule::kPayroll));
  for (int f = 2; f <= 10; ++f) {
    const std::string description =
        read ? GetGeneralText(defaults, payroll::Field(f) + payroll::field::kDescription,
                              payroll::field::kDescriptionSize)
             : std::string();
    // Field 2 is index 0 and field 10 index 8, the same order as the boxes and the record's flags.
    ctx.described[f - 2] = !description.empty();
    SetDlgItemText(dialog, ids::kFirstSubtract + f - 2, description.c_str());
  }
}

void start(TaxTableContext& ctx, HWND dialog) {
  SendDlgItemMessage(dialog, ids::kTaxId, EM_LIMITTEXT, kIdLength, 0);
  SendDlgItemMessage(dialog, ids::kName, EM_LIMITTEXT, r::kNameSize - 1, 0);
  // Must come before check_type, which decides from ctx.described which subtract boxes may show.
  label_subtract_boxes(ctx, dialog);
  check_type(ctx, dialog, kTaxTypeWithholding);
  check(dialog, ids::kState, true);
  check(dialog, ids::kSingle, true);
}

bool command(TaxTableContext& ctx, HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
  const WORD code = HIWORD(static_cast<DWORD>(lParam));
  if ((id == ids::kOther || id == ids::kWithholding) && code == BN_CLICKED) {
    // The choice is read back from the radios, not from the ID clicked, so both cases share one
    // path. Figures typed for the hidden type stay in their controls until the next show.
    show_type_controls(ctx, dialog, checked_type(dialog));
  }
  return false;
}

}  // namespace

std::string TaxTableListLine(const uint8_t* record) {
  std::string line = RecordText(record, r::kTaxId, r::kTaxIdSize);
  // Pads the ID so the names line up: "FIT S" gets four blanks before its name.
  line.resize(kListKeyWidth, ' ');
  return line + RecordText(record, r::kName, r::kNameSize);
}

void RunTaxTableMaintenance(HWND owner, std::string_view start_key) {
  WORD& handle = DataFileHandle(DataFile::kTaxTable);
  // A handle that was already open belongs to someone else and is left open at the end.
  const bool opened_here = handle == 0;
  if (opened_here && !DbOpen(&handle, DataFileName(DataFile::kTaxTable), OpenMode::kShared)) return;
  TaxTableContext ctx;
  // The driver is handed this pointer, not a copy of the context, so each step works on the same
  // ctx. It stays valid because the dialog runs to its end inside this function.
  TaxTableContext* address = &ctx;
  // Cut to the eight characters a Tax ID can have. The setup keeps a bare pointer into this
  // string, so it must outlive the dialog run.
  const std::string initial(start_key.substr(0, kIdLength));
  MaintenanceSetup setup;
  setup.template_id = kTaxTableDialog;
  setup.help_context = kHelpTaxTables;
  setup.owner = owner;
  setup.initial_id = initial.c_str();
  setup.callback = TAXTABLE_TAXTABLECALLBACKPROC;
  setup.key_width = kListKeyWidth;
  setup.list_control = ids::kList;
  setup.id_control = ids::kTaxId;
  setup.file_handle = handle;
  setup.module_data = &address;
  setup.module_data_size = sizeof address;
  (void)RunMaintenanceDialog(setup);
  if (opened_here) DbClose(&handle);
}

}  // namespace zan

bool TAXTABLE_TAXTABLECALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* b, HWND dialog, WPARAM wParam,
                                   LPARAM lParam) {
  using zan::MaintenanceStep;
  zan::TaxTableContext* ctx = zan::context_of(b);
  if (ctx == nullptr) return false;
  switch (step) {
    case MaintenanceStep::kStart: zan::start(*ctx, dialog); return true;
    case MaintenanceStep::kCount:
      // The driver's count has 16 bits: 70000 records are reported as 65535, where a plain cast
      // would give 4464.
      b->record_count = static_cast<uint16_t>(std::min<uint32_t>(zan::DbRecordCount(b->file_handle), 0xFFFF));
      return true;
    case MaintenanceStep::kNextLine: return zan::list_line(b, true, lParam);
    case MaintenanceStep::kPreviousLine: return zan::list_line(b, false, lParam);
    case MaintenanceStep::kRead: return zan::read(*ctx, b, dialog);
    case MaintenanceStep::kListLine:
      // Built from the edited copy in memory, without another read of the file.
      zan::PutMaintenanceListLine(lParam, zan::TaxTableListLine(ctx->record.bytes.data()));
      return true;
    case MaintenanceStep::kSaveChanged: return zan::save_changed(*ctx, b);
    case MaintenanceStep::kSaveNew: return zan::save_new(*ctx, b);
    case MaintenanceStep::kErase: return zan::erase(*ctx, b);
    case MaintenanceStep::kRelease: return zan::DbUnlock(b->file_handle);
    case MaintenanceStep::kShow: zan::show(*ctx, dialog); return true;
    case MaintenanceStep::kTake: zan::take(dialog, b->current_id, ctx->record); return true;
    case MaintenanceStep::kValidate: return true;
    case MaintenanceStep::kModified: {
      // Gathers the dialog into a copy, so that asking about changes does not itself alter the
      // record being edited.
      zan::TaxTable copy = ctx->record;
      zan::take(dialog, b->current_id, copy);
      return copy.bytes != ctx->stored.bytes;
    }
    case MaintenanceStep::kHelp: zan::ShowHelp(dialog); return true;
    case MaintenanceStep::kCommand: return zan::command(*ctx, dialog, wParam, lParam);
    case MaintenanceStep::kEnd: return true;
  }
  return false;
}
