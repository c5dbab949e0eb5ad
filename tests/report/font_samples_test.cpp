// "Print Samples" of the standard fonts dialog: the selected fonts with sample lines of 25
// to 130 characters in the engine's own font choice, and the printer's fonts by set.
#include <gtest/gtest.h>

#include "report/opt_fonts.h"
#include "tests/report/report_fixture.h"

namespace zan::testing {
namespace {

// Prints font samples to PDF and checks both the wording and the fonts used. One test passes five
// chosen fonts and looks for their descriptions and sample lines; the other prints the set of all
// fonts twice, with and without the fixed-pitch limit, and compares which names appear.
TEST_F(ReportTest, SelectedFontSamplesShowEachFontAndEveryLineLength) {
  // Slots left zeroed have no face name and are described as "Computer Decides"; only the first is
  // filled in.
  LOGFONT fonts[5] = {};
  std::snprintf(fonts[0].lfFaceName, sizeof fonts[0].lfFaceName, "DejaVu Serif");
  fonts[0].lfHeight = HeightForPoints(12);
  fonts[0].lfItalic = 1;
  PrintFontSamples(0, SampleSet::kSelected, false, false, fonts);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].find("TOV - Print sample of selected fonts"), std::string::npos);
  const std::string text = LayoutText(files[0]);
  for (const char* expected : {"Standard Font 1: DejaVu Serif, Size 12, Italic", "Standard Font 2: Computer Decides",
                               "Standard Font 5: Computer Decides", "-Sample of a 25 character\n",
                               "-Sample of a 130 character line.--Sample of a 130 character line.-"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_NE(Fonts(files[0]).find("DejaVuSerif-Italic"), std::string::npos);
  // The dialog's fonts were in force for the samples only.
  EXPECT_EQ(StandardReportFonts()[0].lfFaceName[0], '\0');
}

TEST_F(ReportTest, FontSamplesBySet) {
  const LOGFONT none[5] = {};
  PrintFontSamples(0, SampleSet::kAll, false, false, none);
  // This call differs from the one before only in the flag that limits the set to fixed-pitch
  // fonts.
  PrintFontSamples(0, SampleSet::kAll, true, false, none);
  const auto files = PrintedFiles();
  ASSERT_EQ(files.size(), 2u);
  const std::string all = LayoutText(files[0]), fixed = LayoutText(files[1]);
  // The order of the two files is not relied on; the heading tells which is which.
  const bool all_first = all.find("sample of all fonts.") != std::string::npos;
  const std::string& every = all_first ? all : fixed;
  const std::string& fixed_only = all_first ? fixed : all;
  EXPECT_NE(every.find("This is a sample of the DejaVu Sans font, size"), std::string::npos) << every;
  EXPECT_NE(every.find("This is a sample of the DejaVu Sans Mono font, size"), std::string::npos);
  EXPECT_NE(fixed_only.find("Print sample of all fixed-pitch fonts."), std::string::npos) << fixed_only;
  // "DejaVu Sans font" is not part of "DejaVu Sans Mono font", so the fixed-pitch face cannot trip
  // this check.
  EXPECT_EQ(fixed_only.find("DejaVu Sans font"), std::string::npos);
  EXPECT_NE(fixed_only.find("DejaVu Sans Mono font"), std::string::npos);
}

}  // namespace
}  // namespace zan::testing
