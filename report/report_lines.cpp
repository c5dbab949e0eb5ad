// Line entries and the adding operations: style, header, footer, groups, body lines.
#include <cstdio>
#include <cstring>

#include "company/company.h"
#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "report/report_internal.h"
#include "ui/progress.h"

namespace zan::report_detail {

// `length` is the index of the last character, not a count: the bytes "AB", NUL, "C", NUL with
// length 4 give last = 3 and the text "AB C". A negative length or a null text leaves `last` at -1
// and gives the single blank, so no entry made here has an empty text.
LineEntry MakeLineEntry(const char* text, int length, uint16_t font, uint16_t style) {
  LineEntry entry;
  entry.font = font;
  entry.style = style;
  // The entry starts zeroed, so this cap leaves the final byte NUL and the text terminated.
  if (length > kMaxLineIndex) length = kMaxLineIndex;  // nothing beyond index 238 is read
  int last = -1;
  for (int i = 0; i <= length && text != nullptr; ++i) {
    if (text[i] != '\0') last = i;
  }
  for (int i = 0; i <= last; ++i) entry.text[i] = text[i] == '\0' ? ' ' : text[i];
  if (last < 0) entry.text[0] = ' ';
  return entry;
}

// Gives a count, one more than the last index that MakeLineEntry takes; the bound holds even for
// an entry without a NUL.
int EntryLength(const LineEntry& entry) { return static_cast<int>(strnlen(entry.text, kLineTextSize - 1)); }

namespace {

// Appends a line to the live list of `kind`, numbering a new list.
bool AppendToList(Report& r, int kind, const char* text, int length) {
  if (r.cancelled) return false;
  LineList& list = r.live[kind];
  // The number is taken with the first line, so a list that never gets one uses up no number. The
  // first list of a kind is 1, the next 2; 0 stays free for "no list".
  if (list.number == 0) list.number = r.counters[kind]++;
  const uint16_t font = r.caller_font_number;
  // Font number and style are copied into the entry, so changing either later affects only the
  // lines added afterwards.
  list.lines.push_back(MakeLineEntry(text, length, font, r.style));
  if (r.to_screen && !r.first_page_shown) ++r.first_page_count;
  return true;
}

// The header that is ending: written to the file (screen) or dropped, a printed page that
// already shows body lines ended first.
bool EndCurrentHeader(Report& r) {
  LineList& header = r.live[kHeader];
  if (r.to_screen) {
    if (header.number != 0 && !WriteListRecords(r, kHeader, header)) return false;
  } else if (!r.header_pending) {
    // Once the header is no longer pending, the current page carries the old one, so the new
    // header needs a fresh page. While it is pending nothing has been drawn, and replacing it
    // costs no page.
    NewPrinterPage(r);
  }
  // The empty list has number 0, so the next header line starts a new list with a new number.
  header = LineList{};
  return !r.cancelled;
}

std::string PrintedOnLine() {
  const dos::DosDate d = dos::GetDate();
  const dos::DosTime t = dos::GetTime();
  char line[131];
  std::snprintf(line, sizeof line, "Printed on %02u/%02u/%02u at %02u:%02u:%02u.%02u", d.month, d.day, d.year % 100,
                t.hour, t.minute, t.second, t.hundredths);
  std::string text = line;
  // Padding to 119 puts "@@@" in columns 126 to 128, where the page number is filled in when the
  // header is drawn. The final length is 130, so StartHeader passes 129 as the last index.
  text.resize(119, ' ');
  text += " Page: @@@";
  text.resize(130, ' ');
  return text;
}

}  // namespace

bool AddBodyLine(Report& r, const char* text, int length) {
  if (r.cancelled) return false;
  const LineEntry entry = MakeLineEntry(text, length, r.caller_font_number, r.style);
  r.any_body = true;
  return r.to_screen ? AddScreenLine(r, entry) : AddPrintedLine(r, entry);
}

}  // namespace zan::report_detail

