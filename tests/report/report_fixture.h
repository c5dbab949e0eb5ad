// The fixture of the report tests: a fresh drive C: and WIN.INI naming the PDF printer,
// the report engine initialised, and readers of the printed PDF through poppler's tools
// (pdftotext -layout / -bbox, pdffonts), which know nothing of how it was made.
#pragma once
#include <string>
#include <vector>

#include "report/report.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {

// A word of `pdftotext -bbox`, in points from the page's top left.
struct PdfWord {
  int page = 0;  // from 1
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::string text;
};

class ReportTest : public DataRootTest {
 protected:
  void SetUp() override;

  // The PDF files in the print folder (host paths), sorted.
  std::vector<std::string> PrintedFiles() const;
  // Everything else a job may have left in the print folder or the root (temporary files).
  std::vector<std::string> LeftOvers() const;
  // pdftotext -layout of pages first..last (0: all).
  static std::string LayoutText(const std::string& pdf, int first = 0, int last = 0);
  static std::vector<PdfWord> Words(const std::string& pdf);
  static std::string Fonts(const std::string& pdf);
  static int PageCount(const std::string& pdf);

  // Prints a report of `lines` through `produce`, answering how EndReport ended it.
  ReportOutcome Print(const std::vector<std::string>& lines, uint16_t title = 304);
};

// Runs a shell command and answers its standard output.
std::string CommandOutput(const std::string& command);

}  // namespace zan::testing
