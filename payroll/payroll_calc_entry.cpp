// Calculating a pay check: its current amounts and year to date, every calculated field,
// and the entry's lines rebuilt one per defined field.
#include <array>
#include <cstring>

#include "company/periods.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "payroll/check_amounts.h"
#include "payroll/payroll_calc.h"

namespace zan {

namespace {

namespace jl = journal_line;

// The index (from 1) of the entry's first line of `field`; 0 when it has none.
int line_of(const JournalEntry& entry, int field) {
  // The stored count is capped at the array's size, so an entry with an oversized count cannot
  // send the search past its lines.
  const int count = std::min<int>(entry.line_count(), kMaxJournalLines);
  for (int i = 1; i <= count; ++i) {
    if (GetLe16(entry.bytes.data() + JournalLineOffset(entry.kind(), i) + jl::kPayrollField) == field) return i;
  }
  return 0;
}

// The whole field is zeroed first, so a shorter account leaves no tail of the old one, and at most
// kAccountSize - 1 bytes are copied, which keeps the closing zero.
void put_account(uint8_t* line, const std::string& account) {
  std::memset(line + jl::kAccount, 0, journal::kAccountSize);
  std::memcpy(line + jl::kAccount, account.data(), std::min<size_t>(account.size(), journal::kAccountSize - 1));
}

// Empties the list and appends, for every field with a description, a line with the
// field's number and amount. A field's earlier line lends its second value (hours), and
// field 1's its account; fields 2..10 take the definitions' account.
void rebuild_lines(const PayrollDefinitions& definitions, const Employee& employee, const PayrollAmountSet& amounts,
                   JournalEntry& entry) {
  // The old lines must be copied before the wipe below, since line_of and the line copy still read
  // them.
  const JournalEntry before = entry;
  const int first = JournalFirstLine(entry.kind());
  std::memset(entry.bytes.data() + first, 0, entry.bytes.size() - static_cast<size_t>(first));
  int count = 0;
  for (int field = 1; field <= kPayrollFieldCount; ++field) {
    if (!definitions.defined(field)) continue;
    std::array<uint8_t, jl::kPayrollLineSize> line{};
    const int old = line_of(before, field);
    // The whole old line is taken over; the account, field number and amount are then set on top,
    // and its other bytes survive.
    if (old != 0) std::memcpy(line.data(), before.bytes.data() + JournalLineOffset(before.kind(), old), line.size());
    if (field == 1) {
      // A check without a gross line would otherwise get a line without an account,
      // and could not be saved.
      if (old == 0 || line[jl::kAccount] == 0) put_account(line.data(), employee.home_account());
    } else {
      // The definitions' account replaces whatever the earlier line held, so an account changed on
      // the entry itself does not outlast a calculation.
      put_account(line.data(), definitions.account(field));
    }
    PutLe16(line.data() + jl::kPayrollField, static_cast<uint16_t>(field));
    StoreAmount(amounts.amount(field), line.data() + jl::kPayrollAmount);
    ++count;
    std::memcpy(entry.bytes.data() + JournalLineOffset(entry.kind(), count), line.data(), line.size());
  }
  entry.set_line_count(static_cast<uint16_t>(count));
}

}  // namespace

void CalculateCheck(const PayrollCalculation& calc, const Employee& employee, JournalEntry& entry) {
  const int quarter = CheckQuarter(entry.date().month);
  PayrollAmountSet year_to_date = SumQuarters(employee.bytes, quarter);
  PayrollAmountSet current = CheckAmountSet(entry);
  // PercentCalculation measures its limit against a total that includes this check. With 48000
  // earned before, a check of 3000 and a limit of 50000, the total of 51000 is 1000 over, so 2000
  // is taxed.
  AddAmountSet(year_to_date, current);
  // Ascending order matters: each result goes into `current` at once, so a later field whose base
  // includes or subtracts an earlier one works from the new amount. A field whose table is missing
  // keeps the amount it had.
  for (int field = 2; field <= kPayrollFieldCount; ++field) {
    CalculationResult result;
    if (CalculateField(calc, current, year_to_date, field, employee, &result)) current.set_amount(field, result.amount);
  }
  rebuild_lines(*calc.definitions, employee, current, entry);
}

bool CalculatePayrollEntry(JournalEntry& entry, std::string_view employee_id) {
  PayrollDefinitions definitions;
  if (!ReadPayrollDefinitions(&definitions)) return false;
  Employee employee;
  if (!ReadEmployee(employee_id, &employee)) return false;
  // The tax year comes from the ledger's module record, not from the entry's date, which only
  // decides the quarter.
  GeneralRecord ledger{};
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  const uint16_t year = PayrollYear(ledger);
  std::vector<TableRequest> requests;
  for (int field = 2; field <= kPayrollFieldCount; ++field) {
    if (!definitions.calculated(field)) continue;
    // Name and filing status are built just as CalculateField builds them for its lookup, so the
    // reduced table set holds what it will ask for.
    requests.push_back({CalculationSearchName(definitions.tax_table(field), year),
                        static_cast<uint8_t>(employee.filing_status())});
  }
  TaxTableSet tables;
  if (!ReadTaxTablesFor(requests, &tables)) return false;
  // The message does not stop the run: percentage fields are still calculated, while graduated
  // withholding comes out as 0.
  if (employee.bytes[employee_record::kPayFrequency] > static_cast<uint8_t>(PayFrequency::kMonthly)) {
    ShowMessageText(Msg(4501), employee.id());
  }
  const PayrollCalculation calc{&definitions, &tables, year, MissingCalculation::kShowMessage};
  CalculateCheck(calc, employee, entry);
  return true;
}

double CheckGross(const CheckPay& pay) {
  if (!pay.hourly) return RoundToCents(pay.salary);
  // Each product is rounded by itself: 1.5 hours at 10.25 give 15.38 and 0.5 overtime hours at
  // 15.25 give 7.63, together 23.01, where rounding only the sum would give 23.00.
  return RoundToCents(RoundToCents(pay.regular_hours * pay.rate) + RoundToCents(pay.overtime_hours * pay.overtime_rate) +
                      RoundToCents(pay.special_hours * pay.other_rate));
}

double W2BoxAmount(const PayrollDefinitions& definitions, const GeneralRecord& w2, const PayrollAmountSet& amounts,
                   const PayrollAmountSet& limit_amounts, int slot) {
  if (slot < 1 || slot > w2::kSlotCount) return 0;
  const int at = w2::Slot(slot);
  const int field = GetGeneralWord(w2, at + w2::slot::kPayrollField);
  if (field == 0 || field > kPayrollFieldCount) return 0;
  const uint8_t which = w2[at + w2::slot::kFederalGross] == 1 ? kFederalGross : kStateGross;
  // `a` is the box amount and `b` the total held against the limit; both lose the same flagged
  // fields below, so they stay comparable.
  double a = field == 1 ? GrossBy(definitions, which, amounts) : amounts.amount(field);
  double b = field == 1 ? GrossBy(definitions, which, limit_amounts) : limit_amounts.amount(field);
  for (int k = 2; k <= kPayrollFieldCount; ++k) {
    if (w2[at + w2::slot::Subtract(k)] == 0) continue;
    a -= amounts.amount(k);
    b -= limit_amounts.amount(k);
  }
  const double limit = GetGeneralAmount(w2, at + w2::slot::kLimit);
  // A limit of 0 means none. With a limit of 50000 and `b` at 55000, an `a` of 12000 becomes 7000,
  // and one of 3000 stops at 0.
  if (limit > 0 && b > limit) {
    a -= b - limit;
    if (a < 0) a = 0;
  }
  return a;
}

}  // namespace zan
