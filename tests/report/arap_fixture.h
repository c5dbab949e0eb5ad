// A small company for the receivables and payables reports in drive C:'s root: 1987's
// periods (January current), the report engine printing to PDF, a short chart, and
// helpers that write invoices and payments the way the journals store them, post them,
// and read the printed report back through pdftotext.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "arap/aging_report.h"
#include "arap/arap_side.h"
#include "journal/posting.h"
#include "tests/report/report_fixture.h"
#include "tests/support/company_files.h"
#include "tests/support/posting_books.h"

namespace zan::testing {

constexpr Date D87(int month, int day) { return MakeDate(month, day, 1987); }

class ArapTest : public ReportTest {
 protected:
  void SetUp() override;

  // A sales (purchase) invoice of `amount` in the owed sign, due on `due` (the date when
  // none is given), written unposted.
  void Invoice(const std::string& party, const std::string& number, Date date, double amount, Date due = {});
  void Purchase(const std::string& party, const std::string& number, Date date, double amount, Date due = {});
  // A receipt (check) paying the invoices named, each with its amount; `unapplied` goes
  // to a sales (expense) account.
  void Receipt(const std::string& party, const std::string& number, Date date,
               const std::vector<std::pair<std::string, double>>& applied, double unapplied = 0,
               bool prepayment = false);
  void Check(const std::string& party, const std::string& number, Date date,
             const std::vector<std::pair<std::string, double>>& applied, double unapplied = 0,
             bool prepayment = false);
  // Posts every journal, answering Yes.
  void PostAll();
  void SetCreditLimit(const std::string& customer, double limit);
  void SetDefaultsByte(GeneralModule module, int offset, uint8_t value);

  // Prints the aging of every customer (vendor) as of `date` and answers its text.
  std::string Aging(Date date, arap::AgingParams params = {}, const arap::SideDescription& side = arap::Receivables());
  // The text of the only (newest) printed PDF, and removes it.
  std::string TakePrinted();
};

// The words of a line of layout text (amounts with their commas removed).
std::vector<std::string> LineWords(const std::string& line);
// The first line of `text` that holds `needle`; empty when none does.
std::string LineWith(const std::string& text, const std::string& needle);

}  // namespace zan::testing
