// The standard report fonts (dialog 194 "Select Standard Report Fonts"): five logical
// fonts in printer units (300 dpi) in the options record at offset 163, an empty face
// meaning that the engine decides; and their printed samples.
#pragma once
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

namespace zan {

constexpr int kFontsDialog = 194;

// "Computer Decides", or "Face, Size 12, Bold, Italic, Underline, Strikeout".
std::string DescribeReportFont(const LOGFONT& font);
// Points of a stored font (its character height at 300 dpi), and the height for points.
int FontPoints(const LOGFONT& font);
int16_t HeightForPoints(int points);

// Runs dialog 194 over the options record in memory (the caller saves it).
void RunStandardFontsDialog(HWND owner);

enum class SampleSet : uint8_t { kSelected, kPrinter, kAll };
// Prints the samples of `set` ("Print Samples"); the filters narrow the printer and all sets.
void PrintFontSamples(HWND owner, SampleSet set, bool fixed_pitch_only, bool device_only,
                      const LOGFONT standard[5]);

}  // namespace zan

BOOL OPT_FONTDLGMANAGER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
int OPT_ENUMALLFACES(const LOGFONT* font, const TEXTMETRIC* metrics, int font_type, LPARAM data);
int OPT_ENUMALLFONTS(const LOGFONT* font, const TEXTMETRIC* metrics, int font_type, LPARAM data);
