// The journal counters of the general-ledger record (module 4 of GENERAL.DAT): per journal
// kind its running balance, its count of unposted entries, its flag of unposted entries in
// the current period and its mask of the current year's periods that hold entries. Journal
// entry keeps them on every save, erase, move and copy; import calls the same update.
//
// Rules (kind, old amount, new amount, period, mode):
//   1. General journal only, and only for an entry of the current period: the running
//      balance loses the old amount and gains the new one.
//   2. New: the unposted count grows by one; an entry of the current period sets the
//      unposted flag. Erased: the count drops by one (a count of 0 is never lowered) and
//      the flag is cleared when the count reaches 0. Changed: the count stays.
//   3. For periods 15..27 the period's bit (period - 14) of the kind's mask is set.
#pragma once
#include <cstdint>

#include "company/general_records.h"
#include "journal/journal_records.h"

namespace zan {

enum class CounterMode : uint8_t { kNew, kChanged, kErased };

// Applies the rules to a general-ledger record in memory; answers whether any byte changed.
[[nodiscard]] RecordChanged ApplyJournalCounters(GeneralRecord& ledger, JournalKind kind, double old_amount,
                                                 double new_amount, uint16_t period, CounterMode mode);

// The same on the stored record: read with its lock, changed, and written back only when
// something changed. False when the record could not be read (5502 shown) or written.
[[nodiscard]] bool UpdateJournalCounters(JournalKind kind, double old_amount, double new_amount, uint16_t period,
                                         CounterMode mode);

// The general journal's running balance held in `ledger`.
[[nodiscard]] double GeneralJournalBalance(const GeneralRecord& ledger);

}  // namespace zan
