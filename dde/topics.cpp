// Topics: "SYSTEM" and the companies of the data path, exactly as the company chooser
// lists them. A topic atom is matched against this list before anything is opened, so a
// name such as "..", "..\ACME" or a plain file never reaches a path, and a company's short
// name (up to 12 characters, "A.B" included) is held whole.
#include <cctype>

#include "company/company.h"
#include "dde/dde_internal.h"
#include "report/opt.h"

namespace zan::dde {

namespace {

std::string with_separator(std::string path) {
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string UpperName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> CompanyTopics() { return ListCompanyDirectories(DataPath()); }

std::optional<std::string> FindCompanyTopic(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const std::string& company : CompanyTopics()) {
    if (SameName(company, name)) return company;
  }
  return std::nullopt;
}

std::string CompanyDirectory(std::string_view topic) { return with_separator(DataPath()) + std::string(topic); }

}  // namespace zan::dde
