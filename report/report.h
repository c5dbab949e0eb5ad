// The report engine: every listing goes through it. A report module opens a report for
// the screen or the printer, hands it lines of fixed character columns, and ends it; the
// engine owns pagination, the page header and footer, group headings repeated at the top
// of a page, page numbers, the font of each line, placement, rules and the cancel state.
//
// Order of calls: BeginReport; StartHeader and AddHeaderLine (column titles, blanks);
// optional footer lines; for each group CloseGroups at its level, AddGroupLine at that
// level and the group's AddLine calls (KeepLines before blocks that must stay on one
// page); ReportCancelled at any time; EndReport always, also after a cancel.
//
// Every "status" call answers true while the report goes on and false once cancelled; a
// handle of 0 is accepted everywhere and answers false. `length` is the highest index of
// the caller's buffer (at most 238): characters 0..length are read, nothing beyond.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

namespace zan {

using ReportHandle = uint16_t;

constexpr int kMaxReports = 20;
constexpr int kLineTextSize = 240;
constexpr int kMaxLineIndex = 238;

enum class Destination : uint8_t { kPrinter = 0, kScreen = 1 };

// The five line-style flags, bits 0 to 4 of a line entry's style.
namespace line_style {
constexpr uint16_t kRules = 1;
constexpr uint16_t kCentred = 2;
constexpr uint16_t kPlain = 4;
constexpr uint16_t kNoSqueeze = 8;
constexpr uint16_t kOwnHeight = 16;
}  // namespace line_style

// Registers "TOVreport" (first instance only), empties the registry and takes the five
// standard fonts (the options' descriptions; an empty face: the engine decides).
[[nodiscard]] bool InitReports(HINSTANCE instance, const std::string& application_name,
                               const LOGFONT standard_fonts[5]);
// The standard fonts in force from the next report.
void SetStandardReportFonts(const LOGFONT standard_fonts[5]);
const LOGFONT* StandardReportFonts();

// A report handle, or 0 after the failure was shown.
ReportHandle BeginReport(HWND owner, Destination destination, int reserved_lines, uint16_t title_message,
                         int expected_records, int page_break_level);
// The same with a title of the caller's (at most 80 characters).
ReportHandle BeginReportTitled(HWND owner, Destination destination, int reserved_lines, const std::string& title,
                               int expected_records, int page_break_level);
bool SetLineStyle(ReportHandle report, bool rules, bool centred, bool plain, bool no_squeeze, bool own_height);
bool ReportCancelled(ReportHandle report);
// Cancels the report on the module's behalf (a failure it has shown): nothing more is
// added, a print job is aborted and EndReport answers kCancelled.
void CancelReport(ReportHandle report);
bool StartHeader(ReportHandle report);
bool AddHeaderLine(ReportHandle report, int length, const char* text);
bool AddFooterLine(ReportHandle report, int length, const char* text);
bool AddGroupLine(ReportHandle report, int level, int length, const char* text);
bool CloseGroups(ReportHandle report, int level);
bool AddLine(ReportHandle report, int length, const char* text);
bool AddReportFont(ReportHandle report, const LOGFONT& font);
bool KeepLines(ReportHandle report, int lines);
// Following lines take the engine's font by line length again (after AddReportFont).
bool UseEngineFonts(ReportHandle report);

// How a report ended: kCompleted when every page reached its destination (printed: the
// job was accepted at its end), kCancelled by the user or a failure shown.
enum class ReportOutcome : uint8_t { kCompleted, kCancelled };
// Finishes output, lets the user browse a screen report until Escape, releases everything.
ReportOutcome EndReport(ReportHandle report);

}  // namespace zan
