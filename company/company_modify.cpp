// Maintain / Company name and address: the company record changed in the company dialog
// while it is held locked, so that a second copy changing it waits.
#include "company/company.h"
#include "company/company_internal.h"
#include "foundation/messages.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "storage/data_access.h"
#include "storage/recmgr_ops.h"
#include "storage/recmgr_status.h"

namespace zan {

void ModifyCompanyRecord() {
  AppState& app = App();
  FileHandle& handle = app.data_file_handles[static_cast<int>(DataFile::kCompany)];
  if (!DbOpen(&handle, DataFileName(DataFile::kCompany), OpenMode::kShared)) return;

  CompanyWorkArea area;
  LoadText(Msg(1801), area.title, kWorkTitleSize - 1);
  area.first_focus = kDisableShortName;
  bool held = DbGet(handle, GetOp::kFirst, kLockBias, 0, area.record);
  // An empty file (its record lost) takes the record entered now; any other failed read
  // has been reported and leaves the stored record alone.
  const uint16_t status = DbLastStatus(handle);
  const bool missing = !held && (status == kStatusEndOfFile || status == kStatusKeyNotFound);
  if (held || missing) {
    const int result = company_detail::RunCompanyDialog(&area, kHelpModifyCompany);
    // Writing back releases the lock; after Cancel the record is written unchanged.
    if (held) {
      (void)DbUpdate(handle, area.record);
    } else if (result == 1) {
      (void)DbInsert(handle, area.record);
    }
  }
  DbClose(&handle);
}

}  // namespace zan
