// Reading and changing the fields of an employee record, and finding an employee by ID.
// The byte layout is the table of payroll/prfiler.h; nothing here knows another.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "payroll/amount_set.h"
#include "payroll/prfiler.h"
#include "storage/data_access.h"

namespace zan {

enum class PayFrequency : uint8_t { kWeekly = 0, kBiWeekly = 1, kSemiMonthly = 2, kMonthly = 3 };
enum class FilingStatus : uint8_t { kSingle = 0, kMarried = 1, kHeadOfHousehold = 2, kOther = 3 };
enum class PayStatus : uint8_t { kSalary = 0, kHourly = 1 };

// Pay periods in a year: 52, 26, 24, 12 (a damaged frequency counts as weekly).
[[nodiscard]] int PeriodsPerYear(PayFrequency frequency);

// One employee as stored. Texts are NUL-terminated within their fields; a setter cuts
// the text to the field, drops trailing blanks and zeroes the rest of the field.
struct Employee {
  EmployeeRecord bytes{};

  [[nodiscard]] std::string id() const;
  void set_id(std::string_view value);
  [[nodiscard]] std::string name() const;
  void set_name(std::string_view value);
  // Address line 1..3 (an empty text for any other line).
  [[nodiscard]] std::string address(int line) const;
  void set_address(int line, std::string_view value);
  [[nodiscard]] std::string social_security() const;
  void set_social_security(std::string_view value);
  [[nodiscard]] std::string home_account() const;
  void set_home_account(std::string_view value);

  [[nodiscard]] bool pension() const { return bytes[employee_record::kPension] == 1; }
  void set_pension(bool value) { bytes[employee_record::kPension] = value ? 1 : 0; }
  // As stored; a damaged byte reads as weekly / other / hourly respectively.
  [[nodiscard]] PayFrequency pay_frequency() const;
  void set_pay_frequency(PayFrequency value);
  [[nodiscard]] FilingStatus filing_status() const;
  void set_filing_status(FilingStatus value);
  [[nodiscard]] PayStatus pay_status() const;
  void set_pay_status(PayStatus value);
  [[nodiscard]] uint16_t allowances() const;
  void set_allowances(uint16_t value);

  // Additional federal withholding per check; rate (salary per period or hourly rate),
  // overtime rate and other rate.
  [[nodiscard]] double additional_withholding() const;
  void set_additional_withholding(double value);
  [[nodiscard]] double rate() const;
  void set_rate(double value);
  [[nodiscard]] double overtime_rate() const;
  void set_overtime_rate(double value);
  [[nodiscard]] double other_rate() const;
  void set_other_rate(double value);

  // Quarter q's history (1..4); see payroll/amount_set.h for the sums and additions.
  [[nodiscard]] PayrollAmountSet history(int quarter) const { return QuarterHistory(bytes, quarter); }
  void set_history(int quarter, const PayrollAmountSet& set) { SetQuarterHistory(bytes, quarter, set); }
  // True when any of the 40 history amounts is not exactly zero.
  [[nodiscard]] bool has_history_amount() const;
};

// Reads the employee `id` (trailing blanks ignored) from an open EMPLOYEE.DAT with the
// lock bias `bias`. False when it is not on file (quietly) or cannot be read (the data-
// access layer has shown why); DbLastStatus(file) tells which.
[[nodiscard]] bool GetEmployee(FileHandle file, std::string_view id, uint16_t bias, Employee* employee);

// Reads the employee through the EMPLOYEE.DAT slot of the open company, opening the file
// (and closing it again) when the slot is closed. Quiet when the ID is not on file.
[[nodiscard]] bool ReadEmployee(std::string_view id, Employee* employee);

// True when the employee is on file. Not on file (or an empty ID): message 4903 "[ID] is
// not a legal employee." and false; a file that cannot be read answers false after the
// data-access layer's own message. Used by the employee picker and the payroll journal.
[[nodiscard]] bool ValidateEmployee(std::string_view id);

}  // namespace zan
