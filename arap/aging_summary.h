// The account summary of the aging reports: up to 25 (account, amount) pairs in order of
// first appearance; once 25 exist, further accounts are added into the 25th, which is
// printed as "Others".
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace zan::arap {

constexpr size_t kSummaryAccounts = 25;

class AccountSummary {
 public:
  void Add(const std::string& account, double amount);
  [[nodiscard]] const std::vector<std::pair<std::string, double>>& accounts() const { return accounts_; }
  // The 25th line stands for several accounts.
  [[nodiscard]] bool has_others() const { return others_; }

 private:
  std::vector<std::pair<std::string, double>> accounts_;
  bool others_ = false;
};

}  // namespace zan::arap
