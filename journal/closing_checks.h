// The closing checks: what must be done before the current accounting period moves or a
// year is closed. The first check that refuses shows its message, with the action's text
// where the message names it, and ends the checks:
//   1. 20302 "This procedure will <action>.  Do you want to proceed?" — anything but Yes
//      refuses; 2. 20303, the backup question, the same;
//   3. for each journal kind 0..14: its unposted flag set (unposted entries in the current
//      period) gives 20304; else, when the options require printed journals and the
//      journal's period mask has the current period's bit, 20305 naming the journal;
//   4. when the options require a printed general ledger and the posted-periods mask has
//      the current period's bit, 20306;
//   5. JOURNAL.DAT read by its reference key from the start, as long as the reference is
//      empty: an entry dated on or before the current period's last date refuses with
//      2716 (cash disbursement: check not printed), 2714 (sales: invoice not printed) or
//      2715 (payroll: check not printed); other kinds are passed over.
#pragma once
#include <string>
#include <string_view>

#include "company/general_records.h"

namespace zan {

// The action text of moving the current period (message 2603).
[[nodiscard]] std::string ClosePeriodActionText();

// Runs the checks over `ledger` (the general-ledger record as read by the caller) and
// JOURNAL.DAT of the current directory; true when the closing may go on. A journal file
// that cannot be read refuses (the data-access layer has shown why).
[[nodiscard]] bool ClosingChecks(const GeneralRecord& ledger, std::string_view action);

}  // namespace zan
