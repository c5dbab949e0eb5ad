// PRFILER: the employee file EMPLOYEE.DAT.
//
// EMPLOYEE.DAT is a keyed file of record length 647, page size 1536, with one key: the
// employee ID at position 1, length 9, a zero-terminated string, no duplicates, not
// modifiable. Texts are NUL-terminated within their fields, reals are 8-byte IEEE
// doubles (little-endian), integers little-endian; reserved bytes are zero.
//
// Employee record (647 bytes)
// | Offset | Size | Field                                                             |
// |--------|------|-------------------------------------------------------------------|
// | 0      | 9    | employee ID, key, up to 8 characters                              |
// | 9      | 40   | name, up to 39 characters                                         |
// | 49     | 40   | address line 1                                                    |
// | 89     | 40   | address line 2                                                    |
// | 129    | 40   | address line 3                                                    |
// | 169    | 12   | reserved                                                          |
// | 181    | 12   | Social Security number, up to 11 characters                       |
// | 193    | 11   | home account: the ledger account of the gross pay                 |
// | 204    | 88   | quarter 1 history (payroll amount set)                            |
// | 292    | 88   | quarter 2 history                                                 |
// | 380    | 88   | quarter 3 history                                                 |
// | 468    | 88   | quarter 4 history                                                 |
// | 556    | 1    | pension: 1 = covered by a pension plan                            |
// | 557    | 1    | pay frequency: 0 weekly, 1 bi-weekly, 2 semi-monthly, 3 monthly   |
// | 558    | 8    | reserved                                                          |
// | 566    | 1    | filing status: 0 single, 1 married, 2 head of household, 3 other  |
// | 567    | 2    | allowances, unsigned 16-bit                                       |
// | 569    | 8    | additional federal withholding per check                          |
// | 577    | 1    | pay status: 0 salary, 1 hourly                                    |
// | 578    | 8    | rate: salary per pay period, or the regular hourly rate           |
// | 586    | 8    | overtime rate (hourly employees)                                  |
// | 594    | 8    | other rate: rate of special hours (hourly employees)              |
// | 602    | 45   | reserved                                                          |
//
// Payroll amount set (88 bytes): the sums of one quarter's posted checks
// | Offset | Size   | Field                                                           |
// |--------|--------|-----------------------------------------------------------------|
// | 0      | 10 x 8 | amounts of payroll fields 1 to 10 (field 1 the gross;           |
// |        |        | calculated deductions negative)                                 |
// | 80     | 2      | weeks worked                                                    |
// | 82     | 2      | regular hours                                                   |
// | 84     | 2      | overtime hours                                                  |
// | 86     | 2      | special hours                                                   |
#pragma once
#include <array>
#include <cstdint>

#include "storage/file_spec.h"

namespace zan {

namespace employee_record {
constexpr int kSize = 647;
constexpr int kId = 0;
constexpr int kIdSize = 9;
constexpr int kName = 9;
constexpr int kNameSize = 40;
constexpr int kAddress1 = 49;
constexpr int kAddress2 = 89;
constexpr int kAddress3 = 129;
constexpr int kAddressSize = 40;
constexpr int kReserved1 = 169;
constexpr int kSocialSecurity = 181;
constexpr int kSocialSecuritySize = 12;
constexpr int kHomeAccount = 193;
constexpr int kHomeAccountSize = 11;
constexpr int kHistory = 204;  // quarter q (1..4) at kHistory + (q - 1) * payroll_set::kSize
constexpr int kQuarters = 4;
constexpr int kPension = 556;
constexpr int kPayFrequency = 557;
constexpr int kReserved2 = 558;
constexpr int kFilingStatus = 566;
constexpr int kAllowances = 567;
constexpr int kAdditionalWithholding = 569;
constexpr int kPayStatus = 577;
constexpr int kRate = 578;
constexpr int kOvertimeRate = 586;
constexpr int kOtherRate = 594;
constexpr int kReserved3 = 602;
constexpr int kReserved3Size = 45;
}  // namespace employee_record

namespace payroll_set {
constexpr int kSize = 88;
constexpr int kFieldCount = 10;
constexpr int kAmounts = 0;  // field f (1..10) at kAmounts + (f - 1) * 8
constexpr int kWeeks = 80;
constexpr int kRegularHours = 82;
constexpr int kOvertimeHours = 84;
constexpr int kSpecialHours = 86;
static_assert(kAmounts + kFieldCount * 8 == kWeeks);
static_assert(kSpecialHours + 2 == kSize);
}  // namespace payroll_set

namespace employee_record {
static_assert(kName == kId + kIdSize);
static_assert(kAddress1 == kName + kNameSize);
static_assert(kAddress3 + kAddressSize == kReserved1);
static_assert(kReserved1 + 12 == kSocialSecurity);
static_assert(kSocialSecurity + kSocialSecuritySize == kHomeAccount);
static_assert(kHomeAccount + kHomeAccountSize == kHistory);
static_assert(kHistory + kQuarters * payroll_set::kSize == kPension);
static_assert(kReserved2 + 8 == kFilingStatus);
static_assert(kAllowances + 2 == kAdditionalWithholding);
static_assert(kAdditionalWithholding + 8 == kPayStatus);
static_assert(kOtherRate + 8 == kReserved3);
static_assert(kReserved3 + kReserved3Size == kSize);
}  // namespace employee_record

using EmployeeRecord = std::array<uint8_t, employee_record::kSize>;

constexpr uint16_t kEmployeePageSize = 1536;

// The specification EMPLOYEE.DAT is created with (and rebuilt with by a repair).
[[nodiscard]] FileSpec EmployeeFileSpec();

// CreateEmployeeFile: creates an empty EMPLOYEE.DAT in the current directory, left
// closed. On failure the data-access layer has shown the record manager's status and
// message 4900 follows; an existing file is never replaced.
[[nodiscard]] bool CreateEmployeeFile();

}  // namespace zan
