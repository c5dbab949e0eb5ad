// The payroll journal: the employee's name, pay status, rates and home account; the
// gross of the check (hourly: each kind of hours at its rate, rounded to cents and added;
// salaried: the salary typed for the check) as field 1's line, and the payroll
// calculation of every other field; lines typed by the user take their descriptions and
// accounts from the payroll field definitions.
#include <cstring>

#include "company/chart_services.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/journal_entry.h"
#include "payroll/employee_access.h"
#include "payroll/payroll_calc.h"
#include "platform/win/dialog.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;
namespace jl = journal_line;

const uint8_t* definition(const JournalContext& ctx, int field) {
  return ctx.payroll_fields.data() + (field - 1) * payroll::kFieldSize;
}

std::string definition_text(const JournalContext& ctx, int field, int offset, int size) {
  const char* at = reinterpret_cast<const char*>(definition(ctx, field) + offset);
  return std::string(at, strnlen(at, static_cast<size_t>(size)));
}

double check_gross(const JournalContext& ctx, HWND dialog) {
  const PartyInHand& p = ctx.party;
  return CheckGross({p.hourly, GetDlgItemAmount(dialog, ids::kSalary), ReadPlainNumber(dialog, ids::kRegularHours),
                     ReadPlainNumber(dialog, ids::kOvertimeHours), ReadPlainNumber(dialog, ids::kSpecialHours), p.rate,
                     p.overtime_rate, p.other_rate});
}

// The index of field 1's line, 0 when the entry has none.
int gross_line(const JournalEntry& e) {
  for (int i = 1; i <= LineCountOf(e); ++i) {
    if (GetLe16(LineAt(e, i) + jl::kPayrollField) == 1) return i;
  }
  return 0;
}

// The calculated fields (withholdings from the tax tables and the year-to-date history)
// once the gross is set, over the check as the dialog shows it (date, weeks, hours). The
// lines are rebuilt one per defined field, so a line taken out for editing is dropped
// with its fields; a line the user changes afterwards keeps its value until the next
// calculation.
void calculate_payroll_entry(JournalContext& ctx, HWND dialog) {
  TakeHeader(ctx, dialog, ctx.entry);
  if (ctx.editing_line != 0) {
    ctx.editing_line = 0;
    ClearLineFields(ctx, dialog);
  }
  (void)CalculatePayrollEntry(ctx.entry, DialogText(dialog, ids::kParty, 8));
}

void show_payroll_gross(JournalContext& ctx, HWND dialog);

// What a check is calculated from, as the dialog shows it.
std::string payroll_inputs(HWND dialog) {
  std::string inputs;
  for (int item : {ids::kParty, ids::kDate, ids::kWeeks, ids::kSalary, ids::kRegularHours, ids::kOvertimeHours,
                   ids::kSpecialHours}) {
    inputs += DialogText(dialog, item, 20);
    inputs += '\x1f';
  }
  return inputs;
}

}  // namespace

void NotePayrollInputs(JournalContext& ctx, HWND dialog) { ctx.payroll_inputs = payroll_inputs(dialog); }

bool IsMemoField(const JournalContext& ctx, int field) {
  return field >= 1 && field <= payroll::kFieldCount && definition(ctx, field)[payroll::field::kMemo] == 1;
}

void LookUpEmployee(JournalContext& ctx, HWND dialog, const std::string& number) {
  Employee employee;
  if (number.empty() || !ReadEmployee(number, &employee)) {
    SetDlgItemText(dialog, ids::kPartyName, LoadText(ctx.setup->not_legal_party).c_str());
    return;
  }
  ctx.party.legal = true;
  ctx.party.usual_account = employee.home_account();
  ctx.party.hourly = employee.pay_status() == PayStatus::kHourly;
  ctx.party.rate = employee.rate();
  ctx.party.overtime_rate = employee.overtime_rate();
  ctx.party.other_rate = employee.other_rate();
  SetDlgItemText(dialog, ids::kPartyName, employee.name().c_str());
  // A salaried employee's check offers the salary of one pay period.
  if (!ctx.party.hourly && DialogText(dialog, ids::kSalary, 20).empty()) {
    SetDlgItemAmount(dialog, ids::kSalary, employee.rate());
  }
}

void ShowPayrollGross(JournalContext& ctx, HWND dialog) {
  // A message of the calculation (4500) takes the focus from the field the user moved
  // to, whose leaving would start the same calculation again inside the first.
  if (!ctx.party.legal || ctx.calculating) return;
  const std::string inputs = payroll_inputs(dialog);
  if (inputs == ctx.payroll_inputs) return;
  ctx.payroll_inputs = inputs;
  ctx.calculating = true;
  show_payroll_gross(ctx, dialog);
  ctx.calculating = false;
}

namespace {

void show_payroll_gross(JournalContext& ctx, HWND dialog) {
  const double gross = check_gross(ctx, dialog);
  SetDlgItemText(dialog, ids::kGross, TrimmedAmountDigits(gross, AmountStyle::kSigned).c_str());
  JournalEntry& e = ctx.entry;
  std::array<uint8_t, jl::kPayrollLineSize> line{};
  const std::string& account = ctx.party.usual_account;
  std::memcpy(line.data() + jl::kAccount, account.data(), std::min<size_t>(account.size(), 10));
  PutLe16(line.data() + jl::kPayrollField, 1);
  StoreAmount(gross, line.data() + jl::kPayrollAmount);
  StoreAmount(ctx.party.hourly ? ReadPlainNumber(dialog, ids::kRegularHours) : 0, line.data() + jl::kPayrollUnits);
  const int at = gross_line(e);
  if (at != 0) {
    std::memcpy(LineAt(e, at), line.data(), line.size());
  } else if (!AppendLine(ctx, line.data(), 1)) {
    return;
  }
  calculate_payroll_entry(ctx, dialog);
  ShowLines(ctx, dialog);
  Recompute(ctx, dialog);
}

}  // namespace

void ShowFieldName(JournalContext& ctx, HWND dialog) {
  const double field = ReadPlainNumber(dialog, ids::kField);
  if (field < 1 || field > payroll::kFieldCount) {
    SetDlgItemText(dialog, ids::kFieldName, "");
    return;
  }
  const int k = static_cast<int>(field);
  SetDlgItemText(dialog, ids::kFieldName,
                 definition_text(ctx, k, payroll::field::kDescription, payroll::field::kDescriptionSize).c_str());
  const std::string account = definition_text(ctx, k, payroll::field::kAccount, general::kAccountSize);
  if (!account.empty()) {
    SetDlgItemText(dialog, ids::kAccount, account.c_str());
    ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  }
}

}  // namespace zan
