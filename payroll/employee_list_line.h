// The list line of an employee, as the employee list shows it under the heading
// "ID      Name": the ID padded to 9 columns, the name padded to column 49, then the
// Social Security number.
#pragma once
#include <cstdint>
#include <string>

namespace zan {

[[nodiscard]] std::string EmployeeListLine(const uint8_t* record);

}  // namespace zan
