// Printed reports read back with poppler: page numbers, the header line, groups and their
// repetition, footers, rules, kept blocks, long lines, decimal alignment, embedded fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <set>

#include "report/report_internal.h"
#include "tests/report/report_fixture.h"

namespace zan::testing {
namespace {

using report_detail::EntryLength;
using report_detail::MakeLineEntry;

// The length handed to MakeLineEntry is the index of the last character to read, so 5 takes in six
// characters and 238 takes in 239. The expected texts are compared through EntryLength, which has
// to agree with the characters stored.
TEST(ReportLineEntry, NulsAndLengthsAsTheEngineTakesThem) {
  struct Case {
    const char* what;
    std::string buffer;
    int length;
    std::string expected;
  };
  std::string long_line(300, 'x');
  const Case cases[] = {
      {"gaps of NULs show as blanks", std::string("AB\0\0CD", 6), 5, "AB  CD"},
      {"trailing NULs do not lengthen the line", std::string("AB\0\0\0\0", 6), 5, "AB"},
      {"a buffer of NULs is one blank", std::string(6, '\0'), 5, " "},
      {"only characters up to the length are read", "ABCDEF", 2, "ABC"},
      {"239 characters are accepted", long_line, 238, std::string(239, 'x')},
      {"a length past 238 reads no further", long_line, 290, std::string(239, 'x')},
  };
  for (const Case& c : cases) {
    const auto entry = MakeLineEntry(c.buffer.data(), c.length, 0, 0);
    EXPECT_EQ(std::string(entry.text, EntryLength(entry)), c.expected) << c.what;
  }
}

TEST_F(ReportTest, PageNumbersAndThePrintedOnLine) {
  std::vector<std::string> lines;
  // 840 lines reach a twelfth page as long as no page takes more than 76 of them (11 times 76 is
  // 836). Page 12 is needed to compare a two-digit number with a one-digit one.
  for (int i = 1; i <= 12 * 70; ++i) lines.push_back("Line " + std::to_string(i));
  ASSERT_EQ(Print(lines), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  ASSERT_GE(PageCount(files[0]), 12);
  const std::string first = LayoutText(files[0], 1, 1);
  EXPECT_TRUE(std::regex_search(first, std::regex(R"(Printed on \d\d/\d\d/\d\d at \d\d:\d\d:\d\d\.\d\d)"))) << first;
  // "Page: @@@" stands at columns 119 to 128: the number right-aligned in three columns,
  // so 1 and 12 end at one x.
  std::map<int, PdfWord> label, numbers;
  const auto words = Words(files[0]);
  for (const PdfWord& w : words) {
    if (w.text == "Page:" && (w.page == 1 || w.page == 12)) label[w.page] = w;
  }
  for (const PdfWord& w : words) {
    // The number is recognised by its place alone: on the label's baseline and to its right. The
    // count check comes first because label[w.page] would otherwise insert an empty word for pages
    // that have no label.
    if (label.count(w.page) && std::fabs(w.y_min - label[w.page].y_min) < 0.1 && w.x_min > label[w.page].x_max) {
      numbers[w.page] = w;
    }
  }
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[1].text, "1");
  EXPECT_EQ(numbers[12].text, "12");
  EXPECT_NEAR(numbers[1].x_max, numbers[12].x_max, 0.5);
  // "Page:" then a blank and the three columns: two blanks before 1, one before 12.
  const double cell = numbers[1].x_max - numbers[1].x_min;
  EXPECT_NEAR(numbers[1].x_min - label[1].x_max, 3 * cell, 0.5);
  EXPECT_NEAR(numbers[12].x_min - label[12].x_max, 2 * cell, 0.5);
}

// No AddLine call is made here, so the header alone has to bring out the page and its title.
TEST_F(ReportTest, AHeaderWithoutBodyPrintsOnePage) {
  ASSERT_EQ(Print({}), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(PageCount(files[0]), 1);
  EXPECT_NE(LayoutText(files[0]).find("Chart of Accounts"), std::string::npos);
}

// A group heading that would fall at the foot of a page goes to the next page with the
// headings of its enclosing level; the footer stands at every page's foot in list order.
TEST_F(ReportTest, GroupHeadingsMoveDownWithTheirEnclosingLevels) {
  const ReportHandle report = BeginReport(0, Destination::kPrinter, 6, 304, 0, 0);
  ASSERT_NE(report, 0);
  ASSERT_TRUE(StartHeader(report));
  ASSERT_TRUE(AddFooterLine(report, 5, "FOOT A"));
  ASSERT_TRUE(AddFooterLine(report, 5, "FOOT B"));
  ASSERT_TRUE(CloseGroups(report, 1));
  ASSERT_TRUE(AddGroupLine(report, 1, 7, "OUTER GR"));
  // Level 4 is refused, and the word NONE is looked for later to prove that the refused line left
  // nothing on paper.
  EXPECT_FALSE(AddGroupLine(report, 4, 3, "NONE"));
  for (int i = 1; i <= 200; ++i) {
    // Closing from level 2 ends only the previous Sub group. The level 1 heading stays in force,
    // which is why OUTER is expected again on each page.
    ASSERT_TRUE(CloseGroups(report, 2));
    const std::string heading = "Sub" + std::to_string(i) + " heading";
    const std::string body = "Body" + std::to_string(i) + " line";
    ASSERT_TRUE(AddGroupLine(report, 2, static_cast<int>(heading.size()) - 1, heading.c_str()));
    ASSERT_TRUE(AddLine(report, static_cast<int>(body.size()) - 1, body.c_str()));
  }
  ASSERT_EQ(EndReport(report), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  const auto words = Words(files[0]);
  std::map<std::string, int> page_of;
  std::map<int, std::vector<PdfWord>> by_page;
  for (const PdfWord& w : words) {
    // A repeated word keeps the last page it was seen on. The Sub and Body words carry the group's
    // number, so each pair can be looked up by name.
    page_of[w.text] = w.page;
    by_page[w.page].push_back(w);
  }
  ASSERT_GE(by_page.size(), 2u);
  EXPECT_EQ(page_of.count("NONE"), 0u);
  for (int i = 1; i <= 200; ++i) {
    EXPECT_EQ(page_of["Sub" + std::to_string(i)], page_of["Body" + std::to_string(i)]) << "group " << i;
  }
  for (auto& [page, page_words] : by_page) {
    // The starting values make a missing word fail: without FOOT A, foot_a stays at -1 and no
    // last_body can be below it, and a missing OUTER fails the test against 0. Only first_sub
    // starts high, as it is a minimum. Since y grows downwards, a smaller value stands higher on
    // the page.
    double outer = -1, first_sub = 1e9, foot_a = -1, foot_b = -1, last_body = -1;
    for (const PdfWord& w : page_words) {
      if (w.text == "OUTER") outer = w.y_min;
      if (w.text.rfind("Sub", 0) == 0) first_sub = std::min(first_sub, w.y_min);
      if (w.text.rfind("Body", 0) == 0) last_body = std::max(last_body, w.y_min);
      if (w.text == "A" && foot_a < 0) foot_a = w.y_min;
      if (w.text == "B" && foot_b < 0) foot_b = w.y_min;
    }
    EXPECT_GE(outer, 0) << "page " << page << " repeats the outer heading";
    EXPECT_LT(outer, first_sub) << "page " << page;
    EXPECT_LT(last_body, foot_a) << "page " << page;
    EXPECT_LT(foot_a, foot_b) << "page " << page;
  }
}

TEST_F(ReportTest, KeptBlocksStayOnOnePage) {
  const ReportHandle report = BeginReport(0, Destination::kPrinter, 4, 304, 0, 0);
  ASSERT_NE(report, 0);
  ASSERT_TRUE(StartHeader(report));
  for (int block = 1; block <= 60; ++block) {
    // KeepLines is called before the rows it covers, and its count has to match the three AddLine
    // calls that follow.
    ASSERT_TRUE(KeepLines(report, 3));
    for (int row = 1; row <= 3; ++row) {
      // The name has no blanks, so pdftotext reports it as one word that can serve as a key.
      const std::string line = "Block" + std::to_string(block) + "row" + std::to_string(row);
      ASSERT_TRUE(AddLine(report, static_cast<int>(line.size()) - 1, line.c_str()));
    }
  }
  ASSERT_EQ(EndReport(report), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  std::map<std::string, int> page_of;
  for (const PdfWord& w : Words(files[0])) page_of[w.text] = w.page;
  // With a single page the comparison below would prove nothing. A missing last row also fails
  // here, because the map then answers 0.
  ASSERT_GE(page_of["Block60row3"], 2);
  for (int block = 1; block <= 60; ++block) {
    const std::string b = "Block" + std::to_string(block);
    EXPECT_EQ(page_of[b + "row1"], page_of[b + "row3"]) << b;
  }
}

// Rules on: dashes and equals signs become lines, no characters; rules off: characters.
TEST_F(ReportTest, RuleLinesDrawRulesOnlyWithRulesOn) {
  const std::string rule = "     -----  =====";
  for (bool rules : {true, false}) {
    const ReportHandle report = BeginReport(0, Destination::kPrinter, 4, 304, 0, 0);
    ASSERT_NE(report, 0);
    ASSERT_TRUE(StartHeader(report));
    ASSERT_TRUE(SetLineStyle(report, rules, false, false, false, false));
    ASSERT_TRUE(AddLine(report, static_cast<int>(rule.size()) - 1, rule.c_str()));
    ASSERT_TRUE(AddLine(report, 7, "AfterIt!"));
    ASSERT_EQ(EndReport(report), ReportOutcome::kCompleted);
  }
  // The second job of one name is "(2)"; sorted, it comes first.
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 2u);
  // A blank sorts before a full stop, so "Accounts (2).pdf" precedes "Accounts.pdf". That makes
  // files[0] the second job, with rules off, and files[1] the first, with rules on.
  ASSERT_NE(files[0].find("Accounts (2).pdf"), std::string::npos);
  const std::string with_rules = LayoutText(files[1]);
  EXPECT_EQ(with_rules.find("-----"), std::string::npos);
  EXPECT_EQ(with_rules.find("====="), std::string::npos);
  // Finding the following line shows that the page was printed, so the absent dashes are not just
  // the result of an empty text.
  EXPECT_NE(with_rules.find("AfterIt!"), std::string::npos);
  const std::string as_text = LayoutText(files[0]);
  EXPECT_NE(as_text.find("-----"), std::string::npos) << as_text;
  EXPECT_NE(as_text.find("====="), std::string::npos) << as_text;
}

// A 150-character line without standard font 5 takes a fixed-pitch face scaled to fit the
// page; a proportional standard font aligns the decimal points of amounts in a column.
TEST_F(ReportTest, LongLinesFitAndDecimalsAlign) {
  LOGFONT fonts[5] = {};
  std::snprintf(fonts[1].lfFaceName, sizeof fonts[1].lfFaceName, "DejaVu Sans");
  // 10 points at 300 dpi are 10 * 300 / 72 = 41.7 pixels, rounded to 42; the minus sign asks for
  // character height rather than cell height.
  fonts[1].lfHeight = -42;  // 10 points at 300 dpi
  SetStandardReportFonts(fonts);
  const ReportHandle report = BeginReport(0, Destination::kPrinter, 4, 304, 0, 0);
  ASSERT_NE(report, 0);
  ASSERT_TRUE(StartHeader(report));
  std::string wide;
  // Each piece is ten characters, as W0 with eight m's or W10 with seven, so fifteen make 150.
  // Without blanks the line comes back as a single word starting with W0, and its x_max is the
  // right edge of the whole line.
  for (int i = 0; i < 15; ++i) wide += "W" + std::to_string(i) + std::string(9 - std::to_string(i).size(), 'm');
  ASSERT_EQ(wide.size(), 150u);
  ASSERT_TRUE(AddLine(report, 149, wide.c_str()));
  // Each amount ends at column 32 and has two decimals, so equal right edges mean aligned decimal
  // points even though the labels before them differ in width.
  const char* amounts[] = {"Cash in bank            1,234.56     end", "Petty cash                 11.10     end",
                           "Sales              -1,000,111.00     end"};
  for (const char* line : amounts) ASSERT_TRUE(AddLine(report, static_cast<int>(std::strlen(line)) - 1, line));
  ASSERT_EQ(EndReport(report), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  const auto words = Words(files[0]);
  double wide_right = 0;
  std::vector<double> amount_right;
  std::vector<double> end_left;
  for (const PdfWord& w : words) {
    if (w.text.rfind("W0", 0) == 0) wide_right = w.x_max;
    if (w.text == "1,234.56" || w.text == "11.10" || w.text == "-1,000,111.00") amount_right.push_back(w.x_max);
    if (w.text == "end") end_left.push_back(w.x_min);
  }
  EXPECT_GT(wide_right, 500);
  // A Letter page is 612 points wide; less 18 points, a quarter inch, the line must end by 594,
  // with half a point allowed for rounding.
  EXPECT_LE(wide_right, 612 - 18 + 0.5) << "the 150-character line stays inside the printable width";
  ASSERT_EQ(amount_right.size(), 3u);
  EXPECT_NEAR(amount_right[0], amount_right[1], 0.3);
  EXPECT_NEAR(amount_right[0], amount_right[2], 0.3);
  ASSERT_EQ(end_left.size(), 3u);
  EXPECT_NEAR(end_left[0], end_left[2], 0.3) << "text fields stand at their columns";
  const std::string fonts_list = Fonts(files[0]);
  EXPECT_NE(fonts_list.find("DejaVuSansMono"), std::string::npos) << fonts_list;
  // The trailing blank keeps DejaVuSansMono from satisfying the search for the proportional face.
  EXPECT_NE(fonts_list.find("DejaVuSans "), std::string::npos) << fonts_list;
  // Every font is embedded: the "emb" column says yes on every font line.
  std::istringstream rows(fonts_list);
  int font_rows = 0;
  for (std::string row; std::getline(rows, row);) {
    // Only font rows name a type, so this skips the heading of pdffonts and the dashes under it.
    if (row.find("TrueType") == std::string::npos && row.find("Type 1") == std::string::npos &&
        row.find("CID") == std::string::npos) {
      continue;
    }
    ++font_rows;
    // The three yes or no columns are emb, sub and uni, followed by the object number. Only the
    // first is required to be yes.
    EXPECT_TRUE(std::regex_search(row, std::regex(R"(\s+yes\s+(yes|no)\s+(yes|no)\s+\d+)"))) << row;
  }
  EXPECT_GE(font_rows, 2);
}

// Titles are in the program's character set (Windows-1252); the PDF's title is UTF-8, and
// characters a file name cannot hold become "_".
TEST_F(ReportTest, AJobNameOfAnyCharactersPrints) {
  // The blank after \x80 is needed: a hex escape takes in all hex digits that follow, so \x8050
  // would be read as one oversized character.
  const ReportHandle report = BeginReportTitled(0, Destination::kPrinter, 4, "Caf\xE9 \x80 50% A/B: \"x\"", 0, 0);
  ASSERT_NE(report, 0);
  ASSERT_TRUE(StartHeader(report));
  // The accented letter and the euro sign are one byte each in this character set, so the line has
  // seven characters and its last index is 6.
  ASSERT_TRUE(AddLine(report, 6, "Caf\xE9 \x80!"));
  ASSERT_EQ(EndReport(report), ReportOutcome::kCompleted);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  // The file name keeps the Windows-1252 bytes as they are; the slash, the colon and both quotes
  // each become an underscore, while the percent sign and the blanks stay.
  EXPECT_NE(files[0].find("TOV - Caf\xE9 \x80 50% A_B_ _x_.pdf"), std::string::npos) << files[0];
  const std::string info = CommandOutput("pdfinfo '" + files[0] + "'");
  EXPECT_NE(info.find("TOV - Caf\u00e9 \u20ac"), std::string::npos) << info;
  EXPECT_NE(LayoutText(files[0]).find("Caf\u00e9 \u20ac!"), std::string::npos);
}

TEST_F(ReportTest, ThePaperAndOrientationOfThePrinterSetUp) {
  struct Case {
    const char* paper;
    const char* orientation;
    const char* size;
  };
  // Sizes are in points, 72 to the inch: Legal is 8.5 by 14 inches, hence 612 x 1008. Landscape A4
  // shows the long side first.
  const Case cases[] = {{"Letter", "Portrait", "612 x 792"},
                        {"Legal", "Portrait", "612 x 1008"},
                        {"A4", "Landscape", "841.89 x 595.28"},
                        {"Check", "Portrait", "612 x 504"}};
  for (const Case& c : cases) {
    // Both settings are written before each job, while the report engine was initialised once in
    // SetUp, so a job has to pick up the printer's settings when it is printed.
    ASSERT_TRUE(WriteProfileString("Printer", "Paper", c.paper));
    ASSERT_TRUE(WriteProfileString("Printer", "Orientation", c.orientation));
    ASSERT_EQ(Print({"One line"}), ReportOutcome::kCompleted);
    const auto files = PrintedFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string info = CommandOutput("pdfinfo '" + files[0] + "'");
    EXPECT_NE(info.find("Page size:       " + std::string(c.size)), std::string::npos) << c.paper << "\n" << info;
    // The jobs share one title, so the PDF is removed to let the next round find exactly one file
    // and read its own.
    std::filesystem::remove(files[0]);
  }
}

}  // namespace
}  // namespace zan::testing
