// Employee maintenance (dialog 120), run by the dialog driver.
//
// The record in hand is `record`, the bytes last read or written `stored`. The dialog
// shows only part of a record: the quarter histories (written by posting), the reserved
// bytes and, for a salaried employee, the overtime and other rates are never taken from
// the controls. Save therefore reads the record again under its lock and changes only the
// dialog's fields of what it read, so that nothing posted is ever overwritten.
#include "payroll/employee_maintenance.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "company/chart_services.h"
#include "company/party_maintenance.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "payroll/employee_list_line.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/help_contexts.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = employee_ids;
namespace r = employee_record;

constexpr int kIdLength = r::kIdSize - 1;
constexpr int kListKeyWidth = 9;
constexpr int kAllowancesLength = 5;

struct EmployeeContext {
  Employee record;
  Employee stored;
};

EmployeeContext* context_of(MaintenanceBlock* b) { return MaintenanceContext<EmployeeContext>(b); }

bool list_line(MaintenanceBlock* b, bool forward, LPARAM buffer) {
  Employee scratch;
  const std::string key(b->list_key);
  GetOp op = forward ? GetOp::kGreater : GetOp::kLess;
  if (key.empty()) op = forward ? GetOp::kFirst : GetOp::kLast;
  scratch.set_id(key);
  if (!DbGet(b->file_handle, op, kNoLock, 0, scratch.bytes)) return false;
  PutMaintenanceListLine(buffer, EmployeeListLine(scratch.bytes.data()));
  std::memset(b->list_key, 0, sizeof b->list_key);
  const std::string id = scratch.id();
  std::memcpy(b->list_key, id.data(), std::min(id.size(), sizeof b->list_key - 1));
  return true;
}

void set_text(HWND dialog, int item, const std::string& text) { SetDlgItemText(dialog, item, text.c_str()); }

void check(HWND dialog, int item, bool on) { CheckDlgButton(dialog, item, on ? BST_CHECKED : BST_UNCHECKED); }
bool checked(HWND dialog, int item) { return IsDlgButtonChecked(dialog, item) == BST_CHECKED; }

// Label 26 and the overtime and other rates follow the pay status.
void show_rate_controls(HWND dialog, PayStatus status) {
  const bool hourly = status == PayStatus::kHourly;
  SetDlgItemText(dialog, ids::kRateLabel, LoadText(Msg(hourly ? 4907 : 4906)).c_str());
  const Visibility v = hourly ? Visibility::kShown : Visibility::kHidden;
  for (int item : {ids::kOvertimeLabel, ids::kOtherLabel, ids::kOvertimeRate, ids::kOtherRate}) ShowItem(dialog, item, v);
}

void check_pay_status(HWND dialog, PayStatus status) {
  check(dialog, ids::kSalary, status == PayStatus::kSalary);
  check(dialog, ids::kHourly, status == PayStatus::kHourly);
  show_rate_controls(dialog, status);
}

// Status 3 ("other", only ever imported) checks none of the three buttons.
void check_filing_status(HWND dialog, FilingStatus status) {
  check(dialog, ids::kSingle, status == FilingStatus::kSingle);
  check(dialog, ids::kMarried, status == FilingStatus::kMarried);
  check(dialog, ids::kHeadOfHousehold, status == FilingStatus::kHeadOfHousehold);
}

void check_frequency(HWND dialog, PayFrequency frequency) {
  const int item = ids::kWeekly + static_cast<int>(frequency);
  for (int i = ids::kWeekly; i <= ids::kMonthly; ++i) check(dialog, i, i == item);
}

