// A whole company made for a test without the program: the directory under the data
// path with VERSION.TXT and every data file from its creator, as File/New leaves it
// (before the period set-up). The caller has mapped drive C: (e.g. DataRootTest).
#pragma once
#include <string>

namespace zan::testing {

// Makes `directory` (a DOS path such as C:\ZAN\ACME) and its files; the current
// directory is the company's afterwards. False when anything could not be made.
[[nodiscard]] bool MakeCompanyFiles(const std::string& directory, const std::string& company_name);

// Makes every data file of a company in the current directory, the company record named
// `company_name`, without VERSION.TXT (a company of an older version, or one whose
// version file a test writes itself).
[[nodiscard]] bool MakeCompanyDataFiles(const std::string& company_name);

}  // namespace zan::testing
