// "A posted book" for the ledger report tests: the small company of the report examples,
// written straight into the files of the current directory (a company made by
// MakeCompanyFiles or MakeCompanyDataFiles) and posted by the posting run itself.
//
// 1987's monthly periods, January current; accounts 1000 Cash, 1200 Receivables, 3900
// Retained earnings, 4000 Sales, 4100 Discounts allowed; customer C1.
//   general journal, Jan 2:   1000 +5,000.00 and 3900 -5,000.00 (reference GJ1)
//   sales invoice 1001, Jan 15: 1200 +100.00, line 4000 -100.00
//   cash receipt 501, Jan 20:   1000 +98.00, line 1200 -100.00 paying 1001 with a
//                               2.00 discount to 4100
// Trial balance: 5,098.00, 0.00, -5,000.00, -100.00, 2.00; total 0.00.
#pragma once
#include "journal/journal_records.h"

namespace zan::testing {

constexpr Date kBookJan2 = MakeDate(1, 2, 1987);
constexpr Date kBookJan15 = MakeDate(1, 15, 1987);
constexpr Date kBookJan20 = MakeDate(1, 20, 1987);

enum class SalesPosted : uint8_t { kYes, kNo };

// Writes the book and posts it (without the sales journal for SalesPosted::kNo, which
// stays waiting with its unposted flag set). False when a file could not be written or
// posting failed.
[[nodiscard]] bool WriteSampleBook(SalesPosted sales = SalesPosted::kYes);

// Posts the journals that wait, as Post / All does without its question.
[[nodiscard]] bool PostWaitingJournals();

}  // namespace zan::testing
