// Printing a report: the job, its pages, the room check and the abort procedure.
#include "foundation/messages.h"
#include "report/printer_setup.h"
#include "report/report_internal.h"
#include "ui/progress.h"

// The abort procedure of every report job: finds the report by its DC, lets the progress
// box handle its messages, and answers whether printing goes on.
BOOL REPORT3_ABORTPRINTPROC(HDC dc, int code) {
  using namespace zan::report_detail;
  Report* r = FindReportByDc(dc);
  // A DC that belongs to no open printed report has no cancel flag to consult, so printing goes
  // on.
  if (r == nullptr) return TRUE;
  if (code == SP_USERABORT) r->cancelled = true;
  // A false answer from the progress box means the user cancelled; the flag then also stops the
  // adding calls.
  if (r->progress != 0 && !zan::PumpProgressBox(r->progress)) r->cancelled = true;
  return r->cancelled ? FALSE : TRUE;
}

namespace zan::report_detail {

void ReportEscapeFailure(Report& r, int result) {
  // A failure already shown has its not-yet-reported bit cleared.
  if ((result & SP_NOTREPORTED) != 0) {
    // Sets bit 15 and all above it, so a result of 0xFFFC and one of -4 both compare as -4.
    const int code = result | ~0x7FFF;  // as the 16-bit value it is
    if (code == SP_OUTOFMEMORY) {
      ShowMessage(Msg(20336));
    } else if (code == SP_OUTOFDISK) {
      // The two abort codes below get no message, since the application or the user caused them;
      // the report is cancelled all the same.
      ShowMessage(Msg(20337));
    } else if (code != SP_APPABORT && code != SP_USERABORT) {
      ShowMessage(Msg(20335));
    }
  }
  r.cancelled = true;
}

bool BeginPrinting(Report& r) {
  r.progress = OpenProgressBox(r.owner, r.title, 0, CancelAllowed::kYes, ProgressKind::kPrint);
  // The DC is stored in the report before the abort procedure is installed, because that procedure
  // finds the report by it. On any failure here nothing is released; BeginReportTitled calls
  // EndReport for that.
  r.dc = OpenPrinterDevice();
  if (r.dc == 0) {
    ShowMessage(Msg(20318));
    return false;
  }
  (void)Escape(r.dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&REPORT3_ABORTPRINTPROC), nullptr);
  const std::string job = "TOV - " + r.title;
  const int started = Escape(r.dc, STARTDOC, static_cast<int>(job.size()), job.c_str(), nullptr);
  if (started < 0) {
    ReportEscapeFailure(r, started);
    return false;
  }
  // FinishPrinting sends ENDDOC or ABORTDOC only when this is set, so a job that was refused is
  // not ended.
  r.job_started = true;
  r.full = RECT{0, 0, GetDeviceCaps(r.dc, HORZRES), GetDeviceCaps(r.dc, VERTRES)};
  r.free_area = r.full;
  PrepareFontChooser(r.fonts, r.dc, false, StandardFontDescriptions());
  ComputeLinesPerPage(r);
  return true;
}

// Only pending levels count. Keeping 3 lines with a pending heading of 2 at a line height of 20
// needs 5 * 20 = 100 units of free height.
bool RoomFor(const Report& r, int lines, const std::array<LineList, kListKinds>& lists) {
  int needed = lines;
  for (int level = 1; level <= 3; ++level) {
    if (r.group_pending[level - 1]) needed += static_cast<int>(lists[GroupKind(level)].lines.size());
  }
  return r.free_area.bottom - r.free_area.top >= needed * r.line_height;
}

void NewPrinterPage(Report& r) {
  const int result = Escape(r.dc, NEWFRAME, 0, nullptr, nullptr);
  // On failure the page number and free area stay as they were; callers must test `cancelled`
  // before drawing.
  if (result < 0) {
    ReportEscapeFailure(r, result);
    return;
  }
  r.free_area = r.full;
  if (r.progress != 0 && !AdvanceProgressBox(r.progress)) r.cancelled = true;
  ++r.page;
  r.header_pending = true;
  // Group headings are repeated at the top of the new page, below the header.
  r.group_pending = {true, true, true};
}

bool AddPrintedLine(Report& r, const LineEntry& entry) {
  if (!RoomFor(r, 1, r.live)) NewPrinterPage(r);
  if (r.cancelled) return false;
  if (r.header_pending) DrawHeaderAndFooter(r, r.live[kHeader], r.live[kFooter]);
  // Header and footer have now taken their share of the page. If the headings and one line still
  // do not fit, another page would be no better, so the report is cancelled instead of breaking
  // pages forever.
  if (!RoomFor(r, 1, r.live)) {
    ShowMessage(Msg(20317));
    r.cancelled = true;
    return false;
  }
  for (int level = 1; level <= 3; ++level) {
    if (!r.group_pending[level - 1]) continue;
    DrawList(r, r.live[GroupKind(level)]);
    r.group_pending[level - 1] = false;
  }
  DrawReportLine(r, entry, false);
  if (r.progress != 0 && !PumpProgressBox(r.progress)) r.cancelled = true;
  return !r.cancelled;
}

void FinishPrinting(Report& r) {
  if (r.dc != 0 && r.job_started) {
    if (!r.cancelled && r.any_body) {
      // The last page goes out like every other; its failure cancels.
      const int result = Escape(r.dc, NEWFRAME, 0, nullptr, nullptr);
      if (result < 0) ReportEscapeFailure(r, result);
    }
    if (r.cancelled) {
      (void)Escape(r.dc, ABORTDOC, 0, nullptr, nullptr);
      // EndReport fixes its own view of success before this runs, so a cancel during the last page
      // reaches its result only through this flag.
      r.end_failed = true;
    } else {
      const int ended = Escape(r.dc, ENDDOC, 0, nullptr, nullptr);
      if (ended < 0) {
        ReportEscapeFailure(r, ended);
        r.end_failed = true;
      }
    }
  }
  if (r.dc != 0) DeleteDC(r.dc);
  // Zeroed so that FindReportByDc no longer matches the deleted DC.
  r.dc = 0;
  if (r.progress != 0) CloseProgressBox(r.progress);
  r.progress = 0;
}

}  // namespace zan::report_detail
