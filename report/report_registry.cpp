// The registry of open reports (at most 20), InitReports, BeginReport and EndReport.
#include <cstring>
#include <memory>

#include "foundation/messages.h"
#include "report/printer_setup.h"
#include "report/report_internal.h"
#include "ui/progress.h"

namespace zan::report_detail {
namespace {

struct Registry {
  // Each slot owns its report; a null slot is free.
  std::array<std::unique_ptr<Report>, kMaxReports> slots;
  std::string application_name;
  HINSTANCE instance = 0;
  std::array<LOGFONT, 5> standard_fonts{};
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// Handles are the slot number + 1 in the low byte and a use count above, so a stale
// handle of an ended report never finds its successor.
ReportHandle RegisterReport(std::unique_ptr<Report> report) {
  static uint16_t uses = 0;
  for (int i = 0; i < kMaxReports; ++i) {
    if (registry().slots[i] != nullptr) continue;
    uses = static_cast<uint16_t>((uses + 1) & 0xFF);
    // The first report in slot 0 gets 0x0101 and a second one in slot 1 gets 0x0202. The upper
    // byte is never 0, so neither is a handle, and 0 can mean failure.
    const auto handle = static_cast<ReportHandle>(((uses == 0 ? 1 : uses) << 8) | (i + 1));
    report->handle = handle;
    registry().slots[i] = std::move(report);
    return handle;
  }
  // With every slot taken, the report passed in is destroyed on return, and pointers to it must
  // not be used.
  return 0;
}

Report* FindReport(ReportHandle handle) {
  const int slot = (handle & 0xFF) - 1;
  if (handle == 0 || slot < 0 || slot >= kMaxReports) return nullptr;
  Report* r = registry().slots[slot].get();
  // Comparing the whole handle, not just the slot, is what turns away a handle whose slot has been
  // reused. The pointer is borrowed and valid until UnregisterReport.
  return r != nullptr && r->handle == handle ? r : nullptr;
}

Report* FindReportByDc(HDC dc) {
  for (auto& slot : registry().slots) {
    // Screen reports are skipped, as only printed ones have a job to abort.
    if (slot != nullptr && !slot->to_screen && slot->dc == dc) return slot.get();
  }
  return nullptr;
}

void UnregisterReport(ReportHandle handle) {
  const int slot = (handle & 0xFF) - 1;
  // Destroys the Report, but it has no destructor that frees its DC, fonts or window, so those
  // must be released first, as EndReport does.
  if (FindReport(handle) != nullptr) registry().slots[slot].reset();
}

const std::string& ApplicationName() { return registry().application_name; }
HINSTANCE ReportInstance() { return registry().instance; }
const LOGFONT* StandardFontDescriptions() { return registry().standard_fonts.data(); }

}  // namespace zan::report_detail

namespace zan {

using namespace report_detail;

bool InitReports(HINSTANCE instance, const std::string& application_name, const LOGFONT standard_fonts[5]) {
  Registry& reg = registry();
  // Longer names are cut to six characters.
  reg.application_name = application_name.substr(0, 6);
  reg.instance = instance;
  for (auto& slot : reg.slots) slot.reset();
  SetStandardReportFonts(standard_fonts);
  return RegisterReportWindowClass(instance);
}

const LOGFONT* StandardReportFonts() { return StandardFontDescriptions(); }

void SetStandardReportFonts(const LOGFONT standard_fonts[5]) {
  // The descriptions are copied, so the caller's array may go away. A printed report makes its
  // fonts from them in BeginPrinting, so a change reaches only reports begun later. An entry with
  // an empty face name yields no standard font.
  for (int i = 0; i < 5; ++i) registry().standard_fonts[i] = standard_fonts[i];
}

ReportHandle BeginReport(HWND owner, Destination destination, int reserved_lines, uint16_t title_message,
                         int expected_records, int page_break_level) {
  return BeginReportTitled(owner, destination, reserved_lines, LoadText(MessageNumber{title_message}),
                           expected_records, page_break_level);
}

ReportHandle BeginReportTitled(HWND owner, Destination destination, int reserved_lines, const std::string& title,
                               int expected_records, int page_break_level) {
  auto object = std::make_unique<Report>();
  Report* r = object.get();
  r->owner = owner;
  r->to_screen = destination == Destination::kScreen;
  r->reserved_lines = reserved_lines;
  r->expected_records = expected_records < 0 ? 0 : expected_records;
  // Limited to 0 to 3, the range CloseGroups compares its levels with: 5 becomes 3, -1 becomes 0.
  r->break_level = page_break_level < 0 ? 0 : page_break_level > 3 ? 3 : page_break_level;
  r->title = title.substr(0, 80);
  // Ownership moves to the registry while `r` keeps pointing to the same object, so it may be used
  // only once the handle is known not to be 0. Registration comes before printing starts because
  // the abort procedure looks the report up there.
  const ReportHandle handle = RegisterReport(std::move(object));
  if (handle == 0) {
    ShowMessage(Msg(20315));
    return 0;
  }
  const bool begun = r->to_screen ? BeginScreen(*r) : BeginPrinting(*r);
  if (!begun) {
    // What was made is released as at the end; the failure has been shown.
    r->cancelled = true;
    (void)EndReport(handle);
    return 0;
  }
  // The page must hold at least the lines the caller reserved; this can be checked only after the
  // device has been measured.
  if (r->lines_per_page < r->reserved_lines) {
    ShowMessage(Msg(20317));
    r->cancelled = true;
    (void)EndReport(handle);
    return 0;
  }
  return handle;
}

ReportOutcome EndReport(ReportHandle handle) {
  Report* r = FindReport(handle);
  if (r == nullptr) return ReportOutcome::kCancelled;
  if (!r->cancelled && !r->any_body) {
    const char blank = ' ';
    (void)AddLine(handle, 0, &blank);  // so that the header is shown
  }
  // Read after the blank line, since adding it can itself cancel the report.
  const bool produced = !r->cancelled;
  if (r->to_screen) {
    if (produced && r->window != 0) BrowseScreenReport(*r);
    EndScreen(*r);
  } else {
    FinishPrinting(*r);
  }
  for (LineList& list : r->live) list = LineList{};
  for (LineList& list : r->shown) list = LineList{};
  // Comes after FinishPrinting has deleted the printer DC, because a font still selected into a DC
  // must not be deleted.
  ReleaseFontChooser(r->fonts);
  // Complete: produced to its end, and when printed, the job's end accepted.
  const bool completed = produced && !r->end_failed;
  // Destroys the object behind `r`, which is why the outcome is worked out before this call.
  UnregisterReport(handle);
  return completed ? ReportOutcome::kCompleted : ReportOutcome::kCancelled;
}

}  // namespace zan