void show(const Employee& e, HWND dialog) {
  set_text(dialog, ids::kId, e.id());
  set_text(dialog, ids::kName, e.name());
  for (int line = 1; line <= 3; ++line) set_text(dialog, ids::kAddress1 + line - 1, e.address(line));
  set_text(dialog, ids::kSocialSecurity, e.social_security());
  check(dialog, ids::kPension, e.pension());
  set_text(dialog, ids::kHomeAccount, e.home_account());
  ShowAccountDescription(dialog, ids::kHomeAccount, ids::kAccountName);
  EnableWindow(GetDlgItem(dialog, ids::kAccountName), TRUE);
  check_pay_status(dialog, e.pay_status());
  check_filing_status(dialog, e.filing_status());
  check_frequency(dialog, e.pay_frequency());
  set_text(dialog, ids::kAllowances, std::to_string(e.allowances()));
  SetDlgItemAmount(dialog, ids::kAdditionalWithholding, e.additional_withholding());
  SetDlgItemAmount(dialog, ids::kRate, e.rate());
  SetDlgItemAmount(dialog, ids::kOvertimeRate, e.overtime_rate());
  SetDlgItemAmount(dialog, ids::kOtherRate, e.other_rate());
}

// Allowances as typed: validation has refused anything but 0..65535 before a save.
uint16_t allowances_of(HWND dialog) {
  const std::string text = TrimmedItemText(dialog, ids::kAllowances, kAllowancesLength + 5);
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value > 0xFFFF) return 0;
  return static_cast<uint16_t>(value);
}

// What the dialog's fields are for: a save turns a filing status without a checked button
// into head of household; the modified check keeps the record's own (an imported "other"
// is no change the user made).
enum class TakeFor { kSave, kCompare };

// The dialog's fields into `e`; every other byte of `e` stays.
void take(HWND dialog, const char* id, Employee& e, TakeFor purpose) {
  e.set_id(id);
  e.set_name(TrimmedItemText(dialog, ids::kName, r::kNameSize - 1));
  for (int line = 1; line <= 3; ++line)
    e.set_address(line, TrimmedItemText(dialog, ids::kAddress1 + line - 1, r::kAddressSize - 1));
  e.set_social_security(TrimmedItemText(dialog, ids::kSocialSecurity, r::kSocialSecuritySize - 1));
  e.set_pension(checked(dialog, ids::kPension));
  e.set_home_account(TrimmedItemText(dialog, ids::kHomeAccount, r::kHomeAccountSize - 1));
  if (checked(dialog, ids::kSingle)) {
    e.set_filing_status(FilingStatus::kSingle);
  } else if (checked(dialog, ids::kMarried)) {
    e.set_filing_status(FilingStatus::kMarried);
  } else if (purpose == TakeFor::kSave || checked(dialog, ids::kHeadOfHousehold)) {
    e.set_filing_status(FilingStatus::kHeadOfHousehold);
  }
  const PayStatus status = checked(dialog, ids::kSalary) ? PayStatus::kSalary : PayStatus::kHourly;
  e.set_pay_status(status);
  e.set_allowances(allowances_of(dialog));
  e.set_additional_withholding(RoundToCents(GetDlgItemAmount(dialog, ids::kAdditionalWithholding)));
  e.set_rate(RoundToCents(GetDlgItemAmount(dialog, ids::kRate)));
  // A salaried employee's other two rates are hidden and stay as they were.
  if (status == PayStatus::kHourly) {
    e.set_overtime_rate(RoundToCents(GetDlgItemAmount(dialog, ids::kOvertimeRate)));
    e.set_other_rate(RoundToCents(GetDlgItemAmount(dialog, ids::kOtherRate)));
  }
  for (int item = ids::kWeekly; item <= ids::kMonthly; ++item) {
    if (checked(dialog, item)) {
      e.set_pay_frequency(static_cast<PayFrequency>(item - ids::kWeekly));
      break;
    }
  }
}

