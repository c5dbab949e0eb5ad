#include "report/gl_reports.h"

#include <cstring>
#include <string>

#include "company/chart_records.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "storage/data_access.h"

namespace zan {
namespace {

// Every line of the listing is this long: lines of one length are drawn in one font as
// one block of columns, so the account numbers and the headings stand at one x.
constexpr int kChartLineWidth = 43;
constexpr int kDescriptionColumn = 13;

std::string ChartLine(const std::string& number, const std::string& description) {
  std::string line = number.substr(0, kAccountNumberLength);
  line.resize(kDescriptionColumn, ' ');
  line += description.substr(0, chart::kDescriptionLength);
  line.resize(kChartLineWidth, ' ');
  return line;
}

bool Add(ReportHandle report, bool header, const std::string& line) {
  const int last = static_cast<int>(line.size()) - 1;
  return header ? AddHeaderLine(report, last, line.c_str()) : AddLine(report, last, line.c_str());
}

uint32_t StoredChoice(const ReportParams& p) {
  uint32_t v = 0;
  std::memcpy(&v, p.choice.data(), sizeof v);
  return v;
}

}  // namespace

ReportOutcome PrintChartOfAccounts(HWND owner, Destination destination) {
  WORD& chart = App().data_file_handles[static_cast<size_t>(DataFile::kChart)];
  if (chart == 0 && !DbOpen(&chart, DataFileName(DataFile::kChart), OpenMode::kShared)) {
    return ReportOutcome::kCancelled;
  }
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(chart), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, 9, kChartListing, count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  const std::string blank(kChartLineWidth, ' ');
  bool going = StartHeader(report) && Add(report, true, blank) &&
               Add(report, true, ChartLine("Account ID", "Description")) && Add(report, true, blank);
  AccountRecord record{};
  for (bool found = going && DbGet(chart, GetOp::kFirst, kNoLock, 0, record); found && going;
       found = DbGet(chart, GetOp::kNext, kNoLock, 0, record)) {
    going = Add(report, false, ChartLine(AccountNumber(record.data()), AccountDescription(record.data())));
  }
  return EndReport(report);
}

void RunGlReports(HWND owner, Destination destination, ReportParams* params) {
  ReportParams interactive;
  ReportParams& p = params != nullptr ? *params : interactive;
  uint32_t choice = 0;
  if (p.mode == ReportMode::kRun) {
    choice = p.length == sizeof(uint32_t) ? StoredChoice(p) : 0;
  } else {
    const uint16_t title = destination == Destination::kScreen ? kGlReportsDisplayTitle : kGlReportsPrintTitle;
    choice = ChooseSubmenu(owner, title, kFirstGlReport);
    if (p.mode == ReportMode::kChoose) {
      p.length = choice == 0 ? 0 : sizeof(uint32_t);
      std::memcpy(p.choice.data(), &choice, sizeof choice);
      return;
    }
  }
  switch (choice) {
    case kChartListing:
      (void)PrintChartOfAccounts(owner, destination);
      break;
    default:
      // The ledgers and trial balances (300 to 303) come with their own module.
      break;
  }
}

}  // namespace zan
