// EMPLOYEE: the record's texts and settings, and the hours, weeks and payroll fields of
// its quarter histories.
//
// The quarter is the calendar quarter holding the last date of the chosen period (PER=n
// or the current period); with PTD that quarter alone, with any other modifier quarters 1
// up to it. A period that does not end in the payroll year (a prior-year period, the
// brought-forward slots, which have no dates) answers so: the histories hold one payroll
// year only, and another year's quarter must never stand in for it.
//
// Payroll fields are named by their descriptions in the payroll record of GENERAL.DAT,
// upper-cased and read for each request. TOTAL and RANGE sum amounts and counts over the
// run; texts then come from its first record.
#include <array>

#include "company/periods.h"
#include "dde/company_files.h"
#include "dde/file_answers.h"
#include "dde/record_select.h"
#include "foundation/messages.h"
#include "payroll/employee_access.h"

namespace zan::dde {

namespace {

constexpr KeyedFile kEmployees{DataFile::kEmployee, employee_record::kSize, employee_record::kIdSize};

// Field words 6090.. after KEY, NAME, ADDRESS1..3 (6042, 6043, 6080..6082).
enum EmployeeField {
  kKey, kName, kAddress1, kAddress2, kAddress3, kSsn, kHomeAccount, kPension, kFrequency, kFilingStatus,
  kAllowances, kPayStatus, kExtraFit, kSalary, kRegularRate, kOvertimeRate, kSpecialRate, kRegularHours,
  kOvertimeHours, kSpecialHours, kWeeks, kFixedFields
};
const std::initializer_list<uint16_t> kFieldWords{
    kWordKey, kWordName, 6080, 6081, 6082, 6090, 6091, 6092, 6093, 6094, 6095,
    6096, 6097, 6098, 6099, 6100, 6101, 6102, 6103, 6104, 6105};

constexpr uint16_t kTextYes = 6110;
constexpr uint16_t kTextWeekly = 6112;  // 6112..6115 by pay frequency
constexpr uint16_t kTextSingle = 6116;  // 6116..6119 by filing status
constexpr uint16_t kTextSalary = 6120;  // 6120..6121 by pay status

// The descriptions of payroll fields 1..10 (empty for a field not defined).
std::array<std::string, kPayrollFieldCount> field_descriptions(const GeneralRecord& payroll) {
  std::array<std::string, kPayrollFieldCount> names;
  for (int k = 1; k <= kPayrollFieldCount; ++k) {
    names[k - 1] = UpperName(GetGeneralText(payroll, payroll::Field(k) + payroll::field::kDescription,
                                        payroll::field::kDescriptionSize));
  }
  return names;
}

std::string text_field(const Employee& e, int field) {
  switch (field) {
    case kKey: return e.id();
    case kName: return e.name();
    case kAddress1: return e.address(1);
    case kAddress2: return e.address(2);
    case kAddress3: return e.address(3);
    case kSsn: return e.social_security();
    case kHomeAccount: return e.home_account();
    case kPension: return LoadText(Msg(static_cast<uint16_t>(e.pension() ? kTextYes : kTextYes + 1)));
    case kFrequency: return LoadText(Msg(static_cast<uint16_t>(kTextWeekly + static_cast<int>(e.pay_frequency()))));
    case kFilingStatus: return LoadText(Msg(static_cast<uint16_t>(kTextSingle + static_cast<int>(e.filing_status()))));
    case kPayStatus: return LoadText(Msg(static_cast<uint16_t>(kTextSalary + static_cast<int>(e.pay_status()))));
    default: return {};
  }
}

bool is_text_field(int field) {
  return field <= kHomeAccount || field == kPension || field == kFrequency || field == kFilingStatus ||
         field == kPayStatus;
}

// Amount (or count) of a non-text field for one employee; histories through `quarter`.
double number_field(const Employee& e, int field, int payroll_field, Modifier modifier, int quarter) {
  const bool hourly = e.pay_status() == PayStatus::kHourly;
  switch (field) {
    case kAllowances: return e.allowances();
    case kExtraFit: return e.additional_withholding();
    case kSalary: return hourly ? 0 : e.rate();
    case kRegularRate: return hourly ? e.rate() : 0;
    case kOvertimeRate: return hourly ? e.overtime_rate() : 0;
    case kSpecialRate: return hourly ? e.other_rate() : 0;
    default: break;
  }
  const PayrollAmountSet set = modifier == Modifier::kPtd ? e.history(quarter) : SumQuarters(e.bytes, quarter);
  switch (field) {
    case kRegularHours: return set.regular_hours;
    case kOvertimeHours: return set.overtime_hours;
    case kSpecialHours: return set.special_hours;
    case kWeeks: return set.weeks;
    default: return set.amount(payroll_field);
  }
}

bool is_count(int field) {
  return field == kAllowances || field == kRegularHours || field == kOvertimeHours || field == kSpecialHours ||
         field == kWeeks;
}

bool needs_quarter(int field) { return field >= kRegularHours; }

// The quarter of the period's last date, when that date lies in the payroll year.
bool quarter_of(const GeneralRecord& ledger, int period, int* quarter, std::string* failure) {
  const Date last = PeriodLastDate(ledger, period);
  const uint16_t year = PayrollYear(ledger);
  if (last.year != year || last.month < 1 || last.month > 12) {
    std::string text = LoadText(Msg(kErrOutsidePayrollYear));
    PutNumber(text, period);
    PutNumber(text, year);
    *failure = text;
    return false;
  }
  *quarter = (last.month - 1) / 3 + 1;
  return true;
}

}  // namespace

std::string AnswerEmployee(Conversation& c, const ItemRequest& request) {
  GeneralRecord payroll{};
  std::string failure;
  if (!ReadGeneralRecord(c.topic_name, GeneralModule::kPayroll, &payroll, &failure)) return failure;
  const auto descriptions = field_descriptions(payroll);

  int field = -1;
  int payroll_field = 0;
  if (!request.field_list) {
    field = FieldIndex(request.field, kFieldWords);
    for (int k = 1; field < 0 && k <= kPayrollFieldCount; ++k) {
      if (!descriptions[k - 1].empty() && descriptions[k - 1] == request.field) {
        field = kFixedFields;
        payroll_field = k;
      }
    }
    if (field < 0) return ErrorText(kErrNotField, request.field);
  }
  std::vector<Record> records;
  if ((!request.field_list || request.selector_given) && !SelectRecords(c, request, kEmployees, &records, &failure)) {
    return failure;
  }
  if (request.field_list) {
    std::string list = KeywordList(kFieldWords);
    for (const std::string& d : descriptions) {
      if (!d.empty()) list += "\t" + d;
    }
    return list;
  }
  auto employee_of = [](const Record& r) {
    Employee e;
    std::copy(r.begin(), r.end(), e.bytes.begin());
    return e;
  };
  if (is_text_field(field)) return records.empty() ? std::string() : text_field(employee_of(records.front()), field);

  int quarter = 0;
  if (needs_quarter(field)) {
    GeneralRecord ledger{};
    int period = 0;
    if (!ReadGeneralRecord(c.topic_name, GeneralModule::kLedger, &ledger, &failure) ||
        !ResolvePeriod(request, ledger, &period, &failure) || !quarter_of(ledger, period, &quarter, &failure)) {
      return failure;
    }
  }
  double sum = 0;
  for (const Record& r : records) sum += number_field(employee_of(r), field, payroll_field, request.modifier, quarter);
  if (is_count(field)) return std::to_string(static_cast<long long>(sum));
  return AmountValue(sum);
}

}  // namespace zan::dde
