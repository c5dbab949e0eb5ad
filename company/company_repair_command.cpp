// File / Repair...: the company is chosen, then its files are rebuilt.
#include "company/company.h"
#include "company/company_repair.h"
#include "foundation/messages.h"
#include "shell/app_state.h"
#include "shell/help_contexts.h"

namespace zan {

void RepairCompany() {
  AppState& app = App();
  if (app.company_open && !CloseCompany(AskFirst::kYes)) return;
  if (ChooseCompany(LoadText(Msg(1807)), kHelpRepairCompany)) {
    (void)RebuildCompanyFiles(app.main_window);  // its messages have told the user
  }
  MakeDataPathCurrent();
}

}  // namespace zan
