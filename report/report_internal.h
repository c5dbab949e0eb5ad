// The report object and the pieces of the engine's files (report_*.cpp) shared among them.
//
// Line entry (244 bytes, the same in memory and in the report file):
// | Offset | Size | Field                                                        |
// |--------|------|--------------------------------------------------------------|
// | 0      | 240  | text, NUL-terminated, at most 239 characters                 |
// | 240    | 2    | font number: 0 = by length, n = the n-th AddReportFont font  |
// | 242    | 2    | style: the five line_style bits, other bits 0                |
//
// Lists: header, footer and group levels 1 to 3 ("kinds" 0 to 4 below). The live list of
// a kind is the one being filled; its number comes from the kind's counter (1, 2, 3, ...
// per report). A number of 0 means "no list".
#pragma once
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "report/report.h"

namespace zan::report_detail {

#pragma pack(push, 1)
struct LineEntry {
  char text[kLineTextSize] = {};
  uint16_t font = 0;
  uint16_t style = 0;
};
#pragma pack(pop)
static_assert(sizeof(LineEntry) == 244);

enum ListKind : int { kHeader = 0, kFooter = 1, kGroup1 = 2, kGroup2 = 3, kGroup3 = 4 };
constexpr int kListKinds = 5;
constexpr int GroupKind(int level) { return kGroup1 + level - 1; }

struct LineList {
  uint16_t number = 0;  // 0: no list
  std::vector<LineEntry> lines;
};

// Makes a line entry from characters 0..length of `text`: trailing NULs dropped, NULs
// before the last other character made blanks; an all-NUL buffer gives one blank.
LineEntry MakeLineEntry(const char* text, int length, uint16_t font, uint16_t style);
int EntryLength(const LineEntry& entry);

// One font of the font table (widest first).
struct FontEntry {
  int width = 0;
  int height = 0;
  int pitch = FIXED_PITCH;  // FIXED_PITCH or VARIABLE_PITCH
  bool device = false;
  bool raster = false;
  bool modern = false;
  HFONT font = 0;
  bool owned = false;  // created here (stock fonts are not deleted)
  char face[32] = {};
};
constexpr int kMaxFontEntries = 40;

// Printer metrics scaled to the screen: factor and direction per axis.
struct ScreenScale {
  int width_factor = 1;
  bool width_multiply = true;
  int height_factor = 1;
  bool height_multiply = true;
};

// What choosing a line's font needs; the report keeps one, the font samples make their own.
struct FontChooser {
  HDC dc = 0;
  std::vector<FontEntry> table;
  int narrow_width = 0;
  int narrow_height = 0;
  std::array<HFONT, 5> standard{};
  std::vector<HFONT> caller;
  std::vector<HFONT> unlisted;  // scaled fonts made when the table had no room for them
  ScreenScale scale;
  bool on_screen = false;
};
// Fills the table from the device's faces (stock fonts when none); makes the standard
// fonts from `descriptions` (scaled on the screen).
void PrepareFontChooser(FontChooser& chooser, HDC dc, bool on_screen, const LOGFONT descriptions[5]);
void ReleaseFontChooser(FontChooser& chooser);
// The font a line of `length` characters and font number `font_number` draws with on a
// page `page_width` device units wide.
HFONT ChooseLineFont(FontChooser& chooser, int length, uint16_t font_number, int page_width);
// A description for the printer scaled to the screen.
LOGFONT ScaleToScreen(const LOGFONT& font, const ScreenScale& scale);
ScreenScale MeasureScreenScale(HDC screen_dc);

// The report file: fixed records of 255 bytes (layout in report_file.cpp).
constexpr int kRecordSize = 255;
constexpr int kBufferRecords = 8;
struct ReportFile {
  dos::DosHandle handle = 0;
  std::string name;
  uint32_t records = 0;  // written (buffered ones included)
  std::array<uint8_t, kRecordSize * kBufferRecords> buffer{};
  uint32_t buffer_first = 0;
  int buffered = 0;
};

struct Row {
  int top = 0;
  int bottom = 0;
};
constexpr int kRowCache = 100;
// Where a drawn text stands across the line, in device units: [left, right).
struct TextExtent {
  int left = 0;
  int right = 0;
};

struct Report {
  char tag[7] = "Report";
  ReportHandle handle = 0;
  HWND owner = 0;
  HMENU saved_menu = 0;
  bool to_screen = false;
  uint16_t style = 0;
  int reserved_lines = 0;
  std::string title;
  bool cancelled = false;
  std::array<LineList, kListKinds> live;
  std::array<uint16_t, kListKinds> counters{1, 1, 1, 1, 1};
  int page = 1;
  bool header_pending = true;
  std::array<bool, 3> group_pending{true, true, true};
  HDC dc = 0;
  RECT full{};
  RECT free_area{};
  int lines_per_page = 0;
  int line_height = 0;
  bool any_body = false;
  HWND progress = 0;
  FontChooser fonts;
  int first_page_count = 0;
  int expected_records = 0;
  int break_level = 0;
  ReportFile file;
  uint32_t display_position = 0;
  std::array<int32_t, kListKinds> chain_heads{};
  bool first_page_pending = false;
  bool first_page_shown = false;
  uint16_t caller_font_number = 0;  // the font of following lines
  HWND window = 0;
  HCURSOR saved_cursor = 0;
  std::array<LineList, kListKinds> shown;  // in-memory copies for the page being painted
  std::vector<uint32_t> page_index;        // grows as needed: nothing stored depends on it
  bool new_page_pending = false;
  int index_position = 0;
  // Every tenth list closed at a level: (list number, first record).
  std::array<std::vector<std::pair<uint16_t, uint32_t>>, 3> group_index;
  std::array<int, 3> closed_since_index{};
  std::vector<Row> rows;  // of the painted page, at most kRowCache
  std::vector<std::string> page_lines;  // the texts of the painted page, in drawing order
  // Per painted line, the x extents of the fields it placed at their columns (none for a
  // line drawn as one string or on cells).
  std::vector<std::vector<TextExtent>> page_fields;
  // The body of the painted page, for scrolling it by one row: its extent, and the height
  // of its rows when they are all alike (0 otherwise, or when group headings are shown).
  int body_top = 0;
  int body_bottom = 0;
  int body_row_height = 0;
  bool painting = false;
  std::array<uint16_t, kListKinds> first_line_lists{};
  std::array<uint16_t, kListKinds> last_line_lists{};
  bool end_failed = false;  // the job's end was refused
  bool job_started = false;  // STARTDOC accepted
};

// The registry of open reports.
Report* FindReport(ReportHandle handle);
Report* FindReportByDc(HDC dc);
[[nodiscard]] ReportHandle RegisterReport(std::unique_ptr<Report> report);
void UnregisterReport(ReportHandle handle);
const std::string& ApplicationName();
HINSTANCE ReportInstance();
const LOGFONT* StandardFontDescriptions();

// Printing (report_print.cpp).
bool BeginPrinting(Report& r);
bool AddPrintedLine(Report& r, const LineEntry& entry);
void NewPrinterPage(Report& r);
void FinishPrinting(Report& r);
// Shows the message of a failed print escape and cancels.
void ReportEscapeFailure(Report& r, int result);
bool RoomFor(const Report& r, int lines, const std::array<LineList, kListKinds>& lists);

bool AddBodyLine(Report& r, const char* text, int length);

// Drawing (report_draw.cpp): one line at the top of the free area (a footer line at its
// bottom); the free area shrinks by the line's height.
void DrawReportLine(Report& r, const LineEntry& entry, bool footer);
void DrawHeaderAndFooter(Report& r, const LineList& header, const LineList& footer);
void DrawList(Report& r, const LineList& list);
// The header or footer line with its first "@@@" made the page number (three columns).
LineEntry WithPageNumber(const LineEntry& entry, int page);
void ComputeLinesPerPage(Report& r);

// The report file (report_file.cpp).
[[nodiscard]] bool CreateReportFile(Report& r);
void DeleteReportFile(Report& r);
[[nodiscard]] bool WriteBodyRecord(Report& r, const LineEntry& entry);
[[nodiscard]] bool WriteListRecords(Report& r, int kind, const LineList& list);
// The next body line at or after *position (advanced past it); false at the end.
[[nodiscard]] bool ReadNextBodyLine(Report& r, uint32_t* position, LineEntry* entry,
                                    std::array<uint16_t, kListKinds>* lists);
// Brings the lists in force for a line into r.shown; levels whose list changed become pending.
void LoadShownLists(Report& r, const std::array<uint16_t, kListKinds>& lists);
void ReportFileError(Report* r, dos::DosError error);

// The screen (report_screen.cpp, report_window.cpp).
bool BeginScreen(Report& r);
bool AddScreenLine(Report& r, const LineEntry& entry);
void BrowseScreenReport(Report& r);
void EndScreen(Report& r);
void PaintReportPage(Report& r, HDC dc);
void ScrollReport(Report& r, WPARAM request, int thumb);
void CancelReport(Report& r);
bool RegisterReportWindowClass(HINSTANCE instance);
constexpr char kReportWindowClass[] = "TOVreport";

}  // namespace zan::report_detail

LRESULT REPORTWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL REPORT3_ABORTPRINTPROC(HDC dc, int code);
