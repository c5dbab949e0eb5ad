// Display / Print Payroll reports: the chooser, the report's own dialog, the offer to post
// the payroll journal, and the choice kept for Multiple reports.
#include <cstring>

#include "journal/posting.h"
#include "payroll/prreports_internal.h"
#include "shell/zanmain.h"

namespace zan {

namespace {

using namespace prreports;

// The stored choice: the report's number (2 bytes), then for 361 the tax family (NUL-
// terminated, at most 15 characters), for 359 the field to check, the adjust-to field
// and the correcting-entries flag (a byte each), and for 360 the register's parameter
// record as the registers store it.
struct StoredChoice {
  uint16_t report = 0;
  TaxChoice tax;
  ExceptionChoice exception;
  arap::RegisterParams registers;
};

void store(const StoredChoice& c, ReportParams& p) {
  p.choice.fill(0);
  if (c.report == kCheckRegister) {
    arap::StoreChoice(p, c.report, c.registers);
    return;
  }
  std::memcpy(p.choice.data(), &c.report, 2);
  uint8_t* rest = p.choice.data() + 2;
  size_t length = 2;
  if (c.report == kPayrollTaxReport) {
    const size_t n = std::min<size_t>(c.tax.family.size(), 15);
    std::memcpy(rest, c.tax.family.data(), n);
    length += n + 1;
  } else if (c.report == kExceptionReport) {
    rest[0] = static_cast<uint8_t>(c.exception.check_field);
    rest[1] = static_cast<uint8_t>(c.exception.adjust_field);
    rest[2] = c.exception.correct ? 1 : 0;
    length += 3;
  }
  p.length = static_cast<uint8_t>(length);
}

bool load(const ReportParams& p, StoredChoice* c) {
  if (p.length < 2) return false;
  std::memcpy(&c->report, p.choice.data(), 2);
  if (c->report == kCheckRegister) return arap::LoadChoice(p, &c->registers);
  const uint8_t* rest = p.choice.data() + 2;
  if (c->report == kPayrollTaxReport) {
    c->tax.family.assign(reinterpret_cast<const char*>(rest), strnlen(reinterpret_cast<const char*>(rest), 15));
  } else if (c->report == kExceptionReport) {
    c->exception = {rest[0], rest[1], rest[2] == 1};
  }
  return true;
}

// The report's own dialog, when it has one; false on Cancel or a failure shown.
bool ask(HWND owner, StoredChoice* c) {
  if (c->report == kCheckRegister) return ChooseCheckRegister(owner, &c->registers);
  if (c->report != kPayrollTaxReport && c->report != kExceptionReport) return true;
  PayrollBooks books;
  if (!ReadPayrollBooks(&books, false)) return false;
  if (c->report == kPayrollTaxReport) return ChooseTax(owner, books.definitions, books.payroll_year, &c->tax);
  return ChooseException(owner, books.definitions, books.payroll_year, &c->exception);
}

void produce(HWND owner, Destination destination, const StoredChoice& c) {
  switch (c.report) {
    case kEmployeeListReport: (void)EmployeeList(owner, destination); break;
    case kPayrollTaxReport: (void)PayrollTaxReport(owner, destination, c.tax); break;
    case kExceptionReport: (void)ExceptionReport(owner, destination, c.exception); break;
    case kPeriodEarningsReport:
    case kQuarterEarningsReport:
    case kYearEarningsReport: (void)EarningsReport(owner, destination, c.report); break;
    case kCheckRegister: (void)CheckRegister(owner, destination, c.registers); break;
    default: break;
  }
}

}  // namespace

void RunPayrollReports(HWND owner, Destination destination, ReportParams* params) {
  ReportParams interactive;
  ReportParams& p = params != nullptr ? *params : interactive;
  StoredChoice c;
  if (p.mode == ReportMode::kRun) {
    if (!load(p, &c)) return;
  } else {
    const uint16_t title = destination == Destination::kScreen ? kPayrollReportsDisplayTitle : kPayrollReportsPrintTitle;
    c.report = ChooseSubmenu(owner, title, kExceptionReport);
    if (c.report == 0 || !ask(owner, &c)) {
      p.length = 0;
      return;
    }
    if (p.mode == ReportMode::kChoose) {
      store(c, p);
      return;
    }
  }
  if (!OfferPostingBeforeReport(owner, PostingGroup::kPayroll)) return;
  produce(owner, destination, c);
}

}  // namespace zan
