// Checking the journals for unposted entries after the current period or the period
// table changed.
//
// The scan is one pass in key order (kind, period, sequence). Entries of a later kind may
// lie in an earlier period than those already seen, so the unposted flags and the general
// journal's running balance are kept per period during the pass and taken from the final
// current period at the end; deciding them entry by entry would leave flags of a period
// the company is no longer in.
#include <span>

#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "foundation/amounts.h"
#include "storage/data_access.h"
#include "storage/recmgr_status.h"
#include "ui/progress.h"

namespace zan {

namespace {

constexpr int kKinds = ledger::kJournalKinds;

struct UnpostedTally {
  std::array<uint16_t, kKinds> count{};
  std::array<uint16_t, kKinds> mask{};
  // Per kind and current-year period: whether an unposted entry lies there.
  std::array<std::array<bool, kCurrentLastPeriod + 1>, kKinds> in_period{};
  // The general journal's unposted amounts per period.
  std::array<double, kCurrentLastPeriod + 1> general_amount{};
};

void count_entry(const JournalEntry& entry, UnpostedTally& tally, int& current) {
  const int kind = entry.kind();
  if (kind >= kKinds) return;  // a damaged entry belongs to no journal
  const int period = entry.period();
  if (tally.count[kind] < 0xFFFF) ++tally.count[kind];
  if (period < kCurrentFirstPeriod || period > kCurrentLastPeriod) return;
  // Only a current-year period can become the current period.
  if (period < current) current = period;
  tally.in_period[kind][period] = true;
  tally.mask[kind] |= ledger::PeriodBit(period);
  if (kind == static_cast<int>(JournalKind::kGeneral)) {
    tally.general_amount[period] += entry.amount_at(journal::kAmount);
  }
}

void clear_counters(GeneralRecord& ledger) {
  for (int j = 0; j < kKinds; ++j) {
    PutGeneralAmount(ledger, ledger::RunningBalance(j), 0.0);
    PutGeneralWord(ledger, ledger::UnpostedEntries(j), 0);
    PutGeneralWord(ledger, ledger::PeriodMask(j), 0);
    ledger[ledger::CurrentPeriodUnposted(j)] = 0;
  }
}

}  // namespace

bool CheckJournalsForUnpostedEntries(HWND parent, GeneralRecord& ledger) {
  FileHandle journal = kNoFileHandle;
  if (!DbOpen(&journal, kJournalFileName, OpenMode::kShared)) return false;
  const HWND box = OpenProgressBox(parent, LoadText(Msg(2606)),
                                   static_cast<long>(DbRecordCount(journal)), CancelAllowed::kNo,
                                   ProgressKind::kProgress);
  const int before = CurrentPeriod(ledger);
  int current = before;
  UnpostedTally tally;
  JournalEntry entry;
  const std::span<uint8_t> buffer(entry.bytes);
  for (bool found = DbGet(journal, GetOp::kFirst, kNoLock, 0, buffer); found;
       found = DbGet(journal, GetOp::kNext, kNoLock, 0, buffer)) {
    if (box != 0) (void)AdvanceProgressBox(box);
    if (entry.bytes[journal::kPosted] == 0) count_entry(entry, tally, current);
  }
  // The scan ends at the end of the file (status 9); any other status was shown.
  const uint16_t status = DbLastStatus(journal);
  if (box != 0) CloseProgressBox(box);
  DbClose(&journal);
  if (status != kStatusEndOfFile) return false;

  clear_counters(ledger);
  for (int j = 0; j < kKinds; ++j) {
    PutGeneralWord(ledger, ledger::UnpostedEntries(j), tally.count[j]);
    PutGeneralWord(ledger, ledger::PeriodMask(j), tally.mask[j]);
    ledger[ledger::CurrentPeriodUnposted(j)] = tally.in_period[j][current] ? 1 : 0;
  }
  PutGeneralAmount(ledger, ledger::RunningBalance(static_cast<int>(JournalKind::kGeneral)),
                   RoundToCents(tally.general_amount[current]));
  PutGeneralWord(ledger, ledger::kCurrentPeriod, static_cast<uint16_t>(current));
  if (current != before) ShowMessageNumber(Msg(5105), current - kCurrentBroughtForward);
  return true;
}

}  // namespace zan
