/*
 * Sets up a fresh data folder with a default printer and reads the printed PDFs back through
 * poppler's command-line tools. SetUp has to come before a print: it registers the drivers and
 * names the default device before it starts the report engine. Print drives one job from
 * BeginReport to EndReport and PrintedFiles then finds its PDF. The text, word, font and page
 * readers each run a tool on that path through CommandOutput and return or parse its output.
 */
#include "tests/report/report_fixture.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "platform/gdi/printer.h"

namespace zan::testing {

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened gives an empty string, the same answer as a command that prints
  // nothing.
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

void ReportTest::SetUp() {
  DataRootTest::SetUp();
  gdi::RegisterBuiltInPrinterDrivers();
  ASSERT_TRUE(WriteProfileString("windows", "Device", gdi::kDefaultPrinterDevice));
  const LOGFONT none[5] = {};
  ASSERT_TRUE(InitReports(GetProgramInstance(), "ZAN", none));
}

std::vector<std::string> ReportTest::PrintedFiles() const {
  std::vector<std::string> files;
  const auto folder = folder_ / "drive" / "PRINT";
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> ReportTest::LeftOvers() const {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_ / "drive")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("~", 0) == 0) files.push_back(entry.path().string());
  }
  return files;
}

std::string ReportTest::LayoutText(const std::string& pdf, int first, int last) {
  // With first at 0 the range stays empty and last is ignored; 2 and 3 give -f 2 -l 3.
  std::string range = first > 0 ? " -f " + std::to_string(first) + " -l " + std::to_string(last) : "";
  return CommandOutput("pdftotext -layout" + range + " '" + pdf + "' - 2>/dev/null");
}

std::vector<PdfWord> ReportTest::Words(const std::string& pdf) {
  const std::string xml = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::vector<PdfWord> words;
  int page = 0;
  // The page alternative only advances the counter, so words after the first page tag get page 1.
  // XML entities in a word's text are left undecoded.
  const std::regex token(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), token); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m.str(0) == "<page ") {
      ++page;
      continue;
    }
    words.push_back({page, std::stod(m.str(1)), std::stod(m.str(2)), std::stod(m.str(3)), std::stod(m.str(4)),
                     m.str(5)});
  }
  return words;
}

std::string ReportTest::Fonts(const std::string& pdf) { return CommandOutput("pdffonts '" + pdf + "' 2>/dev/null"); }

int ReportTest::PageCount(const std::string& pdf) {
  const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
  std::smatch m;
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m.str(1)) : 0;
}

ReportOutcome ReportTest::Print(const std::vector<std::string>& lines, uint16_t title) {
  const ReportHandle report = BeginReport(0, Destination::kPrinter, 4, title, static_cast<int>(lines.size()), 0);
  if (report == 0) return ReportOutcome::kCancelled;
  (void)StartHeader(report);
  for (const std::string& line : lines) {
    // AddLine takes the index of the last character, not the length: ABC passes 2.
    if (!AddLine(report, static_cast<int>(line.size()) - 1, line.c_str())) break;
  }
  return EndReport(report);
}

}  // namespace zan::testing
