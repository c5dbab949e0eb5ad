// PRFILER: employee maintenance (dialog 120 "Maintain Employees", help 16), run by the
// dialog driver, and the deletion rule of employees.
#pragma once
#include <string_view>

#include "payroll/employee_access.h"
#include "platform/win/window.h"
#include "ui/dialog_driver.h"

namespace zan {

// Control ids of dialog 120.
namespace employee_ids {
constexpr int kSave = 1, kExit = 2, kErase = 3, kHelp = 4;
constexpr int kId = 10, kName = 11, kAddress1 = 12;  // 12..14
constexpr int kSocialSecurity = 15, kPension = 16, kHomeAccount = 17, kAccountName = 18;
constexpr int kSalary = 19, kHourly = 20;
constexpr int kSingle = 21, kMarried = 22, kHeadOfHousehold = 23;
constexpr int kAllowances = 24, kAdditionalWithholding = 25;
constexpr int kRateLabel = 26, kOvertimeLabel = 27, kOtherLabel = 28;
constexpr int kRate = 29, kOvertimeRate = 30, kOtherRate = 31;
constexpr int kWeekly = 32, kBiWeekly = 33, kSemiMonthly = 34, kMonthly = 35;
constexpr int kList = 36;
}  // namespace employee_ids

constexpr int kEmployeeDialog = 120;

// Employee maintenance on EMPLOYEE.DAT and CHART.DAT through their slots of
// App().data_file_handles; a file found closed is opened for the dialog and closed after
// it, so that a picker's maintenance gesture leaves the files as it found them.
// `start_key` is the employee to show first ("" for none).
void RunEmployeeMaintenance(HWND owner, std::string_view start_key);

// The deletion rule: an employee with a non-zero history amount, or one the journal
// names (key 1, "Y" and the ID, posted or not), stays. A refusal is shown in an
// information box titled 4901 "Cannot Delete Employee: ID." (4902 or 4905) and answers
// false.
[[nodiscard]] bool CanDeleteEmployee(const Employee& employee);

}  // namespace zan

bool PRFILER_PRCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog,
                            WPARAM wParam, LPARAM lParam);
