// The Chart of Accounts listing printed: every line has one length, so account numbers and
// descriptions stand at the x of their headings in any face (they used to zig-zag in a
// proportional one), and a standard font chosen in the options shows in the next PDF.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "company/chart_records.h"
#include "report/gl_reports.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "tests/report/company_report_fixture.h"
#include "tests/support/company_files.h"

namespace zan::testing {
namespace {

// Fills the chart of accounts, prints it and measures where words stand in the PDF, rather than
// comparing only its text. AddAccounts writes the records in the order given, and the tests then
// read word positions, fonts and page counts from the single file printed. One test uses a
// proportional face, the other enough accounts to run over several pages.
class ChartListingTest : public CompanyReportTest {
 protected:
  // A failed ASSERT in here ends only this helper; the calling test runs on.
  void AddAccounts(const std::vector<std::pair<std::string, std::string>>& accounts) {
    FileHandle chart = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&chart, "CHART.DAT", OpenMode::kShared));
    for (const auto& [number, description] : accounts) {
      AccountRecord record{};
      SetAccountNumber(record.data(), number);
      SetAccountDescription(record.data(), description);
      ASSERT_TRUE(DbInsert(chart, record));
    }
    DbClose(&chart);
  }
};

TEST_F(ChartListingTest, ColumnsStandUnderTheirHeadingsInAProportionalFace) {
  LOGFONT fonts[5] = {};
  std::snprintf(fonts[1].lfFaceName, sizeof fonts[1].lfFaceName, "Liberation Serif");
  // 12 points at 72 to the inch is 12 * 300 / 72 = 50 dots; the minus sign asks for character
  // height rather than cell height.
  fonts[1].lfHeight = -50;  // 12 points at 300 dpi
  fonts[1].lfWeight = FW_BOLD;
  SetStandardReportFonts(fonts);
  AddAccounts({{"1000", "Cash in bank"}, {"1100", "Petty cash"}, {"3900", "Retained earnings"}, {"4000", "Sales"}});
  ASSERT_EQ(PrintChartOfAccounts(0, Destination::kPrinter), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  std::map<std::string, PdfWord> word;
  // emplace keeps the first word of each text, so later repeats do not move the position compared.
  for (const PdfWord& w : Words(files[0])) word.emplace(w.text, w);
  for (const char* number : {"1000", "1100", "3900", "4000"}) {
    EXPECT_NEAR(word[number].x_min, word["Account"].x_min, 0.3) << number;
  }
  for (const char* description : {"Cash", "Petty", "Retained", "Sales"}) {
    EXPECT_NEAR(word[description].x_min, word["Description"].x_min, 0.3) << description;
  }
  EXPECT_NE(Fonts(files[0]).find("LiberationSerif-Bold"), std::string::npos) << Fonts(files[0]);
  const std::string text = LayoutText(files[0]);
  EXPECT_NE(text.find("Acme Tools"), std::string::npos);
  EXPECT_NE(text.find("Chart of Accounts"), std::string::npos);
}

TEST_F(ChartListingTest, ThreeHundredAccountsOnSeveralPagesInAccountOrder) {
  std::vector<std::pair<std::string, std::string>> accounts;
  // Accounts go in from 4000 down to 1010, so a listing in insertion order would fail the sorting
  // check. All numbers have four digits, so sorting them as text equals sorting them by value.
  for (int i = 300; i >= 1; --i) accounts.emplace_back(std::to_string(1000 + i * 10), "Account number " + std::to_string(i));
  AddAccounts(accounts);
  ASSERT_EQ(PrintChartOfAccounts(0, Destination::kPrinter), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  const int pages = PageCount(files[0]);
  EXPECT_GE(pages, 4);
  std::vector<std::string> numbers;
  double x = -1;
  for (const PdfWord& w : Words(files[0])) {
    // Picks out account numbers: four characters, a leading digit other than 0, near the left
    // edge. The numbers in the descriptions have at most three digits and drop out.
    if (w.text.size() == 4 && std::isdigit(static_cast<unsigned char>(w.text[0])) && w.text[0] != '0' &&
        w.x_min < 200) {
      numbers.push_back(w.text);
      if (x < 0) x = w.x_min;
      EXPECT_NEAR(w.x_min, x, 0.3) << w.text << " on page " << w.page;
    }
  }
  // Exactly 300 shows that no account was lost or printed twice at a page break.
  ASSERT_EQ(numbers.size(), 300u);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  // Every page repeats the headings.
  const auto words = Words(files[0]);
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Description"; }),
            pages);
  // Setting this variable keeps a copy of the PDF to look at; copy_file throws if the target
  // already exists.
  if (const char* keep = std::getenv("ZAN_KEEP_REPORT_PDF")) std::filesystem::copy_file(files[0], keep);
}

}  // namespace
}  // namespace zan::testing
