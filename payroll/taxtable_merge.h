// The merge of new tax tables into the company's TAXTABLE.DAT (the heart of Load tax
// tables). For each new table N, in the new file's key order:
//   1. full = N's Name trimmed; family = full without its trailing digits, trimmed.
//   2. A company table E matches exactly when its trimmed Name is full, its type is N's
//      and (type 10, or its filing status is N's); it matches the family when its Name,
//      reduced the same way, is family under the same conditions. The first exact match
//      ends the look; of the family matches the last counts.
//   3. An exact match: N is loaded already and is skipped.
//   4. A family match: N takes E's which-gross byte, for type 10 E's nine subtract flags,
//      and E's Tax ID; E is stored again under "old-" and the counter.
//   5. N is inserted (unused bytes zeroed); when its Tax ID is taken it becomes the first
//      four characters of its trimmed Tax ID and the counter.
// One counter per merge, from 0000, serves both renamings: each renaming takes its
// number, and a number whose ID is taken (status 5) is passed over. Any other failure,
// or a counter beyond 9999, ends the merge as failed.
//
// The company's tables are examined in key order, except that tables kept as "old-"
// come before the others: a family match among the live tables is then always the last,
// so a table set aside by an earlier load is never taken for the one to update.
//
// The caller owns the transaction: a failed or cancelled merge must be aborted.
#pragma once
#include <functional>
#include <vector>

#include "payroll/taxtable_access.h"
#include "storage/data_access.h"

namespace zan {

struct TaxTableMergeCounts {
  int loaded = 0;         // new tables inserted
  int already_there = 0;  // exact matches skipped
};

enum class TaxTableMergeResult : uint8_t {
  kMerged,
  kCancelled,
  kFailed,           // the data-access layer has shown why
  kCounterExhausted  // no free number up to 9999: nothing was shown yet
};

// Called after each new table; false (Cancel) ends the merge.
using TaxTableMergeProgress = std::function<bool()>;

[[nodiscard]] TaxTableMergeResult MergeTaxTables(FileHandle company, const std::vector<TaxTable>& incoming,
                                                 const TaxTableMergeProgress& progress, TaxTableMergeCounts* counts);

constexpr int kMaxRenameCounter = 9999;

}  // namespace zan
