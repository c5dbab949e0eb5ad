// Field access of employee records and the lookup of an employee by ID.
#include "payroll/employee_access.h"

#include <algorithm>

#include "company/party_maintenance.h"
#include "company/party_records.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "shell/app_state.h"
#include "ui/dialog_driver.h"

namespace zan {

namespace {

namespace r = employee_record;

// The result is a view into the caller's text, not a copy, and is valid only as long as that text.
// An ID of blanks alone comes back empty, which GetEmployee refuses.
std::string_view trimmed(std::string_view id) {
  while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
  return id;
}

int address_offset(int line) { return r::kAddress1 + (line - 1) * r::kAddressSize; }
bool valid_line(int line) { return line >= 1 && line <= 3; }

}  // namespace

int PeriodsPerYear(PayFrequency frequency) {
  switch (frequency) {
    case PayFrequency::kBiWeekly: return 26;
    case PayFrequency::kSemiMonthly: return 24;
    case PayFrequency::kMonthly: return 12;
    // Weekly leaves the switch for the common return, so a value outside the enumeration also gets
    // 52 and a caller dividing by the result never meets a zero.
    case PayFrequency::kWeekly: break;
  }
  return 52;
}

std::string Employee::id() const { return RecordText(bytes.data(), r::kId, r::kIdSize); }
void Employee::set_id(std::string_view v) { PutRecordText(bytes.data(), r::kId, r::kIdSize, v); }
std::string Employee::name() const { return RecordText(bytes.data(), r::kName, r::kNameSize); }
void Employee::set_name(std::string_view v) { PutRecordText(bytes.data(), r::kName, r::kNameSize, v); }

std::string Employee::address(int line) const {
  if (!valid_line(line)) return {};
  return RecordText(bytes.data(), address_offset(line), r::kAddressSize);
}
void Employee::set_address(int line, std::string_view v) {
  if (valid_line(line)) PutRecordText(bytes.data(), address_offset(line), r::kAddressSize, v);
}

std::string Employee::social_security() const {
  return RecordText(bytes.data(), r::kSocialSecurity, r::kSocialSecuritySize);
}
void Employee::set_social_security(std::string_view v) {
  PutRecordText(bytes.data(), r::kSocialSecurity, r::kSocialSecuritySize, v);
}
std::string Employee::home_account() const {
  return RecordText(bytes.data(), r::kHomeAccount, r::kHomeAccountSize);
}
void Employee::set_home_account(std::string_view v) {
  PutRecordText(bytes.data(), r::kHomeAccount, r::kHomeAccountSize, v);
}

PayFrequency Employee::pay_frequency() const {
  const uint8_t v = bytes[r::kPayFrequency];
  // The range is tested before the cast, so callers only see the four named values. A stored 4
  // reads as weekly, but the byte itself stays 4 until the setter replaces it.
  return v <= 3 ? static_cast<PayFrequency>(v) : PayFrequency::kWeekly;
}
void Employee::set_pay_frequency(PayFrequency v) { bytes[r::kPayFrequency] = static_cast<uint8_t>(v); }
FilingStatus Employee::filing_status() const {
  const uint8_t v = bytes[r::kFilingStatus];
  return v <= 3 ? static_cast<FilingStatus>(v) : FilingStatus::kOther;
}
void Employee::set_filing_status(FilingStatus v) { bytes[r::kFilingStatus] = static_cast<uint8_t>(v); }
PayStatus Employee::pay_status() const {
  // Only a stored 0 means salary; 1 and everything above it read as hourly.
  return bytes[r::kPayStatus] == 0 ? PayStatus::kSalary : PayStatus::kHourly;
}
void Employee::set_pay_status(PayStatus v) { bytes[r::kPayStatus] = static_cast<uint8_t>(v); }
uint16_t Employee::allowances() const { return GetLe16(bytes.data() + r::kAllowances); }
void Employee::set_allowances(uint16_t v) { PutLe16(bytes.data() + r::kAllowances, v); }

double Employee::additional_withholding() const { return LoadAmount(bytes.data() + r::kAdditionalWithholding); }
void Employee::set_additional_withholding(double v) { StoreAmount(v, bytes.data() + r::kAdditionalWithholding); }
double Employee::rate() const { return LoadAmount(bytes.data() + r::kRate); }
void Employee::set_rate(double v) { StoreAmount(v, bytes.data() + r::kRate); }
double Employee::overtime_rate() const { return LoadAmount(bytes.data() + r::kOvertimeRate); }
void Employee::set_overtime_rate(double v) { StoreAmount(v, bytes.data() + r::kOvertimeRate); }
double Employee::other_rate() const { return LoadAmount(bytes.data() + r::kOtherRate); }
void Employee::set_other_rate(double v) { StoreAmount(v, bytes.data() + r::kOtherRate); }

// Exact comparison with zero: a history amount of 0.001 is still money on the record,
// and a NaN (a damaged record) is not zero either, so such a record is never deleted.
bool Employee::has_history_amount() const {
  for (int q = 1; q <= r::kQuarters; ++q) {
    const PayrollAmountSet set = history(q);
    // Each amount is tested by itself rather than through a yearly sum, where 100 in one quarter
    // and -100 in another would cancel out. The weeks and hours counters play no part in the
    // answer.
    if (std::any_of(set.amounts.begin(), set.amounts.end(), [](double a) { return !(a == 0.0); }))
      return true;
  }
  return false;
}

bool GetEmployee(FileHandle file, std::string_view id, uint16_t bias, Employee* employee) {
  id = trimmed(id);
  // The field needs room for the closing NUL, so an ID of kIdSize characters cannot be stored.
  // Passed on, set_id would cut it, and the shortened key could find a different employee. This
  // return comes before any file access, so the file's last status then says nothing about this
  // ID.
  if (id.empty() || id.size() >= static_cast<size_t>(r::kIdSize)) return false;
  // The record is read into a local, so the caller's employee keeps its old contents when the get
  // fails.
  Employee found;
  found.set_id(id);
  if (!DbGet(file, GetOp::kEqual, bias, 0, found.bytes)) return false;
  // A null pointer asks only whether the employee exists, as ValidateEmployee does.
  if (employee != nullptr) *employee = found;
  return true;
}

namespace {

// Keeps a missing employee apart from a file that could not be read, because ValidateEmployee
// shows its message only for the first.
enum class Lookup { kFound, kNotOnFile, kFailed };

// The lookup through the slot; kFailed when the data-access layer has shown a failure.
Lookup lookup(std::string_view id, Employee* employee) {
  WORD& slot = DataFileHandle(DataFile::kEmployee);
  FileHandle own = kNoFileHandle;
  const bool opened_here = slot == kNoFileHandle;
  // The handle opened here stays in `own` and is not put into the slot, so the slot still reads as
  // closed to the rest of the program.
  if (opened_here && !DbOpen(&own, DataFileName(DataFile::kEmployee), OpenMode::kShared))
    return Lookup::kFailed;
  const FileHandle file = opened_here ? own : slot;
  Lookup answer = Lookup::kFound;
  if (!GetEmployee(file, id, kNoLock, employee)) {
    // Fetched while the file is still open, before the handle may be closed below.
    const uint16_t status = DbLastStatus(file);
    // An ID that cannot be a key is never looked up and so is simply not on file.
    const std::string_view key = trimmed(id);
    const bool impossible = key.empty() || key.size() >= static_cast<size_t>(r::kIdSize);
    answer = impossible || status == kStatusNotFound ? Lookup::kNotOnFile : Lookup::kFailed;
  }
  // Closes only what this call opened; a handle found in the slot stays open for its other users.
  // Both the found and the not-found path come through here.
  if (opened_here) DbClose(&own);
  return answer;
}

}  // namespace

bool ReadEmployee(std::string_view id, Employee* employee) {
  // Not on file and unreadable both become false here; in either case `employee` is left as it
  // was.
  return lookup(id, employee) == Lookup::kFound;
}

bool ValidateEmployee(std::string_view id) {
  const Lookup answer = lookup(id, nullptr);
  // A failed read shows nothing more here, since the data-access layer has already reported it;
  // calling the ID illegal would be misleading when the file could not be read.
  if (answer == Lookup::kNotOnFile) ShowMessageText(Msg(4903), trimmed(id));
  return answer == Lookup::kFound;
}

}  // namespace zan
