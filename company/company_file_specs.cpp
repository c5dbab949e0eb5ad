/*
 * Finds the file specification that belongs to a company file's name. The name is cut down to its
 * stem in capitals and compared with a fixed table, whose entry holds the function that builds the
 * specification.
 */
#include "company/company_file_specs.h"

#include <array>
#include <cctype>
#include <string>

#include "company/chart_records.h"
#include "company/company.h"
#include "company/general_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "journal/journal_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "statements/glrptgen.h"

namespace zan {

namespace {

struct NamedSpec {
  const char* stem;
  FileSpec (*spec)();
};

constexpr std::array<NamedSpec, 11> kSpecs{{
    {"COMPANY", CompanyFileSpec},   {"CHART", ChartFileSpec},       {"CUSTOMER", CustomerFileSpec},
    {"VENDOR", VendorFileSpec},     {"LINEITEM", LineItemFileSpec}, {"GENERAL", GeneralFileSpec},
    {"EMPLOYEE", EmployeeFileSpec}, {"TAXTABLE", TaxTableFileSpec}, {"REPORT", ReportFileSpec},
    {"JOURNAL", JournalFileSpec},   {"SUPPJRNL", SupplementFileSpec},
}};

}  // namespace

std::optional<FileSpec> CompanyFileSpecOf(std::string_view name) {
  const size_t folder = name.find_last_of("\\/:");
  // The folder goes first, so that a dot in a directory name cannot end the stem:
  // "C:\A.B\chart.old" becomes "chart.old", then "chart", then "CHART".
  if (folder != std::string_view::npos) name.remove_prefix(folder + 1);
  name = name.substr(0, name.find('.'));
  std::string stem;
  for (char c : name) stem += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const NamedSpec& s : kSpecs) {
    // The whole stem must match: "CHART1" finds nothing.
    if (stem == s.stem) return s.spec();
  }
  return std::nullopt;
}

}  // namespace zan
