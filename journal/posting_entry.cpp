// Posting one entry: the steps of its kind, in order, and the rules that leave an
// unposted entry for a later run.
//
// | Kind                  | Steps                                        |
// |-----------------------|----------------------------------------------|
// | 0 general             | chart                                        |
// | 1 cash receipts       | discounts, customer, invoices paid, chart    |
// | 2 cash disbursements  | discounts, vendor, invoices paid, chart      |
// | 3 sales               | customer, chart                              |
// | 4 purchase            | vendor, chart                                |
// | 5 payroll             | employee, chart                              |
#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/posting_run.h"
#include "payroll/check_amounts.h"
#include "payroll/employee_access.h"
#include "storage/recmgr_status.h"

namespace zan::posting {

namespace {

using Step = bool (*)(PostingRun&);

struct KindSteps {
  Step steps[4];
};

// Indexed by kind; a null step ends the list.
constexpr KindSteps kKindSteps[kJournalKindCount] = {
    {{PostEntryToChart, nullptr, nullptr, nullptr}},
    {{PostDiscounts, PostToCustomer, MarkInvoicesPaid, PostEntryToChart}},
    {{PostDiscounts, PostToVendor, MarkInvoicesPaid, PostEntryToChart}},
    {{PostToCustomer, PostEntryToChart, nullptr, nullptr}},
    {{PostToVendor, PostEntryToChart, nullptr, nullptr}},
    {{PostToEmployee, PostEntryToChart, nullptr, nullptr}},
};

}  // namespace

SkipReason SkipReasonOf(const JournalEntry& entry, const GeneralRecord& ledger) {
  if (entry.period() >= kLastPeriod) return SkipReason::kBeyondYear;
  // A check whose month names no quarter is no date of the payroll year either.
  if (entry.kind() == static_cast<uint8_t>(JournalKind::kPayroll) &&
      (entry.date().year != PayrollYear(ledger) || CheckQuarter(entry.date().month) == 0))
    return SkipReason::kOutsidePayrollYear;
  if (entry.period() > CurrentPeriod(ledger)) return SkipReason::kLaterPeriod;
  return SkipReason::kNone;
}

bool PostToEmployee(PostingRun& run) {
  const JournalEntry& e = run.entry;
  const std::string id = e.text(journal::kPartyNumber, journal::kPartyNumberSize);
  Employee employee;
  if (!GetEmployee(run.files.employee, id, kLockBias, &employee)) {
    if (DbLastStatus(run.files.employee) == kStatusKeyNotFound) ShowMessageText(Msg(3014), id);
    return false;
  }
  // The skip rules passed only checks whose month names a quarter.
  if (!AddCheckToQuarter(employee.bytes, CheckQuarter(e.date().month), CheckAmountSet(e)))
    return false;
  return DbUpdate(run.files.employee, employee.bytes);
}

bool PostOneEntry(PostingRun& run) {
  const uint8_t kind = run.entry.kind();
  if (kind >= kJournalKindCount) return true;
  for (Step step : kKindSteps[kind].steps) {
    if (step == nullptr) break;
    if (!step(run)) return false;
    if (run.cancelled) return false;
  }
  return ReleaseAccount(run);
}

}  // namespace zan::posting
