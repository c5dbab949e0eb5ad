// The fixture of the report tests over a company: ACME made in C:\ZAN and open, the PDF
// printer, and readers of what was printed (pdftotext -layout) by lines and words.
#pragma once
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "company/general_records.h"
#include "report/gl_reports_internal.h"
#include "shell/app_state.h"
#include "tests/report/report_fixture.h"
#include "tests/support/company_files.h"
#include "tests/support/posting_books.h"

namespace zan::testing {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  for (std::string t; in >> t;) tokens.push_back(t);
  return tokens;
}

// "1,234.56" / "-5,000.00" / "$2.00" as a number.
inline double Number(std::string text) {
  std::string digits;
  for (char c : text) {
    if (c != ',' && c != '$') digits += c;
  }
  return std::strtod(digits.c_str(), nullptr);
}

inline uint16_t PostedPeriods() { return GetGeneralWord(LedgerRecord(), ledger::kPostedPeriods); }

class CompanyReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_EQ(dos::MakeDirectory("C:\\ZAN"), dos::DosError::kOk);
    ASSERT_TRUE(MakeCompanyFiles("C:\\ZAN\\ACME", "Acme Tools"));
    LoadDataFileNames();
    App().company_open = true;
    std::snprintf(App().short_name, sizeof App().short_name, "ACME");
  }
  void TearDown() override {
    App().company_open = false;
    ReportTest::TearDown();
  }

  // The text of the one PDF printed since the last call (empty when none was).
  std::string Printed() {
    std::string text;
    for (const std::string& file : PrintedFiles()) {
      if (seen_.insert(file).second) text += LayoutText(file);
    }
    return text;
  }

  // The section of a ledger's text from the heading of `account` to the next rule.
  static std::vector<std::string> Section(const std::string& text, const std::string& account) {
    std::vector<std::string> section;
    bool in = false;
    for (const std::string& line : Lines(text)) {
      const auto t = Tokens(line);
      if (!in && !t.empty() && t[0] == account && line.find("Balance") == std::string::npos) in = true;
      else if (in && line.find("-------------------------------------------------") != std::string::npos &&
               line.find_first_not_of(" -") == std::string::npos)
        break;
      else if (in) section.push_back(line);
    }
    return section;
  }

  static bool Has(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
    for (const std::string& line : lines) {
      bool all = true;
      for (const char* p : parts) all = all && line.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  
  std::set<std::string> seen_;
};


}  // namespace zan::testing
