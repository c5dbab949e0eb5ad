// ACME: a small company for the tests of the DDE server, made without the program.
//
// Twelve monthly periods of 2026 (prior year 2025), current period 20, payroll year
// 2026. Accounts 100, 1000, 4000 and 99 (in key order: 100, 1000, 4000, 99). Account
// 1000: slot 14 debits 5,000.00; slot 15 debits 1,200.00 and credits -200.00; slot 16
// debits 300.00 and credits -50.00; slot 20 debits 125.50; budgets 1,000.00 in slots
// 15..26. Payroll field 1 "Gross", 3 "FICA", 4 "State Tax". Employee E1: hourly, weekly,
// single, rate 12.50, FICA -488.15 in quarters 1 and 2, 13 weeks and 520 regular hours
// in each.
#pragma once
#include <string>

namespace zan::testing {

// Makes the company in DOS directory `directory` (C:\ZAN\ACME) with every data file;
// the current directory is the company's afterwards. `extra_accounts` more accounts
// numbered 5000, 5001, ... are added (for benchmarks). False when anything failed.
[[nodiscard]] bool MakeAcmeCompany(const std::string& directory, int extra_accounts = 0);

}  // namespace zan::testing
