// Seeded books for posting at scale: a chart, customers, vendors and employees, and
// balanced entries of all six kinds over the first periods of 1987, written straight into
// JOURNAL.DAT of the current directory (a company with SetPeriods1987 done), with the
// general-ledger counters kept. The same transactions are written as a ledger-cli
// journal: chart accounts as "A<number>", and the change of each customer's and vendor's
// balance as virtual postings to "C:<number>" and "V:<number>".
//
// The mix: general pairs; sales invoices; purchases; cash receipts and disbursements that
// pay earlier invoices less a discount, some after a direct distribution on the first
// line, some prepayments, some disbursements without a vendor; pay checks with a gross,
// a withholding and a memo field (an employer tax, which is not part of the check).
// Amounts are whole cents from 0.01 up; no amount is zero.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zan::testing {

struct BookShape {
  int accounts = 24;   // including the eight fixed ones
  int customers = 12;
  int vendors = 10;
  int employees = 5;
  int entries = 2000;  // entries written into the posted periods (a general pair counts 2)
  int periods = 3;     // January .. this month; the last is the current period
  int later_entries = 0;  // entries in the month after the current period (left unposted)
  bool prepayments = true;  // some cash entries are prepayments (each leaves an open invoice)
  bool ledger_text = true;  // also write the ledger-cli journal
  uint32_t seed = 1987;
};

struct GeneratedBooks {
  std::string ledger_text;
  std::vector<std::string> accounts;
  std::vector<std::string> customers;
  std::vector<std::string> vendors;
  int entries = 0;  // written in all, the later ones included
  int prepayments = 0;
};

// Makes the master records, the payroll fields and the entries; false when a file could
// not be written.
[[nodiscard]] bool GenerateBooks(const BookShape& shape, GeneratedBooks* books);

}  // namespace zan::testing
