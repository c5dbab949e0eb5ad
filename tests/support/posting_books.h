// Books for posting tests, made without the program in the current directory (a company
// made by MakeCompanyFiles or MakeCompanyDataFiles): 1987's twelve monthly periods,
// accounts, customers, vendors and employees, and journal entries written straight into
// JOURNAL.DAT with the general-ledger counters kept as journal entry keeps them. Readers
// give back what posting left: account slots, party and employee records, every record
// of every company file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "company/general_records.h"
#include "foundation/dates.h"
#include "journal/journal_records.h"
#include "payroll/amount_set.h"

namespace zan::testing {

using Bytes = std::vector<uint8_t>;

// Twelve periods of one month from 1 January 1987 (prior year 1986), current period
// `current` (15 = January), payroll year 0 (read as 1987).
[[nodiscard]] bool SetPeriods1987(uint16_t current = 15);
// The period of a date in those periods: 14 + month in 1987, 28 after it, the prior
// year's month in 1986, 0 before.
[[nodiscard]] uint16_t Period1987(Date date);

[[nodiscard]] bool AddAccount(const std::string& number, const std::string& description = "");
[[nodiscard]] bool AddCustomer(const std::string& number, const std::string& name, double tax_rate = 0);
[[nodiscard]] bool AddVendor(const std::string& number, const std::string& name, uint8_t type_1099 = 0);
[[nodiscard]] bool AddEmployee(const std::string& id, const std::string& name);
// Module 3: field `field` (1..10) named `description`, its memo flag and account.
[[nodiscard]] bool DefinePayrollField(int field, const std::string& description, bool memo,
                                      const std::string& account);

// A new entry of `kind` on `date` (its period from Period1987 unless given), party and
// reference as given, header account and amount.
[[nodiscard]] JournalEntry NewEntry(JournalKind kind, Date date, const std::string& party,
                                    const std::string& reference, const std::string& account,
                                    double amount);
// Appends one distribution line of the entry's kind. `text` is the invoice (cash), item
// (sales) or unused; `extra` the discount (cash), quantity (sales) or second value
// (payroll); `field` the payroll field.
void AddLine(JournalEntry& entry, const std::string& account, double amount,
             const std::string& text = "", double extra = 0, uint16_t field = 0);

// Inserts the entry (its sequence walked up from its own, 1 when 0) and keeps the
// general-ledger counters: the unposted count, the flag for the current period, the
// period mask, and for the general journal's current period the running balance.
[[nodiscard]] bool WriteEntry(JournalEntry entry);
// The counter changes of one new entry, on a record held for change.
void NoteEntryInCounters(GeneralRecord& ledger, const JournalEntry& entry);

// Readers over the files of the current directory.
struct SlotAmounts {
  double debits = 0;
  double credits = 0;
  double net = 0;
  bool operator==(const SlotAmounts&) const = default;
};
[[nodiscard]] SlotAmounts AccountSlot(const std::string& number, int slot);
[[nodiscard]] GeneralRecord LedgerRecord();
[[nodiscard]] Bytes CustomerRecord(const std::string& number);
[[nodiscard]] Bytes VendorRecord(const std::string& number);
[[nodiscard]] PayrollAmountSet EmployeeQuarter(const std::string& id, int quarter);
[[nodiscard]] std::vector<JournalEntry> JournalEntries();
// The entry of `kind` with `reference` (the first in key 0), or an all-zero entry.
[[nodiscard]] JournalEntry FindEntry(JournalKind kind, const std::string& reference);

// Every record of every company file that posting may change, in key 0 order, file by
// file: a whole company's state to compare before and after.
using CompanyState = std::vector<std::vector<Bytes>>;
[[nodiscard]] CompanyState TakeCompanyState();

}  // namespace zan::testing
