/*
 * Builds a company on disk: directory, version file, then the data files one creator at a time.
 * The creators work in the current directory, so the change of directory has to come before them.
 * Each step runs only if the previous ones succeeded, and a failure leaves what was already made
 * in place.
 */
#include "tests/support/company_files.h"

#include "company/chart_records.h"
#include "company/company.h"
#include "company/general_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "journal/journal_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "platform/dos/dos.h"
#include "shell/app_state.h"
#include "statements/glrptgen.h"

namespace zan::testing {

bool MakeCompanyFiles(const std::string& directory, const std::string& company_name) {
  LoadDataFileNames();
  if (dos::Failed(dos::MakeDirectory(directory)) || dos::Failed(dos::ChangeDirectory(directory))) return false;
  dos::DosHandle version{};
  if (dos::Failed(dos::Create("VERSION.TXT", 0, &version))) return false;
  size_t written = 0;
  const bool version_written = !dos::Failed(dos::Write(version, "02.00\r\n", 7, &written)) && written == 7;
  // Close is evaluated first, so the handle is closed even after a failed or short write (fewer
  // than the 7 bytes of text and line end).
  if (dos::Failed(dos::Close(version)) || !version_written) return false;
  return MakeCompanyDataFiles(company_name);
}

bool MakeCompanyDataFiles(const std::string& company_name) {
  LoadDataFileNames();
  CompanyRecord record{};
  PutCompanyText(record, company_record::kName, company_record::kTextSize, company_name);
  return CreateCompanyFile(record) && CreateChartFile() && CreateEmployeeFile() && CreateGeneralFile() &&
         CreateJournalFile() && CreateSupplementFile() && CreateReportFile() && CreateCustomerFile() &&
         CreateLineItemFile() && CreateVendorFile() && CreateDefaultTaxTables();
}

}  // namespace zan::testing
