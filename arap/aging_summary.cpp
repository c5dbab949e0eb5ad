/*
 * Keeps one running amount per account; the linear search stays short because the list stops
 * growing at kSummaryAccounts.
 */
#include "arap/aging_summary.h"

namespace zan::arap {

void AccountSummary::Add(const std::string& account, double amount) {
  for (auto& [number, total] : accounts_) {
    if (number == account) {
      total += amount;
      return;
    }
  }
  if (accounts_.size() < kSummaryAccounts) {
    accounts_.emplace_back(account, amount);
    return;
  }
  others_ = true;
  // The last pair keeps its own number but now holds a mixed sum.
  accounts_.back().second += amount;
}

}  // namespace zan::arap
