// CHART: the chart of accounts in CHART.DAT, one 938-byte record per account.
//
// CHART.DAT: fixed records of 938 bytes, page size 1024, one key: the account number,
// 11 bytes at offset 0, a zero-terminated string, unique and not modifiable. Account
// numbers compare byte by byte, so "100" sorts before "99" and "100" and "100 " are two
// different accounts.
//
// Account record (938 bytes)
// | Offset | Size    | Field                                                           |
// |--------|---------|-----------------------------------------------------------------|
// | 0      | 11      | account number, up to 10 characters, NUL-terminated and -padded |
// | 11     | 31      | description, up to 30 characters, NUL-terminated                |
// | 42     | 28 x 24 | period activity, slots 0..27 (below)                            |
// | 714    | 28 x 8  | budget of slot s at 714 + 8s, a double                          |
//
// Period activity slot s (24 bytes at 42 + 24s), three doubles
// | 0  | debits: sum of the positive amounts posted in the period              |
// | 8  | credits: sum of the negative amounts posted (zero or negative)        |
// | 16 | net change: debits + credits                                          |
//
// Slots are period numbers: 0 the prior year's balance brought forward, 1..13 the prior
// year's periods, 14 the current year's balance brought forward, 15..27 its periods 1..13.
// The balance at the end of period n is the sum of the net changes of slots 0..n. Only the
// current year's periods (slots 15..27) carry budgets; the other budget slots are zero.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/file_spec.h"

namespace zan {

constexpr uint16_t kChartRecordSize = 938;
constexpr uint16_t kChartPageSize = 1024;
constexpr uint16_t kAccountNumberSize = 11;  // up to 10 characters and the NUL
constexpr int kAccountNumberLength = kAccountNumberSize - 1;

namespace chart {
constexpr int kNumber = 0;
constexpr int kDescription = 11;
constexpr int kDescriptionSize = 31;
constexpr int kDescriptionLength = kDescriptionSize - 1;
constexpr int kActivity = 42;
constexpr int kSlotSize = 24;
constexpr int kSlots = 28;
constexpr int kBudget = 714;
constexpr int kBudgetSize = 8;
// Within an activity slot.
constexpr int kDebits = 0;
constexpr int kCredits = 8;
constexpr int kNetChange = 16;
// The current year's periods 1..13 are slots 15..27.
constexpr int kFirstCurrentPeriodSlot = 15;
constexpr int kBudgetPeriods = 13;

constexpr int ActivitySlot(int slot) { return kActivity + kSlotSize * slot; }
constexpr int BudgetSlot(int slot) { return kBudget + kBudgetSize * slot; }

static_assert(kNumber + kAccountNumberSize == kDescription);
static_assert(kDescription + kDescriptionSize == kActivity);
static_assert(ActivitySlot(kSlots) == kBudget);
static_assert(BudgetSlot(kSlots) == kChartRecordSize);
static_assert(kNetChange + 8 == kSlotSize);
static_assert(kFirstCurrentPeriodSlot + kBudgetPeriods == kSlots);
}  // namespace chart

using AccountRecord = std::array<uint8_t, kChartRecordSize>;

// Field access over a record of kChartRecordSize bytes.
[[nodiscard]] std::string AccountNumber(const uint8_t* record);
[[nodiscard]] std::string AccountDescription(const uint8_t* record);
// At most 10 / 30 characters; the rest of the field is zero-filled.
void SetAccountNumber(uint8_t* record, std::string_view number);
void SetAccountDescription(uint8_t* record, std::string_view description);
// One of the three doubles of activity slot `slot` (offset chart::kDebits, kCredits or
// kNetChange).
[[nodiscard]] double SlotAmount(const uint8_t* record, int slot, int field);
void SetSlotAmount(uint8_t* record, int slot, int field, double amount);
[[nodiscard]] double SlotBudget(const uint8_t* record, int slot);
void SetSlotBudget(uint8_t* record, int slot, double amount);

// The file specification CHART.DAT is created with (and rebuilt with by a repair).
[[nodiscard]] FileSpec ChartFileSpec();

// Creates an empty CHART.DAT in the current directory, left closed; message 2200 on
// failure. An existing file is never replaced.
[[nodiscard]] bool CreateChartFile();

}  // namespace zan
