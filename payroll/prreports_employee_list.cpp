// The Employee List (365): every employee in ID order with the Social Security number,
// filing status and allowances, pay status and the address, in 69-character lines.
#include "payroll/prreports_internal.h"

namespace zan::prreports {

namespace {

// Walks the employee file once and prints a block per employee under a fixed page header.
// EmployeeList positions on the first employee before it begins the report, so an empty or
// unreadable file produces none. The header must be set up before the first block, and a false
// result from either helper stops the walk, after which EndReport still closes the report.
constexpr int kWidth = 69;

// "S-1", "M-2", "H-0"; "Exempt" from 99 allowances on; a damaged status shows the count.
std::string filing_text(const Employee& e) {
  if (e.allowances() >= 99) return "Exempt";
  static const char kLetters[] = "SMH";
  const uint8_t status = e.bytes[employee_record::kFilingStatus];
  // The check keeps the index within the three letters. Status 1 with 2 allowances gives "M-2";
  // status 7 gives "-2".
  std::string text = status <= 2 ? std::string(1, kLetters[status]) : std::string();
  return text + "-" + std::to_string(e.allowances());
}

bool header(ReportHandle report) {
  const std::string rule(kWidth, '-');
  ColumnLine first;
  first.At(0, Centred("Employee", 9)).At(42, Centred("Social", 12)).At(55, Centred("Filing", 7)).At(63, Centred("Pay", 7));
  ColumnLine second;
  second.At(0, Centred("ID", 9)).At(10, "Employee Name", 31).At(42, Centred("Security #", 12));
  second.At(55, Centred("Status", 7)).At(63, Centred("Status", 7));
  // The last heading is 7 wide from column 63 and so reaches 70 characters; the cut to 69 drops
  // only its trailing blank.
  return StartHeader(report) && AddHeaderText(report, std::string(kWidth, ' ')) && AddHeaderText(report, rule) &&
         AddHeaderText(report, first.Padded(kWidth).substr(0, kWidth)) &&
         AddHeaderText(report, second.Padded(kWidth).substr(0, kWidth)) && AddHeaderText(report, rule);
}

bool employee_lines(ReportHandle report, const Employee& e) {
  ColumnLine line;
  line.At(0, e.id(), 9).At(10, e.name(), 30).At(42, e.social_security(), 11).At(55, filing_text(e), 7);
  line.At(63, e.pay_status() == PayStatus::kHourly ? "Hourly" : "Salary");
  // Four lines cover the name line and up to three address lines, so a block is not split; the
  // blank line after it is not counted.
  if (!KeepLines(report, 4) || !AddBodyText(report, line.Padded(kWidth))) return false;
  for (int a = 1; a <= 3; ++a) {
    const std::string address = e.address(a);
    // An empty address line is left out, so later ones move up without a gap.
    if (address.empty()) continue;
    if (!AddBodyText(report, ColumnLine().At(10, address, kWidth - 10).Padded(kWidth))) return false;
  }
  return AddBodyText(report, std::string(kWidth, ' '));
}

}  // namespace

ReportOutcome EmployeeList(HWND owner, Destination destination) {
  FileHandle file = kNoFileHandle;
  Employee e;
  if (!FirstEmployee(&file, &e)) return ReportOutcome::kCancelled;
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(file), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, 8, kEmployeeListReport, count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  bool going = header(report);
  for (bool more = true; going && more; more = NextEmployee(file, &e)) going = employee_lines(report, e);
  return EndReport(report);
}

}  // namespace zan::prreports
