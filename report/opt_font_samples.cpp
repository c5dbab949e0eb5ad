// "Print Samples" of dialog 194, printed through the report engine so that every sample
// line takes the very font the engine would choose for a line of its length.
#include <cstring>
#include <vector>

#include "foundation/messages.h"
#include "report/opt_fonts.h"
#include "report/printer_setup.h"
#include "report/report.h"

namespace zan {
namespace {

// One font found on the printer. The device flag is kept beside it because it comes from the
// enumeration's font type, not from the LOGFONT.
struct EnumeratedFont {
  LOGFONT font;
  bool device = false;
};

// Words the title to match the filters applied in PrintFontSamples. The printer set does not
// mention "device", as it is limited to device fonts whatever the check box says.
std::string SetName(SampleSet set, bool fixed, bool device) {
  switch (set) {
    case SampleSet::kSelected: return "selected";
    case SampleSet::kPrinter: return fixed ? "fixed-pitch printer" : "printer";
    default: return fixed && device ? "all fixed-pitch device" : fixed ? "all fixed-pitch" : device ? "all device" : "all";
  }
}

bool Line(ReportHandle report, const std::string& text) {
  // Passes the position of the last character counted from zero, so a line of 25 characters passes
  // 24.
  return AddLine(report, static_cast<int>(text.size()) - 1, text.c_str());
}

void SelectedSamples(ReportHandle report, const LOGFONT standard[5]) {
  for (int n = 0; n < 5; ++n) {
    const bool own = standard[n].lfFaceName[0] != '\0';
    // A font is added only when the slot names a face. UseEngineFonts after each line returns the
    // report to the engine's own choice, which the length samples below depend on.
    if (own) (void)AddReportFont(report, standard[n]);
    std::string head = LoadText(Msg(20327));
    PutNumber(head, n + 1);
    if (!Line(report, head + DescribeReportFont(standard[n]))) return;
    (void)UseEngineFonts(report);
  }
  // Prints 22 lines, from 25 to 130 characters in steps of 5.
  for (int length = 25; length <= 130; length += 5) {
    std::string sample = LoadText(Msg(20328));
    PutNumber(sample, length);
    std::string line;
    while (static_cast<int>(line.size()) < length) line += sample;
    // The text is repeated past the length and then cut: a 10-character sample at length 25 grows
    // to 30 and is trimmed to 25.
    line.resize(static_cast<size_t>(length));
    if (!Line(report, line)) return;
  }
}

void FontSamples(ReportHandle report, const std::vector<EnumeratedFont>& fonts) {
  for (const EnumeratedFont& f : fonts) {
    if (!AddReportFont(report, f.font)) return;
    std::string line = LoadText(Msg(20329));
    PutText(line, f.font.lfFaceName);
    PutNumber(line, FontPoints(f.font));
    if (f.font.lfWeight >= FW_BOLD) line += ", bold";
    if (f.font.lfItalic) line += ", italic";
    if (f.font.lfUnderline) line += ", underline";
    if (f.font.lfStrikeOut) line += ", strikeout";
    if (!Line(report, line + ".")) return;
  }
}

}  // namespace

void PrintFontSamples(HWND owner, SampleSet set, bool fixed_pitch_only, bool device_only, const LOGFONT standard[5]) {
  std::vector<EnumeratedFont> fonts;
  if (set != SampleSet::kSelected) {
    const HDC printer = OpenPrinterDevice();
    if (printer == 0) {
      ShowMessage(Msg(20318));
      return;
    }
    // The callback collects every font; the filters are applied afterwards, once the printer
    // device has been released.
    EnumFonts(printer, nullptr, OPT_ENUMALLFONTS, reinterpret_cast<LPARAM>(&fonts));
    DeleteDC(printer);
    const bool device_fonts = set == SampleSet::kPrinter || device_only;
    std::erase_if(fonts, [&](const EnumeratedFont& f) {
      // The low two bits of lfPitchAndFamily hold the pitch, so the family bits are masked off
      // before comparing.
      return (fixed_pitch_only && (f.font.lfPitchAndFamily & 3) != FIXED_PITCH) || (device_fonts && !f.device);
    });
  }
  std::string title = LoadText(Msg(20326));
  PutText(title, SetName(set, fixed_pitch_only, device_only));
  // The samples show the fonts as chosen in the dialog, saved or not.
  LOGFONT saved[5];
  // The standard fonts are shared by the whole engine, so they are copied before being replaced.
  // There is no return between here and the restoring call at the end, so they come back even if
  // the report cannot begin.
  std::memcpy(saved, StandardReportFonts(), sizeof saved);
  SetStandardReportFonts(standard);
  const ReportHandle report = BeginReportTitled(owner, Destination::kPrinter, 4, title, 0, 0);
  if (report != 0 && StartHeader(report)) {
    if (set == SampleSet::kSelected) {
      SelectedSamples(report, standard);
    } else {
      FontSamples(report, fonts);
    }
  }
  if (report != 0) (void)EndReport(report);
  SetStandardReportFonts(saved);
}

}  // namespace zan

int OPT_ENUMALLFONTS(const LOGFONT* font, const TEXTMETRIC*, int font_type, LPARAM data) {
  auto* fonts = reinterpret_cast<std::vector<zan::EnumeratedFont>*>(data);
  // Runs once for each font while EnumFonts is active. The data must be the vector passed by
  // PrintFontSamples, and returning 1 asks for the next font.
  fonts->push_back({*font, (font_type & DEVICE_FONTTYPE) != 0});
  return 1;
}
