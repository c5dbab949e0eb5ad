/*
 * Writes accounts, parties, employees and journal entries straight into the company's data files
 * and reads them back for comparison. Each helper opens the file it needs in the current directory
 * and closes it before returning, so no handle is shared between calls. Journal entries are built
 * in memory with NewEntry and AddLine, then stored by WriteEntry, which also updates the ledger
 * counters that posting depends on. Periods must be set before entries are written, since those
 * counters compare an entry's period with the current one.
 */
#include "tests/support/posting_books.h"

#include <algorithm>
#include <functional>

#include "company/chart_records.h"
#include "company/party_records.h"
#include "company/periods.h"
#include "foundation/amounts.h"
#include "payroll/employee_access.h"
#include "payroll/prfiler.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace zan::testing {

namespace {

const std::string& name_of(DataFile file) {
  // Loading the names on each use frees the helpers from any set-up order.
  LoadDataFileNames();
  return DataFileName(file);
}

bool insert(DataFile file, const Bytes& record) {
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name_of(file), OpenMode::kShared)) return false;
  const bool inserted = DbInsert(handle, record);
  DbClose(&handle);
  return inserted;
}

// The record of `file` whose key 0 text at offset 0 is `key`; empty when not found.
Bytes read_by_text_key(DataFile file, const std::string& key, size_t size) {
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name_of(file), OpenMode::kShared)) return {};
  Bytes record(size, 0);
  // The buffer serves as key on the way in and as record on the way out. The key is laid over
  // zeros, so the rest of the key field is zero; it must not be longer than `size`, as the copy
  // has no bound of its own.
  std::copy(key.begin(), key.end(), record.begin());
  const bool found = DbGet(handle, GetOp::kEqual, kNoLock, 0, record);
  DbClose(&handle);
  return found ? record : Bytes{};
}

// Walks the file in key 0 order and returns buffers that are all `size` bytes long. A file that
// cannot be opened gives an empty list, just like a file without records.
std::vector<Bytes> all_records(DataFile file, size_t size) {
  std::vector<Bytes> records;
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name_of(file), OpenMode::kShared)) return records;
  Bytes buffer(size, 0);
  bool more = DbGet(handle, GetOp::kFirst, kNoLock, 0, buffer);
  while (more) {
    records.push_back(buffer);
    // Cleared between reads so that a record shorter than the buffer does not carry the tail of
    // the one before it, which would upset comparisons.
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    more = DbGet(handle, GetOp::kNext, kNoLock, 0, buffer);
  }
  DbClose(&handle);
  return records;
}

// Runs `change` between a read for change and its write back. When the read fails `change` is not
// called, and the record is still handed back as unchanged.
bool change_module(uint16_t module, const std::function<void(GeneralRecord&)>& change) {
  GeneralRecord record{};
  if (!ReadModuleDefaultsForChange(record, module)) {
    (void)WriteModuleDefaultsBack(record, RecordChanged::kUnchanged);
    return false;
  }
  change(record);
  return WriteModuleDefaultsBack(record, RecordChanged::kChanged);
}

constexpr uint16_t kLedgerModule = static_cast<uint16_t>(GeneralModule::kLedger);

}  // namespace

bool SetPeriods1987(uint16_t current) {
  return change_module(kLedgerModule, [current](GeneralRecord& r) {
    PutGeneralWord(r, ledger::kPeriodCount, 12);
    PutGeneralWord(r, ledger::kCurrentPeriod, current);
    for (int month = 1; month <= 12; ++month) {
      // Months of 1987 take periods 15 to 26 and those of 1986 take 1 to 12, the same numbering
      // that Period1987 computes; the two must be changed together.
      SetPeriodDates(r, 14 + month, MakeDate(month, 1, 1987), EndOfMonth(MakeDate(month, 1, 1987)));
      SetPeriodDates(r, month, MakeDate(month, 1, 1986), EndOfMonth(MakeDate(month, 1, 1986)));
    }
  });
}

// Maps a date to its period by arithmetic, without reading the ledger: January 15, 1987 gives 15
// and December 1986 gives 12. Later years all fall into the last period, and years before 1986
// give 0.
uint16_t Period1987(Date date) {
  if (date.year == 1987) return static_cast<uint16_t>(14 + date.month);
  if (date.year > 1987) return kLastPeriod;
  if (date.year == 1986) return date.month;
  return 0;
}

bool AddAccount(const std::string& number, const std::string& description) {
  Bytes record(kChartRecordSize, 0);
  SetAccountNumber(record.data(), number);
  // An empty description becomes one made from the number, such as "Account 1000".
  SetAccountDescription(record.data(), description.empty() ? "Account " + number : description);
  return insert(DataFile::kChart, record);
}

bool AddCustomer(const std::string& number, const std::string& name, double tax_rate) {
  Bytes record(kCustomerRecordSize, 0);
  PutRecordText(record.data(), party::kNumber, kPartyNumberSize, number);
  PutRecordText(record.data(), party::kName, kPartyNameSize, name);
  StoreAmount(tax_rate, record.data() + customer::kSalesTax);
  return insert(DataFile::kCustomer, record);
}

