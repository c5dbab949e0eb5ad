// Opening and closing a company: the chooser, the interrupted-posting check, the switch
// of menu and title, and the check of the company's files.
#include <cstring>

#include "company/chart_records.h"
#include "company/company.h"
#include "company/company_internal.h"
#include "company/general_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "company/version_update.h"
#include "foundation/messages.h"
#include "foundation/today.h"
#include "journal/journal_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "platform/dos/dos.h"
#include "platform/win/menu.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "shell/zanmain.h"
#include "statements/glrptgen.h"
#include "storage/data_access.h"
#include "storage/data_access_status.h"
#include "storage/recmgr_status.h"
#include "ui/dialog_driver.h"

namespace zan {

namespace {

constexpr size_t kCompanyNameForReports = 60;
constexpr size_t kVersionLineSize = 9;

// The first line of VERSION.TXT in the current directory, empty when there is none.
std::string version_line() {
  dos::DosHandle file = 0;
  if (dos::Failed(dos::Open("VERSION.TXT", dos::kOpenRead, &file))) return "";
  char text[kVersionLineSize] = {};
  size_t read = 0;
  (void)dos::Read(file, text, sizeof text, &read);
  (void)dos::Close(file);
  std::string line(text, read);
  return line.substr(0, line.find_first_of("\r\n"));
}

struct CheckedFile {
  DataFile file;
  bool (*create)();
};

bool create_empty_company_file() { return CreateCompanyFile(CompanyRecord{}); }
bool create_report_file() {
  // Statement formats can be entered again; a REPORT.DAT the user asked for counts as
  // made whatever the creator answered (it has reported its failure).
  (void)CreateReportFile();
  return true;
}

constexpr CheckedFile kCheckedFiles[] = {
    {DataFile::kCompany, create_empty_company_file},
    {DataFile::kChart, CreateChartFile},
    {DataFile::kCustomer, CreateCustomerFile},
    {DataFile::kEmployee, CreateEmployeeFile},
    {DataFile::kGeneral, CreateGeneralFile},
    {DataFile::kJournal, CreateJournalFile},
    {DataFile::kSuppJournal, CreateSupplementFile},
    {DataFile::kLineItem, CreateLineItemFile},
    {DataFile::kReport, create_report_file},
    {DataFile::kVendor, CreateVendorFile},
    {DataFile::kTaxTable, CreateDefaultTaxTables},
};

// Closes the company after a failed open: nothing to ask, nothing to cancel.
void close_failed_open() { (void)CloseCompany(AskFirst::kNo); }

}  // namespace

bool CloseCompany(AskFirst ask) {
  if (ask == AskFirst::kYes && ShowMessage(Msg(1809)) == IDCANCEL) return false;
  AppState& app = App();
  CloseAllDataFiles();
  MakeDataPathCurrent();
  if (app.main_window != 0) {
    SetMenu(app.main_window, app.no_company_menu);
    SetWindowText(app.main_window, app.title.c_str());
  }
  SetHelpContext(kHelpNoCompany);
  app.company_open = false;
  SetMainWindowAndCompany(app.main_window, "");
  return true;
}

bool MarkCompanyOpen() {
  AppState& app = App();
  app.today = Today();
  if (app.main_window == 0 || !SetMenu(app.main_window, app.company_menu)) return false;
  std::string title = app.title + ": " + app.short_name;
  SetWindowText(app.main_window, title.c_str());
  app.company_open = true;
  char name[kCompanyNameForReports + 1] = {};
  // A missing COMPANY.DAT is reported (and offered again) by the check that follows.
  if (dos::FileExists(DataFileName(DataFile::kCompany))) (void)ReadCompanyField(kCompanyName, name, sizeof name);
  SetMainWindowAndCompany(app.main_window, name);
  return true;
}

bool CheckCompanyOnOpening() {
  AppState& app = App();
  CloseAllDataFiles();
  if (version_line().empty()) {
    ShowMessageText(Msg(1810), kDataVersion);
    return false;
  }
  bool good = true;
  for (const CheckedFile& checked : kCheckedFiles) {
    const std::string& name = DataFileName(checked.file);
    // Older companies have no supplement file; it starts empty without a question.
    if (checked.file == DataFile::kSuppJournal && !dos::FileExists(name)) (void)CreateSupplementFile();
    if (DbOpen(&app.data_file_handles[static_cast<int>(checked.file)], name, OpenMode::kShared)) continue;
    if (const uint16_t status = DbLastOpenStatus(); status != kStatusFileNotFound) {
      // The layer has reported most statuses, but keeps some silent for its callers (30, a
      // file that is not a keyed file): left so, the company would just not open.
      if (HandlingOf(status) == StatusHandling::kSilent) ShowMessageText(Msg(1819), name);
      return false;
    }
    switch (ShowMessage(Msg(1808))) {
      case IDYES:
        if (!checked.create()) good = false;
        break;
      case IDNO:
        good = false;
        break;
      default:
        return false;
    }
  }
  return good;
}

bool OpenCompany() {
  AppState& app = App();
  if (app.company_open && !CloseCompany(AskFirst::kYes)) return false;

  if (!ChooseCompany(LoadText(Msg(1811)), kHelpOpenCompany)) {
    MakeDataPathCurrent();
    return false;
  }

  // Beginning a transaction recovers a posting that was interrupted in this company.
  if (!DbBeginTransaction()) {
    close_failed_open();
    return false;
  }
  if (!DbEndTransaction()) {
    (void)DbAbortTransaction();
    close_failed_open();
    return false;
  }

  if (!MarkCompanyOpen()) {
    close_failed_open();
    return false;
  }
  SetHelpContext(kHelpCompanyOpen);

  bool checked = CheckCompanyOnOpening();
  CloseAllDataFiles();
  // A successful check is followed by the update of the data version; its failure
  // closes the company like a failed check.
  if (checked) checked = UpdateDataVersion(app.main_window);
  if (!checked) {
    close_failed_open();
    return false;
  }
  return true;
}

}  // namespace zan
