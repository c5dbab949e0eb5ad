#include "report/gl_reports.h"

#include <cstring>
#include <string>

#include "arap/arap_reports.h"
#include "company/chart_records.h"
#include "journal/posting.h"
#include "report/gl_reports_internal.h"
#include "report/report_columns.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"

namespace zan {
namespace {

// Every line of the listing is this long: lines of one length are drawn in one font as
// one block of columns, so the account numbers and the headings stand at one x.
constexpr int kChartLineWidth = 43;
constexpr int kDescriptionColumn = 13;

std::string ChartLine(const std::string& number, const std::string& description) {
  return ColumnLine()
      .At(0, number, kAccountNumberLength)
      .At(kDescriptionColumn, description, chart::kDescriptionLength)
      .Padded(kChartLineWidth);
}

void RunLedger(HWND owner, Destination destination, LedgerKind kind) {
  LedgerRange range;
  if (AskLedgerRange(owner, destination, kind, &range)) (void)PrintGeneralLedger(owner, destination, kind, range);
}

}  // namespace

namespace gl_detail {

bool OpenChart(FileHandle* handle) {
  WORD& chart = App().data_file_handles[static_cast<size_t>(DataFile::kChart)];
  if (chart == 0 && !DbOpen(&chart, DataFileName(DataFile::kChart), OpenMode::kShared)) return false;
  *handle = chart;
  return true;
}

bool ReadLedger(GeneralRecord* ledger) {
  return ReadModuleDefaults(*ledger, static_cast<uint16_t>(GeneralModule::kLedger));
}

double BalanceThrough(const uint8_t* account, int slot) {
  double balance = 0;
  for (int s = 0; s <= std::min(slot, chart::kSlots - 1); ++s) balance += SlotAmount(account, s, chart::kNetChange);
  return balance;
}

bool OfferPostingFirst(HWND owner) {
  // Posting opens the chart and the journal exclusively: a report run earlier in the same
  // command (Multiple reports) must not hold them open in their slots meanwhile.
  for (DataFile file : {DataFile::kChart, DataFile::kJournal}) {
    WORD& handle = App().data_file_handles[static_cast<size_t>(file)];
    if (handle != 0) (void)DbClose(&handle);
  }
  return OfferPostingBeforeReport(owner, PostingGroup::kAll);
}

}  // namespace gl_detail

ReportOutcome PrintChartOfAccounts(HWND owner, Destination destination) {
  FileHandle chart = kNoFileHandle;
  if (!gl_detail::OpenChart(&chart)) return ReportOutcome::kCancelled;
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(chart), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, 9, kChartListing, count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  const std::string blank(kChartLineWidth, ' ');
  bool going = StartHeader(report) && AddHeaderText(report, blank) &&
               AddHeaderText(report, ChartLine("Account ID", "Description")) && AddHeaderText(report, blank);
  AccountRecord record{};
  for (bool found = going && DbGet(chart, GetOp::kFirst, kNoLock, 0, record); found && going;
       found = DbGet(chart, GetOp::kNext, kNoLock, 0, record)) {
    going = AddBodyText(report, ChartLine(AccountNumber(record.data()), AccountDescription(record.data())));
  }
  return EndReport(report);
}

uint32_t ReportChoice(HWND owner, ReportParams* params, uint16_t title, uint16_t first_item) {
  if (params != nullptr && params->mode == ReportMode::kRun) {
    uint32_t stored = 0;
    if (params->length == sizeof stored) std::memcpy(&stored, params->choice.data(), sizeof stored);
    return stored;
  }
  const uint32_t choice = ChooseSubmenu(owner, title, first_item);
  if (params != nullptr && params->mode == ReportMode::kChoose) {
    params->length = choice == 0 ? 0 : sizeof choice;
    std::memcpy(params->choice.data(), &choice, sizeof choice);
    return 0;
  }
  return choice;
}

void RunGlReports(HWND owner, Destination destination, ReportParams* params) {
  const uint16_t title = destination == Destination::kScreen ? kGlReportsDisplayTitle : kGlReportsPrintTitle;
  switch (ReportChoice(owner, params, title, kFirstGlReport)) {
    case kGeneralLedger: RunLedger(owner, destination, LedgerKind::kCurrent); break;
    case kTrialBalance: (void)PrintTrialBalance(owner, destination); break;
    case kWorkingTrialBalance: (void)PrintWorkingTrialBalance(owner, destination); break;
    case kYearlyGeneralLedger: RunLedger(owner, destination, LedgerKind::kHistorical); break;
    case kChartListing: (void)PrintChartOfAccounts(owner, destination); break;
    default: break;
  }
}

void RunPermanentLists(HWND owner, Destination destination, ReportParams* params) {
  // The customer, vendor and line item lists keep their own parameters with the item
  // (arap/arap_reports.h): a stored one of them goes straight to its module.
  if (params != nullptr && params->mode == ReportMode::kRun) {
    if (const uint16_t item = PermanentListChoice(*params); item != 0) {
      RunPermanentList(owner, destination, item, params);
      return;
    }
  }
  const uint16_t title = destination == Destination::kScreen ? kPermanentListsDisplayTitle : kPermanentListsPrintTitle;
  uint32_t choice = ReportChoice(owner, params, title, kFirstPermanentList);
  const bool choosing = params != nullptr && params->mode == ReportMode::kChoose;
  // In mode 2 the chooser's answer has been stored; a list then asks its own parameters.
  if (choosing && params->length == sizeof choice) std::memcpy(&choice, params->choice.data(), sizeof choice);
  switch (choice) {
    case kChartPermanentList:
      if (!choosing) (void)PrintChartOfAccounts(owner, destination);
      break;
    case kCustomerListItem:
    case kVendorListItem:
    case kLineItemListItem:
      RunPermanentList(owner, destination, static_cast<uint16_t>(choice), params);
      break;
    default: break;
  }
}

}  // namespace zan