namespace zan {

using namespace report_detail;

bool SetLineStyle(ReportHandle handle, bool rules, bool centred, bool plain, bool no_squeeze, bool own_height) {
  Report* r = FindReport(handle);
  if (r == nullptr) return false;
  // Replaces the whole style rather than adding to it. It is stored even for a cancelled report,
  // though the result is then false.
  r->style = static_cast<uint16_t>((rules ? line_style::kRules : 0) | (centred ? line_style::kCentred : 0) |
                                   (plain ? line_style::kPlain : 0) | (no_squeeze ? line_style::kNoSqueeze : 0) |
                                   (own_height ? line_style::kOwnHeight : 0));
  return !r->cancelled;
}

void CancelReport(ReportHandle handle) {
  // Only sets the flag, which makes the adding calls fail from here on. The caller still has to
  // call EndReport, which releases the device, fonts and lists.
  if (Report* r = FindReport(handle)) r->cancelled = true;
}

bool ReportCancelled(ReportHandle handle) {
  Report* r = FindReport(handle);
  // An unknown or ended handle counts as cancelled, so a caller's loop that polls this stops.
  if (r == nullptr) return true;
  if (!r->to_screen && r->progress != 0 && !r->cancelled && !PumpProgressBox(r->progress)) {
    r->cancelled = true;
  }
  return r->cancelled;
}

bool StartHeader(ReportHandle handle) {
  Report* r = FindReport(handle);
  if (r == nullptr || r->cancelled) return false;
  // The old header must be closed first; otherwise the lines below would be appended to it.
  if (!EndCurrentHeader(*r)) return false;
  if (!r->to_screen) {
    const std::string printed = PrintedOnLine();
    (void)AddHeaderLine(handle, static_cast<int>(printed.size()) - 1, printed.c_str());
    (void)AddHeaderLine(handle, 0, "");
  }
  if (r->cancelled) return false;
  // The company name and title are centred and plain whatever the caller's style; the caller's own
  // style returns for the header lines added next.
  const uint16_t saved = r->style;
  r->style |= line_style::kCentred | line_style::kPlain;
  char name[51] = {};
  // An empty name gives length -1 below, which still makes a blank line, so the title keeps its
  // place in the header.
  if (!ReadCompanyField(kCompanyName, name, sizeof name)) name[0] = '\0';
  (void)AddHeaderLine(handle, static_cast<int>(std::strlen(name)) - 1, name);
  (void)AddHeaderLine(handle, static_cast<int>(r->title.size()) - 1, r->title.c_str());
  r->style = saved;
  return !r->cancelled;
}

bool AddHeaderLine(ReportHandle handle, int length, const char* text) {
  Report* r = FindReport(handle);
  return r != nullptr && AppendToList(*r, kHeader, text, length);
}

bool AddFooterLine(ReportHandle handle, int length, const char* text) {
  Report* r = FindReport(handle);
  if (r == nullptr || r->cancelled) return false;
  // Footer lines added here do not count toward the first screen page.
  const int counted = r->first_page_count;
  const bool added = AppendToList(*r, kFooter, text, length);
  r->first_page_count = counted;
  return added;
}

bool AddGroupLine(ReportHandle handle, int level, int length, const char* text) {
  Report* r = FindReport(handle);
  if (r == nullptr || level < 0 || level > 3) return false;
  // Level 0 means the footer. Unlike AddFooterLine, this path leaves the line counted toward the
  // first screen page.
  return AppendToList(*r, level == 0 ? kFooter : GroupKind(level), text, length);
}

bool CloseGroups(ReportHandle handle, int level) {
  Report* r = FindReport(handle);
  if (r == nullptr || r->cancelled || level < 1 || level > 3) return false;
  // Closing a level also closes the deeper ones: level 2 ends groups 2 and 3 and leaves group 1 in
  // force.
  for (int i = level; i <= 3; ++i) {
    LineList& list = r->live[GroupKind(i)];
    if (list.number != 0 && r->to_screen) {
      // Taken before the write, because the index needs the record at which the list begins.
      const uint32_t start = r->file.records;
      if (!WriteListRecords(*r, GroupKind(i), list)) return false;
      // Counted per level: the 10th, 20th and 30th list written get an index entry, the ones
      // between do not.
      if (++r->closed_since_index[i - 1] == 10) {
        r->group_index[i - 1].emplace_back(list.number, start);
        r->closed_since_index[i - 1] = 0;
      }
    }
    list = LineList{};
    // The next body line must first show this level's new heading.
    r->group_pending[i - 1] = true;
  }
  // With a break level of 2, closing level 1 or 2 asks for a new page and closing level 3 does
  // not; a break level of 0 never asks.
  if (r->to_screen && level <= r->break_level) r->new_page_pending = true;
  return !r->cancelled;
}

bool AddLine(ReportHandle handle, int length, const char* text) {
  Report* r = FindReport(handle);
  return r != nullptr && AddBodyLine(*r, text, length);
}

bool AddReportFont(ReportHandle handle, const LOGFONT& font) {
  Report* r = FindReport(handle);
  if (r == nullptr || r->cancelled) return false;
  const LOGFONT made = r->to_screen ? ScaleToScreen(font, r->fonts.scale) : font;
  const HFONT created = CreateFontIndirect(&made);
  if (created == 0) {
    ShowMessage(Msg(20315));
    r->cancelled = true;
    return false;
  }
  r->fonts.caller.push_back(created);
  // The size after the push is the 1-based number of the new font, which following lines then
  // carry. Fonts stay in the vector until the report ends, so numbers in earlier entries remain
  // valid.
  r->caller_font_number = static_cast<uint16_t>(r->fonts.caller.size());
  return true;
}

bool UseEngineFonts(ReportHandle handle) {
  Report* r = FindReport(handle);
  if (r == nullptr) return false;
  // 0 lets ChooseLineFont go by line length again; the caller's fonts are kept, since earlier
  // lines may refer to them.
  r->caller_font_number = 0;
  return !r->cancelled;
}

bool KeepLines(ReportHandle handle, int lines) {
  Report* r = FindReport(handle);
  if (r == nullptr || r->cancelled) return false;
  // A page whose header is still pending has no lines yet, so breaking it would only print an
  // empty page. On the screen this call changes nothing.
  if (!r->to_screen && !r->header_pending) {
    std::array<LineList, kListKinds> pending;
    for (int level = 1; level <= 3; ++level) {
      // Headings still to be drawn take room together with the kept lines, so their lists go into
      // the check.
      if (r->group_pending[level - 1]) pending[GroupKind(level)] = r->live[GroupKind(level)];
    }
    if (!RoomFor(*r, lines, pending)) NewPrinterPage(*r);
  }
  return !r->cancelled;
}

}  // namespace zan
