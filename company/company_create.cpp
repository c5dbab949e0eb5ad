// Making a new company: the company dialog, then the company's directory with
// VERSION.TXT, COMPANY.DAT and every other data file made empty or with its defaults.
#include <cstring>
#include <string>

#include "company/chart_records.h"
#include "company/company.h"
#include "company/company_internal.h"
#include "company/general_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "company/periods.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "statements/glrptgen.h"

namespace zan {

namespace {

using company_detail::EnterDirectory;

// VERSION.TXT: the data version and CR LF.
bool write_version_file() {
  dos::DosHandle file = 0;
  if (dos::Failed(dos::Create("VERSION.TXT", 0, &file))) return false;
  const std::string text = std::string(kDataVersion) + "\r\n";
  size_t written = 0;
  bool wrote = !dos::Failed(dos::Write(file, text.data(), text.size(), &written)) && written == text.size();
  return !dos::Failed(dos::Close(file)) && wrote;
}

// A short name passes the dialog's rule yet may still not name one directory of the
// data path: "/" and ":" would reach another directory or drive, "." and ".." an
// existing one. Those are refused like a name the file system cannot hold.
bool names_one_new_directory(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/:") == std::string_view::npos;
}

// The question after the files are made, then the set-up of the accounting periods.
// The copy of another company's basic information is not part of this build, so Yes
// and No both go on to the periods (the current directory is the new company's).
void offer_copy_from_another_company(const char* short_name) {
  (void)company_detail::ShowCompanyBox(Msg(1816), short_name, MB_YESNO | MB_ICONQUESTION);
  (void)RunPeriodSetupForNewCompany(App().main_window);
}

bool make_files(const CompanyWorkArea& area) {
  if (!write_version_file()) return false;
  if (!CreateCompanyFile(area.record)) return false;
  if (!CreateChartFile() || !CreateEmployeeFile() || !CreateGeneralFile() || !CreateJournalFile() ||
      !CreateSupplementFile())
    return false;
  // Statement formats are optional for a new company: a failure here (already reported)
  // does not stop the others.
  (void)CreateReportFile();
  return CreateCustomerFile() && CreateLineItemFile() && CreateVendorFile() && CreateDefaultTaxTables();
}

// A company directory this making created and could not finish: its files are all ours,
// so they go with it, and the same short name can be tried again.
void remove_unfinished_company(const std::string& name) {
  (void)company_detail::DeleteMatchingFiles(name, "*.*");
  (void)dos::RemoveDirectory(name);
}

bool make_company(const CompanyWorkArea& area) {
  if (!EnterDirectory(company_detail::CompanyDataPath())) {
    ShowMessage(Msg(5201));
    return false;
  }
  const std::string name = area.short_name;
  if (!names_one_new_directory(name) || dos::Failed(dos::MakeDirectory(name))) {
    ShowMessage(Msg(1805));
    return false;
  }
  bool made = false;
  if (dos::Failed(dos::ChangeDirectory(name))) {
    ShowMessage(Msg(1806));
  } else if (make_files(area)) {
    offer_copy_from_another_company(area.short_name);
    made = true;
  }
  MakeDataPathCurrent();
  if (!made) remove_unfinished_company(name);
  return made;
}

}  // namespace

bool CreateCompany() {
  AppState& app = App();
  if (app.company_open && !CloseCompany(AskFirst::kYes)) return false;

  CompanyWorkArea area;
  LoadText(Msg(1800), area.title, kWorkTitleSize - 1);
  area.first_focus = kCompanyNameItem;
  std::memset(app.short_name, 0, kShortNameSize);
  for (;;) {
    if (company_detail::RunCompanyDialog(&area, kHelpNewCompany) != 1) {
      std::memset(app.short_name, 0, kShortNameSize);
      return false;
    }
    if (make_company(area)) break;
    (void)company_detail::ShowCompanyBox(Msg(1814), MessageCaption(), MB_OK | MB_ICONSTOP);
    area.first_focus = kCompanyShortNameItem;
  }

  if (dos::Failed(dos::ChangeDirectory(area.short_name))) {
    ShowMessage(Msg(1806));
    MakeDataPathCurrent();
    return false;
  }
  if (!MarkCompanyOpen()) {
    (void)CloseCompany(AskFirst::kNo);
    return false;
  }
  // The new company is open: F1 in the main window must tell about its menus, not say
  // that no company is open.
  SetHelpContext(kHelpCompanyOpen);
  return true;
}

}  // namespace zan