bool AddVendor(const std::string& number, const std::string& name, uint8_t type_1099) {
  Bytes record(kVendorRecordSize, 0);
  PutRecordText(record.data(), party::kNumber, kPartyNumberSize, number);
  PutRecordText(record.data(), party::kName, kPartyNameSize, name);
  record[vendor::k1099Type] = type_1099;
  return insert(DataFile::kVendor, record);
}

bool AddEmployee(const std::string& id, const std::string& name) {
  Employee employee;
  employee.set_id(id);
  employee.set_name(name);
  // The employee's bytes are copied into a Bytes vector because that is what `insert` takes.
  return insert(DataFile::kEmployee, Bytes(employee.bytes.begin(), employee.bytes.end()));
}

// Changes the description, memo flag and account of one field. Its tax table and calculated flag
// stay as they are in the file, unlike in DefineField, which sets those too.
bool DefinePayrollField(int field, const std::string& description, bool memo,
                        const std::string& account) {
  return change_module(static_cast<uint16_t>(GeneralModule::kPayroll), [&](GeneralRecord& r) {
    const int at = payroll::Field(field);
    PutGeneralText(r, at + payroll::field::kDescription, payroll::field::kDescriptionSize, description);
    r[at + payroll::field::kMemo] = memo ? 1 : 0;
    PutGeneralText(r, at + payroll::field::kAccount, general::kAccountSize, account);
  });
}

JournalEntry NewEntry(JournalKind kind, Date date, const std::string& party,
                      const std::string& reference, const std::string& account, double amount) {
  JournalEntry e;
  e.set_kind(kind);
  // The period is derived from the date, so a caller moves an entry to another period by its date
  // or by setting the period afterwards.
  e.set_period(Period1987(date));
  e.bytes[journal::kPartyLetter] = static_cast<uint8_t>(PartyLetter(static_cast<uint8_t>(kind)));
  e.set_text(journal::kPartyNumber, journal::kPartyNumberSize, party);
  e.set_date(date);
  e.set_text(journal::kAccount, journal::kAccountSize, account);
  // Without a party the description is "Entry"; for C1 it is "Party C1".
  e.set_text(journal::kDescription, journal::kDescriptionSize, party.empty() ? "Entry" : "Party " + party);
  e.set_amount_at(journal::kAmount, amount);
  e.set_text(journal::kReference, journal::kReferenceSize, reference);
  return e;
}

// Appends one line to the entry in memory. What `text` and `extra` mean depends on the journal:
// invoice and discount for cash, item and quantity for sales, and units in `extra` for payroll.
// Purchase lines use neither.
void AddLine(JournalEntry& e, const std::string& account, double amount, const std::string& text,
             double extra, uint16_t field) {
  const int index = e.line_count() + 1;
  const int at = JournalLineOffset(e.kind(), index);
  // Lines are numbered from 1. A journal kind without a line offset, or a line past the maximum,
  // leaves the entry untouched, including its line count.
  if (at == 0 || index > kMaxJournalLines) return;
  e.set_line_count(static_cast<uint16_t>(index));
  e.set_text(at + journal_line::kAccount, journal::kAccountSize, account);
  switch (static_cast<JournalKind>(e.kind())) {
    case JournalKind::kCashReceipts:
    case JournalKind::kCashDisbursements:
      e.set_text(at + journal_line::kCashInvoice, journal::kReferenceSize, text);
      e.set_amount_at(at + journal_line::kAmount, amount);
      e.set_amount_at(at + journal_line::kCashDiscount, extra);
      // Only lines that name an invoice count as applied: a line of -100.00 for 1001 takes the
      // total from 0.00 to -100.00, while one with empty text leaves it alone.
      if (!text.empty())
        e.set_amount_at(journal::kCashAppliedTotal, e.amount_at(journal::kCashAppliedTotal) + amount);
      break;
    case JournalKind::kSales:
      e.set_text(at + journal_line::kSalesItem, journal::kReferenceSize, text);
      e.set_amount_at(at + journal_line::kAmount, amount);
      e.set_amount_at(at + journal_line::kSalesQuantity, extra);
      break;
    case JournalKind::kPurchase:
      e.set_amount_at(at + journal_line::kPurchaseAmount, amount);
      break;
    case JournalKind::kPayroll:
      PutLe16(e.bytes.data() + at + journal_line::kPayrollField, field);
      e.set_amount_at(at + journal_line::kPayrollAmount, amount);
      e.set_amount_at(at + journal_line::kPayrollUnits, extra);
      break;
    case JournalKind::kGeneral:
      break;
  }
}

