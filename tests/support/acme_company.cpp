/*
 * Fills a newly made company with a small set of accounts, periods, payroll field names and one
 * employee, going through the data-access layer. The steps run as one chain that stops at the
 * first failure, and the company files must come first because the later steps open them by bare
 * name in the current directory. Accounts and the employee are inserted as whole records, while
 * periods and payroll names are changes to module records that already exist.
 */
#include "tests/support/acme_company.h"

#include "company/chart_records.h"
#include "company/general_records.h"
#include "foundation/dates.h"
#include "payroll/employee_access.h"
#include "storage/data_access.h"
#include "tests/support/company_files.h"

namespace zan::testing {

namespace {

AccountRecord account(const std::string& number, const std::string& description) {
  AccountRecord record{};
  SetAccountNumber(record.data(), number);
  SetAccountDescription(record.data(), description);
  return record;
}

// Credits are passed as negative amounts, so the net change is a plain sum: slot 15 of Cash gets
// 1200.00 + -200.00 = 1000.00.
void add_activity(AccountRecord& r, int slot, double debits, double credits) {
  SetSlotAmount(r.data(), slot, chart::kDebits, debits);
  SetSlotAmount(r.data(), slot, chart::kCredits, credits);
  SetSlotAmount(r.data(), slot, chart::kNetChange, debits + credits);
}

bool add_accounts(int extra_accounts) {
  AccountRecord cash = account("1000", "Cash");
  add_activity(cash, 14, 5000.00, 0);
  add_activity(cash, 15, 1200.00, -200.00);
  add_activity(cash, 16, 300.00, -50.00);
  add_activity(cash, 20, 125.50, 0);
  for (int slot = 15; slot <= 26; ++slot) SetSlotBudget(cash.data(), slot, 1000.00);
  FileHandle file = kNoFileHandle;
  if (!DbOpen(&file, "CHART.DAT", OpenMode::kShared)) return false;
  bool ok = true;
  for (const AccountRecord& r : {account("100", "Petty cash"), cash, account("4000", "Sales"), account("99", "Suspense")}) {
    // Once an insert fails, `ok` skips the remaining ones, but control still reaches DbClose
    // below.
    ok = ok && DbInsert(file, r);
  }
  for (int i = 0; ok && i < extra_accounts; ++i) {
    // Account i = 3 is 5003 with debits 13.00, credits -1.00 and net change 12.00. As text keys
    // these sort between 4000 and 99.
    AccountRecord r = account(std::to_string(5000 + i), "Expense " + std::to_string(i));
    add_activity(r, 20, 10.00 + i, -1.00);
    ok = DbInsert(file, r);
  }
  DbClose(&file);
  return ok;
}

bool set_periods() {
  // February has 28 days in both years used here, 2025 and 2026, so one table serves both.
  constexpr int kLastDay[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  GeneralRecord ledger{};
  // A read for change is paired with a write back even when it fails, then marked unchanged.
  if (!ReadModuleDefaultsForChange(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) {
    (void)WriteModuleDefaultsBack(ledger, RecordChanged::kUnchanged);
    return false;
  }
  PutGeneralWord(ledger, ledger::kPeriodCount, 12);
  // Months of 2026 are periods 14 + m and those of 2025 are periods m, so 20 is June 2026.
  PutGeneralWord(ledger, ledger::kCurrentPeriod, 20);
  PutGeneralWord(ledger, ledger::kPayrollYear, 2026);
  for (int m = 1; m <= 12; ++m) {
    PutGeneralDate(ledger, ledger::PeriodStart(m), MakeDate(m, 1, 2025));
    PutGeneralDate(ledger, ledger::PeriodEnd(m), MakeDate(m, kLastDay[m - 1], 2025));
    PutGeneralDate(ledger, ledger::PeriodStart(14 + m), MakeDate(m, 1, 2026));
    PutGeneralDate(ledger, ledger::PeriodEnd(14 + m), MakeDate(m, kLastDay[m - 1], 2026));
  }
  return WriteModuleDefaultsBack(ledger, RecordChanged::kChanged);
}

bool set_payroll_fields() {
  GeneralRecord payroll{};
  if (!ReadModuleDefaultsForChange(payroll, static_cast<uint16_t>(GeneralModule::kPayroll))) {
    (void)WriteModuleDefaultsBack(payroll, RecordChanged::kUnchanged);
    return false;
  }
  // Just the descriptions of fields 3 and 4 are replaced; the rest of the record goes back as it
  // was read.
  PutGeneralText(payroll, payroll::Field(3) + payroll::field::kDescription, payroll::field::kDescriptionSize, "FICA");
  PutGeneralText(payroll, payroll::Field(4) + payroll::field::kDescription, payroll::field::kDescriptionSize,
                 "State Tax");
  return WriteModuleDefaultsBack(payroll, RecordChanged::kChanged);
}

bool add_employee() {
  Employee e;
  e.set_id("E1");
  e.set_name("Erin Example");
  e.set_pay_status(PayStatus::kHourly);
  e.set_pay_frequency(PayFrequency::kWeekly);
  e.set_filing_status(FilingStatus::kSingle);
  e.set_rate(12.50);
  for (int q = 1; q <= 2; ++q) {
    PayrollAmountSet set;
    // The figures agree with each other: 13 weeks of 40 hours are 520 hours, and 520 at 12.50 is
    // 6500.00. Amounts 3 and 4 belong to the fields named FICA and State Tax above.
    set.set_amount(1, 6500.00);
    set.set_amount(3, -488.15);
    set.set_amount(4, -65.00);
    set.weeks = 13;
    set.regular_hours = 520;
    e.set_history(q, set);
  }
  FileHandle file = kNoFileHandle;
  if (!DbOpen(&file, "EMPLOYEE.DAT", OpenMode::kShared)) return false;
  const bool inserted = DbInsert(file, e.bytes);
  DbClose(&file);
  return inserted;
}

}  // namespace

bool MakeAcmeCompany(const std::string& directory, int extra_accounts) {
  return MakeCompanyFiles(directory, "Acme Supply Co.") && add_accounts(extra_accounts) && set_periods() &&
         set_payroll_fields() && add_employee();
}

}  // namespace zan::testing
