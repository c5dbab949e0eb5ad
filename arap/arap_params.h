// The parameters of the receivables and payables reports, kept while the program runs
// (each dialog opens with the parameters last used), and the choice stored in the report
// parameter block for Multiple reports: the report's message number (2 bytes) followed by
// that report's parameter record as it lies in memory (every record below is a plain
// struct of bytes, dates and flags, at most 62 bytes).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/dates.h"
#include "report/report_params.h"

namespace zan::arap {

constexpr int kPartyIdSize = 9;     // 8 characters and the NUL
constexpr int kAccountFilterSize = 11;
// An empty ending ID is stored as eight "~", which sort after every ID.
constexpr char kOpenEnd[] = "~~~~~~~~";

using PartyId = std::array<char, kPartyIdSize>;
[[nodiscard]] std::string IdText(const PartyId& id);
void SetId(PartyId& id, const std::string& text);
// The ending ID as stored: eight "~" for an empty text.
void SetEndId(PartyId& id, const std::string& text);

enum class Order : uint8_t { kById = 0, kByName = 1 };

struct AgingParams {
  PartyId start{};
  PartyId end{};
  Date date_of_report{};
  Order order = Order::kById;
  uint8_t summary = 0;
  uint8_t show_payments = 0;
  uint8_t show_paid = 0;
  uint8_t exception = 0;
};

// Invoice and check registers.
struct RegisterParams {
  std::array<char, 9> start{};
  std::array<char, 9> end{};
  uint8_t current_period = 1;
  uint8_t payables_checks = 1;
  uint8_t payroll_checks = 0;
  std::array<char, kAccountFilterSize> account{};  // empty: all accounts
};

struct ListParams {
  Order order = Order::kById;
  uint8_t full = 0;
};

struct LedgerParams {
  PartyId start{};
  PartyId end{};
  Date date_of_report{};
  Date earliest{};
  Order order = Order::kById;
};

static_assert(sizeof(AgingParams) + 2 <= kMaxReportChoice);
static_assert(sizeof(RegisterParams) + 2 <= kMaxReportChoice);
static_assert(sizeof(LedgerParams) + 2 <= kMaxReportChoice);

// Stores `item` and `params` as the block's choice.
template <typename T>
void StoreChoice(ReportParams& block, uint16_t item, const T& params) {
  block.length = static_cast<uint8_t>(2 + sizeof(T));
  std::memcpy(block.choice.data(), &item, 2);
  std::memcpy(block.choice.data() + 2, &params, sizeof(T));
}
// The stored item's message number; 0 when nothing (or nothing readable) is stored.
[[nodiscard]] uint16_t StoredItem(const ReportParams& block);
// The stored parameters when they are of this record's size.
template <typename T>
[[nodiscard]] bool LoadChoice(const ReportParams& block, T* params) {
  if (block.length != 2 + sizeof(T)) return false;
  std::memcpy(params, block.choice.data() + 2, sizeof(T));
  return true;
}

}  // namespace zan::arap
