#include "payroll/employee_list_line.h"

#include <cstring>
#include <string_view>

#include "payroll/prfiler.h"

namespace zan {
namespace {

constexpr size_t kIdColumns = 9;
constexpr size_t kNameEndColumn = 49;

// A text field of the record: up to its NUL, never past the field.
std::string_view field(const uint8_t* record, int offset, int size) {
  const char* text = reinterpret_cast<const char*>(record + offset);
  return std::string_view(text, strnlen(text, static_cast<size_t>(size) - 1));
}

}  // namespace

std::string EmployeeListLine(const uint8_t* record) {
  namespace r = employee_record;
  std::string line(field(record, r::kId, r::kIdSize));
  line.resize(kIdColumns, ' ');
  line += field(record, r::kName, r::kNameSize);
  line.resize(kNameEndColumn, ' ');
  line += field(record, r::kSocialSecurity, r::kSocialSecuritySize);
  return line;
}

}  // namespace zan