// A new record in hand: zero but for its ID, weekly, single and hourly. The text fields
// keep what they show (nothing typed is lost); the buttons show the new record's choices,
// and the account description stays greyed until a record on file is shown.
void start_new_record(EmployeeContext& ctx, MaintenanceBlock* b, HWND dialog) {
  ctx.record = Employee{};
  ctx.record.set_id(b->current_id);
  ctx.record.set_pay_status(PayStatus::kHourly);
  ctx.stored = ctx.record;
  EnableWindow(GetDlgItem(dialog, ids::kAccountName), FALSE);
  check_pay_status(dialog, PayStatus::kHourly);
  check_filing_status(dialog, FilingStatus::kSingle);
  check_frequency(dialog, PayFrequency::kWeekly);
}

bool read(EmployeeContext& ctx, MaintenanceBlock* b, HWND dialog) {
  if (GetEmployee(b->file_handle, b->current_id, kLockBias, &ctx.record)) {
    ctx.stored = ctx.record;
    return true;
  }
  if (DbLastStatus(b->file_handle) == kStatusNotFound) {
    start_new_record(ctx, b, dialog);
  } else {
    ctx.record = Employee{};
    ctx.stored = ctx.record;
  }
  return false;
}

bool save_changed(EmployeeContext& ctx, MaintenanceBlock* b, HWND dialog) {
  Employee again;
  if (!GetEmployee(b->file_handle, ctx.record.id(), kLockBias, &again)) {
    ShowMessage(Msg(20308));
    return false;
  }
  take(dialog, b->current_id, again, TakeFor::kSave);
  if (!DbUpdate(b->file_handle, again.bytes)) return false;
  ctx.record = again;
  ctx.stored = again;
  return true;
}

bool save_new(EmployeeContext& ctx, MaintenanceBlock* b) {
  if (DbInsert(b->file_handle, ctx.record.bytes)) {
    ctx.stored = ctx.record;
    return true;
  }
  ctx.record = Employee{};
  ctx.stored = ctx.record;
  return false;
}

bool erase(EmployeeContext& ctx, MaintenanceBlock* b) {
  if (!CanDeleteEmployee(ctx.record)) {
    (void)DbUnlock(b->file_handle);  // the driver leaves the record after Erase either way
    return false;
  }
  // The rule reads the journal, not this file; still, the record to delete must be the
  // handle's current one, so it is read again with its lock.
  Employee again;
  if (!GetEmployee(b->file_handle, ctx.record.id(), kLockBias, &again)) return false;
  return DbDelete(b->file_handle);
}

bool validate(MaintenanceBlock* b, HWND dialog) {
  if (!TrimmedItemText(dialog, ids::kAllowances, kAllowancesLength + 5).empty() &&
      !ReadIntegerField(dialog, ids::kAllowances, 0, 0xFFFF).has_value()) {
    b->focus_control = ids::kAllowances;
    return false;
  }
  if (!ValidateAccount(TrimmedItemText(dialog, ids::kHomeAccount, r::kHomeAccountSize - 1))) {
    b->focus_control = ids::kHomeAccount;
    return false;
  }
  return true;
}

bool command(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
  const WORD code = HIWORD(static_cast<DWORD>(lParam));
  switch (id) {
    case ids::kSalary:
    case ids::kHourly:
      if (code == BN_CLICKED) show_rate_controls(dialog, checked(dialog, ids::kSalary) ? PayStatus::kSalary : PayStatus::kHourly);
      return false;
    case ids::kHomeAccount:
      if (code == kEditLostFocus) ShowAccountDescription(dialog, ids::kHomeAccount, ids::kAccountName);
      return false;
    default:
      return false;
  }
}

void limit(HWND dialog, int item, int length) {
  SendDlgItemMessage(dialog, item, EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
}

void start(HWND dialog) {
  limit(dialog, ids::kId, kIdLength);
  limit(dialog, ids::kName, r::kNameSize - 1);
  for (int line = 0; line < 3; ++line) limit(dialog, ids::kAddress1 + line, r::kAddressSize - 1);
  limit(dialog, ids::kSocialSecurity, r::kSocialSecuritySize - 1);
  limit(dialog, ids::kHomeAccount, r::kHomeAccountSize - 1);
  limit(dialog, ids::kAllowances, kAllowancesLength);
  SetDlgItemText(dialog, ids::kAccountName, "");
  EnableWindow(GetDlgItem(dialog, ids::kAccountName), FALSE);
  check_pay_status(dialog, PayStatus::kHourly);
  check_filing_status(dialog, FilingStatus::kSingle);
  check_frequency(dialog, PayFrequency::kWeekly);
}

}  // namespace

