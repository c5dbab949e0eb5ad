// The parts of GLREPORTS: the trial balances, the ledgers, the range dialog, and what
// they share (the chart's handle slot, the general-ledger record, the posting offer).
#pragma once
#include <string>

#include "company/general_records.h"
#include "journal/account_sort.h"
#include "report/report.h"
#include "storage/data_access.h"

namespace zan {

constexpr uint16_t kGeneralLedger = 300;
constexpr uint16_t kTrialBalance = 301;
constexpr uint16_t kWorkingTrialBalance = 302;
constexpr uint16_t kYearlyGeneralLedger = 303;

enum class LedgerKind : uint8_t { kCurrent, kHistorical };

// The account range of dialog 157; complete when it selects every account.
struct LedgerRange {
  std::string start;
  std::string end = std::string(10, '~');
  std::string mask;
  [[nodiscard]] bool complete() const { return start.empty() && mask.empty() && end == std::string(10, '~'); }
};

namespace gl_detail {
// CHART.DAT in its process-wide slot, opened shared when closed; false after the
// data-access layer's message.
[[nodiscard]] bool OpenChart(FileHandle* handle);
// The general-ledger record (module 4), read without a lock; false after 5502.
[[nodiscard]] bool ReadLedger(GeneralRecord* ledger);
// The balance through slot `slot`: the sum of the net changes of slots 0..slot.
[[nodiscard]] double BalanceThrough(const uint8_t* account, int slot);
// The posting offer for every journal (group 4) before a report; false when the user
// cancelled or the posting he asked for failed.
[[nodiscard]] bool OfferPostingFirst(HWND owner);
}  // namespace gl_detail

ReportOutcome PrintTrialBalance(HWND owner, Destination destination);
ReportOutcome PrintWorkingTrialBalance(HWND owner, Destination destination);
// Dialog 157; false on Cancel.
[[nodiscard]] bool AskLedgerRange(HWND owner, Destination destination, LedgerKind kind, LedgerRange* range);
// The ledger over `range`, the printed flags set when printed, complete and not cancelled.
ReportOutcome PrintGeneralLedger(HWND owner, Destination destination, LedgerKind kind, const LedgerRange& range);

// The dates of the entries a ledger sorts.
struct LedgerDates {
  Date from{};
  Date to{};
};
[[nodiscard]] LedgerDates DatesOfLedger(const GeneralRecord& ledger, LedgerKind kind);
// The ledger from a sort already built over `range` (PrintGeneralLedger's second half);
// takes the sort and closes it (*sort becomes 0).
ReportOutcome ProduceGeneralLedger(HWND owner, Destination destination, LedgerKind kind, const LedgerRange& range,
                                   SortHandle* sort);

}  // namespace zan

BOOL GLREPORTS_RANGEPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