// Records one new unposted entry in the ledger counters. The entry count and the period mask
// change for any period; the current-period flag, which PostWaitingJournals looks at, is set only
// when the entry lies in the current period.
void NoteEntryInCounters(GeneralRecord& r, const JournalEntry& entry) {
  const int j = entry.kind();
  const bool current = entry.period() == CurrentPeriod(r);
  PutGeneralWord(r, ledger::UnpostedEntries(j),
                 static_cast<uint16_t>(GetGeneralWord(r, ledger::UnpostedEntries(j)) + 1));
  if (current) r[ledger::CurrentPeriodUnposted(j)] = 1;
  // The period's bit is OR-ed in, so further entries of the same period leave the mask as it is.
  PutGeneralWord(r, ledger::PeriodMask(j),
                 GetGeneralWord(r, ledger::PeriodMask(j)) | ledger::PeriodBit(entry.period()));
  // The running balance follows general entries of the current period only: +5000.00 and then
  // -5000.00 bring it back to where it was.
  if (current && entry.kind() == static_cast<uint8_t>(JournalKind::kGeneral))
    PutGeneralAmount(r, ledger::RunningBalance(j),
                     GetGeneralAmount(r, ledger::RunningBalance(j)) + entry.amount_at(journal::kAmount));
}

// Takes the entry by value, so the sequence number 1 given to an unnumbered entry does not reach
// the caller's copy. The counters are touched only after a successful insert. If updating them
// fails the result is false although the entry is already in the journal.
bool WriteEntry(JournalEntry entry) {
  if (entry.sequence() == 0) entry.set_sequence(1);
  FileHandle handle = kNoFileHandle;
  if (!DbOpen(&handle, name_of(DataFile::kJournal), OpenMode::kShared)) return false;
  const bool inserted = InsertJournalEntry(handle, entry);
  DbClose(&handle);
  if (!inserted) return false;
  return change_module(kLedgerModule, [&entry](GeneralRecord& r) { NoteEntryInCounters(r, entry); });
}

SlotAmounts AccountSlot(const std::string& number, int slot) {
  const Bytes r = read_by_text_key(DataFile::kChart, number, kChartRecordSize);
  // A missing account gives -999999 in all three amounts, which a test can tell from an account
  // with zero activity.
  if (r.empty()) return {-999999, -999999, -999999};
  return {SlotAmount(r.data(), slot, chart::kDebits), SlotAmount(r.data(), slot, chart::kCredits),
          SlotAmount(r.data(), slot, chart::kNetChange)};
}

// Reads without intent to change, so no write back has to follow as in change_module.
GeneralRecord LedgerRecord() {
  GeneralRecord record{};
  (void)ReadModuleDefaults(record, kLedgerModule);
  return record;
}

Bytes CustomerRecord(const std::string& number) {
  return read_by_text_key(DataFile::kCustomer, number, kCustomerRecordSize);
}

Bytes VendorRecord(const std::string& number) {
  return read_by_text_key(DataFile::kVendor, number, kVendorRecordSize);
}

// A missing employee gives a default amount set rather than a marker value, unlike AccountSlot.
PayrollAmountSet EmployeeQuarter(const std::string& id, int quarter) {
  const Bytes r = read_by_text_key(DataFile::kEmployee, id, employee_record::kSize);
  if (r.empty()) return {};
  EmployeeRecord record{};
  std::copy(r.begin(), r.end(), record.begin());
  return QuarterHistory(record, quarter);
}

std::vector<JournalEntry> JournalEntries() {
  std::vector<JournalEntry> entries;
  for (const Bytes& r : all_records(DataFile::kJournal, kJournalEntryMaxLength)) {
    JournalEntry e;
    // Each buffer has the maximum entry length, so shorter entries arrive padded with zeros.
    std::copy(r.begin(), r.end(), e.bytes.begin());
    entries.push_back(e);
  }
  return entries;
}

// Reads the whole journal and returns the first match in key order. Without a match the result is
// a default entry, so callers have to check its fields to tell the two apart.
JournalEntry FindEntry(JournalKind kind, const std::string& reference) {
  for (const JournalEntry& e : JournalEntries())
    if (e.kind() == static_cast<uint8_t>(kind) &&
        e.text(journal::kReference, journal::kReferenceSize) == reference)
      return e;
  return JournalEntry{};
}

// Takes every record of six files in a fixed order, so two states taken at different times can be
// compared directly to see whether anything changed between them. Any file added here shifts the
// positions of those after it.
CompanyState TakeCompanyState() {
  CompanyState state;
  state.push_back(all_records(DataFile::kJournal, kJournalEntryMaxLength));
  state.push_back(all_records(DataFile::kChart, kChartRecordSize));
  state.push_back(all_records(DataFile::kGeneral, kGeneralRecordSize));
  state.push_back(all_records(DataFile::kCustomer, kCustomerRecordSize));
  state.push_back(all_records(DataFile::kVendor, kVendorRecordSize));
  state.push_back(all_records(DataFile::kEmployee, employee_record::kSize));
  return state;
}

}  // namespace zan::testing
