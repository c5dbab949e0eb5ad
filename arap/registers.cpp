// The registers. One walk serves both: JOURNAL.DAT by key 2 from the starting number
// while the number does not pass the ending one, keeping the entries of the wanted kinds
// that carry a number, that lie in the current period when asked, and whose account is
// the filter's when one is set. Prepayment checks are checks and are listed; the open
// invoices prepayments leave are no invoices of the register.
#include "arap/registers.h"

#include <functional>

#include "arap/party_walk.h"
#include "arap/report_line.h"
#include "company/periods.h"
#include "foundation/messages.h"

namespace zan::arap {

namespace {

constexpr int kWidth = 80;
constexpr int kReservedLines = 9;

struct RegisterWalk {
  std::function<bool(const JournalEntry&)> keep;
  int sign;  // turns the stored amount into the printed one
};

struct RegisterText {
  std::string title;
  std::string filter_line;
  const char* number_heading;
  const char* party_heading;
  uint16_t empty_message;
};

// Whether the entry lies in the current period (dates of the general-ledger record).
struct PeriodDates {
  Date first{}, last{};
  // Both ends count: a period of March 1 to March 31 holds entries of either day.
  [[nodiscard]] bool holds(Date d) const { return CompareDates(first, d) <= 0 && CompareDates(d, last) <= 0; }
};

// False when the general-ledger record cannot be read; the dates are then left unset, and the
// callers cancel before a report begins.
bool current_period(PeriodDates* dates) {
  GeneralRecord ledger{};
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  const int period = CurrentPeriod(ledger);
  dates->first = PeriodFirstDate(ledger, period);
  dates->last = PeriodLastDate(ledger, period);
  return true;
}

// Runs one register from opening the journal to the message for an empty one. The two registers
// differ only in the filter and sign of `walk`, the texts and the parameters.
ReportOutcome print_register(HWND owner, Destination destination, const RegisterText& text,
                             const RegisterParams& params, const RegisterWalk& walk) {
  ReportFile journal;
  if (!journal.Open(DataFileName(DataFile::kJournal))) return ReportOutcome::kCancelled;
  // The number fields are fixed arrays that need not end in a zero, so strnlen keeps the copy
  // within them.
  const std::string start(params.start.data(), strnlen(params.start.data(), params.start.size()));
  std::string end(params.end.data(), strnlen(params.end.data(), params.end.size()));
  // Without this an empty ending number would stop the walk at the first numbered entry, since any
  // text sorts after an empty one.
  if (end.empty()) end = kOpenEnd;
  const ReportHandle report = BeginReportTitled(owner, destination, kReservedLines, text.title, 400, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  ReportLine headings(kWidth);
  headings.Text(0, text.number_heading).Text(11, "Date").Text(22, text.party_heading);
  headings.Text(64, 15, "Amount", Align::kRight);
  bool going = StartHeader(report) && AddHeaderText(report, ReportLine(kWidth).Text(0, text.filter_line).str()) &&
               AddHeaderText(report, RuleLine(kWidth, ' ')) && AddHeaderText(report, headings.str()) &&
               AddHeaderText(report, RuleLine(kWidth));
  JournalEntry e;
  e.set_text(journal::kReference, journal::kReferenceSize, start);
  double total = 0;
  int listed = 0;
  // The first get runs only if the header went through. The continue below still passes through
  // the kNext get, so a skipped entry moves the walk on.
  for (bool found = going && DbGet(journal.handle(), GetOp::kGreaterOrEqual, kNoLock, 2, e.bytes); found && going;
       found = DbGet(journal.handle(), GetOp::kNext, kNoLock, 2, e.bytes)) {
    const std::string number = e.text(journal::kReference, journal::kReferenceSize);
    // Numbers compare as text, character by character: "1000" lies before the end "200", while
    // "201" ends the walk. The test comes ahead of the filter, so that an unwanted entry past the
    // end stops the reading too.
    if (number > end) break;
    if (number.empty() || !walk.keep(e)) continue;
    // With the check register's sign of -1 a stored -250.00 is printed and totalled as 250.00;
    // invoices keep their stored sign.
    const double amount = walk.sign * e.amount_at(journal::kAmount);
    ReportLine line(kWidth);
    line.Text(0, 9, number).ShortDate(11, e.date());
    line.Text(22, 9, e.text(journal::kPartyNumber, journal::kPartyNumberSize));
    line.Text(32, 30, e.text(journal::kDescription, journal::kDescriptionSize));
    line.Amount(64, 15, amount);
    total += amount;
    // Counted before the line is added, so that a cancel at the first line is not reported as an
    // empty register.
    ++listed;
    going = AddTextLine(report, line.str()) && !ReportCancelled(report);
  }
  // After a cancel the total is left out, as it would cover only part of the range.
  if (going && listed > 0) {
    going = AddTextLine(report, RuleLine(kWidth)) &&
            AddTextLine(report, ReportLine(kWidth).Text(0, "     Total").Amount(64, 15, total).str());
  }
  const ReportOutcome outcome = EndReport(report);
  if (listed == 0) ShowMessage(Msg(text.empty_message));
  return outcome;
}

// An empty result means no filter, both for the header line and for the test on each entry.
std::string account_of(const RegisterParams& params) {
  return std::string(params.account.data(), strnlen(params.account.data(), params.account.size()));
}

std::string filter_line(const std::string& account, uint16_t all, uint16_t one) {
  if (account.empty()) return LoadText(MessageNumber{all});
  std::string text = LoadText(MessageNumber{one});
  PutText(text, account);
  return text;
}

bool kind_is(const JournalEntry& e, JournalKind k) { return e.kind() == static_cast<uint8_t>(k); }

}  // namespace

// The numbers follow the order of the fields: 3802 when no check is found, 3854 for all accounts,
// 3855 for one account.
CheckRegisterSettings PayablesCheckRegister(Destination destination) {
  return {ReportTitle(destination, " Check Register"), 3802, 3854, 3855};
}

ReportOutcome PrintInvoiceRegister(HWND owner, Destination destination, const RegisterParams& params) {
  PeriodDates period;
  // The period is loaded only on request. The filter tests the same flag first, so unset dates are
  // never compared.
  if (params.current_period != 0 && !current_period(&period)) return ReportOutcome::kCancelled;
  const std::string account = account_of(params);
  // The filter holds references to the parameters and to the local period and account, so it must
  // not be kept beyond this call.
  RegisterWalk walk{[&](const JournalEntry& e) {
                      return kind_is(e, JournalKind::kSales) && !IsPrepayment(e) &&
                             (params.current_period == 0 || period.holds(e.date())) &&
                             (account.empty() || e.text(journal::kAccount, journal::kAccountSize) == account);
                    },
                    1};
  const RegisterText text{ReportTitle(destination, " Invoice Register"), filter_line(account, 3756, 3757),
                          "Invoice#", "Customer", 3703};
  return print_register(owner, destination, text, params, walk);
}

ReportOutcome PrintCheckRegister(HWND owner, Destination destination, const CheckRegisterSettings& settings,
                                 const RegisterParams& params) {
  PeriodDates period;
  if (params.current_period != 0 && !current_period(&period)) return ReportOutcome::kCancelled;
  const std::string account = account_of(params);
  RegisterWalk walk{[&](const JournalEntry& e) {
                      // Each flag admits its own kind, so both may be on; with both off no entry
                      // is kept.
                      const bool wanted = (params.payables_checks != 0 && kind_is(e, JournalKind::kCashDisbursements)) ||
                                          (params.payroll_checks != 0 && kind_is(e, JournalKind::kPayroll));
                      return wanted && (params.current_period == 0 || period.holds(e.date())) &&
                             (account.empty() || e.text(journal::kAccount, journal::kAccountSize) == account);
                    },
                    -1};
  const RegisterText text{settings.title, filter_line(account, settings.all_accounts, settings.one_account),
                          "Check #", "Payee", settings.empty_message};
  return print_register(owner, destination, text, params, walk);
}

}  // namespace zan::arap