void RunEmployeeMaintenance(HWND owner, std::string_view start_key) {
  WORD& employees = DataFileHandle(DataFile::kEmployee);
  const bool employees_opened_here = employees == 0;
  if (employees_opened_here && !DbOpen(&employees, DataFileName(DataFile::kEmployee), OpenMode::kShared)) return;
  WORD& chart = DataFileHandle(DataFile::kChart);
  const bool chart_opened_here = chart == 0;
  if (chart_opened_here && !DbOpen(&chart, DataFileName(DataFile::kChart), OpenMode::kShared)) {
    if (employees_opened_here) DbClose(&employees);
    return;
  }
  EmployeeContext ctx;
  EmployeeContext* address = &ctx;
  const std::string initial(start_key.substr(0, kIdLength));
  MaintenanceSetup setup;
  setup.template_id = kEmployeeDialog;
  setup.help_context = kHelpEmployees;
  setup.owner = owner;
  setup.initial_id = initial.c_str();
  setup.callback = PRFILER_PRCALLBACKPROC;
  setup.key_width = kListKeyWidth;
  setup.list_control = ids::kList;
  setup.id_control = ids::kId;
  setup.file_handle = employees;
  setup.module_data = &address;
  setup.module_data_size = sizeof address;
  (void)RunMaintenanceDialog(setup);
  if (chart_opened_here) DbClose(&chart);
  if (employees_opened_here) DbClose(&employees);
}

}  // namespace zan

bool PRFILER_PRCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* b, HWND dialog, WPARAM wParam,
                            LPARAM lParam) {
  using zan::MaintenanceStep;
  zan::EmployeeContext* ctx = zan::context_of(b);
  if (ctx == nullptr) return false;
  switch (step) {
    case MaintenanceStep::kStart: zan::start(dialog); return true;
    case MaintenanceStep::kCount:
      b->record_count = static_cast<uint16_t>(std::min<uint32_t>(zan::DbRecordCount(b->file_handle), 0xFFFF));
      return true;
    case MaintenanceStep::kNextLine: return zan::list_line(b, true, lParam);
    case MaintenanceStep::kPreviousLine: return zan::list_line(b, false, lParam);
    case MaintenanceStep::kRead: return zan::read(*ctx, b, dialog);
    case MaintenanceStep::kListLine:
      zan::PutMaintenanceListLine(lParam, zan::EmployeeListLine(ctx->record.bytes.data()));
      return true;
    case MaintenanceStep::kSaveChanged: return zan::save_changed(*ctx, b, dialog);
    case MaintenanceStep::kSaveNew: return zan::save_new(*ctx, b);
    case MaintenanceStep::kErase: return zan::erase(*ctx, b);
    case MaintenanceStep::kRelease: return zan::DbUnlock(b->file_handle);
    case MaintenanceStep::kShow: zan::show(ctx->record, dialog); return true;
    case MaintenanceStep::kTake: zan::take(dialog, b->current_id, ctx->record, zan::TakeFor::kSave); return true;
    case MaintenanceStep::kValidate: return zan::validate(b, dialog);
    case MaintenanceStep::kModified: {
      zan::Employee copy = ctx->record;
      zan::take(dialog, b->current_id, copy, zan::TakeFor::kCompare);
      return copy.bytes != ctx->stored.bytes;
    }
    case MaintenanceStep::kHelp: zan::ShowHelp(dialog); return true;
    case MaintenanceStep::kCommand: return zan::command(dialog, wParam, lParam);
    case MaintenanceStep::kEnd: return true;
  }
  return false;
}
