// The journal counters update: the three rules over the general-ledger record.
#include "journal/journal_counters.h"

#include <cstring>

#include "company/periods.h"
#include "foundation/amounts.h"

namespace zan {

// Applies one entry's effect to the counters in memory, then compares the record with a copy taken
// at the start to tell whether it changed. UpdateJournalCounters wraps this between the locking
// read and the write back, passing that answer on.
RecordChanged ApplyJournalCounters(GeneralRecord& ledger, JournalKind kind, double old_amount, double new_amount,
                                   uint16_t period, CounterMode mode) {
  const GeneralRecord before = ledger;
  const int j = static_cast<int>(kind);
  const bool current = period == CurrentPeriod(ledger);
  if (kind == JournalKind::kGeneral && current) {
    const int at = ledger::RunningBalance(j);
    // A balance of 100.00 with old 30.00 and new 45.50 becomes 115.50, rounded so that binary
    // fractions do not build up.
    PutGeneralAmount(ledger, at, RoundToCents(GetGeneralAmount(ledger, at) - old_amount + new_amount));
  }
  const int count_at = ledger::UnpostedEntries(j);
  const uint16_t count = GetGeneralWord(ledger, count_at);
  if (mode == CounterMode::kNew) {
    // At 65535 the count stays put, since one more would wrap to 0.
    if (count < 0xFFFF) PutGeneralWord(ledger, count_at, static_cast<uint16_t>(count + 1));
    if (current) ledger[ledger::CurrentPeriodUnposted(j)] = 1;
  } else if (mode == CounterMode::kErased) {
    // A count already at 0 (damaged, or entries made before counting) is left alone.
    if (count > 0) PutGeneralWord(ledger, count_at, static_cast<uint16_t>(count - 1));
    // Read again after the decrement, so a count that was already 0 clears the flag too.
    if (GetGeneralWord(ledger, count_at) == 0) ledger[ledger::CurrentPeriodUnposted(j)] = 0;
  }
  // Runs in every mode, erasing included, and only adds bits.
  if (period >= kCurrentFirstPeriod && period <= kCurrentLastPeriod) {
    const int mask_at = ledger::PeriodMask(j);
    PutGeneralWord(ledger, mask_at, static_cast<uint16_t>(GetGeneralWord(ledger, mask_at) | ledger::PeriodBit(period)));
  }
  return std::memcmp(before.data(), ledger.data(), ledger.size()) == 0 ? RecordChanged::kUnchanged
                                                                      : RecordChanged::kChanged;
}

bool UpdateJournalCounters(JournalKind kind, double old_amount, double new_amount, uint16_t period, CounterMode mode) {
  GeneralRecord ledger{};
  const bool read = ReadModuleDefaultsForChange(ledger, static_cast<uint16_t>(GeneralModule::kLedger));
  const RecordChanged changed =
      read ? ApplyJournalCounters(ledger, kind, old_amount, new_amount, period, mode) : RecordChanged::kUnchanged;
  // Called even after a failed read, then with kUnchanged.
  const bool written = WriteModuleDefaultsBack(ledger, changed);
  return read && written;
}

double GeneralJournalBalance(const GeneralRecord& ledger) {
  return GetGeneralAmount(ledger, ledger::RunningBalance(static_cast<int>(JournalKind::kGeneral)));
}

}  // namespace zan
